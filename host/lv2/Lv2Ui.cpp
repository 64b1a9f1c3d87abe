#include "host/lv2/Lv2Ui.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/HostError.h"
#include "host/lv2/Lv2Controls.h"
#include "host/lv2/Lv2Features.h"
#include "host/lv2/Lv2UiWindow.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Platform.h"
#include "platform/core/Windows.h"

namespace zorir::lv2 {
namespace {

constexpr float NotHeard = std::numeric_limits<float>::quiet_NaN();

// The control behind a port index, or ControlRanges.size() for a port that is not a control.
size_t ControlOfPort(uint32_t port) {
  return port >= piFrequency && port < piFrequency + ControlRanges.size() ? port - piFrequency : ControlRanges.size();
}

uint32_t PortOfControl(size_t control) { return static_cast<uint32_t>(piFrequency + control); }

// The control that shows a parameter, or ControlRanges.size().
size_t ControlOfParam(int32_t param) {
  for (size_t control = 0; control < ControlRanges.size(); ++control)
    if (ControlRanges[control].Param == param) return control;
  return ControlRanges.size();
}

}  // namespace

TLv2UiFeatures TLv2UiFeatures::Read(const LV2_Feature* const* features) {
  TLv2UiFeatures found;
  found.Plugin = static_cast<TLv2Plugin*>(const_cast<void*>(FeatureData(features, InstanceAccessUri)));
  found.Parent = reinterpret_cast<intptr_t>(FeatureData(features, LV2_UI__parent));
  found.Resize = static_cast<const LV2UI_Resize*>(FeatureData(features, LV2_UI__resize));
  if (found.Resize && !found.Resize->ui_resize) found.Resize = nullptr;
  found.Touch = static_cast<const LV2UI_Touch*>(FeatureData(features, LV2_UI__touch));
  if (found.Touch && !found.Touch->touch) found.Touch = nullptr;
  return found;
}

TLv2Ui::TLv2Ui(const TLv2UiFeatures& features, LV2UI_Write_Function write, LV2UI_Controller controller)
    : FPlugin(features.Plugin),
      FWrite(write),
      FController(controller),
      FHostResize(features.Resize),
      FTouch(features.Touch) {
  if (!FPlugin) throw THostError(UiUri, "the host gives no access to the plug-in's instance");
  if (features.Parent == 0) throw THostError(UiUri, "the host gives no parent window");
  if (!PlatformOnX11()) throw THostError(UiUri, "the plug-in was made without an X display to show its editor on");
  if (FPlugin->Host().Listener) throw THostError(UiUri, "another interface shows the instance's editor");
  for (size_t control = 0; control < FPorts.size(); ++control) {
    TPort& port = FPorts[control];
    const int32_t param = ControlRanges[control].Param;
    // The external scale's ends, mapped into the knob's range and nothing else done.
    port.RawMin = FPlugin->Instance().ParamOperation(param, 0, pfExternalScale);
    port.RawMax = FPlugin->Instance().ParamOperation(param, ExternalScaleMax, pfExternalScale);
    port.Value = NotHeard;
  }
  FPlugin->Instance().HandleMessage(pmEditor, 0, features.Parent);
  FEditor = FPlugin->Instance().EditorHandle();
  FEditorWindowId = Platform::IsWindowHandleValid(FEditor) ? Platform::CurrentBackend().NativeWindowId(FEditor) : 0;
  if (FEditorWindowId == 0) {
    FPlugin->Instance().HandleMessage(pmEditor, 0, 0);
    throw THostError(UiUri, "the editor did not show in the host's window");
  }
  ShowKnobsAsTheSoundIs();
  const Platform::TRect bounds = Platform::WindowBoundsInParent(FEditor);
  FPanelSize = {bounds.Width(), bounds.Height()};
  LimitWindowSize(FEditorWindowId, FPanelSize);
  if (FHostResize) FHostResize->ui_resize(FHostResize->handle, FPanelSize.Width, FPanelSize.Height);
  // Last: from here on the destructor runs, which takes the listener away again.
  FPlugin->Host().Listener = this;
}

TLv2Ui::~TLv2Ui() {
  if (!FPlugin) return;
  for (size_t control = 0; control < FPorts.size(); ++control) EndGesture(control);
  FPlugin->Host().Listener = nullptr;
  FPlugin->Instance().HandleMessage(pmEditor, 0, 0);
}

LV2UI_Widget TLv2Ui::Widget() const { return reinterpret_cast<LV2UI_Widget>(FEditorWindowId); }

// The audio thread sets only the sound: the editor opens with the knobs where the sound is.
void TLv2Ui::ShowKnobsAsTheSoundIs() {
  for (size_t control = 0; control < FPorts.size(); ++control)
    FPlugin->Instance().ParamOperation(ControlRanges[control].Param, FPlugin->SoundingRaw(control), pfUpdateControl);
}

void TLv2Ui::PortEvent(uint32_t port, uint32_t bufferSize, uint32_t protocol, const void* buffer) {
  const size_t control = ControlOfPort(port);
  if (!FPlugin || control == FPorts.size() || protocol != 0 || bufferSize != sizeof(float) || !buffer) return;
  const float value = *static_cast<const float*>(buffer);
  // The host's echo of what the knob wrote, or a value it repeats, moves nothing.
  if (std::isnan(value) || value == FPorts[control].Value) return;
  FPorts[control].Value = value;
  const int32_t param = ControlRanges[control].Param;
  MoveKnob(control,
           FPlugin->Instance().ParamOperation(param, ExternalValue(ControlRanges[control], value), pfExternalScale));
}

// Without a notification, so nothing goes back to the host. The read-out shows the sound's value, which
// the audio thread sets from the same port in its next block: when it has not yet, the read-out is
// refreshed again after the first pass that finds the sound at the value.
void TLv2Ui::MoveKnob(size_t control, int32_t rawValue) {
  const int32_t param = ControlRanges[control].Param;
  FPlugin->Instance().ParamOperation(param, rawValue, pfUpdateControl);
  TPort& port = FPorts[control];
  port.PendingRaw = rawValue;
  port.ReadOutPending = FPlugin->SoundingRaw(control) != rawValue;
}

void TLv2Ui::RefreshPendingReadOuts() {
  for (size_t control = 0; control < FPorts.size(); ++control) {
    TPort& port = FPorts[control];
    if (!port.ReadOutPending || FPlugin->SoundingRaw(control) != port.PendingRaw) continue;
    port.ReadOutPending = false;
    FPlugin->Instance().ParamOperation(ControlRanges[control].Param, port.PendingRaw, pfUpdateControl);
  }
}

int TLv2Ui::Idle() {
  if (!FPlugin) return 1;
  Platform::ProcessMessages();
  if (!FPlugin) return 1;
  RefreshPendingReadOuts();
  EndFinishedGestures();
  return 0;
}

int TLv2Ui::Resize(int32_t width, int32_t height) {
  if (!FPlugin || width < 1 || height < 1) return 1;
  const Platform::TRect bounds{0, 0, std::min(width, FPanelSize.Width), std::min(height, FPanelSize.Height)};
  Platform::PlaceWindow(FEditor, 0, bounds, Platform::pfNoMove | Platform::pfNoZOrder);
  return 0;
}

void TLv2Ui::KnobTurned(int32_t index, int32_t rawValue) {
  const size_t control = ControlOfParam(index);
  if (control == FPorts.size()) return;
  TPort& port = FPorts[control];
  port.Value = PortValue(ControlRanges[control], rawValue, port.RawMin, port.RawMax);
  port.ReadOutPending = false;
  if (FTouch && !port.Touched) {
    port.Touched = true;
    FTouch->touch(FTouch->handle, PortOfControl(control), true);
  }
  FWrite(FController, PortOfControl(control), sizeof(float), 0, &port.Value);
}

// A knob's gesture ends with its release: the mouse lets go (the knob's capture ends) or a step that
// holds nothing (a wheel notch, a reset, a click to set) is over within the pass that made it.
void TLv2Ui::EndFinishedGestures() {
  if (EditorHoldsCapture()) return;
  for (size_t control = 0; control < FPorts.size(); ++control) EndGesture(control);
}

void TLv2Ui::EndGesture(size_t control) {
  TPort& port = FPorts[control];
  if (!port.Touched) return;
  port.Touched = false;
  FTouch->touch(FTouch->handle, PortOfControl(control), false);
}

bool TLv2Ui::EditorHoldsCapture() const {
  for (Platform::TWindowHandle window = Platform::MouseCaptureWindow(); window != 0;
       window = Platform::WindowParent(window))
    if (window == FEditor) return true;
  return false;
}

void TLv2Ui::InstanceGone() { FPlugin = nullptr; }

}  // namespace zorir::lv2
