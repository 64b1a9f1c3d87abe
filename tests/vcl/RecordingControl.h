/*
 * Gives tests a control whose input can be checked afterwards as a list of texts. The mouse
 * overrides record first and then call the inherited method, so an entry stands ahead of whatever
 * that method sets off. Wheel, touch, hit test and gesture are answered here without the inherited
 * method. Details that do not fit the text, such as shift states and touch points, go into fields
 * of their own.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/vcl/Controls.h"

namespace vcltest {

// A windowless control that writes down what reaches it through the control-level input paths.
class TRecordingControl : public TGraphicControl {
 public:
  // The log belongs to the caller and must live as long as input can reach the control. Several
  // controls may share one.
  TRecordingControl(TComponent* owner, std::vector<std::u16string>* log) : TGraphicControl(owner), Log(log) {}
  std::vector<std::u16string>* Log;
  bool Solid = true;
  bool TakesWheel = true;
  TShiftState LastShift = 0;
  // This list and the next two grow together, one element for each press, so the same index in
  // them means the same press.
  std::vector<TShiftState> DownShifts;
  std::vector<TMouseButton> DownButtons;
  std::vector<uint32_t> DownExtraInfo;  // the source marker of each press, read while it is delivered
  std::vector<TTouchPoint> Touches;
  std::vector<TGestureEventInfo> Gestures;

  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override {
    LastShift = shift;
    DownShifts.push_back(shift);
    DownButtons.push_back(button);
    DownExtraInfo.push_back(Platform::CurrentMessageExtraInfo());
    Note(u"down " + IntToStr(x) + u"," + IntToStr(y));
    TGraphicControl::MouseDown(button, shift, x, y);
  }
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override {
    LastShift = shift;
    Note(u"move " + IntToStr(x) + u"," + IntToStr(y));
    TGraphicControl::MouseMove(shift, x, y);
  }
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override {
    LastShift = shift;
    Note(u"up " + IntToStr(x) + u"," + IntToStr(y));
    TGraphicControl::MouseUp(button, shift, x, y);
  }
  void Click() override {
    Note(u"click");
    TGraphicControl::Click();
  }
  void DblClick() override {
    Note(u"double click");
    TGraphicControl::DblClick();
  }
  bool DoMouseWheel(TShiftState shift, int32_t wheelDelta, TPoint) override {
    LastShift = shift;
    Note(u"wheel " + IntToStr(wheelDelta));
    // With TakesWheel false the notch is logged but reported as unused.
    return TakesWheel;
  }
  void DoTouch() override {
    const std::vector<TTouchPoint>& points = DispatchedTouchPoints();
    // Points add up over calls, while the log entry counts those of this call alone.
    Touches.insert(Touches.end(), points.begin(), points.end());
    Note(u"touch " + IntToStr(static_cast<int32_t>(points.size())));
  }

 protected:
  void Note(const std::u16string& what) { Log->push_back(Name() + u" " + what); }
  void CMMouseEnter(TMessage& m) override {
    // A message with a nonzero LParam is left out of the log but still reaches the inherited
    // handler.
    if (m.LParam == 0) Note(u"enter");
    TGraphicControl::CMMouseEnter(m);
  }
  void CMMouseLeave(TMessage& m) override {
    if (m.LParam == 0) Note(u"leave");
    TGraphicControl::CMMouseLeave(m);
  }
  // The point is not looked at: Solid alone decides whether the control counts as hit.
  void CMHitTest(TMessage& m) override { m.Result = Solid ? 1 : 0; }
  void CMGesture(TMessage& m) override {
    // LParam carries only a pointer, so the event is copied to be readable after delivery.
    Gestures.push_back(*reinterpret_cast<const TGestureEventInfo*>(m.LParam));
    Note(u"gesture " + IntToStr(Gestures.back().GestureID));
    m.Result = 1;
  }
};

}  // namespace vcltest
