#include "host/lv2/Lv2Plugin.h"

#include <lv2/atom/atom.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "host/HostError.h"
#include "host/Streams.h"
#include "host/lv2/Lv2Controls.h"

namespace zorir::lv2 {
namespace {

constexpr int64_t InstanceTag = 1;

constexpr float NotSeen = std::numeric_limits<float>::quiet_NaN();

// The plug-in refuses a state of a later version and keeps its values; the adapter refuses it first, so
// that a refused state leaves the controls' bookkeeping alone too.
constexpr int32_t PlugStateVersion = 1;

bool IsKnownVersion(const uint8_t* state) {
  int32_t version = 0;
  std::memcpy(&version, state, sizeof version);
  return version <= PlugStateVersion;
}

}  // namespace

TLv2Plugin::TLv2Plugin(const std::string& bundlePath, double sampleRate, const LV2_Feature* const* features)
    : FModule(bundlePath + "/VantorPlug_x64.so"),
      FInstance(FModule, &FHost, InstanceTag),
      FControls{{{nullptr, NotSeen}, {nullptr, NotSeen}}} {
  const TLv2Features found = TLv2Features::Read(features);
  FMap = found.Map;
  if (FMap) {
    FStateKey = FMap->map(FMap->handle, StateKeyUri);
    FChunkType = FMap->map(FMap->handle, LV2_ATOM__Chunk);
  }
  FBufferFrames =
      found.AnnouncedBlockFrames > 0 ? std::min(found.AnnouncedBlockFrames, MaxBufferFrames) : FallbackBufferFrames;
  FInterleaved.resize(2 * static_cast<size_t>(FBufferFrames));
  AnnounceSampleRate(sampleRate);
  NoteSoundingValues();
}

void TLv2Plugin::NoteSoundingValues() {
  for (size_t index = 0; index < FControls.size(); ++index)
    FSounding[index].store(FInstance.ParamOperation(ControlRanges[index].Param, 0, pfRead), std::memory_order_release);
}

TLv2Plugin::~TLv2Plugin() {
  if (FHost.Listener) FHost.Listener->InstanceGone();
}

void TLv2Plugin::AnnounceSampleRate(double sampleRate) {
  const double rate = std::nearbyint(sampleRate);
  if (!(rate >= 1 && rate <= std::numeric_limits<int32_t>::max()))
    throw THostError(PluginUri, "the host's sample rate " + std::to_string(sampleRate) + " is not usable");
  // The coefficients keep the rate they were made for until the frequency is set again, which the first
  // block does with the host's value (or a restored state with its own).
  FInstance.HandleMessage(pmSampleRate, 0, static_cast<int64_t>(rate));
}

void TLv2Plugin::ConnectPort(uint32_t port, void* data) noexcept {
  switch (port) {
    case piInLeft:
    case piInRight:
      FIn[port - piInLeft] = static_cast<const float*>(data);
      break;
    case piOutLeft:
    case piOutRight:
      FOut[port - piOutLeft] = static_cast<float*>(data);
      break;
    case piFrequency:
    case piAmount:
      FControls[port - piFrequency].Port = static_cast<const float*>(data);
      break;
    default:
      break;
  }
}

void TLv2Plugin::ApplyChangedControls() noexcept {
  for (size_t index = 0; index < FControls.size(); ++index) {
    TControl& control = FControls[index];
    if (!control.Port) continue;
    const float value = *control.Port;
    if (std::isnan(value) || value == control.Seen) continue;
    const bool firstValue = std::isnan(control.Seen);
    control.Seen = value;
    if (firstValue && !FApplyFirstValues) continue;
    const TControlRange& range = ControlRanges[index];
    // The sound only: the knobs belong to the interface thread, which moves them from the host's port
    // events while the editor may be painting.
    const int32_t raw = FInstance.ParamOperation(range.Param, ExternalValue(range, value), pfExternalScale | pfStore);
    FSounding[index].store(raw, std::memory_order_release);
  }
}

void TLv2Plugin::RenderPiece(uint32_t first, uint32_t frames) noexcept {
  float* const buffer = FInterleaved.data();
  const float* const inLeft = FIn[0] + first;
  const float* const inRight = FIn[1] + first;
  // Positions in size_t: with 32-bit ones the doubled index could wrap, and the compiler would keep these
  // copies one sample at a time.
  for (size_t frame = 0; frame < frames; ++frame) {
    buffer[2 * frame] = inLeft[frame];
    buffer[2 * frame + 1] = inRight[frame];
  }
  FInstance.Render(buffer, buffer, frames);
  float* const outLeft = FOut[0] + first;
  float* const outRight = FOut[1] + first;
  for (size_t frame = 0; frame < frames; ++frame) {
    outLeft[frame] = buffer[2 * frame];
    outRight[frame] = buffer[2 * frame + 1];
  }
}

void TLv2Plugin::Run(uint32_t frames) noexcept {
  if (!FIn[0] || !FIn[1] || !FOut[0] || !FOut[1]) return;
  ApplyChangedControls();
  for (uint32_t first = 0; first < frames;) {
    const uint32_t piece = std::min(FBufferFrames, frames - first);
    RenderPiece(first, piece);
    first += piece;
  }
}

void TLv2Plugin::ForgetSeenControls() {
  for (TControl& control : FControls) control.Seen = NotSeen;
  FApplyFirstValues = false;
}

LV2_State_Status TLv2Plugin::SaveState(LV2_State_Store_Function store, LV2_State_Handle handle) {
  if (!FMap) return LV2_STATE_ERR_NO_FEATURE;
  TMemoryStream stream;
  FInstance.ExchangeState(stream.Stream(), true);
  const std::vector<uint8_t>& bytes = stream.Bytes();
  if (bytes.size() != PlugStateBytes) return LV2_STATE_ERR_UNKNOWN;
  return store(handle, FStateKey, bytes.data(), bytes.size(), FChunkType, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status TLv2Plugin::RestoreState(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle) {
  if (!FMap) return LV2_STATE_ERR_NO_FEATURE;
  size_t size = 0;
  uint32_t type = 0;
  uint32_t flags = 0;
  const auto* bytes = static_cast<const uint8_t*>(retrieve(handle, FStateKey, &size, &type, &flags));
  if (!bytes) return LV2_STATE_ERR_NO_PROPERTY;
  if (type != FChunkType || size != PlugStateBytes || !IsKnownVersion(bytes)) return LV2_STATE_ERR_BAD_TYPE;
  TMemoryStream stream(std::vector<uint8_t>(bytes, bytes + size));
  FInstance.ExchangeState(stream.Stream(), false);
  ForgetSeenControls();
  NoteSoundingValues();
  return LV2_STATE_SUCCESS;
}

}  // namespace zorir::lv2
