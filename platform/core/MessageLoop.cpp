#include "platform/core/MessageLoop.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/DeviceContexts.h"
#include "platform/core/Painting.h"
#include "platform/core/PlatformState.h"

namespace Platform {
namespace {

// Callbacks that modules register with the loop, each with its context, once each, in order.
template <typename TCallback>
struct TRegistration {
  TCallback Callback;
  void* Context;
  bool operator==(const TRegistration&) const = default;
};

template <typename TCallback>
std::vector<TRegistration<TCallback>>& Registrations() {
  static std::vector<TRegistration<TCallback>> registrations;
  return registrations;
}

template <typename TCallback>
bool IsRegistered(const TRegistration<TCallback>& entry) {
  const auto& registered = Registrations<TCallback>();
  return std::find(registered.begin(), registered.end(), entry) != registered.end();
}

template <typename TCallback>
void Register(TCallback callback, void* context) {
  const TRegistration<TCallback> entry{callback, context};
  if (!IsRegistered(entry)) Registrations<TCallback>().push_back(entry);
}

template <typename TCallback>
void Unregister(TCallback callback, void* context) {
  auto& registered = Registrations<TCallback>();
  registered.erase(std::remove(registered.begin(), registered.end(), TRegistration<TCallback>{callback, context}),
                   registered.end());
}

// Each still registered callback in turn until one answers true. A copy of the list, so that callbacks may
// change it; one removed meanwhile is not called. The copies' memory is kept for the next rounds (one
// copy per round running, since a callback may run the loop again), so that a round allocates nothing.
template <typename TCallback, typename TCall>
bool CallRegistered(TCall call) {
  static std::vector<std::vector<TRegistration<TCallback>>> spareRounds;
  std::vector<TRegistration<TCallback>> round;
  if (!spareRounds.empty()) {
    round = std::move(spareRounds.back());
    spareRounds.pop_back();
  }
  round.assign(Registrations<TCallback>().begin(), Registrations<TCallback>().end());
  bool answered = false;
  for (const TRegistration<TCallback>& entry : round) {
    if (IsRegistered(entry) && call(entry)) {
      answered = true;
      break;
    }
  }
  round.clear();
  spareRounds.push_back(std::move(round));
  return answered;
}

void RunIdleHandlers() {
  CallRegistered<TIdleHandler>([](const TRegistration<TIdleHandler>& entry) {
    entry.Callback(entry.Context);
    return false;
  });
}

bool FilteredAway(TMessage& message) {
  return CallRegistered<TMessageFilter>(
      [&](const TRegistration<TMessageFilter>& entry) { return entry.Callback(entry.Context, message); });
}

// The procedure is read before the call and nothing of the record is touched after it: the procedure
// may destroy its own window.
int64_t Deliver(TMessage& message) {
  const TWindowRecord* window = FindWindowRecord(message.Window);
  if (!window) return 0;
  if (window->Foreign) {
    ForwardToForeign(RequireState(), message);
  } else if (window->Procedure) {
    window->Procedure(window->Context, message);
  } else {
    DefaultWindowProcedure(message);
  }
  return message.Result;
}

// While a message is delivered its source marker can be read; the records its handle names are freed
// after it, unless a procedure stopped the platform meanwhile (they went with it).
void DeliverQueued(TPlatformState& state) {
  while (!state.Queue.empty()) {
    const TQueuedMessage queued = state.Queue.front();
    state.Queue.pop_front();
    TMessage message = queued.Message;
    if (message.Id == msgTimer) MarkTimerDelivered(state, message);
    const uint32_t outerExtraInfo = std::exchange(state.Input.DeliveredExtraInfo, queued.ExtraInfo);
    if (!FilteredAway(message) && RunningState() == &state) Deliver(message);
    if (RunningState() != &state) return;
    state.Input.DeliveredExtraInfo = outerExtraInfo;
    ReleaseInputRecords(state, queued.Message);
  }
}

// The windows a call of ProcessMessages has painted: a pass paints a few, held without allocating.
class TPaintedWindows {
 public:
  std::span<const TWindowHandle> Handles() const {
    return FMore.empty() ? std::span<const TWindowHandle>(FFew.data(), FCount) : FMore;
  }
  void Add(TWindowHandle window) {
    if (FMore.empty() && FCount < FFew.size()) {
      FFew[FCount++] = window;
      return;
    }
    if (FMore.empty()) FMore.assign(FFew.begin(), FFew.end());
    FMore.push_back(window);
  }

 private:
  std::array<TWindowHandle, 8> FFew{};
  size_t FCount = 0;
  std::vector<TWindowHandle> FMore;
};

// One paint per window and call of ProcessMessages: the list remembers who had theirs.
bool PaintNextWindow(TPaintedWindows& painted) {
  const TWindowHandle window = NextWindowToPaint(painted.Handles());
  if (!window) return false;
  painted.Add(window);
  SendWindowMessage(window, msgPaint);
  return true;
}

void EraseWithBackground(TMessage& message) {
  const TWindowRecord* window = FindWindowRecord(message.Window);
  TDeviceContext* dc = TDeviceContext::FromHandle(message.WParam);
  if (!window || !dc || window->BackgroundColor < 0) return;
  dc->FillSolidRect(dc->ClipBox(), window->BackgroundColor);
  message.Result = 1;
}

}  // namespace

int64_t SendWindowMessage(TWindowHandle window, uint32_t id, int64_t wParam, int64_t lParam) {
  TMessage message{window, id, wParam, lParam, 0};
  return Deliver(message);
}

bool PostWindowMessage(TWindowHandle window, uint32_t id, int64_t wParam, int64_t lParam) {
  if (!FindWindowRecord(window)) return false;
  RequireState().Queue.push_back({{window, id, wParam, lParam, 0}});
  return true;
}

void DefaultWindowProcedure(TMessage& message) {
  switch (message.Id) {
    case msgPaint: {
      TPaintSession paint = BeginWindowPaint(message.Window);
      EndWindowPaint(message.Window, paint);
      break;
    }
    case msgEraseBackground:
      EraseWithBackground(message);
      break;
    case msgHitTest:
      DefaultHitTest(message);
      break;
    case msgSetCursor:
      DefaultSetCursor(message);
      break;
    case msgTouchHitTesting:
      DefaultTouchHitTesting(message);
      break;
    case msgRightButtonUp:
    case msgKeyUp:
    case msgContextMenu:
    case msgMouseActivate:
      DefaultInputHandling(message);
      break;
    default:
      break;
  }
}

void AddIdleHandler(TIdleHandler handler, void* context) { Register(handler, context); }

void RemoveIdleHandler(TIdleHandler handler, void* context) { Unregister(handler, context); }

void AddMessageFilter(TMessageFilter filter, void* context) { Register(filter, context); }

void RemoveMessageFilter(TMessageFilter filter, void* context) { Unregister(filter, context); }

// Posted messages come first; paints only when the queue is empty, so that a burst of changes is painted
// once; timers after paints; the pass's drawing is presented at its end. A procedure may stop the
// platform; the loop then only idles.
void ProcessMessages() {
  TPaintedWindows painted;
  bool frameDone = false;
  TPlatformState* const pass = RunningState();
  if (pass) ++pass->PassDepth;
  while (TPlatformState* state = RunningState()) {
    state->Backend->CollectEvents();
    DeliverQueued(*state);
    if (!RunningState() || PaintNextWindow(painted)) continue;
    PostDueTimers(*state);
    if (!state->Queue.empty()) continue;
    if (frameDone) {
      PresentPending(*state);
      break;
    }
    frameDone = true;
    RunFrameTick(*state);
  }
  if (pass && RunningState() == pass && pass->PassDepth > 0) --pass->PassDepth;
  RunIdleHandlers();
}

void WaitForMessages() {
  TPlatformState* state = RunningState();
  if (!state || !state->Queue.empty() || NextWindowToPaint({})) return;
  PresentPending(*state);
  const uint64_t deadline = NextClockDeadline(*state);
  if (deadline > state->Backend->ClockMilliseconds()) state->Backend->WaitForEvents(deadline);
}

}  // namespace Platform
