#pragma once

#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

#include <array>
#include <cstdint>

#include "host/lv2/Lv2Host.h"
#include "host/lv2/Lv2Plugin.h"
#include "platform/core/Geometry.h"
#include "platform/core/Messages.h"

namespace zorir::lv2 {

constexpr const char* UiUri = "urn:vantor:zuri-zorir#ui";
// Instance access: the interface reaches the very instance the host runs, in the same process.
constexpr const char* InstanceAccessUri = "http://lv2plug.in/ns/ext/instance-access";

// What the interface takes from its host's features.
struct TLv2UiFeatures {
  TLv2Plugin* Plugin = nullptr;  // instance access
  intptr_t Parent = 0;           // ui:parent: the X window to show the editor in
  const LV2UI_Resize* Resize = nullptr;
  const LV2UI_Touch* Touch = nullptr;

  // Reads a null-terminated feature list (null itself is an empty list).
  static TLv2UiFeatures Read(const LV2_Feature* const* features);
};

// The interface of one instance: the plug-in's editor panel shown in the host's window, driven by the
// host's interface thread through the idle interface. Knob turns become port writes (inside touch
// gestures where the host offers ui:touch); the host's port changes move the knobs without a word back.
// Everything runs on the host's interface thread, under the instance lock.
class TLv2Ui final : public TLv2EditorListener {
 public:
  // Throws THostError when the host lacks instance access or a parent window, the platform shows no
  // windows on an X server, another interface has the instance's editor, or the editor does not show.
  TLv2Ui(const TLv2UiFeatures& features, LV2UI_Write_Function write, LV2UI_Controller controller);
  // Ends open gestures and hides the editor (message 0 with 0), unless the instance went first.
  ~TLv2Ui();
  TLv2Ui(const TLv2Ui&) = delete;
  TLv2Ui& operator=(const TLv2Ui&) = delete;

  // The editor's X window, a child of the parent window.
  LV2UI_Widget Widget() const;
  // A control port's value from the host (float protocol); anything else is passed over.
  void PortEvent(uint32_t port, uint32_t bufferSize, uint32_t protocol, const void* buffer);
  // One pass of the message loop; 1 once the instance is gone (the host should close the interface).
  int Idle();
  // The host's size for the interface, taken no further than the panel's own; 0 when taken.
  int Resize(int32_t width, int32_t height);

  void KnobTurned(int32_t index, int32_t rawValue) override;
  void InstanceGone() override;

 private:
  // A control port as the interface sees it.
  struct TPort {
    // Of the knob behind it, asked of the plug-in.
    int32_t RawMin = 0;
    int32_t RawMax = 0;
    // The value last written or heard; NaN before either.
    float Value;
    // Inside a gesture announced with ui:touch.
    bool Touched = false;
    // The knob moved to a value the sound has not reached yet: its read-out is refreshed once it has.
    bool ReadOutPending = false;
    int32_t PendingRaw = 0;
  };

  void ShowKnobsAsTheSoundIs();
  void MoveKnob(size_t control, int32_t rawValue);
  void RefreshPendingReadOuts();
  void EndFinishedGestures();
  void EndGesture(size_t control);
  bool EditorHoldsCapture() const;

  TLv2Plugin* FPlugin;
  LV2UI_Write_Function FWrite;
  LV2UI_Controller FController;
  const LV2UI_Resize* FHostResize;
  const LV2UI_Touch* FTouch;
  Platform::TWindowHandle FEditor = 0;
  intptr_t FEditorWindowId = 0;
  Platform::TSize FPanelSize;
  std::array<TPort, 2> FPorts;
};

}  // namespace zorir::lv2
