#pragma once

// The bundle's interface in the tests' lilv host: loaded from the binary the description names and
// instantiated with what an embedding host offers (the instance itself, a parent window, touch and
// resize), its port writes kept and passed to the instance's ports, as a host's interface thread does.

#include <lv2/ui/ui.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "LilvHost.h"

namespace lv2test {

// What the interface told its host, in order.
struct TUiEvent {
  enum TKind { ueWrite, ueTouchOn, ueTouchOff } Kind;
  uint32_t Port;
  float Value;  // of a write

  friend bool operator==(const TUiEvent&, const TUiEvent&) = default;
};

class TLilvUi {
 public:
  // Null on failure, with the reason in Failure(). The features named in `withheld` are not offered.
  TLilvUi(TLilvWorld& world, TLilvInstance& instance, uint64_t parentWindow,
          const std::vector<std::string>& withheld = {});
  ~TLilvUi();
  TLilvUi(const TLilvUi&) = delete;
  TLilvUi& operator=(const TLilvUi&) = delete;

  explicit operator bool() const { return FHandle != nullptr; }
  const std::string& Failure() const { return FFailure; }

  // The X window the interface made.
  uint64_t Widget() const { return FWidget; }
  // One call of the idle interface; its answer.
  int Idle();
  void PortEvent(uint32_t port, float value);
  // The interface's own resize interface; its answer.
  int Resize(int width, int height);
  // Cleans the interface up now (the destructor does otherwise).
  void Close();

  std::vector<TUiEvent> Events;
  // The size the interface asked of its host through ui:resize, if it did.
  std::optional<std::pair<int, int>> AskedSize;

 private:
  static void Write(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer);
  static void Touch(LV2UI_Feature_Handle handle, uint32_t port, bool grabbed);
  static int HostResize(LV2UI_Feature_Handle handle, int width, int height);

  TLilvInstance& FInstance;
  std::string FFailure;
  void* FLibrary = nullptr;
  const LV2UI_Descriptor* FDescriptor = nullptr;
  LV2UI_Handle FHandle = nullptr;
  uint64_t FWidget = 0;
  LV2UI_Touch FTouch;
  LV2UI_Resize FResize;
  LV2_Feature FInstanceFeature;
  LV2_Feature FParentFeature;
  LV2_Feature FIdleFeature;
  LV2_Feature FTouchFeature;
  LV2_Feature FResizeFeature;
  std::vector<const LV2_Feature*> FFeatures;
};

}  // namespace lv2test
