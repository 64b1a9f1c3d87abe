#include <gtest/gtest.h>

#include <vector>

#include "platform/core/MessageLoop.h"
#include "tests/platform/PlatformFixture.h"

namespace platformtest {
namespace {

using namespace Platform;

class MessageQueue : public TPlatformFixture {
 protected:
  TMessageRecorder Log;
  void SetUp() override { Log.Watched = {msgUser, msgUser + 1, msgUser + 2}; }
};

TEST_F(MessageQueue, SendingCallsTheProcedureAtOnceAndReturnsItsResult) {
  const TWindowHandle window = Log.Create(0, {0, 0, 10, 10});
  Log.OnMessage = [](TMessage& message) {
    message.Result = message.WParam * 10 + message.LParam;
    return true;
  };
  EXPECT_EQ(SendWindowMessage(window, msgUser, 4, 2), 42);
  EXPECT_EQ(Log.Deliveries, (std::vector<TDelivery>{{window, msgUser, 4}}));
  EXPECT_EQ(SendWindowMessage(window + 100, msgUser, 4, 2), 0) << "not a window";
}

TEST_F(MessageQueue, PostedMessagesWaitForTheLoopAndArriveInOrder) {
  TMessageRecorder other;
  other.Watched = Log.Watched;
  const TWindowHandle first = Log.Create(0, {0, 0, 10, 10});
  const TWindowHandle second = other.Create(0, {0, 0, 10, 10});
  EXPECT_TRUE(PostWindowMessage(first, msgUser, 1));
  EXPECT_TRUE(PostWindowMessage(second, msgUser, 2));
  EXPECT_TRUE(PostWindowMessage(first, msgUser + 1, 3));
  EXPECT_FALSE(PostWindowMessage(second + 100, msgUser));
  EXPECT_TRUE(Log.Deliveries.empty());
  ProcessMessages();
  EXPECT_EQ(Log.Deliveries, (std::vector<TDelivery>{{first, msgUser, 1}, {first, msgUser + 1, 3}}));
  EXPECT_EQ(other.Deliveries, (std::vector<TDelivery>{{second, msgUser, 2}}));
}

struct TIdleOrder {
  std::vector<TDelivery>* Deliveries;
};

void NoteIdle(void* context) { static_cast<TIdleOrder*>(context)->Deliveries->push_back({0, 0}); }

TEST_F(MessageQueue, MessagesPostedWhileDeliveringArriveBeforeTheIdleTurn) {
  const TWindowHandle window = Log.Create(0, {0, 0, 10, 10});
  Log.OnMessage = [&](TMessage& message) {
    if (message.Id == msgUser) PostWindowMessage(window, msgUser + 2);
    return false;
  };
  TIdleOrder idle{&Log.Deliveries};
  AddIdleHandler(&NoteIdle, &idle);
  PostWindowMessage(window, msgUser);
  PostWindowMessage(window, msgUser + 1);
  ProcessMessages();
  RemoveIdleHandler(&NoteIdle, &idle);
  EXPECT_EQ(Log.Deliveries,
            (std::vector<TDelivery>{{window, msgUser}, {window, msgUser + 1}, {window, msgUser + 2}, {0, 0}}));
}

TEST_F(MessageQueue, DestroyedWindowsGetNoQueuedMessages) {
  const TWindowHandle window = Log.Create(0, {0, 0, 10, 10});
  PostWindowMessage(window, msgUser);
  DestroyWindowHandle(window);
  ProcessMessages();
  EXPECT_TRUE(Log.Deliveries.empty());
}

TEST_F(MessageQueue, AProcedureMayDestroyItsOwnWindow) {
  const TWindowHandle window = Log.Create(0, {0, 0, 10, 10});
  Log.OnMessage = [&](TMessage& message) {
    if (message.Id == msgUser) DestroyWindowHandle(message.Window);
    return false;
  };
  PostWindowMessage(window, msgUser);
  PostWindowMessage(window, msgUser + 1);
  ProcessMessages();
  EXPECT_FALSE(IsWindowHandleValid(window));
  EXPECT_EQ(Log.Deliveries, (std::vector<TDelivery>{{window, msgUser}}));
}

// A filter that notes what it saw and uses the messages of one id; with `Stop` it stops the platform.
struct TFilterProbe {
  std::vector<TDelivery>* Seen;
  uint32_t Uses = 0;
  bool Stop = false;
};

bool ProbeFilter(void* context, TMessage& message) {
  auto& probe = *static_cast<TFilterProbe*>(context);
  probe.Seen->push_back({message.Window, message.Id, message.WParam});
  if (probe.Stop) StopPlatform();
  return message.Id == probe.Uses;
}

TEST_F(MessageQueue, FiltersSeePostedMessagesFirstAndAUsedOneIsNotDelivered) {
  const TWindowHandle window = Log.Create(0, {0, 0, 10, 10});
  std::vector<TDelivery> first, second;
  TFilterProbe a{&first, msgUser + 1}, b{&second, msgUser + 2};
  AddMessageFilter(&ProbeFilter, &a);
  AddMessageFilter(&ProbeFilter, &b);
  AddMessageFilter(&ProbeFilter, &a);  // already there: still one look
  for (uint32_t id : {uint32_t{msgUser}, msgUser + 1, msgUser + 2}) PostWindowMessage(window, id, 5);
  SendWindowMessage(window, msgUser, 6);
  ProcessMessages();
  RemoveMessageFilter(&ProbeFilter, &a);
  PostWindowMessage(window, msgUser + 1, 7);
  ProcessMessages();
  RemoveMessageFilter(&ProbeFilter, &b);
  EXPECT_EQ(first, (std::vector<TDelivery>{{window, msgUser, 5}, {window, msgUser + 1, 5}, {window, msgUser + 2, 5}}))
      << "sent messages pass no filter";
  EXPECT_EQ(second, (std::vector<TDelivery>{{window, msgUser, 5}, {window, msgUser + 2, 5}, {window, msgUser + 1, 7}}))
      << "what the first used is not shown to the second";
  EXPECT_EQ(Log.Deliveries,
            (std::vector<TDelivery>{{window, msgUser, 6}, {window, msgUser, 5}, {window, msgUser + 1, 7}}));
}

TEST_F(MessageQueue, AFilterThatStopsThePlatformEndsTheDelivery) {
  const TWindowHandle window = Log.Create(0, {0, 0, 10, 10});
  std::vector<TDelivery> seen;
  TFilterProbe stopping{&seen, 0, true};
  AddMessageFilter(&ProbeFilter, &stopping);
  PostWindowMessage(window, msgUser);
  PostWindowMessage(window, msgUser + 1);
  ProcessMessages();
  RemoveMessageFilter(&ProbeFilter, &stopping);
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_TRUE(Log.Deliveries.empty());
}

}  // namespace
}  // namespace platformtest
