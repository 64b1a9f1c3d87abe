#pragma once

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "host/PlugInstance.h"
#include "host/PlugModule.h"
#include "host/lv2/Lv2Features.h"
#include "host/lv2/Lv2Host.h"
#include "host/lv2/Lv2Platform.h"

namespace zorir::lv2 {

// The ports in the order the bundle's description numbers them.
enum TPortIndex : uint32_t {
  piInLeft,
  piInRight,
  piOutLeft,
  piOutRight,
  piFrequency,
  piAmount,
  PortCount,
};

// Frames of the interleaved buffer when the host announces no block length; a host block longer than
// the buffer is rendered as several blocks of the plug-in's. An announced length is taken up to
// MaxBufferFrames (half a mebibyte of stereo floats).
constexpr uint32_t FallbackBufferFrames = 4096;
constexpr uint32_t MaxBufferFrames = 65536;

// The plug-in's state: version, then the two raw parameter values, 32 bits each.
constexpr uint32_t PlugStateBytes = 12;

// The URIs the bundle's description gives the plug-in and its state.
constexpr const char* PluginUri = "urn:vantor:zuri-zorir";
constexpr const char* StateKeyUri = "urn:vantor:zuri-zorir#state";

// One LV2 instance: one plug-in instance with a host object of its own, created from the plug-in
// library in the bundle. The host's separate channels are rendered through an interleaved buffer made
// at instantiation; the control ports reach the plug-in's sound when their value changes (the knobs of
// an editor follow them through the interface's port events).
class TLv2Plugin {
 public:
  // Throws THostError when the bundle's plug-in cannot be loaded or gives no instance.
  TLv2Plugin(const std::string& bundlePath, double sampleRate, const LV2_Feature* const* features);
  // An interface still open hears that the instance goes.
  ~TLv2Plugin();
  TLv2Plugin(const TLv2Plugin&) = delete;
  TLv2Plugin& operator=(const TLv2Plugin&) = delete;

  void ConnectPort(uint32_t port, void* data) noexcept;
  // Allocates nothing, takes no lock, makes no system call (as far as the plug-in's rendering does not).
  void Run(uint32_t frames) noexcept;

  // The plug-in's state as one chunk under StateKeyUri. Without the URI map there is no state.
  LV2_State_Status SaveState(LV2_State_Store_Function store, LV2_State_Handle handle);
  // A missing, mistyped or wrongly sized chunk, or one of a later version, leaves the instance as it was.
  LV2_State_Status RestoreState(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

  uint32_t BufferFrames() const { return FBufferFrames; }

  // For the interface, which shows the instance's editor (through instance access) on the host's
  // interface thread.
  TPlugInstance& Instance() { return FInstance; }
  TLv2Host& Host() { return FHost; }
  // The raw value of a control's parameter that the sound has now: stored after the plug-in took it, so
  // that what the plug-in set with it (the read-out's number) is there for whoever reads this.
  int32_t SoundingRaw(size_t control) const { return FSounding[control].load(std::memory_order_acquire); }

 private:
  // A control port and the parameter behind it.
  struct TControl {
    const float* Port = nullptr;
    // The value the port had at the last block; NaN when there was none since instantiation or a restore.
    float Seen;
  };

  void AnnounceSampleRate(double sampleRate);
  void ApplyChangedControls() noexcept;
  void RenderPiece(uint32_t first, uint32_t frames) noexcept;
  void ForgetSeenControls();
  void NoteSoundingValues();

  TLv2PlatformUse FPlatform;
  TPlugModule FModule;
  TLv2Host FHost;
  TPlugInstance FInstance;
  LV2_URID_Map* FMap;
  LV2_URID FStateKey = 0;
  LV2_URID FChunkType = 0;

  std::array<const float*, 2> FIn{};
  std::array<float*, 2> FOut{};
  std::array<TControl, 2> FControls;
  std::array<std::atomic<int32_t>, 2> FSounding{};
  // Whether a control's first value is applied (after instantiation: the host's setting wins over the
  // designed values) or only taken as what the host shows (after a restore: the state wins until the
  // host moves the port).
  bool FApplyFirstValues = true;

  uint32_t FBufferFrames;
  std::vector<float> FInterleaved;
};

}  // namespace zorir::lv2
