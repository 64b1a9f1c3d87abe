/*
 * Turns a window's mouse messages into events on the control under the pointer, either the
 * window's own control or one of its windowless children. Move and button messages meet in
 * MouseEventAt, which chooses the target from the capture or the position, sends enter and leave,
 * and then calls the handlers. The capture, hovered and pressed controls live in one process-wide
 * state, where a freed control turns into null. SetCaptureControl moves the class library's
 * capture and the platform's together, and WMCaptureChanged follows when the platform moves it by
 * itself. Wheel and context-menu requests climb through the parents until one answers non-zero.
 */
#include <utility>

#include "platform/core/Cursor.h"
#include "platform/core/Input.h"
#include "platform/vcl/ControlMessages.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/WinControl.h"

using Platform::TPoint;
using Platform::TWindowHandle;

namespace {

// Holds the process-wide mouse state and asks free notification of the controls in it, so that
// neither reference outlives its control.
class TMouseState : public TComponent {
 public:
  TMouseState() : TComponent(nullptr) {}

  TControl* Capture = nullptr;
  TControl* Over = nullptr;
  TControl* Pressed = nullptr;
  // The window the platform's capture was given to for the capture control.
  TWindowHandle CaptureWindow = 0;

  // The slot has to be one of this object's three members, because the test for dropping the old
  // control's notification looks only at those.
  void Set(TControl*& slot, TControl* control) {
    if (slot == control) return;
    TControl* old = slot;
    slot = control;
    // The slot is already overwritten here, so this asks whether another slot still names the old
    // control. One that leaves Over while it is also Pressed keeps its notification; without that,
    // Pressed could outlive it.
    if (old && old != Capture && old != Over && old != Pressed) old->RemoveFreeNotification(this);
    if (control) control->FreeNotification(this);
  }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    if (operation == TOperation::opRemove) {
      // One control can be in several slots at once, so the loop goes through all three instead of
      // stopping at the first match.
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
  // The window's own Left and Top place it in its parent, not in its client area, so they must not
  // be subtracted.
  if (&control == &window) return client;
  return {client.X - control.Left(), client.Y - control.Top()};
}

bool ButtonsDown(TShiftState shift) { return (shift & (ssLeft | ssRight | ssMiddle)) != 0; }

TMouseButton ButtonOf(Platform::TPointerButton button) {
  switch (button) {
    case Platform::pbRight:
      return mbRight;
    case Platform::pbMiddle:
      return mbMiddle;
    case Platform::pbExtra1:
      return mbX1;
    case Platform::pbExtra2:
      return mbX2;
    default:
      return mbLeft;
  }
}

TMouseEventKind EventKindOf(Platform::TMouseAction action) {
  switch (action) {
    case Platform::maUp:
      return TMouseEventKind::Up;
    case Platform::maDoubleClick:
      return TMouseEventKind::DoubleClick;
    default:
      return TMouseEventKind::Down;
  }
}

bool HoldsCaptureIn(const TWinControl& window) {
  const TControl* capture = MouseState().Capture;
  return capture && (capture == &window || capture->Parent() == &window);
}

// Asks where the cursor is now, not where a message says it was. A zero handle is never under the
// pointer.
bool PointerOver(TWindowHandle window) {
  return window && Platform::MouseTargetAt(Platform::CursorPosition()) == window;
}

TMouseActivate AskMouseActivate(TControl& control, TMouseButton button, TShiftState shift, TPoint local,
                                int32_t hitCode) {
  // Stays maDefault when there is no handler, which makes WMMouseActivate leave the decision to
  // the platform.
  TMouseActivate answer = maDefault;
  if (control.OnMouseActivate) control.OnMouseActivate(&control, button, shift, local.X, local.Y, hitCode, answer);
  return answer;
}

int64_t PlatformActivation(TMouseActivate answer) {
  switch (answer) {
    case maActivateAndEat:
      return Platform::acActivateAndEat;
    case maNoActivate:
      return Platform::acNoActivate;
    case maNoActivateAndEat:
      return Platform::acNoActivateAndEat;
    default:
      return Platform::acActivate;
  }
}

// The cursor a control shows: the screen's when set, else its own, else that of the window's control.
TCursor ShownCursor(const TControl& control, const TControl& windowControl) {
  // crDefault means that nothing was chosen at this level. It can still be the result, and
  // WMSetCursor then hands the message to DefaultHandler.
  if (Screen().Cursor != crDefault) return Screen().Cursor;
  return control.Cursor() != crDefault ? control.Cursor() : windowControl.Cursor();
}

}  // namespace

TControl* FindDragTarget(TPoint screen, bool allowDisabled) {
  TWinControl* window = TWinControl::FindControl(Platform::MouseTargetAt(screen));
  if (!window) return nullptr;
  TControl* child = window->ControlAtPos(window->ScreenToClient(screen), allowDisabled);
  return child ? child : window;
}

TControl* GetCaptureControl() { return MouseState().Capture; }

// The platform's capture follows: it goes to the window showing the new control, or is released when
// the window the class library gave it to still holds it.
void SetCaptureControl(TControl* control) {
  TMouseState& state = MouseState();
  TControl* old = state.Capture;
  if (old == control) return;
  // The slot changes before the platform is called. If the platform reports the change during
  // those calls, WMCaptureChanged no longer finds the old control as holder and does not notify it
  // a second time.
  state.Set(state.Capture, control);
  const TWindowHandle window = control ? control->ShowingWindow() : 0;
  // A control without a showing window stores 0 here, and the platform's capture is then released
  // as if there were no new control.
  const TWindowHandle previous = std::exchange(state.CaptureWindow, window);
  if (window) {
    Platform::SetMouseCapture(window);
  } else if (previous && Platform::MouseCaptureWindow() == previous) {
    Platform::ReleaseMouseCapture();
  }
  if (old) old->Perform(cmCaptureChanged, 0, reinterpret_cast<int64_t>(control));
}

bool MouseEventAtScreen(TMouseEventKind kind, TMouseButton button, TShiftState shift, TPoint screen) {
  const TControl* capture = GetCaptureControl();
  // While a control holds the capture, its window gets the event wherever the point lies, so the
  // client point may fall outside that window.
  const TWindowHandle window = capture ? capture->ShowingWindow() : Platform::MouseTargetAt(screen);
  TWinControl* control = TWinControl::FindControl(window);
  if (!control) return false;
  control->MouseEventAt(kind, button, shift, control->ScreenToClient(screen));
  return true;
}

TControl* GetMouseControl() { return MouseState().Over; }

void TWinControl::MouseEventAt(TMouseEventKind kind, TMouseButton button, TShiftState shift, TPoint client) {
  TMouseState& state = MouseState();
  TControl* capture = state.Capture;
  // A capture held in another window does not redirect events that arrive here; their target is
  // found by position.
  const bool captureHere = capture && (capture == this || capture->Parent() == this);
  TControl* target = captureHere ? capture : ControlAtPos(client, false);
  // LocalPoint only serves this control and its windowless children, so a child with a window of
  // its own is replaced by this control, even when it holds the capture.
  if (!target || dynamic_cast<TWinControl*>(target)) target = this;
  // No enter or leave is sent while the capture is held in this window; the hovered control stays
  // as it was.
  if (!captureHere && target != state.Over) {
    // Leave is sent while GetMouseControl still returns the old control, enter once it returns the
    // new one.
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
      // A control without csDoubleClicks takes the second press of a pair as a press of its own.
      if (target->ControlStyle() & csDoubleClicks) {
        // DblClick runs before the MouseDown of the same press, which then carries ssDouble.
        target->DblClick();
        shift |= ssDouble;
      } else {
        shift &= ~ssDouble;
      }
      [[fallthrough]];
    case TMouseEventKind::Down:
      // The capture is taken before MouseDown, so a handler that releases or moves it has the last
      // word.
      if (target->ControlStyle() & csCaptureMouse) SetCaptureControl(target);
      state.Set(state.Pressed, target);
      target->MouseDown(button, shift, local.X, local.Y);
      break;
    case TMouseEventKind::Up: {
      // Worked out before Pressed is emptied below. With a client area 80 wide, a captured release
      // at local X 95 still reaches the target but fails the rectangle test, so MouseUp runs
      // without Click.
      const bool clicked = button == mbLeft && state.Pressed == target && (target->ControlStyle() & csClickEvents) &&
                           Platform::PtInRect(target->GetClientRect(), local);
      // The shift state tells which buttons are still down. Releasing the left button while the
      // right is held keeps both capture and pressed control; releasing the right one then ends
      // them.
      if (!ButtonsDown(shift)) {
        SetCaptureControl(nullptr);
        state.Set(state.Pressed, nullptr);
      }
      target->MouseUp(button, shift, local.X, local.Y);
      if (clicked) target->Click();
      // The menu search starts again from the point, so with a capture it may begin at another
      // control than the one that got MouseUp.
      if (button == mbRight) ContextMenuAt(client);
      break;
    }
  }
}

void TWinControl::MouseLeftWindow() {
  TMouseState& state = MouseState();
  TControl* over = state.Over;
  if (!over || (over != this && over->Parent() != this)) return;
  // The control holding the capture stays the one under the pointer until the buttons are released.
  if (HoldsCaptureIn(*this)) return;
  // Emptied before the leave is sent, so the handler sees no control under the pointer.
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
    // Moves the point into the parent's coordinates before the parent is asked: (3, 4) in a child
    // at Left 10, Top 20 becomes (13, 24).
    local = {local.X + control->Left(), local.Y + control->Top()};
    control = control->Parent();
  }
}

// Unlike the target choice in MouseEventAt, this may return a child that has its own window.
TControl* TWinControl::InputControlAt(TPoint client) {
  TControl* child = ControlAtPos(client, false);
  return child ? child : this;
}

// The pointer is watched for leaving the window while it is over it.
void TWinControl::WMMouseMove(TMessage& message) {
  const TWindowHandle window = message.Window;
  // With the capture held, moves also arrive while the pointer is outside the window; no watch is
  // started then.
  if (Platform::MouseLeaveTracked() != window && PointerOver(window)) Platform::TrackMouseLeave(window);
  // The button is only a filler, since the Move branch does not read it.
  MouseEventAt(TMouseEventKind::Move, mbLeft, ShiftStateOf(Platform::MouseMessageShiftState(message)),
               Platform::UnpackPoint(message.LParam));
}

void TWinControl::WMMouseButton(TMessage& message) {
  Platform::TPointerButton button;
  Platform::TMouseAction action;
  if (!Platform::ReadMouseButtonMessage(message.Id, button, action)) return;
  // Copied before the handlers run, so that the control can be looked up again afterwards without
  // touching this object.
  const TWindowHandle window = message.Window;
  MouseEventAt(EventKindOf(action), ButtonOf(button), ShiftStateOf(Platform::MouseMessageShiftState(message)),
               Platform::UnpackPoint(message.LParam));
  // A release may end a capture that kept the control under the pointer after it had left the window;
  // the handlers may also have freed this control.
  if (action != Platform::maUp) return;
  TWinControl* self = FindControl(window);
  if (self && !GetCaptureControl() && !PointerOver(window)) self->MouseLeftWindow();
}

void TWinControl::WMMouseWheel(TMessage& message) {
  const TPoint screen = Platform::UnpackPoint(message.LParam);
  const TShiftState shift = ShiftStateOf(Platform::MouseMessageShiftState(message));
  // The shift state takes the high 32 bits and the delta the low 32. The delta goes through
  // uint32_t so that a negative one does not fill the high half with ones: shift 1 with delta -120
  // packs as 0x00000001FFFFFF88.
  const uint64_t packed = (uint64_t{shift} << 32) | static_cast<uint32_t>(Platform::WheelDeltaOf(message.WParam));
  TControl* capture = GetCaptureControl();
  TControl* control = HoldsCaptureIn(*this) ? capture : InputControlAt(ScreenToClient(screen));
  for (; control; control = control->Parent()) {
    // LParam keeps the screen point, so each control on the way up gets the same unconverted
    // position.
    if (control->Perform(cmMouseWheel, static_cast<int64_t>(packed), message.LParam) != 0) {
      message.Result = 1;
      return;
    }
  }
}

void TWinControl::WMMouseLeave(TMessage&) { MouseLeftWindow(); }

void TWinControl::WMCaptureChanged(TMessage& message) {
  TMouseState& state = MouseState();
  // LParam names the window that gains the capture. When that is this same window, nothing is lost
  // and the state stays.
  if (!HoldsCaptureIn(*this) || message.LParam == message.Window) return;
  TControl* old = state.Capture;
  // Zeroed so that a later SetCaptureControl does not try to release a capture this window no
  // longer has.
  state.CaptureWindow = 0;
  state.Set(state.Capture, nullptr);
  // Without a pressed control, the release that may still follow cannot count as a click.
  state.Set(state.Pressed, nullptr);
  old->Perform(cmCaptureChanged, 0, reinterpret_cast<int64_t>(FindControl(message.LParam)));
}

void TWinControl::WMSetCursor(TMessage& message) {
  const auto hitCode = static_cast<int32_t>(static_cast<uint32_t>(message.LParam));
  // Only the client area of this very window is handled; a message about another window goes to
  // DefaultHandler.
  if (hitCode == Platform::htClient && message.WParam == message.Window) {
    const TCursor cursor = ShownCursor(*InputControlAt(ScreenToClient(Platform::CursorPosition())), *this);
    if (cursor != crDefault) {
      Platform::SetCursorShape(Screen().CursorShape(cursor));
      message.Result = 1;
      return;
    }
  }
  DefaultHandler(message);
}

void TWinControl::WMHitTest(TMessage& message) { DefaultHandler(message); }

void TWinControl::WMContextMenu(TMessage& message) {
  const TPoint screen = Platform::UnpackPoint(message.LParam);
  bool taken;
  // Tested before any conversion, because this value is a marker and not a position. Only this
  // control is asked, and it receives the marker unchanged in LParam.
  if (screen == Platform::ContextMenuFromKeyboard) {
    taken = Perform(cmContextPopup, 0, message.LParam) != 0;
  } else if (message.WParam == message.Window) {
    taken = ContextMenuAt(ScreenToClient(screen));
  } else {
    taken = Perform(cmContextPopup, 0, Platform::PackPoint(ScreenToClient(screen))) != 0;
  }
  if (taken) {
    message.Result = 1;
  } else {
    DefaultHandler(message);
  }
}

void TWinControl::WMMouseActivate(TMessage& message) {
  // The high half of LParam is the mouse message that caused the activation, the low half the hit
  // code.
  const auto cause = static_cast<uint32_t>(static_cast<uint64_t>(message.LParam) >> 32);
  const auto hitCode = static_cast<int32_t>(static_cast<uint32_t>(message.LParam));
  // Has a starting value because the result of the read below is not checked and the cause may be
  // no button message.
  Platform::TPointerButton button = Platform::pbLeft;
  Platform::TMouseAction action;
  Platform::ReadMouseButtonMessage(cause, button, action);
  const TPoint client = ScreenToClient(Platform::CursorPosition());
  TControl* control = InputControlAt(client);
  const TPoint local = control == this ? client : TPoint{client.X - control->Left(), client.Y - control->Top()};
  const TMouseActivate answer =
      AskMouseActivate(*control, ButtonOf(button), ShiftStateOf(Platform::KeyboardShiftState()), local, hitCode);
  if (answer == maDefault) return DefaultHandler(message);
  message.Result = PlatformActivation(answer);
}
