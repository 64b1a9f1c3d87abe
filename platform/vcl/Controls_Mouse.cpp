/*
 * Directs a window's mouse events to the control that holds the capture or lies under the pointer.
 * One shared state remembers the captured, hovered and pressed controls; enter and leave messages,
 * clicks and capture changes all follow from comparing a new target with it. MouseEventAtScreen
 * picks the window, MouseEventAt picks the control in it and delivers the event, and a
 * right-button release goes on to ContextMenuAt.
 */
#include "platform/vcl/Controls.h"

namespace {

// Holds the process-wide mouse state and asks free notification of the controls in it, so that
// neither reference outlives its control.
class TMouseState : public TComponent {
 public:
  TMouseState() : TComponent(nullptr) {}

  TControl* Capture = nullptr;
  TControl* Over = nullptr;
  TControl* Pressed = nullptr;

  // The slot must be one of this object's own three fields, because the test for dropping the old
  // control looks at all of them.
  void Set(TControl*& slot, TControl* control) {
    if (slot == control) return;
    TControl* old = slot;
    slot = control;
    // One control can fill several slots, so notification ends when the last slot lets go of it.
    if (old && old != Capture && old != Over && old != Pressed) old->RemoveFreeNotification(this);
    if (control) control->FreeNotification(this);
  }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    if (operation == TOperation::opRemove) {
      for (TControl** slot : {&Capture, &Over, &Pressed}) {
        if (*slot == component) *slot = nullptr;
      }
    }
    TComponent::Notification(component, operation);
  }
};

TMouseState& MouseState() {
  static TMouseState state;
  return state;
}

// The point in the control's own coordinates, for a control that is the window's control or one of
// its windowless children.
TPoint LocalPoint(const TWinControl& window, const TControl& control, TPoint client) {
  if (&control == &window) return client;
  return {client.X - control.Left(), client.Y - control.Top()};
}

bool ButtonsDown(TShiftState shift) { return (shift & (ssLeft | ssRight | ssMiddle)) != 0; }

}  // namespace

TControl* GetCaptureControl() { return MouseState().Capture; }

void SetCaptureControl(TControl* control) {
  TControl* old = MouseState().Capture;
  if (old == control) return;
  // The new holder is stored before the old one is told, so a handler that asks for the capture
  // sees the current state.
  MouseState().Set(MouseState().Capture, control);
  if (old) old->Perform(cmCaptureChanged, 0, reinterpret_cast<int64_t>(control));
}

bool MouseEventAtScreen(TMouseEventKind kind, TMouseButton button, TShiftState shift, TPoint screen) {
  const TControl* capture = GetCaptureControl();
  // While the capture is held, events go to the holder's window even if the pointer is over
  // another.
  const TWindowHandle window = capture ? capture->ShowingWindow() : Platform::WindowAtScreenPoint(screen);
  TWinControl* control = TWinControl::FindControl(window);
  if (!control) return false;
  control->MouseEventAt(kind, button, shift, control->ScreenToClient(screen));
  return true;
}

TControl* GetMouseControl() { return MouseState().Over; }

void TWinControl::MouseEventAt(TMouseEventKind kind, TMouseButton button, TShiftState shift, TPoint client) {
  TMouseState& state = MouseState();
  TControl* capture = state.Capture;
  const bool captureHere = capture && (capture == this || capture->Parent() == this);
  TControl* target = captureHere ? capture : ControlAtPos(client, false);
  // A windowed child is not addressed from here; this control stands in for it, so the target is
  // this control or a windowless one.
  if (!target || dynamic_cast<TWinControl*>(target)) target = this;
  // Hover does not change while the capture is held here, so dragging off a control sends no leave
  // message.
  if (!captureHere && target != state.Over) {
    if (TControl* left = state.Over) left->Perform(cmMouseLeave);
    state.Set(state.Over, target);
    target->Perform(cmMouseEnter);
  }
  const TPoint local = LocalPoint(*this, *target, client);
  switch (kind) {
    case TMouseEventKind::Move:
      target->MouseMove(shift, local.X, local.Y);
      break;
    case TMouseEventKind::DoubleClick:
      if (target->ControlStyle() & csDoubleClicks) target->DblClick();
      // The second press is also an ordinary press: it captures, is remembered and reaches
      // MouseDown with ssDouble added.
      shift |= ssDouble;
      [[fallthrough]];
    case TMouseEventKind::Down:
      if (target->ControlStyle() & csCaptureMouse) SetCaptureControl(target);
      state.Set(state.Pressed, target);
      target->MouseDown(button, shift, local.X, local.Y);
      break;
    case TMouseEventKind::Up: {
      // Decided before the pressed control is cleared and before MouseUp runs. Capture can deliver
      // a release from outside the control, hence the rectangle test: dragging off cancels the
      // click.
      const bool clicked = button == mbLeft && state.Pressed == target && (target->ControlStyle() & csClickEvents) &&
                           Platform::PtInRect(target->GetClientRect(), local);
      // With two buttons down, the first release keeps the capture; the last one ends it.
      if (!ButtonsDown(shift)) {
        SetCaptureControl(nullptr);
        state.Set(state.Pressed, nullptr);
      }
      target->MouseUp(button, shift, local.X, local.Y);
      if (clicked) target->Click();
      if (button == mbRight) ContextMenuAt(client);
      break;
    }
  }
}

void TWinControl::MouseLeftWindow() {
  TMouseState& state = MouseState();
  TControl* over = state.Over;
  // The pointer may already be over a control of another window, whose hover state must stay.
  if (!over || (over != this && over->Parent() != this)) return;
  state.Set(state.Over, nullptr);
  over->Perform(cmMouseLeave);
}

bool TWinControl::ContextMenuAt(TPoint client) {
  TControl* control = ControlAtPos(client, false);
  if (!control || dynamic_cast<TWinControl*>(control)) control = this;
  TPoint local = LocalPoint(*this, *control, client);
  for (;;) {
    if (control->Perform(cmContextPopup, 0, Platform::PackPoint(local)) != 0) return true;
    if (control == this || !control->Parent()) return false;
    // The point is moved into the parent's coordinates: (3, 4) in a child at (10, 20) becomes (13,
    // 24). The climb ends at this window's control.
    local = {local.X + control->Left(), local.Y + control->Top()};
    control = control->Parent();
  }
}
