/*
 * Turns pointer, wheel and key events into queued window messages and keeps the state they depend
 * on: held keys, capture, focus, active window, leave tracking and the last press. The Route
 * functions update that state first, then choose a target (the capturing window or the one under
 * the pointer for the mouse, the focus window for keys) and post to it. Hit tests, cursor
 * requests, activation and focus changes are sent at once instead of queued, so window code runs
 * in the middle of these functions and may change the state. ForgetInputWindow takes a window's
 * handle out of it.
 */
#include "platform/core/Input.h"

#include <cstdlib>
#include <utility>

#include "platform/core/Cursor.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Monitors.h"
#include "platform/core/NativeWindows.h"
#include "platform/core/PlatformState.h"

namespace Platform {
namespace {

// Indexed by TPointerButton, and HeldKeys casts the index back to a button, so the order must
// follow that enumeration.
constexpr uint32_t ButtonKeys[PointerButtonCount] = {kcLeftButton, kcRightButton, kcMiddleButton, kcExtra1Button,
                                                     kcExtra2Button};

// A plain modifier code names its left-hand key.
uint32_t SidedKey(uint32_t key) {
  switch (key) {
    case kcShift:
      return kcLeftShift;
    case kcControl:
      return kcLeftControl;
    case kcAlt:
      return kcLeftAlt;
    case kcCommand:
      return kcLeftCommand;
    default:
      return key;
  }
}

// True just for left- and right-hand codes: PlainKey returns plain modifiers and ordinary keys
// unchanged.
bool IsModifierSide(uint32_t key) { return PlainKey(key) != key; }

bool IsDown(const TInputState& input, uint32_t key) { return input.KeysDown.count(key) != 0; }

// A plain modifier is down while either of its sides is.
void SetKeyDown(TInputState& input, uint32_t key, bool down) {
  const uint32_t sided = SidedKey(key);
  if (down) {
    input.KeysDown.insert(sided);
  } else {
    input.KeysDown.erase(sided);
  }
  if (!IsModifierSide(sided)) return;
  const uint32_t plain = PlainKey(sided);
  bool anySide = false;
  // Walks the code range from kcLeftShift to kcRightCommand, so the sided codes have to stay
  // within it. With both Shift keys held, releasing the left one still finds the right one, and
  // kcShift stays down.
  for (uint32_t side = kcLeftShift; side <= kcRightCommand; ++side)
    anySide = anySide || (PlainKey(side) == plain && IsDown(input, side));
  if (anySide) {
    input.KeysDown.insert(plain);
  } else {
    input.KeysDown.erase(plain);
  }
}

// Modifiers are tested by their plain codes alone, which works because SetKeyDown keeps those in
// step with the two sides.
uint32_t HeldKeys(const TInputState& input) {
  uint32_t keys = 0;
  for (uint32_t button = 0; button < PointerButtonCount; ++button)
    if (IsDown(input, ButtonKeys[button])) keys |= MouseKeyOf(static_cast<TPointerButton>(button));
  if (IsDown(input, kcShift)) keys |= mkShift;
  if (IsDown(input, kcControl)) keys |= mkControl;
  if (IsDown(input, kcAlt)) keys |= mkAlt;
  if (IsDown(input, kcCommand)) keys |= mkCommand;
  return keys;
}

// The value goes with the queued message, and MouseMessageShiftState reads it back to tell pen and
// touch from a mouse.
uint32_t ExtraInfoOf(TPointerSource source) {
  switch (source) {
    case psPen:
      return PointerSignature;
    case psTouch:
      return PointerSignature | PointerTouchBit;
    default:
      return 0;
  }
}

// Only the left, right and middle buttons are carried over; other button bits in `keys` are
// ignored.
TShiftState ShiftOfMouseKeys(uint32_t keys) {
  TShiftState shift = 0;
  if (keys & mkShift) shift |= shShift;
  if (keys & mkAlt) shift |= shAlt;
  if (keys & mkControl) shift |= shCtrl;
  if (keys & mkLeft) shift |= shLeft;
  if (keys & mkRight) shift |= shRight;
  if (keys & mkMiddle) shift |= shMiddle;
  if (keys & mkCommand) shift |= shCommand;
  return shift;
}

// The front-most showing window of the list under the point that takes mouse input there, searching
// each one's children before asking the window itself. A foreign window only holds windows: input over
// the rest of it is its owner's.
TWindowHandle HitAmong(const std::vector<TWindowHandle>& windows, TPoint point) {
  // The list runs from front to back, so the first window that accepts the point wins. Handles
  // without a record are skipped.
  for (TWindowHandle handle : windows) {
    const TWindowRecord* window = FindWindowRecord(handle);
    if (!window || !(window->Style & wsVisible) || !PtInRect(ScreenRectOf(*window), point)) continue;
    if (PtInRect(ClientScreenRectOf(*window), point)) {
      // A copy, because the hit tests sent during the recursion run window code that may change
      // the child list.
      const std::vector<TWindowHandle> children = window->Children;
      if (const TWindowHandle inner = HitAmong(children, point)) return inner;
    }
    // A window answering htTransparent is passed over and the search goes on with the one behind
    // it. Disabled windows are still found here; it is the posting that drops their input.
    if (!window->Foreign && SendWindowMessage(handle, msgHitTest, 0, PackPoint(point)) != htTransparent) return handle;
  }
  return 0;
}

// The window the pointer is over: none while it is over a window that is not the program's.
TWindowHandle UnderPointer(const TPlatformState& state) {
  return state.Input.PointerAway ? 0 : MouseTargetAt(state.Cursor.Position);
}

// The capture wins even while the pointer is away from the program's windows.
TWindowHandle InputTarget(const TPlatformState& state) {
  return state.Input.Capture ? state.Input.Capture : UnderPointer(state);
}

// Input for a disabled window is dropped.
void PostMouseMessage(TPlatformState& state, TWindowHandle target, uint32_t id, uint32_t extraInfo) {
  if (!IsWindowEnabled(target)) return;
  const TPoint client = ScreenPointToClient(target, state.Cursor.Position);
  // The keys are those held now, so RouteMouseButton must record the button first: a press then
  // includes its own button and a release does not.
  PostInputMessage(state, target, id, CurrentMouseKeys(state), PackPoint(client), extraInfo);
}

void EndLeaveTrackingAway(TPlatformState& state, TWindowHandle under) {
  const TWindowHandle tracked = state.Input.LeaveTracked;
  if (!tracked || tracked == under) return;
  // Cleared before posting, so each request yields at most one msgMouseLeave; a window that wants
  // another must call TrackMouseLeave again. With `under` 0, whichever window is tracked has been
  // left.
  state.Input.LeaveTracked = 0;
  PostInputMessage(state, tracked, msgMouseLeave, 0, 0);
}

// Lets the window under the pointer choose the cursor's shape, unless a window holds the capture.
void AskForCursor(TPlatformState& state, TWindowHandle under, uint32_t causingMessage) {
  if (state.Input.Capture || !under) return;
  // A disabled window is not asked for its hit code; htError stands in, yet it still gets
  // msgSetCursor.
  const int64_t hitCode =
      IsWindowEnabled(under) ? SendWindowMessage(under, msgHitTest, 0, PackPoint(state.Cursor.Position)) : htError;
  // The causing message fills the upper 32 bits and the hit code the lower. Going through uint32_t
  // keeps a negative code from spilling upwards: -1 becomes 0xFFFFFFFF and leaves the message id
  // intact.
  const uint64_t causing = uint64_t{causingMessage} << 32;
  SendWindowMessage(under, msgSetCursor, under, static_cast<int64_t>(causing | static_cast<uint32_t>(hitCode)));
}

// Needs the wsDoubleClicks style and the same window and button as the last press, close enough in
// time and place. The metrics are full widths centred on the first press, hence the doubling: a
// width of 4 allows 2 pixels to either side. The 64-bit differences cannot overflow.
bool IsDoubleClick(const TPlatformState& state, TWindowHandle target, TPointerButton button) {
  const TLastPress& last = state.Input.LastPress;
  const TWindowRecord* window = FindWindowRecord(target);
  if (!window || !(window->Style & wsDoubleClicks) || last.Window != target || last.Button != button) return false;
  const TPoint point = state.Cursor.Position;
  const uint64_t elapsed = state.Backend->ClockMilliseconds() - last.Time;
  return static_cast<int64_t>(elapsed) <= SystemMetric(smDoubleClickTime) &&
         std::abs(int64_t{point.X} - last.Point.X) * 2 <= SystemMetric(smDoubleClickWidth) &&
         std::abs(int64_t{point.Y} - last.Point.Y) * 2 <= SystemMetric(smDoubleClickHeight);
}

// The window at the top of the program's part of the tree: a top-level window, or one that lives in a
// foreign window.
TWindowHandle TopLevelOf(TWindowHandle window) {
  for (TWindowHandle parent = WindowParent(window); parent && !IsForeignWindow(parent); parent = WindowParent(window))
    window = parent;
  return window;
}

// The window of the window system that stands for the window there: its native window, or the foreign
// window itself. It holds the input focus while the window has the focus, and the pointer grab while it
// has the capture.
TWindowHandle SystemWindowOf(TWindowHandle window) {
  // A handle without a record gives 0, which callers take as no system window.
  const TWindowRecord* record = FindWindowRecord(window);
  if (!record) return 0;
  if (record->Foreign) return window;
  const TWindowRecord* native = NativeAncestor(*record);
  return native ? native->Handle : 0;
}

// Asks the pressed window whether the press activates its top-level window; false when the press is
// to be dropped.
bool ActivateForPress(TPlatformState& state, TWindowHandle target, uint32_t pressMessage) {
  const TWindowHandle topLevel = TopLevelOf(target);
  // An active top-level window is not asked again, so its presses go straight through.
  if (topLevel == state.Input.Active) return true;
  const int64_t hitCode = SendWindowMessage(target, msgHitTest, 0, PackPoint(state.Cursor.Position));
  const uint64_t cause = uint64_t{pressMessage} << 32;
  int64_t answer = SendWindowMessage(target, msgMouseActivate, topLevel,
                                     static_cast<int64_t>(cause | static_cast<uint32_t>(hitCode)));
  // An answer outside the range counts as plain activation. The test relies on the four answers
  // being consecutive, from acActivate to acNoActivateAndEat.
  if (answer < acActivate || answer > acNoActivateAndEat) answer = acActivate;
  if (answer == acActivate || answer == acActivateAndEat) SetActiveWindow(topLevel);
  // The two "eat" answers drop the press, and acActivateAndEat does so after activating the
  // window.
  return answer == acActivate || answer == acNoActivate;
}

// A double click ends the pair: the press after it starts a new one.
TMouseAction PressAction(TPlatformState& state, TWindowHandle target, TPointerButton button) {
  if (IsDoubleClick(state, target, button)) {
    // Four quick clicks on one spot therefore give down, double click, down, double click.
    state.Input.LastPress = {};
    return maDoubleClick;
  }
  state.Input.LastPress = {target, button, state.Cursor.Position, state.Backend->ClockMilliseconds()};
  return maDown;
}

// The system variants come while Alt is held without Ctrl; Alt's own release still counts as held.
bool IsSystemKey(const TInputState& input, uint32_t plainKey) {
  return (plainKey == kcAlt || IsDown(input, kcAlt)) && !IsDown(input, kcControl);
}

uint32_t KeyMessage(const TInputState& input, uint32_t plainKey, bool down) {
  const bool system = IsSystemKey(input, plainKey);
  if (down) return system ? msgSystemKeyDown : msgKeyDown;
  return system ? msgSystemKeyUp : msgKeyUp;
}

// Uses the same test as KeyMessage, so a character is of the system kind exactly when its key
// press is.
uint32_t CharacterMessage(const TInputState& input, uint32_t plainKey, bool dead) {
  const bool system = IsSystemKey(input, plainKey);
  if (dead) return system ? msgSystemDeadChar : msgDeadChar;
  return system ? msgSystemChar : msgChar;
}

}  // namespace

// Key messages carry this plain code, so a receiver sees kcShift for either Shift key; IsKeyDown
// with a sided code tells them apart.
uint32_t PlainKey(uint32_t key) {
  switch (key) {
    case kcLeftShift:
    case kcRightShift:
      return kcShift;
    case kcLeftControl:
    case kcRightControl:
      return kcControl;
    case kcLeftAlt:
    case kcRightAlt:
      return kcAlt;
    case kcLeftCommand:
    case kcRightCommand:
      return kcCommand;
    default:
      return key;
  }
}

void PostInputMessage(TPlatformState& state, TWindowHandle window, uint32_t id, int64_t wParam, int64_t lParam,
                      uint32_t extraInfo) {
  // Nothing is queued for a window without a record. The extra info is stored beside the message,
  // not in it.
  if (FindWindowRecord(window)) state.Queue.push_back({{window, id, wParam, lParam, 0}, extraInfo});
}

// Each kind is erased by the parameter that carries its handle: lParam for touch and gestures,
// wParam for drops. Erasing a record the receiver has already finished does nothing.
void ReleaseInputRecords(TPlatformState& state, const TMessage& message) {
  if (message.Id == msgTouch) state.Touch.Inputs.erase(message.LParam);
  if (message.Id == msgGesture) state.Touch.Gestures.erase(message.LParam);
  if (message.Id == msgDropFiles) state.Input.Drops.erase(message.WParam);
}

// Capture, focus and activation are simply dropped here: unlike SetMouseCapture, ChangeFocus and
// SetActiveWindow, this sends the window no message about losing them.
void ForgetInputWindow(TPlatformState& state, TWindowHandle window) {
  TInputState& input = state.Input;
  if (input.Capture == window) {
    input.Capture = 0;
    state.Backend->UngrabPointer();
  }
  if (input.Focus == window) input.Focus = 0;
  if (input.Active == window) input.Active = 0;
  if (input.LeaveTracked == window) input.LeaveTracked = 0;
  if (input.LastPress.Window == window) input.LastPress = {};
  input.DropTargets.erase(window);
  ForgetTouchWindow(state, window);
}

void DefaultHitTest(TMessage& message) {
  const TWindowRecord* window = FindWindowRecord(message.Window);
  if (!window) return;
  // The point in lParam is in screen coordinates, as the hit tests sent from here pack it.
  message.Result = PtInRect(ClientScreenRectOf(*window), UnpackPoint(message.LParam)) ? htClient : htFrame;
}

void DefaultInputHandling(TMessage& message) {
  switch (message.Id) {
    case msgRightButtonUp: {
      // Button messages carry client coordinates while msgContextMenu takes screen ones, so the
      // point is converted first.
      const TPoint screen = ClientPointToScreen(message.Window, UnpackPoint(message.LParam));
      SendWindowMessage(message.Window, msgContextMenu, message.Window, PackPoint(screen));
      break;
    }
    case msgKeyUp:
      // The keyboard has no position to offer, so a marker value takes the place of the point.
      if (message.WParam == kcMenu)
        SendWindowMessage(message.Window, msgContextMenu, message.Window, PackPoint(ContextMenuFromKeyboard));
      break;
    case msgContextMenu:
    case msgMouseActivate:
      // The parent is asked with the same parameters, and if it leaves the message to this
      // handling too, the question climbs on. The wParam still names the window it began with.
      message.Result = SendWindowMessage(WindowParent(message.Window), message.Id, message.WParam, message.LParam);
      break;
    default:
      break;
  }
}

// The capture holds the pointer grab on the native window of the capturing window; a foreign window
// cannot capture.
TWindowHandle SetMouseCapture(TWindowHandle window) {
  TPlatformState* state = RunningState();
  const TWindowRecord* record = FindWindowRecord(window);
  // Zero is a valid argument and releases the capture; an unknown or foreign window changes
  // nothing. The result 0 means either refusal or that nobody held the capture.
  if (!state || (window && (!record || record->Foreign))) return 0;
  // Stored before anything is sent, so a window handling msgCaptureChanged already sees the new
  // holder.
  const TWindowHandle previous = std::exchange(state->Input.Capture, window);
  const TWindowRecord* native = record ? NativeAncestor(*record) : nullptr;
  // Moving the capture between two windows inside one native window keeps the existing grab.
  if (native && SystemWindowOf(previous) != native->Handle) state->Backend->GrabPointer(native->Handle);
  if (!window && previous) state->Backend->UngrabPointer();
  if (previous && previous != window) SendWindowMessage(previous, msgCaptureChanged, 0, window);
  return previous;
}

bool ReleaseMouseCapture() {
  TPlatformState* state = RunningState();
  if (!state || !state->Input.Capture) return false;
  SetMouseCapture(0);
  return true;
}

TWindowHandle MouseCaptureWindow() {
  const TPlatformState* state = RunningState();
  return state ? state->Input.Capture : 0;
}

bool TrackMouseLeave(TWindowHandle window) {
  TPlatformState* state = RunningState();
  if (!state || !FindWindowRecord(window)) return false;
  // One window is tracked at a time, so a new request replaces the earlier one.
  state->Input.LeaveTracked = window;
  // If the pointer is already elsewhere, the leave message is posted at once instead of waiting
  // for a move.
  EndLeaveTrackingAway(*state, UnderPointer(*state));
  return true;
}

bool CancelMouseLeave(TWindowHandle window) {
  TPlatformState* state = RunningState();
  // Without the test for 0, cancelling for no window would match an empty tracking slot and report
  // success.
  if (!state || !window || state->Input.LeaveTracked != window) return false;
  state->Input.LeaveTracked = 0;
  return true;
}

TWindowHandle MouseLeaveTracked() {
  const TPlatformState* state = RunningState();
  return state ? state->Input.LeaveTracked : 0;
}

// Finding the target sends msgHitTest to candidate windows, so calling this can run window code.
TWindowHandle MouseTargetAt(TPoint screenPoint) {
  const TPlatformState* state = RunningState();
  if (!state) return 0;
  return HitAmong(WindowRoots(*state), screenPoint);
}

TWindowHandle SetFocusWindow(TWindowHandle window) {
  TPlatformState* state = RunningState();
  // Zero takes the focus away from every window; a disabled window is refused with the answer 0,
  // the same as when nothing had the focus before.
  if (!state || (window && !IsWindowEnabled(window))) return 0;
  const TWindowHandle previous = state->Input.Focus;
  ChangeFocus(*state, window, true);
  return previous;
}

// The window system's input focus moves only when the focus leaves the native window that holds it.
void ChangeFocus(TPlatformState& state, TWindowHandle window, bool moveInputFocus) {
  // Exchanged first, so handlers of the two focus messages already read the new window from
  // FocusWindow.
  const TWindowHandle previous = std::exchange(state.Input.Focus, window);
  if (previous == window) return;
  const TWindowHandle holder = SystemWindowOf(window);
  // With `window` 0 there is no holder, and the window system's focus stays where it is.
  if (moveInputFocus && holder && holder != SystemWindowOf(previous)) state.Backend->SetInputFocus(holder);
  if (previous) SendWindowMessage(previous, msgKillFocus, window);
  if (window) SendWindowMessage(window, msgSetFocus, previous);
}

uint32_t CurrentMouseKeys(const TPlatformState& state) { return HeldKeys(state.Input); }

void PointerLeftTheWindows(TPlatformState& state) {
  // Holds until the next RouteMouseMove. The capture is left alone, so a capturing window keeps
  // receiving input.
  state.Input.PointerAway = true;
  EndLeaveTrackingAway(state, 0);
}

TWindowHandle SetActiveWindow(TWindowHandle window) {
  TPlatformState* state = RunningState();
  if (!state || (window && !FindWindowRecord(window))) return 0;
  // A child stands for its top-level window, so activating a button activates the window around
  // it. The keyboard focus is not moved here.
  const TWindowHandle topLevel = window ? TopLevelOf(window) : 0;
  const TWindowHandle previous = std::exchange(state->Input.Active, topLevel);
  if (previous == topLevel) return previous;
  // The old window hears first, with wParam 0 and the new window in lParam; the new one then gets
  // wParam 1 and the old window.
  if (previous) SendWindowMessage(previous, msgActivate, 0, topLevel);
  if (topLevel) SendWindowMessage(topLevel, msgActivate, 1, previous);
  return previous;
}

TWindowHandle ActiveWindow() {
  const TPlatformState* state = RunningState();
  return state ? state->Input.Active : 0;
}

TWindowHandle FocusWindow() {
  const TPlatformState* state = RunningState();
  return state ? state->Input.Focus : 0;
}

// Takes plain, sided and mouse button codes alike. The state follows events as they are routed, so
// it can be ahead of a queued message that is only now being handled.
bool IsKeyDown(uint32_t key) {
  const TPlatformState* state = RunningState();
  return state && IsDown(state->Input, key);
}

TShiftState KeyboardShiftState() {
  const TPlatformState* state = RunningState();
  return state ? ShiftOfMouseKeys(CurrentMouseKeys(*state)) : TShiftState{0};
}

TShiftState MouseMessageShiftState(const TMessage& message) {
  // Keys and buttons come from the message, as they were when it was posted, not from the present
  // state.
  TShiftState shift = ShiftOfMouseKeys(MouseKeysOf(message.WParam));
  TPointerButton button;
  TMouseAction action;
  if (ReadMouseButtonMessage(message.Id, button, action) && action == maDoubleClick) shift |= shDouble;
  if (message.Id == msgMouseHorizontalWheel) shift |= shHorizontal;
  // The pen or touch source comes from the delivered extra info instead, so the answer is complete
  // only for the message being delivered.
  const uint32_t extraInfo = CurrentMessageExtraInfo();
  if ((extraInfo & PointerSignatureMask) == PointerSignature) shift |= extraInfo & PointerTouchBit ? shTouch : shPen;
  return shift;
}

uint32_t CurrentMessageExtraInfo() {
  const TPlatformState* state = RunningState();
  return state ? state->Input.DeliveredExtraInfo : 0;
}

void RouteMouseMove(TPoint screenPoint, TPointerSource source) {
  TPlatformState* state = RunningState();
  if (!state) return;
  // The position comes first, because the hit test, the cursor request and the client point of the
  // posted message all read it.
  state->Cursor.Position = ClipToCursorArea(*state, screenPoint);
  state->Input.PointerAway = false;
  const TWindowHandle under = UnderPointer(*state);
  EndLeaveTrackingAway(*state, under);
  AskForCursor(*state, under, msgMouseMove);
  // Reuses `under` to spare a second hit test, but reads the capture again, since the cursor
  // request may have run code that changed it.
  if (const TWindowHandle target = state->Input.Capture ? state->Input.Capture : under)
    PostMouseMessage(*state, target, msgMouseMove, ExtraInfoOf(source));
}

void RouteMouseButton(TPointerButton button, bool down, TPoint screenPoint, TPointerSource source) {
  TPlatformState* state = RunningState();
  if (!state || button >= PointerButtonCount) return;
  // A button event at a new place, or after the pointer was away, first acts as a move, which
  // updates the position and leave tracking. The clipped point is compared because the stored
  // position is clipped as well.
  if (ClipToCursorArea(*state, screenPoint) != state->Cursor.Position || state->Input.PointerAway)
    RouteMouseMove(screenPoint, source);
  // Recorded before the target is looked up, so the held buttons stay right even when no window
  // takes the event.
  SetKeyDown(state->Input, ButtonKeys[button], down);
  const TWindowHandle target = InputTarget(*state);
  if (!target) return;
  const TMouseAction action = down ? PressAction(*state, target, button) : maUp;
  const uint32_t id = MouseButtonMessage(button, action);
  if (down) AskForCursor(*state, target, id);
  // A press refused here is not posted, but its button counts as held and its release is still
  // posted.
  if (down && IsWindowEnabled(target) && !ActivateForPress(*state, target, id)) return;
  PostMouseMessage(*state, target, id, ExtraInfoOf(source));
}

void RouteMouseWheel(int32_t delta, bool horizontal) {
  TPlatformState* state = RunningState();
  if (!state) return;
  const TWindowHandle target = InputTarget(*state);
  if (!IsWindowEnabled(target)) return;
  // Unlike the other mouse messages, the wheel's carry the pointer position in screen coordinates.
  PostInputMessage(*state, target, horizontal ? msgMouseHorizontalWheel : msgMouseWheel,
                   PackWheelParam(CurrentMouseKeys(*state), delta), PackPoint(state->Cursor.Position));
}

void RouteKey(uint32_t key, bool down, char16_t character, bool dead) {
  TPlatformState* state = RunningState();
  if (!state) return;
  TInputState& input = state->Input;
  const uint32_t plainKey = PlainKey(SidedKey(key));
  // Read before SetKeyDown, which would overwrite the answer.
  const bool wasDown = IsDown(input, SidedKey(key));
  SetKeyDown(input, key, down);
  // The second value says whether the key was down before, the third whether this is a release.
  // Pressing, repeating and releasing a letter gives false/false, true/false and true/true.
  const TKeyInfo info{1, wasDown || !down, !down, plainKey == kcAlt || IsDown(input, kcAlt)};
  // Checked only after the key state was updated, so IsKeyDown stays right while no window can
  // take the key.
  if (!IsWindowEnabled(input.Focus)) return;
  PostInputMessage(*state, input.Focus, KeyMessage(input, plainKey, down), plainKey, PackKeyInfo(info));
  // Queued after the key message, so the receiver sees the press before its character; a zero
  // character means the key produces none.
  if (down && character)
    PostInputMessage(*state, input.Focus, CharacterMessage(input, plainKey, dead), character, PackKeyInfo(info));
}

void RouteUnicodeCharacter(char32_t codePoint) {
  TPlatformState* state = RunningState();
  if (!state || !IsWindowEnabled(state->Input.Focus)) return;
  // The code point goes whole in one message, so one above 0xFFFF is not split into surrogates.
  // Held keys are not touched.
  PostInputMessage(*state, state->Input.Focus, msgUnicodeChar, codePoint, PackKeyInfo({}));
}

}  // namespace Platform
