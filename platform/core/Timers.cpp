/*
 * Turns the back end's clock into two kinds of work for the GUI thread: msgTimer messages for
 * window timers and direct calls to frame callbacks, with the records of both kept in
 * TPlatformState. PostDueTimers queues a tick and marks its timer pending; MarkTimerDelivered has
 * to be called for that message before the record can tick again. RunFrameTick derives a frame
 * number from the clock and the frame rate. NextClockDeadline gives the earliest time at which
 * either kind has something to do.
 */
#include "platform/core/Timers.h"

#include <algorithm>

#include "platform/core/PlatformState.h"

namespace Platform {
namespace {

auto FindTimer(TPlatformState& state, TWindowHandle window, uint64_t id) {
  return std::find_if(state.Timers.begin(), state.Timers.end(),
                      [&](const TTimerRecord& timer) { return timer.Window == window && timer.Id == id; });
}

void WithdrawTick(TPlatformState& state, TWindowHandle window, uint64_t id) {
  std::erase_if(state.Queue, [&](const TQueuedMessage& queued) {
    const TMessage& message = queued.Message;
    return message.Id == msgTimer && message.Window == window && static_cast<uint64_t>(message.WParam) == id;
  });
}

// The first due time after `now` on the timer's beat: missed beats are skipped, not made up.
uint64_t NextDue(const TTimerRecord& timer, uint64_t now) {
  // Needs `now` at or after Due, as the subtraction is unsigned, and an interval of at least 1,
  // which SetWindowTimer ensures. With Due 100, an interval of 30 and `now` 170 it gives 70 / 30 +
  // 1 = 3 beats, so 190.
  const uint64_t missed = (now - timer.Due) / timer.Interval + 1;
  return timer.Due + missed * timer.Interval;
}

bool IsFrameRegistered(const TPlatformState& state, const TFrameEntry& entry) {
  return std::find(state.FrameCallbacks.begin(), state.FrameCallbacks.end(), entry) != state.FrameCallbacks.end();
}

constexpr uint64_t MilliHertzMilliseconds = 1'000'000;  // a rate in millihertz times milliseconds, per frame

uint64_t FrameAt(const TPlatformState& state, uint64_t time) {
  return time * state.FrameRateMilliHertz / MilliHertzMilliseconds;
}

// The first millisecond of the frame.
uint64_t FrameStart(const TPlatformState& state, uint64_t frame) {
  // Rounded up so that FrameAt of the result has reached the frame: at 60,000 mHz frame 1 starts
  // at 17 ms, while 16 ms still belongs to frame 0 and a wait until then would end without a tick.
  return (frame * MilliHertzMilliseconds + state.FrameRateMilliHertz - 1) / state.FrameRateMilliHertz;
}

}  // namespace

uint32_t FrameRateFor(const TDisplayTiming& timing) {
  constexpr uint64_t MicrosecondMilliHertz = 1'000'000'000;  // a period in microseconds times its rate
  if (timing.CompositorPeriodMicroseconds > 0) {
    const uint64_t period = timing.CompositorPeriodMicroseconds;
    // Adding half the period rounds to the nearest rate: 16,667 microseconds give 59,999 mHz. The
    // lower bound of 1 keeps FrameStart from dividing by zero.
    return static_cast<uint32_t>(std::max<uint64_t>((MicrosecondMilliHertz + period / 2) / period, 1));
  }
  // A rate of 144,000 is halved once to 72,000; one of 240,000 is halved twice to 60,000, since
  // 120,000 is still too high.
  uint32_t rate = timing.RefreshRateMilliHertz;
  if (rate == 0) return FramesPerSecond * 1000;
  while (rate >= 120'000) rate /= 2;
  return rate;
}

uint64_t NextClockDeadline(const TPlatformState& state) {
  uint64_t deadline = NoDeadline;
  // A pending timer is skipped because PostDueTimers would not post for it, so waking up for it
  // would achieve nothing.
  for (const TTimerRecord& timer : state.Timers)
    if (!timer.Pending) deadline = std::min(deadline, timer.Due);
  if (!state.FrameCallbacks.empty()) deadline = std::min(deadline, FrameStart(state, state.LastFrame + 1));
  return deadline;
}

uint32_t FrameClockMilliHertz() {
  const TPlatformState* state = RunningState();
  return state ? state->FrameRateMilliHertz : 0;
}

TDisplayTiming ReadDisplayTiming() {
  const TPlatformState* state = RunningState();
  return state ? state->Backend->DisplayTiming() : TDisplayTiming{};
}

uint64_t ClockMilliseconds() {
  const TPlatformState* state = RunningState();
  return state ? state->Backend->ClockMilliseconds() : 0;
}

bool SetWindowTimer(TWindowHandle window, uint64_t id, uint32_t intervalMs) {
  if (!FindWindowRecord(window)) return false;
  TPlatformState& state = RequireState();
  const uint32_t interval = std::max(intervalMs, 1u);
  const uint64_t due = state.Backend->ClockMilliseconds() + interval;
  auto timer = FindTimer(state, window, id);
  if (timer == state.Timers.end()) {
    state.Timers.push_back({window, id, interval, due, state.TimerSequence++, false});
  } else {
    // Sequence and Pending stay as they are: a tick already waiting remains in the queue and holds
    // back the next one.
    timer->Interval = interval;
    timer->Due = due;
  }
  return true;
}

bool KillWindowTimer(TWindowHandle window, uint64_t id) {
  TPlatformState* state = RunningState();
  if (!state) return false;
  auto timer = FindTimer(*state, window, id);
  if (timer == state->Timers.end()) return false;
  state->Timers.erase(timer);
  WithdrawTick(*state, window, id);
  return true;
}

void PostDueTimers(TPlatformState& state) {
  const uint64_t now = state.Backend->ClockMilliseconds();
  std::vector<TTimerRecord*> due;
  for (TTimerRecord& timer : state.Timers)
    if (!timer.Pending && timer.Due <= now) due.push_back(&timer);
  // Timers due at the same millisecond tick in the order they were created.
  std::sort(due.begin(), due.end(), [](const TTimerRecord* a, const TTimerRecord* b) {
    return a->Due != b->Due ? a->Due < b->Due : a->Sequence < b->Sequence;
  });
  for (TTimerRecord* timer : due) {
    state.Queue.push_back({{timer->Window, msgTimer, static_cast<int64_t>(timer->Id), 0, 0}});
    timer->Pending = true;
    // Moved on at posting time, so a message that waits long does not shift the beat.
    timer->Due = NextDue(*timer, now);
  }
}

void MarkTimerDelivered(TPlatformState& state, const TMessage& message) {
  auto timer = FindTimer(state, message.Window, static_cast<uint64_t>(message.WParam));
  if (timer != state.Timers.end()) timer->Pending = false;
}

void DropWindowTimers(TPlatformState& state, TWindowHandle window) {
  std::erase_if(state.Timers, [&](const TTimerRecord& timer) { return timer.Window == window; });
}

void AddFrameCallback(TFrameCallback callback, void* context) {
  TPlatformState& state = RequireState();
  const TFrameEntry entry{callback, context};
  if (!IsFrameRegistered(state, entry)) state.FrameCallbacks.push_back(entry);
}

void RemoveFrameCallback(TFrameCallback callback, void* context) {
  TPlatformState* state = RunningState();
  if (state) std::erase(state->FrameCallbacks, TFrameEntry{callback, context});
}

// Frame n begins at n periods of the frame clock. A copy of the list, so that callbacks may change it;
// one removed during the tick is not called after.
void RunFrameTick(TPlatformState& state) {
  const uint64_t now = state.Backend->ClockMilliseconds();
  const uint64_t frame = FrameAt(state, now);
  if (frame <= state.LastFrame) return;
  const TFrameTick tick{frame, static_cast<uint32_t>(frame - state.LastFrame), now, now - state.LastFrameTime};
  // Stored before the callbacks run, so a nested call from one of them finds this frame already
  // done.
  state.LastFrame = frame;
  state.LastFrameTime = now;
  const std::vector<TFrameEntry> round = state.FrameCallbacks;
  for (const TFrameEntry& entry : round) {
    // A callback may have ended the platform; comparing addresses first avoids touching a state
    // that is gone.
    if (RunningState() != &state) return;
    if (IsFrameRegistered(state, entry)) entry.Callback(entry.Context, tick);
  }
}

}  // namespace Platform
