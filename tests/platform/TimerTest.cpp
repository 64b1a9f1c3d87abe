/*
 * Drives window timers and frame callbacks with a clock that moves when a test advances it, so due
 * times can be checked to the millisecond. Timer tests go through Step, which advances the clock,
 * processes messages and hands back what the recorder saw. Frame tests use the same Step but read
 * the ticks from a probe passed as the callback's context.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Timers.h"
#include "tests/platform/PlatformFixture.h"

namespace platformtest {
namespace {

using namespace Platform;

class Timers : public TPlatformFixture {
 protected:
  TMessageRecorder Log;
  TWindowHandle Window = 0;
  void SetUp() override {
    Log.Watched = {msgTimer};
    Window = Log.Create(0, {0, 0, 10, 10}, 0);
  }

  // Clearing first means the result holds this step's deliveries alone. The clock moves before
  // messages are processed, so a timer due exactly at the new time is already included.
  std::vector<TDelivery> Step(uint64_t milliseconds) {
    Log.Deliveries.clear();
    Backend->AdvanceClock(milliseconds);
    ProcessMessages();
    return Log.Deliveries;
  }
};

TEST_F(Timers, TickInDueOrderOnceEachHoweverFarTheClockMoved) {
  // Timer 7 is set before timer 3, so the tick order expected at t = 30 can come neither from the
  // order of setting nor from the period alone.
  ASSERT_TRUE(SetWindowTimer(Window, 7, 25));
  ASSERT_TRUE(SetWindowTimer(Window, 3, 10));
  struct TCase {
    uint64_t Step;
    std::vector<TDelivery> Expected;
  };
  // Timers keep to multiples of their period after missed beats: the late ticks at t = 135 do not
  // shift timer 3, which is due again at 140 and not at 145.
  const TCase steps[] = {
      {9, {}},
      {1, {{Window, msgTimer, 3}}},                           // t = 10
      {20, {{Window, msgTimer, 3}, {Window, msgTimer, 7}}},   // t = 30: 3 was due at 20, 7 at 25
      {5, {}},                                                // t = 35: 3 is next due at 40, not at 30
      {100, {{Window, msgTimer, 3}, {Window, msgTimer, 7}}},  // t = 135: many beats missed, one tick each
      {4, {}},                                                // t = 139
      {1, {{Window, msgTimer, 3}}},                           // t = 140
  };
  for (const TCase& step : steps) EXPECT_EQ(Step(step.Step), step.Expected) << "at " << ClockMilliseconds();
}

TEST_F(Timers, SettingAgainRestartsAndKillingWithdrawsTheWaitingTick) {
  SetWindowTimer(Window, 1, 10);
  Backend->AdvanceClock(8);
  SetWindowTimer(Window, 1, 10);
  EXPECT_TRUE(Step(4).empty()) << "restarted at 8, due at 18";
  EXPECT_EQ(Step(6).size(), 1u);

  SetWindowTimer(Window, 2, 5);
  // The clock stands at 18, so timer 2 is due at 23, which the next step reaches. The posted
  // message runs this handler first, and killing the timer there takes back the tick that would
  // have followed.
  Log.OnMessage = [&](TMessage&) { return KillWindowTimer(Window, 2); };
  PostWindowMessage(Window, msgUser);  // delivered before the timers are looked at
  Log.Watched.push_back(msgUser);
  EXPECT_EQ(Step(5), (std::vector<TDelivery>{{Window, msgUser}})) << "killed before its tick was due";
  EXPECT_FALSE(KillWindowTimer(Window, 2));
}

TEST_F(Timers, DieWithTheirWindow) {
  SetWindowTimer(Window, 1, 10);
  DestroyWindowHandle(Window);
  EXPECT_TRUE(Step(10).empty());
  EXPECT_FALSE(KillWindowTimer(Window, 1));
  EXPECT_FALSE(SetWindowTimer(Window, 1, 10));
}

// Registration keeps the probe's address as its context, so a probe has to be removed before it
// goes out of scope.
struct TFrameProbe {
  std::vector<TFrameTick> Ticks;
  TFrameProbe* RemoveOnTick = nullptr;
};

void RecordFrame(void* context, const TFrameTick& tick) {
  auto* probe = static_cast<TFrameProbe*>(context);
  probe->Ticks.push_back(tick);
  if (probe->RemoveOnTick) RemoveFrameCallback(&RecordFrame, probe->RemoveOnTick);
}

TEST_F(Timers, FrameTicksComeSixtyTimesASecondAndCatchUpInOneTick) {
  TFrameProbe probe;
  AddFrameCallback(&RecordFrame, &probe);
  AddFrameCallback(&RecordFrame, &probe);  // once is enough
  Step(16);                                // frame 1 begins at 16.67 ms
  Step(1);
  Step(33);  // t = 50: frames 2 and 3 passed
  Step(10);  // t = 60: still frame 3
  Step(7);   // t = 67: frame 4
  // Each tick lists the frame number, the frames since the last tick, the time and the
  // milliseconds since the last tick. At t = 50 that is frame 3, 2 frames on, 50 - 17 = 33 ms.
  EXPECT_EQ(probe.Ticks, (std::vector<TFrameTick>{{1, 1, 17, 17}, {3, 2, 50, 33}, {4, 1, 67, 17}}));
  RemoveFrameCallback(&RecordFrame, &probe);
  Step(1000);
  EXPECT_EQ(probe.Ticks.size(), 3u);
}

TEST_F(Timers, ACallbackRemovedDuringATickIsNotCalledInIt) {
  TFrameProbe later;
  TFrameProbe first{{}, &later};
  AddFrameCallback(&RecordFrame, &first);
  AddFrameCallback(&RecordFrame, &later);
  Step(20);
  EXPECT_EQ(first.Ticks.size(), 1u);
  EXPECT_TRUE(later.Ticks.empty());
  RemoveFrameCallback(&RecordFrame, &first);
}

TEST_F(Timers, TimerTicksComeBeforeTheFrameTick) {
  std::vector<char> order;
  Log.OnMessage = [&](TMessage&) {
    order.push_back('t');
    return true;
  };
  // A lambda has to capture nothing to convert to a plain function pointer, so it reaches the
  // order list through this static pointer.
  static std::vector<char>* frames;
  frames = &order;
  const TFrameCallback noteFrame = [](void*, const TFrameTick&) { frames->push_back('f'); };
  AddFrameCallback(noteFrame, nullptr);
  SetWindowTimer(Window, 1, 20);
  // Frame 1 began at 16.67 ms, before the timer's 20, yet the timer tick is still expected first.
  Step(20);
  EXPECT_EQ(order, (std::vector<char>{'t', 'f'}));
  RemoveFrameCallback(noteFrame, nullptr);
}

}  // namespace
}  // namespace platformtest
