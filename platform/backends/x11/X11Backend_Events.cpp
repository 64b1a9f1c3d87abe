/*
 * Drains the X event queue and turns each event into calls on the core. Dispatch picks a handler
 * by event type, and the handler looks up the X window id and usually drops events for windows
 * that are not ours. Input handlers first bring the core's state up to date, modifiers through
 * MatchModifiers and a moved host window through FollowForeignParent, and only then route the key,
 * button or motion. FWindows and FForeign hold the last known placements, so a placement is routed
 * only when it differs from what is stored.
 */
#include "platform/backends/x11/X11Backend.h"
// Xlib's headers after the back end's, which reads the platform's before X.h's macros take their names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xrandr.h>

#include "platform/backends/x11/X11Display.h"
#include "platform/backends/x11/X11Keys.h"
#include "platform/backends/x11/X11Pointer.h"
#include "platform/backends/x11/X11Surface.h"
#include "platform/backends/x11/X11Touch.h"
#include "platform/backends/x11/X11Windows.h"
#include "platform/core/Cursor.h"
#include "platform/core/Input.h"
#include "platform/core/NativeWindows.h"
#include "platform/core/Touch.h"

// What the server reports, turned into the core's Route calls.
namespace Platform::X11 {
namespace {

// Ties one bit of an X event's state to the core's key codes: the code asked for without regard to
// side, and the two sided codes that are routed.
struct TModifier {
  unsigned int Mask;
  uint32_t Plain;
  uint32_t Left;
  uint32_t Right;
};

// Lock states have no entry, so MatchModifiers leaves them alone.
constexpr TModifier Modifiers[] = {
    {ShiftMask, kcShift, kcLeftShift, kcRightShift},
    {ControlMask, kcControl, kcLeftControl, kcRightControl},
    {Mod1Mask, kcAlt, kcLeftAlt, kcRightAlt},
    {Mod4Mask, kcCommand, kcLeftCommand, kcRightCommand},
};

// Focus that moves to or from a window of ours itself; the others are about windows inside or around it.
bool FocusOfTheWindow(const XFocusChangeEvent& event) {
  // The grab and ungrab modes are left out because a keyboard grab produces focus events although
  // the focus itself has not moved.
  return (event.mode == NotifyNormal || event.mode == NotifyWhileGrabbed) &&
         (event.detail == NotifyAncestor || event.detail == NotifyNonlinear);
}

}  // namespace

void TX11Backend::CollectEvents() {
  Display* display = FDisplay->Handle();
  // XPending sends buffered requests and counts events without blocking, so XNextEvent has one to
  // return and does not wait. Events that arrive during the loop are handled in the same call.
  while (XPending(display)) {
    XEvent event;
    XNextEvent(display, &event);
    Dispatch(event);
  }
}

void TX11Backend::Dispatch(XEvent& event) {
  switch (event.type) {
    case Expose: {
      const XExposeEvent& expose = event.xexpose;
      if (const TWindowHandle window = HandleOf(expose.window))
        RouteExpose(window, TRect::FromSize({expose.x, expose.y}, {expose.width, expose.height}));
      break;
    }
    case ConfigureNotify:
      OnConfigure(event);
      break;
    case DestroyNotify:
      OnDestroy(event);
      break;
    case KeyPress:
    case KeyRelease:
      OnKey(event);
      break;
    case ButtonPress:
    case ButtonRelease:
      OnButton(event);
      break;
    case MotionNotify:
      OnMotion(event);
      break;
    case EnterNotify:
    case LeaveNotify:
      OnCrossing(event);
      break;
    case FocusIn:
    case FocusOut:
      OnFocus(event);
      break;
    case GenericEvent:
      OnGeneric(event);
      break;
    case MappingNotify:
      // Xlib caches the keyboard mapping; without the refresh, later lookups such as
      // XKeysymToKeycode would use the old layout.
      XRefreshKeyboardMapping(&event.xmapping);
      break;
    default:
      // An extension's event numbers are assigned by the server at run time, so this one cannot be
      // a case label. The RandR flag is tested first because the base has no meaning without it.
      if (FDisplay->Extensions().RandR && event.type == FDisplay->Extensions().RandREventBase + RRScreenChangeNotify) {
        // Brings Xlib's own record of the screen size up to date, which DisplayWidth and
        // DisplayHeight read; the cached monitor list is dropped along with it.
        XRRUpdateConfiguration(&event);
        FMonitors.reset();
      }
      break;
  }
}

void TX11Backend::OnConfigure(XEvent& configure) {
  const XConfigureEvent& event = configure.xconfigure;
  // A configure event can also be reported through the parent; only the one delivered to the
  // window itself counts, so a change is not handled twice.
  if (event.event != event.window) return;
  if (const TWindowHandle window = HandleOf(event.window)) {
    TNative& native = *Find(window);
    // Our own moves come back too; only the ones after the last we asked for are somebody else's.
    if (native.Gone || event.serial < native.PlacementSerial) return;
    TRect bounds = TRect::FromSize({event.x, event.y}, {event.width, event.height});
    // A real configure event gives a position relative to the parent, which may be a frame. One
    // sent by a window manager already carries root coordinates and is taken as it is.
    if (native.Role == nrTopLevel && !event.send_event) {
      // A window manager's frame is the parent; the bounds are the screen's.
      if (const std::optional<TRect> onScreen = ScreenRectOfWindow(*FDisplay, event.window)) bounds = *onScreen;
    }
    if (bounds == native.Bounds) return;
    native.Bounds = bounds;
    // The surface takes its new size before the core hears of it, so that painting during the
    // route meets a surface of the right size.
    native.Surface->Resize({bounds.Width(), bounds.Height()});
    RouteConfigure(window, bounds);
    return;
  }
  // Not a window of ours, so perhaps an adopted one. Its place on the screen is asked from the
  // server, as the event's position may be relative to a parent.
  const auto foreign = FForeign.find(static_cast<TWindowHandle>(event.window));
  if (foreign == FForeign.end()) return;
  const std::optional<TRect> rect = ScreenRectOfWindow(*FDisplay, event.window);
  if (!rect || *rect == foreign->second) return;
  foreign->second = *rect;
  RouteForeignMoved(foreign->first, *rect);
}

// Destroying a foreign window destroys ours inside it first (the server goes from the inside out); each
// end is routed, and the core then only forgets the native window.
void TX11Backend::OnDestroy(XEvent& destroy) {
  const XDestroyWindowEvent& event = destroy.xdestroywindow;
  if (event.event != event.window) return;
  if (const TWindowHandle window = HandleOf(event.window)) {
    // Marked before routing, so that code run by the route already finds the window gone;
    // OnConfigure ignores it from then on.
    Find(window)->Gone = true;
    RouteDestroyed(window);
    return;
  }
  const auto foreign = static_cast<TWindowHandle>(event.window);
  if (!FForeign.count(foreign)) return;
  // Routed while the entry still exists; it is erased only afterwards.
  RouteDestroyed(foreign);
  FForeign.erase(foreign);
}

// The modifiers the server reports held, where the core heard nothing of them (pressed while the
// pointer or the focus was elsewhere), are pressed or released first, so that the shift state of what
// follows is the user's.
void TX11Backend::MatchModifiers(unsigned int state) {
  for (const TModifier& modifier : Modifiers) {
    const bool held = (state & modifier.Mask) != 0;
    if (held == IsKeyDown(modifier.Plain)) continue;
    for (const uint32_t side : {modifier.Left, modifier.Right}) {
      // A missing press is routed for the left side only, as the state bit does not tell the sides
      // apart. A missing release goes to whichever sides the core holds. With Control held on the
      // server but unknown to the core, left Control goes down once, with ControlMask taken out of
      // its recorded state.
      if (held ? side != modifier.Left : !IsKeyDown(side)) continue;
      const unsigned int keycode = XKeysymToKeycode(FDisplay->Handle(), KeysymOfKeyCode(side));
      RouteKeyFrom({side, held, keycode, held ? state & ~modifier.Mask : state}, 0);
    }
  }
}

void TX11Backend::RouteKeyFrom(const TKeySource& source, char16_t character) {
  constexpr size_t KeptKeys = 256;
  // The queue keeps at most 256 keys; the 257th pushes out the oldest.
  if (FRoutedKeys.size() == KeptKeys) FRoutedKeys.pop_front();
  // Queued before RouteKey, so that a message handed on during the route finds its source. The
  // queued entry holds PlainKey's result, while RouteKey still receives the code as given.
  FRoutedKeys.push_back(source);
  FRoutedKeys.back().Key = PlainKey(source.Key);
  RouteKey(source.Key, source.Down, character);
}

void TX11Backend::OnKey(XEvent& key) {
  XKeyEvent& event = key.xkey;
  if (!HandleOf(event.window)) return;
  // Before the translation, so that modifiers are settled ahead of the key they apply to.
  MatchModifiers(event.state);
  const TKeyStroke stroke = FTextInput->Translate(event);
  if (stroke.Filtered || (stroke.Key == 0 && stroke.Character == 0)) return;
  const bool down = event.type == KeyPress;
  // A stroke with a character but no key code counts on its press alone; its release has nothing
  // to tell.
  if (stroke.Key || down) RouteKeyFrom({stroke.Key, down, event.keycode, event.state}, stroke.Character);
}

void TX11Backend::FollowForeignParent(unsigned long window, TPoint windowPoint, TPoint screenPoint) {
  const TNative* native = Find(HandleOf(window));
  if (!native || native->Role != nrEmbedded) return;
  const auto foreign = FForeign.find(native->ForeignParent);
  if (foreign == FForeign.end()) return;
  // The window's place inside its parent is known, so one event gives the parent's origin without
  // asking the server. Pointer at (500, 300) on the screen and (20, 10) in a window placed at (5,
  // 5) gives (475, 285).
  const TPoint origin{screenPoint.X - windowPoint.X - native->Bounds.Left,
                      screenPoint.Y - windowPoint.Y - native->Bounds.Top};
  if (origin == foreign->second.TopLeft()) return;
  // Only the position can be derived from a pointer event, so the stored size is kept.
  foreign->second = TRect::FromSize(origin, {foreign->second.Width(), foreign->second.Height()});
  RouteForeignMoved(foreign->first, foreign->second);
}

void TX11Backend::OnButton(XEvent& button) {
  const XButtonEvent& event = button.xbutton;
  if (!HandleOf(event.window)) return;
  MatchModifiers(event.state);
  const TPoint point{event.x_root, event.y_root};
  FollowForeignParent(event.window, {event.x, event.y}, point);
  const TX11Button meaning = ButtonOf(event.button);
  const bool press = event.type == ButtonPress;
  if (meaning.Kind == TX11Button::bkButton) {
    // Both press and release are routed, unlike the wheel.
    RouteMouseButton(meaning.Button, press, point);
  } else if (meaning.Kind == TX11Button::bkWheel && press) {
    // X reports a wheel step as a button press and release, of which the press alone counts.
    // RouteMouseWheel takes no position, so the core's cursor is moved to the event's point first.
    if (CursorPosition() != point) RouteMouseMove(point);
    RouteMouseWheel(meaning.WheelDelta, meaning.Horizontal);
  }
}

void TX11Backend::OnMotion(XEvent& motion) {
  const XMotionEvent& event = motion.xmotion;
  if (FPointer->IsStale(event) || !HandleOf(event.window)) return;
  MatchModifiers(event.state);
  const TPoint point{event.x_root, event.y_root};
  // The result is not needed here: the motion is routed either way, whereas a leave in OnCrossing
  // ends when it is true.
  FPointer->KeepInside(point);
  FollowForeignParent(event.window, {event.x, event.y}, point);
  RouteMouseMove(point);
}

void TX11Backend::OnCrossing(XEvent& crossing) {
  const XCrossingEvent& event = crossing.xcrossing;
  // Asked before the filter below, which drops every crossing whose mode is not normal, including
  // those a grab causes.
  if (FPointer->TakeGrabEnd(event)) RouteCaptureLost();
  if (!HandleOf(event.window) || event.mode != NotifyNormal) return;
  if (event.type == LeaveNotify) {
    if (FPointer->KeepInside({event.x_root, event.y_root})) return;
    // Leaving for a window inside is no leaving; for another window of ours, its enter follows.
    if (event.detail != NotifyInferior) RoutePointerLeft();
    return;
  }
  const TPoint point{event.x_root, event.y_root};
  FollowForeignParent(event.window, {event.x, event.y}, point);
  // An enter is routed as a move, since the pointer may rest where it came in and send no motion.
  RouteMouseMove(point);
}

void TX11Backend::OnFocus(XEvent& focus) {
  const XFocusChangeEvent& event = focus.xfocus;
  const TWindowHandle window = HandleOf(event.window);
  if (!window || !FocusOfTheWindow(event)) return;
  if (event.type == FocusIn) {
    RouteFocusIn(window);
  } else {
    RouteFocusOut(window);
  }
}

void TX11Backend::OnGeneric(XEvent& event) {
  XGenericEventCookie& cookie = event.xcookie;
  if (!FDisplay->Extensions().Input2 || cookie.extension != FDisplay->Extensions().Input2Opcode ||
      !XGetEventData(FDisplay->Handle(), &cookie))
    return;
  // The data belongs to the cookie and is valid only until XFreeEventData, so the contact is taken
  // and routed before that. Once XGetEventData has succeeded, the free is reached whether or not
  // the window is ours.
  const auto& device = *static_cast<const XIDeviceEvent*>(cookie.data);
  if (HandleOf(device.event)) {
    if (const std::optional<TTouchContact> contact = TouchContactOf(cookie.evtype, device))
      RouteTouchReport({*contact});
  }
  XFreeEventData(FDisplay->Handle(), &cookie);
}

}  // namespace Platform::X11
