#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vcl/ControlMessages.h"
#include "platform/vcl/CustomControl.h"
#include "src/controls/QuickGraphicControl.h"

namespace controlstest {

// What reached the recorders, in order: "<name> <what> <value>".
using TInputLog = std::vector<std::string>;

inline void Note(TInputLog* log, const std::string& who, const std::string& what, int64_t value) {
  if (log) log->push_back(who + " " + what + " " + std::to_string(value));
}

// A control that writes down its wheel handler's calls and takes the turn when told.
template <class TBase>
class TWheelRecording : public TBase {
 public:
  using TBase::TBase;

  TInputLog* Log = nullptr;
  std::string Who = "form";
  bool TakesWheel = false;
  TShiftState LastWheelShift = 0;
  Platform::TPoint LastWheelPos;

  bool DoMouseWheel(TShiftState shift, int32_t wheelDelta, Platform::TPoint mousePos) override {
    Note(Log, Who, "wheel", wheelDelta);
    LastWheelShift = shift;
    LastWheelPos = mousePos;
    return TakesWheel;
  }
};

// A form or panel that writes down its own key processing and wheel handler.
template <class TBase>
class TInputRecorder : public TWheelRecording<TBase> {
 public:
  using TWheelRecording<TBase>::TWheelRecording;
  using TWheelRecording<TBase>::Log;
  using TWheelRecording<TBase>::Who;

  bool UsesKeys = false;

  void KeyDown(uint16_t& key, TShiftState shift) override {
    Note(Log, Who, "key down", key);
    if (UsesKeys) key = 0;
    TBase::KeyDown(key, shift);
  }
  void KeyUp(uint16_t& key, TShiftState shift) override {
    Note(Log, Who, "key up", key);
    if (UsesKeys) key = 0;
    TBase::KeyUp(key, shift);
  }
};

// A windowed platform control (not a quick one) that writes down the keys reflected to it, its own key
// processing and the dialog keys offered to it, answering as told.
class TKeyRecorder : public TInputRecorder<TCustomControl> {
 public:
  TKeyRecorder(TComponent* owner) : TInputRecorder<TCustomControl>(owner) { Who = "edit"; }

  bool AnswersReflected = false;
  bool AnswersDialogKey = false;

 protected:
  void CNKeyDown(TMessage& message) override {
    Note(Log, Who, "reflected down", message.WParam);
    if (AnswersReflected) {
      message.Result = 1;
      return;
    }
    TInputRecorder<TCustomControl>::CNKeyDown(message);
  }
  void CMDialogKey(TMessage& message) override {
    Note(Log, Who, "dialog key", message.WParam);
    message.Result = AnswersDialogKey ? 1 : 0;
  }
};

// Writes down every control the mouse pressed, in order: an OnMouseDown handler.
struct TPressRecorder {
  std::vector<const TObject*> Pressed;
  void MouseDown(TObject* sender, TMouseButton, TShiftState, int32_t, int32_t) { Pressed.push_back(sender); }
  TMouseEvent Handler() { return TMouseEvent::Of<&TPressRecorder::MouseDown>(this); }
};

// A windowless quick control that writes down the wheel reaching it and takes it when told.
class TWheelRecorder : public TWheelRecording<TQuickGraphicControl> {
 public:
  TWheelRecorder(TComponent* owner) : TWheelRecording<TQuickGraphicControl>(owner) { Who = "knob"; }

  // Sent the wheel notification again from its handler, as a control that passes the turn up would.
  TControl* PassesTo = nullptr;

  bool DoMouseWheel(TShiftState shift, int32_t wheelDelta, Platform::TPoint mousePos) override {
    const bool taken = TWheelRecording<TQuickGraphicControl>::DoMouseWheel(shift, wheelDelta, mousePos);
    if (PassesTo) {
      const uint64_t packed = uint64_t{shift} << 32 | static_cast<uint32_t>(wheelDelta);
      Note(Log, Who, "passed on, answered",
           PassesTo->Perform(cmMouseWheel, static_cast<int64_t>(packed), Platform::PackPoint(mousePos)));
    }
    return taken;
  }
};

}  // namespace controlstest
