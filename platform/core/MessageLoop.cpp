#include "platform/core/MessageLoop.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/DeviceContexts.h"
#include "platform/core/Painting.h"
#include "platform/core/PlatformState.h"

namespace Platform {
namespace {

struct TIdleEntry {
  TIdleHandler Handler;
  void* Context;
  bool operator==(const TIdleEntry&) const = default;
};

std::vector<TIdleEntry>& IdleHandlers() {
  static std::vector<TIdleEntry> handlers;
  return handlers;
}

bool IsRegistered(const TIdleEntry& entry) {
  const auto& handlers = IdleHandlers();
  return std::find(handlers.begin(), handlers.end(), entry) != handlers.end();
}

void RunIdleHandlers() {
  // A copy, so that handlers may change the list; one removed during the round is not called after.
  const std::vector<TIdleEntry> round = IdleHandlers();
  for (const TIdleEntry& entry : round)
    if (IsRegistered(entry)) entry.Handler(entry.Context);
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
    Deliver(message);
    if (RunningState() != &state) return;
    state.Input.DeliveredExtraInfo = outerExtraInfo;
    ReleaseInputRecords(state, queued.Message);
  }
}

// One paint per window and call of ProcessMessages: the list remembers who had theirs.
bool PaintNextWindow(std::vector<TWindowHandle>& painted) {
  const TWindowHandle window = NextWindowToPaint(painted);
  if (!window) return false;
  painted.push_back(window);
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

void AddIdleHandler(TIdleHandler handler, void* context) {
  const TIdleEntry entry{handler, context};
  if (!IsRegistered(entry)) IdleHandlers().push_back(entry);
}

void RemoveIdleHandler(TIdleHandler handler, void* context) {
  auto& handlers = IdleHandlers();
  handlers.erase(std::remove(handlers.begin(), handlers.end(), TIdleEntry{handler, context}), handlers.end());
}

// Posted messages come first; paints only when the queue is empty, so that a burst of changes is painted
// once; timers after paints; the pass's drawing is presented at its end. A procedure may stop the
// platform; the loop then only idles.
void ProcessMessages() {
  std::vector<TWindowHandle> painted;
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
