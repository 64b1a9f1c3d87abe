/*
 * Keeps one callback and one hidden window in a single process-wide state; a stored callback is
 * what counts as running. A start makes the window if needed, stores the callback and sets the
 * timer, and each tick comes to the window procedure, which calls the callback. A stop empties the
 * callback before it destroys the window, so a tick handled during the destruction finds nothing
 * to call.
 */
#include "src/controls/ControlTimer.h"

#include <algorithm>
#include <utility>

#include "platform/core/MessageLoop.h"
#include "platform/core/Platform.h"
#include "platform/core/Timers.h"
#include "platform/core/Windows.h"

namespace {

constexpr uint64_t TimerId = 1;

struct TControlTimerState {
  Platform::TWindowHandle Window = 0;
  TControlTimerCallback Callback;
};

TControlTimerState& State() {
  static TControlTimerState state;
  return state;
}

// A copy of the callback runs: it may stop or restart the timer for another callback.
void TimerWindowProcedure(void*, Platform::TMessage& message) {
  TControlTimerState& state = State();
  if (message.Id == Platform::msgTimer && static_cast<uint64_t>(message.WParam) == TimerId) {
    if (const TControlTimerCallback callback = state.Callback) callback();
    return;
  }
  // A window destroyed by other means than Stop clears the state here; Stop has already zeroed the
  // handle, so its own window does not match.
  if (message.Id == Platform::msgDestroy && message.Window == state.Window) {
    state.Window = 0;
    state.Callback = {};
  }
  Platform::DefaultWindowProcedure(message);
}

// A stored handle that is no longer valid is replaced by a new window; on false there is nothing
// to set a timer on.
bool EnsureTimerWindow() {
  TControlTimerState& state = State();
  if (state.Window && Platform::IsWindowHandleValid(state.Window)) return true;
  if (!Platform::PlatformStarted()) return false;
  Platform::TWindowParams params;
  params.Procedure = &TimerWindowProcedure;
  state.Window = Platform::CreateWindowHandle(params);
  return state.Window != 0;
}

// The floor of 1 also keeps a negative interval from turning into a huge unsigned one.
uint32_t Milliseconds(int32_t interval) { return static_cast<uint32_t>(std::max(interval, 1)); }

void Stop() {
  TControlTimerState& state = State();
  state.Callback = {};
  if (const Platform::TWindowHandle window = std::exchange(state.Window, 0)) Platform::DestroyWindowHandle(window);
}

}  // namespace

void StartControlTimer(int32_t interval, TControlTimerCallback callback) {
  if (!callback || !EnsureTimerWindow()) return;
  TControlTimerState& state = State();
  state.Callback = callback;
  // A tick already waiting was the previous callback's beat.
  Platform::KillWindowTimer(state.Window, TimerId);
  Platform::SetWindowTimer(state.Window, TimerId, Milliseconds(interval));
}

void StopControlTimer(TControlTimerCallback callback) {
  if (State().Callback && State().Callback == callback) Stop();
}

void StopControlTimerFor(const void* object) {
  if (State().Callback && State().Callback.Object() == object) Stop();
}

void SetControlTimerInterval(int32_t interval) {
  TControlTimerState& state = State();
  if (state.Callback) Platform::SetWindowTimer(state.Window, TimerId, Milliseconds(interval));
}

bool ControlTimerRunning() { return static_cast<bool>(State().Callback); }

TControlTimerCallback ControlTimerCallback() { return State().Callback; }
