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

}  // namespace
}  // namespace platformtest
