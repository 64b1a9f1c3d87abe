/*
 * Turns touch reports and gesture events into window messages, with the shared state in
 * TPlatformState::Touch. RouteTouchReport binds a contact to a registered window when it begins,
 * groups the inputs by window, stores each group under a new handle and posts msgTouch with it;
 * the receiver reads the group with ReadTouchInputs and frees it with CloseTouchInputHandle. One
 * finger may also act as the mouse, and its mouse input is routed after the touch messages are
 * posted. RouteGesture works in the same way for gestures, whose target is chosen at the begin
 * step and kept until the end step.
 */
#include "platform/core/Touch.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "platform/core/Input.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/PlatformState.h"

namespace Platform {
namespace {

// Null both without a running platform and on a system without touch, so callers need a single
// test.
TPlatformState* TouchState() {
  TPlatformState* state = RunningState();
  return state && state->Backend->SystemFacts().TouchAvailable ? state : nullptr;
}

// Integer division truncates towards zero, which would put -50 and 50 hundredths in the same
// pixel; here -150 gives -2, not -1. The divisor must be positive.
int32_t FloorDivide(int32_t value, int32_t divisor) {
  const int32_t quotient = value / divisor;
  return quotient * divisor > value ? quotient - 1 : quotient;
}

TPoint PixelOf(TPoint hundredths) { return {FloorDivide(hundredths.X, 100), FloorDivide(hundredths.Y, 100)}; }

// A size the digitizer reports, negative ones as none.
uint32_t ContactExtent(int32_t hundredths) { return static_cast<uint32_t>(std::max(hundredths, 0)); }

// Rounds up, so 101 hundredths cover 2 pixels; the 64-bit sum keeps the added 99 from overflowing.
int32_t PixelsCovering(int32_t hundredths) {
  return static_cast<int32_t>((int64_t{ContactExtent(hundredths)} + 99) / 100);
}

// The finger's area: its size centred on the point.
TRect ContactAreaOf(const TTouchContact& contact) {
  const TPoint centre = PixelOf(contact.Position);
  const TSize size{PixelsCovering(contact.ContactSize.Width), PixelsCovering(contact.ContactSize.Height)};
  const TPoint corner{SaturateToInt32(int64_t{centre.X} - size.Width / 2),
                      SaturateToInt32(int64_t{centre.Y} - size.Height / 2)};
  return TRect::FromSize(corner, size);
}

// Where a finger going down lands: the adjusted point of the best answer of the windows registered for
// touch hit testing that its area overlaps (a later window wins a tie), else where it is.
TPoint LandingPoint(TPlatformState& state, const TTouchContact& contact) {
  const TPoint point = PixelOf(contact.Position);
  const TTouchHitTestInput input{contact.Id, point, ContactAreaOf(contact)};
  if (!(contact.Flags & tfDown) || IsRectEmpty(input.ContactArea)) return point;
  TProximityEvaluation best;
  // A copy, because the windows' handlers run inside the loop and may change the registrations.
  // Each handle is looked up again in its turn, since an earlier handler may have destroyed the
  // window.
  const std::set<TWindowHandle> candidates = state.Touch.HitTestingWindows;
  for (TWindowHandle handle : candidates) {
    const TWindowRecord* window = FindWindowRecord(handle);
    if (!window || !IsShowing(*window) || IsRectEmpty(IntersectRect(ClientScreenRectOf(*window), input.ContactArea)))
      continue;
    const TProximityEvaluation answer =
        UnpackProximityEvaluation(SendWindowMessage(handle, msgTouchHitTesting, 0, reinterpret_cast<int64_t>(&input)));
    if (answer.Score <= best.Score) best = answer;
  }
  return best.Score < FarthestProximity ? best.AdjustedPoint : point;
}

// The registered window that takes a contact beginning at the point: the one under it or its nearest
// registered ancestor.
TWindowHandle TouchTargetAt(const TPlatformState& state, TPoint point) {
  for (TWindowHandle window = MouseTargetAt(point); window; window = WindowParent(window))
    if (state.Touch.Windows.count(window)) return window;
  return 0;
}

bool StartsContact(uint32_t flags) { return flags & (tfDown | tfInRange); }
// A lift ends the contact, and so does a report with none of down, move and in-range.
bool EndsContact(uint32_t flags) { return (flags & tfUp) || !(flags & (tfDown | tfMove | tfInRange)); }

// The window the contact is for, bound to it when it begins; 0 when nobody takes it.
TWindowHandle BindContact(TPlatformState& state, const TTouchContact& contact) {
  TTouchState& touch = state.Touch;
  auto bound = touch.Contacts.find(contact.Id);
  // A contact stays with its window wherever it moves, even after UnregisterTouchWindow.
  if (bound != touch.Contacts.end()) return bound->second;
  if (!StartsContact(contact.Flags)) return 0;
  const TWindowHandle target = TouchTargetAt(state, LandingPoint(state, contact));
  if (!target) return 0;
  // If the primary finger lifts while a second stays bound, a third coming down is not primary:
  // that has to wait until no contact is left.
  if ((contact.Flags & tfDown) && !touch.HasPrimary && touch.Contacts.empty()) {
    touch.HasPrimary = true;
    touch.PrimaryContact = contact.Id;
  }
  touch.Contacts[contact.Id] = target;
  return target;
}

TTouchInput InputOf(const TTouchState& touch, const TTouchContact& contact, uint64_t now) {
  const bool primary = touch.HasPrimary && touch.PrimaryContact == contact.Id;
  const bool sized = contact.ContactSize.Width > 0 || contact.ContactSize.Height > 0;
  return {contact.Position.X,
          contact.Position.Y,
          contact.Id,
          (contact.Flags & (tfMove | tfDown | tfUp | tfInRange)) | (primary ? tfPrimary : 0u),
          sized ? uint32_t{tmContactSize} : 0u,
          static_cast<uint32_t>(now),
          ContactExtent(sized ? contact.ContactSize.Width : 0),
          ContactExtent(sized ? contact.ContactSize.Height : 0)};
}

void UnbindContact(TTouchState& touch, uint32_t id) {
  touch.Contacts.erase(id);
  if (touch.HasPrimary && touch.PrimaryContact == id) touch.HasPrimary = false;
}

// The finger acting as the mouse: the first to come down while no other finger is on a touch window or acts
// as the mouse, whether or not a window takes it as touch.
bool BecomesMouseFinger(const TTouchState& touch, const TTouchContact& contact) {
  if (!(contact.Flags & tfDown) || touch.HasMouseContact) return false;
  // RouteTouchReport has already called BindContact for this contact, so its own entry must not
  // count against it.
  for (const auto& [id, window] : touch.Contacts)
    if (id != contact.Id) return false;
  return true;
}

bool IsMouseFinger(const TTouchState& touch, uint32_t id) { return touch.HasMouseContact && touch.MouseContact == id; }

// Each axis is tested by itself and the limit is inclusive: with a tolerance of 10, a move by (10,
// -10) is within it and one by (11, 0) is not.
bool WithinTolerance(TPoint from, TPoint to, int32_t tolerance) {
  return std::abs(int64_t{to.X} - from.X) <= tolerance && std::abs(int64_t{to.Y} - from.Y) <= tolerance;
}

void PressLeftForFinger(TTouchState& touch) {
  // The flag is set as it is tested, so the press goes out once per finger down however often this
  // is called.
  if (std::exchange(touch.MouseFingerPressed, true)) return;
  RouteMouseButton(pbLeft, true, touch.MouseFingerDown, psTouch);
}

// A step of the finger acting as the mouse, its messages marked as touch input. The pointer follows the
// finger down at once; the left press waits until the finger is known not to rest: it is given where the
// finger went down when it moves beyond the tolerance, or when it is lifted. Lifted after resting for the
// press-and-hold time, it gives a right click where it went down instead.
void MoveMouseFinger(TPlatformState& state, const TTouchContact& contact, uint64_t now) {
  TTouchState& touch = state.Touch;
  const TSystemFacts facts = state.Backend->SystemFacts();
  const TPoint point = PixelOf(contact.Position);
  if (contact.Flags & tfDown) {
    touch.MouseFingerDown = point;
    touch.MouseFingerDownTime = now;
    touch.MouseFingerPressed = false;
    RouteMouseMove(point, psTouch);
    return;
  }
  // Once the left press is out the finger no longer counts as resting, so dragging it back to the
  // start cannot end in a right click.
  const bool resting =
      !touch.MouseFingerPressed && WithinTolerance(touch.MouseFingerDown, point, facts.PressAndHoldTolerance);
  if (EndsContact(contact.Flags)) {
    if (resting && now - touch.MouseFingerDownTime >= facts.PressAndHoldTime) {
      RouteMouseButton(pbRight, true, touch.MouseFingerDown, psTouch);
      RouteMouseButton(pbRight, false, touch.MouseFingerDown, psTouch);
      return;
    }
    // After a tap this sends the press now, ahead of the release; after a drag the press is
    // already out and only the release follows.
    PressLeftForFinger(touch);
    RouteMouseButton(pbLeft, false, point, psTouch);
    return;
  }
  if (resting) return;
  // Pressing before moving makes a drag start where the finger went down.
  PressLeftForFinger(touch);
  RouteMouseMove(point, psTouch);
}

using TReportGroups = std::vector<std::pair<TWindowHandle, std::vector<TTouchInput>>>;

// Groups keep the order in which their windows first appear in the report, and msgTouch messages
// are posted in that order; the inputs within a group keep the order of the contacts.
void AddToGroup(TReportGroups& groups, TWindowHandle window, const TTouchInput& input) {
  auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& entry) { return entry.first == window; });
  if (group == groups.end()) {
    groups.push_back({window, {input}});
  } else {
    group->second.push_back(input);
  }
}

// Fingers where a window takes touch input are its touch contacts, never a gesture.
TWindowHandle GestureTarget(TPlatformState& state, const TGestureEvent& event) {
  TTouchState& touch = state.Touch;
  // Later steps follow the choice made at the begin step, even if the location is now over another
  // window.
  if (!(event.Flags & gfBegin)) return touch.GestureWindow;
  const bool touchInput = TouchFunctionsAvailable() && TouchTargetAt(state, event.Location);
  const TWindowHandle target = touchInput ? 0 : MouseTargetAt(event.Location);
  ++touch.GestureInstance;
  const TGestureInfo notice{
      event.Id,       event.Flags, target, event.Location, touch.GestureInstance, touch.GestureSequence,
      event.Distance, event.Angle};
  if (target) SendWindowMessage(target, msgGestureNotify, 0, reinterpret_cast<int64_t>(&notice));
  // Asked after the notice, so that a window can call SetGestureConfig while handling
  // msgGestureNotify and have it apply to this gesture. A window destroyed by its handler is
  // turned down here too.
  touch.GestureWindow = target && IsGestureWanted(target, event.Id) ? target : 0;
  return touch.GestureWindow;
}

}  // namespace

void ForgetTouchWindow(TPlatformState& state, TWindowHandle window) {
  TTouchState& touch = state.Touch;
  touch.Windows.erase(window);
  touch.HitTestingWindows.erase(window);
  touch.GestureConfigs.erase(window);
  // Collected first, because UnbindContact erases from the map being walked.
  std::vector<uint32_t> orphaned;
  for (const auto& [id, target] : touch.Contacts)
    if (target == window) orphaned.push_back(id);
  for (uint32_t id : orphaned) UnbindContact(touch, id);
  if (touch.GestureWindow == window) touch.GestureWindow = 0;
}

bool TouchFunctionsAvailable() { return TouchState() != nullptr; }

bool RegisterTouchWindow(TWindowHandle window, uint32_t flags) {
  TPlatformState* state = TouchState();
  if (!state || !FindWindowRecord(window)) return false;
  state->Touch.Windows[window] = flags;
  return true;
}

bool UnregisterTouchWindow(TWindowHandle window) {
  TPlatformState* state = TouchState();
  return state && state->Touch.Windows.erase(window) != 0;
}

bool IsTouchWindow(TWindowHandle window, uint32_t* flags) {
  TPlatformState* state = TouchState();
  if (!state) return false;
  auto registered = state->Touch.Windows.find(window);
  if (registered == state->Touch.Windows.end()) return false;
  if (flags) *flags = registered->second;
  return true;
}

bool TouchHitTestingAvailable() {
  TPlatformState* state = RunningState();
  return state && state->Backend->SystemFacts().TouchHitTestingAvailable;
}

bool RegisterTouchHitTesting(TWindowHandle window, bool on) {
  if (!TouchHitTestingAvailable() || !FindWindowRecord(window)) return false;
  std::set<TWindowHandle>& windows = RequireState().Touch.HitTestingWindows;
  if (on) {
    windows.insert(window);
  } else {
    windows.erase(window);
  }
  return true;
}

bool IsTouchHitTestingRegistered(TWindowHandle window) {
  return TouchHitTestingAvailable() && RequireState().Touch.HitTestingWindows.count(window) != 0;
}

TProximityEvaluation EvaluateProximityToRect(const TRect& rect, const TTouchHitTestInput& input) {
  if (PtInRect(rect, input.Point)) return {0, input.Point};
  if (IsRectEmpty(IntersectRect(rect, input.ContactArea))) return {FarthestProximity, input.Point};
  // An empty rectangle has already returned above, so the bounds given to clamp are in order. The
  // right and bottom edges lie outside the rectangle, hence the - 1.
  const TPoint nearest{std::clamp(input.Point.X, rect.Left, rect.Right - 1),
                       std::clamp(input.Point.Y, rect.Top, rect.Bottom - 1)};
  // The larger of the two axis distances: for a rectangle from 10 to 20 both ways and the point
  // (25, 12), the nearest point is (19, 12) and the distance 6.
  const int64_t distance =
      std::max(std::abs(int64_t{input.Point.X} - nearest.X), std::abs(int64_t{input.Point.Y} - nearest.Y));
  // Capped one below FarthestProximity, so an overlapping rectangle is not taken for one out of
  // reach.
  return {static_cast<uint16_t>(std::min<int64_t>(distance, FarthestProximity - 1)), nearest};
}

// The score takes bits 0 to 15, x bits 16 to 39 and y bits 40 to 63. Coordinates keep 24 bits, so
// they survive from -8,388,608 to 8,388,607. A score of 2 at (5, -1) packs to 0xFFFFFF0000050002.
int64_t PackProximityEvaluation(const TProximityEvaluation& evaluation) {
  const uint64_t x = static_cast<uint32_t>(evaluation.AdjustedPoint.X) & 0xFFFFFF;
  const uint64_t y = static_cast<uint32_t>(evaluation.AdjustedPoint.Y) & 0xFFFFFF;
  return static_cast<int64_t>(evaluation.Score | x << 16 | y << 40);
}

TProximityEvaluation UnpackProximityEvaluation(int64_t packed) {
  const auto bits = static_cast<uint64_t>(packed);
  const auto signed24 = [](uint64_t value) {
    // Moves bit 23 up to the sign bit and shifts back, so 0xFFFFFF becomes -1 again.
    return static_cast<int32_t>(static_cast<uint32_t>(value & 0xFFFFFF) << 8) >> 8;
  };
  return {static_cast<uint16_t>(bits & 0xFFFF), {signed24(bits >> 16), signed24(bits >> 40)}};
}

// Leaves message.Result as it was when the window or the input is missing.
void DefaultTouchHitTesting(TMessage& message) {
  const TWindowRecord* window = FindWindowRecord(message.Window);
  const auto* input = reinterpret_cast<const TTouchHitTestInput*>(message.LParam);
  if (window && input)
    message.Result = PackProximityEvaluation(EvaluateProximityToRect(ClientScreenRectOf(*window), *input));
}

bool ReadTouchInputs(int64_t handle, uint32_t count, TTouchInput* inputs) {
  TPlatformState* state = TouchState();
  if (!state || !count || !inputs) return false;
  auto found = state->Touch.Inputs.find(handle);
  if (found == state->Touch.Inputs.end()) return false;
  const std::vector<TTouchInput>& stored = found->second;
  // Copies at most what is stored and still succeeds when count is larger, leaving the rest of the
  // buffer untouched. The handle stays open.
  std::copy_n(stored.begin(), std::min<size_t>(count, stored.size()), inputs);
  return true;
}

bool CloseTouchInputHandle(int64_t handle) {
  TPlatformState* state = TouchState();
  return state && state->Touch.Inputs.erase(handle) != 0;
}

// Needs a running platform but no touch support, unlike ReadTouchInputs.
bool ReadGestureInfo(int64_t handle, TGestureInfo& info) {
  TPlatformState* state = RunningState();
  if (!state) return false;
  auto found = state->Touch.Gestures.find(handle);
  if (found == state->Touch.Gestures.end()) return false;
  info = found->second;
  return true;
}

bool CloseGestureInfoHandle(int64_t handle) {
  TPlatformState* state = RunningState();
  return state && state->Touch.Gestures.erase(handle) != 0;
}

bool SetGestureConfig(TWindowHandle window, const std::vector<TGestureConfig>& config) {
  TPlatformState* state = RunningState();
  if (!state || !FindWindowRecord(window)) return false;
  state->Touch.GestureConfigs[window] = config;
  return true;
}

std::vector<TGestureConfig> GestureConfig(TWindowHandle window) {
  TPlatformState* state = RunningState();
  if (!state) return {};
  auto found = state->Touch.GestureConfigs.find(window);
  return found == state->Touch.GestureConfigs.end() ? std::vector<TGestureConfig>{} : found->second;
}

// An entry that both wants and blocks a gesture wants it.
bool IsGestureWanted(TWindowHandle window, uint32_t gestureId) {
  if (!FindWindowRecord(window)) return false;
  // Entries are applied in order, and id 0 matches every gesture: blocking 0 and then wanting
  // giZoom leaves zoom alone wanted. An entry that neither wants nor blocks changes nothing, and
  // without entries the gesture is wanted.
  bool wanted = true;
  for (const TGestureConfig& entry : GestureConfig(window))
    if (entry.Id == 0 || entry.Id == gestureId) wanted = entry.Want || (!entry.Block && wanted);
  return wanted;
}

void RouteTouchReport(const std::vector<TTouchContact>& contacts) {
  TPlatformState* state = RunningState();
  if (!state) return;
  TTouchState& touch = state->Touch;
  const bool touchWindows = TouchFunctionsAvailable();
  const uint64_t now = state->Backend->ClockMilliseconds();
  TReportGroups groups;
  std::vector<TTouchContact> mouseSteps;
  for (const TTouchContact& contact : contacts) {
    const TWindowHandle target = touchWindows ? BindContact(*state, contact) : 0;
    if (BecomesMouseFinger(touch, contact)) {
      touch.HasMouseContact = true;
      touch.MouseContact = contact.Id;
    }
    if (IsMouseFinger(touch, contact.Id)) {
      mouseSteps.push_back(contact);
      // Ended here, though its steps are played out after the loop, so another finger coming down
      // later in the same report can become the mouse.
      if (EndsContact(contact.Flags)) touch.HasMouseContact = false;
    }
    if (!target) continue;
    // The input is built before the contact is unbound, as the last one still needs its primary
    // mark.
    AddToGroup(groups, target, InputOf(touch, contact, now));
    if (EndsContact(contact.Flags)) UnbindContact(touch, contact.Id);
  }
  for (auto& [window, inputs] : groups) {
    // Gestures draw on the same counter, so a touch handle and a gesture handle do not share a
    // number.
    const int64_t handle = ++touch.LastHandle;
    const auto count = static_cast<int64_t>(inputs.size());
    touch.Inputs[handle] = std::move(inputs);
    PostInputMessage(*state, window, msgTouch, count, handle);
  }
  // The mouse messages come after the touch messages of the same report.
  for (const TTouchContact& step : mouseSteps) MoveMouseFinger(*state, step, now);
}

void RouteGesture(const TGestureEvent& event) {
  TPlatformState* state = RunningState();
  if (!state || event.Id < giZoom || event.Id > giLast) return;
  const TWindowHandle target = GestureTarget(*state, event);
  if (!target) return;
  TTouchState& touch = state->Touch;
  const int64_t handle = ++touch.LastHandle;
  // The steps of one gesture share GestureInstance, while the sequence number goes up with each
  // posted step.
  touch.Gestures[handle] = {
      event.Id,       event.Flags, target, event.Location, touch.GestureInstance, ++touch.GestureSequence,
      event.Distance, event.Angle};
  PostInputMessage(*state, target, msgGesture, event.Id, handle);
  // Steps that arrive after the end go nowhere until the next gfBegin.
  if (event.Flags & gfEnd) touch.GestureWindow = 0;
}

}  // namespace Platform
