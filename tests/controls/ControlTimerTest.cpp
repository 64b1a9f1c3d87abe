/*
 * Checks the one timer the controls share: when its ticks arrive, whose callback holds it, who may
 * stop it and how long its window lives. Two tickers write their name and the clock into one log
 * while the tests move the headless clock by hand, so the log can be compared exactly. The
 * expected times count from a clock at 0 when a test begins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Cursor.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Timers.h"
#include "platform/core/Windows.h"
#include "src/controls/CommonQuickControls.h"
#include "tests/controls/ControlsFixture.h"

namespace controlstest {
namespace {

// Two callbacks of two objects, writing down the clock at each call.
struct TTicker {
  std::string Name;
  std::vector<std::string>* Log;
  void Tick() { Log->push_back(Name + " " + std::to_string(Platform::ClockMilliseconds())); }
  TControlTimerCallback Callback() { return TControlTimerCallback::Of<&TTicker::Tick>(this); }
};

class ControlTimerTest : public TControlsFixture {
 protected:
  // Stops whichever callback holds the timer while the log and the tickers still exist and before
  // the base class shuts the framework down.
  ~ControlTimerTest() override { StopControlTimer(ControlTimerCallback()); }
  void Wait(uint64_t milliseconds) {
    // One millisecond at a time, so that a tick is handled when it falls due; after a single jump
    // of 95 every tick would log 95.
    for (uint64_t ms = 0; ms < milliseconds; ++ms) {
      Backend->AdvanceClock(1);
      Pump();
    }
  }

  std::vector<std::string> Log;
  TTicker A{"a", &Log};
  TTicker B{"b", &Log};
};

TEST_F(ControlTimerTest, TicksArriveAsPostedMessagesAtTheInterval) {
  StartControlTimer(30, A.Callback());
  EXPECT_TRUE(Log.empty()) << "nothing at the start";
  Wait(95);
  EXPECT_EQ(Log, (std::vector<std::string>{"a 30", "a 60", "a 90"}));
  // The new interval counts from the change at 95: ticks at 105 and 115, the next not before 125.
  SetControlTimerInterval(10);
  Wait(25);
  EXPECT_EQ(Log.back(), "a 115");
  EXPECT_EQ(Log.size(), 5u);
}

TEST_F(ControlTimerTest, OneCallbackAtATimeAndOnlyItsOwnerOrItselfStopsIt) {
  StartControlTimer(30, A.Callback());
  Wait(10);
  // Started at 10, b is due at 60 and then 110; a would have ticked at 30.
  StartControlTimer(50, B.Callback());
  EXPECT_EQ(ControlTimerCallback(), B.Callback());
  Wait(60);
  EXPECT_EQ(Log, (std::vector<std::string>{"b 60"})) << "a is replaced";
  StopControlTimer(A.Callback());
  StopControlTimerFor(&A);
  EXPECT_TRUE(ControlTimerRunning()) << "neither is b's";
  StopControlTimerFor(&B);
  EXPECT_FALSE(ControlTimerRunning());
  Wait(100);
  EXPECT_EQ(Log.size(), 1u);
  StartControlTimer(20, A.Callback());
  StopControlTimer(A.Callback());
  EXPECT_FALSE(ControlTimerRunning());
}

// A window's timer due at the same time as the control timer, and made first, hands the control timer to
// b while a's tick is already waiting in the queue behind its own.
TEST_F(ControlTimerTest, ATickDueForThePreviousCallbackNeverReachesTheNextOne) {
  struct THandOver {
    TTicker* Next;
    bool Done = false;
    static void Procedure(void* context, Platform::TMessage& message) {
      auto* self = static_cast<THandOver*>(context);
      if (message.Id == Platform::msgTimer && !self->Done) {
        // The window's timer fires again at 20, just when b's tick is due, and must not start the
        // control timer anew.
        self->Done = true;
        StartControlTimer(10, self->Next->Callback());
      }
    }
  } handOver{&B};
  Platform::TWindowParams params;
  params.Procedure = &THandOver::Procedure;
  params.Context = &handOver;
  const Platform::TWindowHandle window = Platform::CreateWindowHandle(params);
  Platform::SetWindowTimer(window, 1, 10);
  StartControlTimer(10, A.Callback());
  // b starts at 10 and is first due at 20; a's waiting tick, had it reached b, would have logged
  // "b 10".
  Wait(20);
  EXPECT_EQ(Log, (std::vector<std::string>{"b 20"})) << "a's waiting tick went with a";
  Platform::DestroyWindowHandle(window);
}

TEST_F(ControlTimerTest, TheHiddenWindowLivesOnlyWhileTheTimerRuns) {
  const size_t before = Platform::WindowChildren(0).size();
  StartControlTimer(30, A.Callback());
  EXPECT_EQ(Platform::WindowChildren(0).size(), before + 1);
  StopControlTimer(A.Callback());
  EXPECT_EQ(Platform::WindowChildren(0).size(), before);
}

}  // namespace
}  // namespace controlstest
