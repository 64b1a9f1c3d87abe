#pragma once

// The plug-in as a host meets it: the real library, loaded by the substitute host, and the documented
// fields of its object read at their byte offsets.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/HostObject.h"
#include "host/PlugInstance.h"
#include "host/PlugModule.h"
#include "host/Streams.h"

namespace plugtest {

// The boundary's numbers under the names both sides give them, and where the bass boost keeps what a host
// may inspect.
using zorir::ExternalScaleMax;
using zorir::hmIdle;
using zorir::hmInstanceCreated;
using zorir::hmInstanceCreating;
using zorir::hmInstanceHooked;
using zorir::hmInstanceReady;
using zorir::hmMainWindowHandle;
using zorir::hmMenuEntry;
using zorir::hmMenuEntryChosen;
using zorir::ifBit22;
using zorir::ofAmount;
using zorir::ofC1;
using zorir::ofC2;
using zorir::ofEnd;
using zorir::ofFrequencyHz;
using zorir::ofGain;
using zorir::ofLeftPos;
using zorir::ofLeftVel;
using zorir::ofParamValues;
using zorir::ofRightPos;
using zorir::ofRightVel;
using zorir::pfExternalScale;
using zorir::pfHint;
using zorir::pfRead;
using zorir::pfStore;
using zorir::pfUpdateControl;
using zorir::PlugInterfaceVersion;
using zorir::pmSampleRate;

inline std::string BinPath(const std::string& name) { return std::string(ZORIR_BIN_DIR) + "/" + name; }
inline std::string PluginPath() { return BinPath("VantorPlug_x64.so"); }

inline zorir::TPlugModule& SharedModule() {
  static zorir::TPlugModule module(PluginPath());
  return module;
}

// One instance with a host of its own.
struct TPlug {
  zorir::THostObject Host;
  std::unique_ptr<zorir::TPlugInstance> Instance;

  explicit TPlug(int64_t tag = 0x7A6F72, zorir::TPlugModule& module = SharedModule())
      : Instance(std::make_unique<zorir::TPlugInstance>(module, Host, tag)) {}

  zorir::TPlugInstance* operator->() const { return Instance.get(); }

  int32_t Raw(int index) const { return Instance->ReadField<int32_t>(ofParamValues + 4 * index); }
  int32_t FrequencyHz() const { return Instance->ReadField<int32_t>(ofFrequencyHz); }
  float Gain() const { return Instance->ReadField<float>(ofGain); }
  float C1() const { return Instance->ReadField<float>(ofC1); }
  float C2() const { return Instance->ReadField<float>(ofC2); }
  std::vector<double> FilterState() const {
    std::vector<double> state;
    for (size_t offset : {ofLeftPos, ofLeftVel, ofRightPos, ofRightVel})
      state.push_back(Instance->ReadField<double>(offset));
    return state;
  }
  void SetFilterState(double leftPos, double leftVel, double rightPos, double rightVel) {
    Instance->WriteField(ofLeftPos, leftPos);
    Instance->WriteField(ofLeftVel, leftVel);
    Instance->WriteField(ofRightPos, rightPos);
    Instance->WriteField(ofRightVel, rightVel);
  }
  // Every byte of the documented part of the object, to show that an operation changed nothing.
  std::vector<uint8_t> Snapshot() const {
    return std::vector<uint8_t>(Instance->ObjectBytes(), Instance->ObjectBytes() + ofEnd);
  }
  // Sets a raw value the way the state loader does: store and move the control, no notification.
  void SetRaw(int index, int32_t value) { Instance->ParamOperation(index, value, pfStore | pfUpdateControl); }
  std::string DisplayText(int index) {
    Instance->ParamOperation(index, 0, pfRead | pfHint);
    return Host.Hints.empty() ? std::string() : Host.Hints.back();
  }
};

// A bass-rich stereo test signal with different content on each channel.
std::vector<float> TestSignal(size_t frames, uint32_t seed = 1);

}  // namespace plugtest
