#include "platform/core/Touch.h"

#include <algorithm>
#include <utility>

#include "platform/core/Input.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/PlatformState.h"

namespace Platform {
namespace {

TPlatformState* TouchState() {
  TPlatformState* state = RunningState();
  return state && state->Backend->SystemFacts().TouchAvailable ? state : nullptr;
}

int32_t FloorDivide(int32_t value, int32_t divisor) {
  const int32_t quotient = value / divisor;
  return quotient * divisor > value ? quotient - 1 : quotient;
}

// The registered window that takes a contact going down at the point: the one under it or its nearest
// registered ancestor.
TWindowHandle TouchTargetAt(const TPlatformState& state, TPoint hundredths) {
  const TPoint point{FloorDivide(hundredths.X, 100), FloorDivide(hundredths.Y, 100)};
  for (TWindowHandle window = MouseTargetAt(point); window; window = WindowParent(window))
    if (state.Touch.Windows.count(window)) return window;
  return 0;
}

bool StartsContact(uint32_t flags) { return flags & (tfDown | tfInRange); }
bool EndsContact(uint32_t flags) { return (flags & tfUp) || !(flags & (tfDown | tfMove | tfInRange)); }

// The window the contact is for, bound to it when it begins; 0 when nobody takes it.
TWindowHandle BindContact(TTouchState& touch, const TPlatformState& state, const TTouchContact& contact) {
  auto bound = touch.Contacts.find(contact.Id);
  if (bound != touch.Contacts.end()) return bound->second;
  if (!StartsContact(contact.Flags)) return 0;
  const TWindowHandle target = TouchTargetAt(state, contact.Position);
  if (!target) return 0;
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
          sized ? static_cast<uint32_t>(contact.ContactSize.Width) : 0u,
          sized ? static_cast<uint32_t>(contact.ContactSize.Height) : 0u};
}

void UnbindContact(TTouchState& touch, uint32_t id) {
  touch.Contacts.erase(id);
  if (touch.HasPrimary && touch.PrimaryContact == id) touch.HasPrimary = false;
}

using TReportGroups = std::vector<std::pair<TWindowHandle, std::vector<TTouchInput>>>;

void AddToGroup(TReportGroups& groups, TWindowHandle window, const TTouchInput& input) {
  auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& entry) { return entry.first == window; });
  if (group == groups.end()) {
    groups.push_back({window, {input}});
  } else {
    group->second.push_back(input);
  }
}

TWindowHandle GestureTarget(TPlatformState& state, const TGestureEvent& event) {
  TTouchState& touch = state.Touch;
  if (!(event.Flags & gfBegin)) return touch.GestureWindow;
  const TWindowHandle target = MouseTargetAt(event.Location);
  ++touch.GestureInstance;
  const TGestureInfo notice{
      event.Id,       event.Flags, target, event.Location, touch.GestureInstance, touch.GestureSequence,
      event.Distance, event.Angle};
  if (target) SendWindowMessage(target, msgGestureNotify, 0, reinterpret_cast<int64_t>(&notice));
  touch.GestureWindow = target && IsGestureWanted(target, event.Id) ? target : 0;
  return touch.GestureWindow;
}

}  // namespace

void ForgetTouchWindow(TPlatformState& state, TWindowHandle window) {
  TTouchState& touch = state.Touch;
  touch.Windows.erase(window);
  touch.GestureConfigs.erase(window);
  std::vector<uint32_t> orphaned;
  for (const auto& [id, target] : touch.Contacts)
    if (target == window) orphaned.push_back(id);
  for (uint32_t id : orphaned) UnbindContact(touch, id);
  if (touch.GestureWindow == window) touch.GestureWindow = 0;
}

void ReleaseInputRecords(TPlatformState& state, const TMessage& message) {
  if (message.Id == msgTouch) state.Touch.Inputs.erase(message.LParam);
  if (message.Id == msgGesture) state.Touch.Gestures.erase(message.LParam);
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

bool ReadTouchInputs(int64_t handle, uint32_t count, TTouchInput* inputs) {
  TPlatformState* state = TouchState();
  if (!state || !count || !inputs) return false;
  auto found = state->Touch.Inputs.find(handle);
  if (found == state->Touch.Inputs.end()) return false;
  const std::vector<TTouchInput>& stored = found->second;
  std::copy_n(stored.begin(), std::min<size_t>(count, stored.size()), inputs);
  return true;
}

bool CloseTouchInputHandle(int64_t handle) {
  TPlatformState* state = TouchState();
  return state && state->Touch.Inputs.erase(handle) != 0;
}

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
  bool wanted = true;
  for (const TGestureConfig& entry : GestureConfig(window))
    if (entry.Id == 0 || entry.Id == gestureId) wanted = entry.Want || (!entry.Block && wanted);
  return wanted;
}

void RouteTouchReport(const std::vector<TTouchContact>& contacts) {
  TPlatformState* state = TouchState();
  if (!state) return;
  TTouchState& touch = state->Touch;
  const uint64_t now = state->Backend->ClockMilliseconds();
  TReportGroups groups;
  for (const TTouchContact& contact : contacts) {
    const TWindowHandle target = BindContact(touch, *state, contact);
    if (!target) continue;
    AddToGroup(groups, target, InputOf(touch, contact, now));
    if (EndsContact(contact.Flags)) UnbindContact(touch, contact.Id);
  }
  for (auto& [window, inputs] : groups) {
    const int64_t handle = ++touch.LastHandle;
    const auto count = static_cast<int64_t>(inputs.size());
    touch.Inputs[handle] = std::move(inputs);
    PostInputMessage(*state, window, msgTouch, count, handle);
  }
}

void RouteGesture(const TGestureEvent& event) {
  TPlatformState* state = RunningState();
  if (!state || event.Id < giZoom || event.Id > giLast) return;
  const TWindowHandle target = GestureTarget(*state, event);
  if (!target) return;
  TTouchState& touch = state->Touch;
  const int64_t handle = ++touch.LastHandle;
  touch.Gestures[handle] = {
      event.Id,       event.Flags, target, event.Location, touch.GestureInstance, ++touch.GestureSequence,
      event.Distance, event.Angle};
  PostInputMessage(*state, target, msgGesture, event.Id, handle);
  if (event.Flags & gfEnd) touch.GestureWindow = 0;
}

}  // namespace Platform
