/*
 * Drives the shared animation timer with a clock that the tests move by hand and checks which
 * callbacks run, in what order, and what elapsed time they are told. Probes are registered as
 * object and function pairs; Advance moves the clock and then processes messages, and it is there
 * that due callbacks run and write to one common log. Several tests change the list of callbacks
 * from inside a callback, which the timer must survive without skipping, repeating or calling a
 * removed one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/fontcache/FontCacheFixture.h"
#include "tests/platform/PlatformFixture.h"

namespace fonttest {
namespace {

struct TCall {
  std::string Name;
  int32_t Frames;
  int32_t Milliseconds;
  // Lets a whole log be compared with a vector of expected calls.
  friend bool operator==(const TCall&, const TCall&) = default;
  friend void PrintTo(const TCall& call, std::ostream* out) {
    *out << "{" << call.Name << ", " << call.Frames << " frames, " << call.Milliseconds << " ms}";
  }
};

// An object whose callbacks write down each call, with what the timer says of the tick, then do what the
// test asks of them.
struct TProbe {
  std::string Name;
  std::vector<TCall>* Log;
  std::function<void()> OnTick;

  static void Tick(void* object, TAnimTimer* timer) {
    auto* probe = static_cast<TProbe*>(object);
    // The call is logged before OnTick runs, so a callback that throws or removes itself still
    // appears in the log.
    probe->Log->push_back(
        {probe->Name, timer->Operations->ElapsedFrames(timer), timer->Operations->ElapsedMilliseconds(timer)});
    if (probe->OnTick) probe->OnTick();
  }
  static void OtherTick(void* object, TAnimTimer* timer) {
    auto* probe = static_cast<TProbe*>(object);
    probe->Log->push_back(
        {probe->Name + "'", timer->Operations->ElapsedFrames(timer), timer->Operations->ElapsedMilliseconds(timer)});
  }
};

// Frame n of the headless clock begins at n / 60 s: 17 ms reach frame 1, 34 ms frame 2, 50 ms frame 3.
class AnimTimer : public platformtest::TPlatformFixture {
 protected:
  TAnimTimer* Timer = Library().AcquireSharedAnimTimer();
  std::vector<TCall> Log;
  TProbe A{"A", &Log, {}}, B{"B", &Log, {}}, C{"C", &Log, {}};

  ~AnimTimer() override {
    // The timer is shared and keeps raw pointers to the probes, which die with the fixture. A
    // callback left registered would later be called on a dead object; removing a probe that was
    // never added does nothing.
    for (TProbe* probe : {&A, &B, &C}) Timer->Operations->RemoveObject(Timer, probe);
  }
  int32_t Add(TProbe& probe, TAnimCallback callback = &TProbe::Tick) {
    return Timer->Operations->AddCallback(Timer, &probe, callback);
  }
  int32_t Remove(TProbe& probe, TAnimCallback callback = &TProbe::Tick) {
    return Timer->Operations->RemoveCallback(Timer, &probe, callback);
  }
  void Advance(uint64_t milliseconds) {
    Backend->AdvanceClock(milliseconds);
    Platform::ProcessMessages();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const TCall& call : Log) names.push_back(call.Name);
    return names;
  }
};

using TNames = std::vector<std::string>;

TEST_F(AnimTimer, ThereIsOneTimerWhoeverAcquiresIt) {
  EXPECT_EQ(Library().AcquireSharedAnimTimer(), Timer);
  Timer->Operations->Release(Timer);
  EXPECT_EQ(Library().AcquireSharedAnimTimer(), Timer);
}

TEST_F(AnimTimer, AddingAndRemovingReportWhetherTheCallbackWasThere) {
  EXPECT_EQ(Add(A), 1);
  EXPECT_EQ(Add(A), 0);
  EXPECT_EQ(Add(A, &TProbe::OtherTick), 1) << "another method of the same object";
  EXPECT_EQ(Remove(A), 1);
  EXPECT_EQ(Remove(A), 0);
  EXPECT_EQ(Remove(B), 0);
}

TEST_F(AnimTimer, CallbacksRunOncePerFrameInTheOrderOfAdding) {
  Add(B);
  Add(A);
  Add(C);
  Advance(17);
  EXPECT_EQ(Names(), (TNames{"B", "A", "C"}));
  Platform::ProcessMessages();
  // The clock goes from 17 to 27 ms, still short of frame 2 at 33.3 ms; the next 10 ms reach 37
  // and cross it.
  Advance(10);
  EXPECT_EQ(Log.size(), 3u) << "no new frame, no new tick";
  Advance(10);
  EXPECT_EQ(Names(), (TNames{"B", "A", "C", "B", "A", "C"}));
}

TEST_F(AnimTimer, TicksReportTheFramesAndMillisecondsSinceThePreviousOne) {
  // The clock moves before A is added, so the first tick must report 1 frame and 17 ms, not the 2
  // frames and 34 ms since the clock began.
  Advance(17);
  Add(A);
  struct TStep {
    uint64_t Advance;
    TCall Expected;
  };
  // The clock at 17 ms (frame 1), then: 34 (2), 84 (5), 100 (6), 600 (36).
  for (const TStep& step :
       {TStep{17, {"A", 1, 17}}, TStep{50, {"A", 3, 50}}, TStep{16, {"A", 1, 16}}, TStep{500, {"A", 30, 500}}}) {
    Log.clear();
    Advance(step.Advance);
    EXPECT_EQ(Log, std::vector<TCall>{step.Expected}) << "after " << step.Advance << " ms";
  }
}

TEST_F(AnimTimer, ACallbackRemovedDuringATickIsNotCalledAgain) {
  // B is still waiting for its turn in this tick when A removes it, and C behind it must not be
  // skipped.
  A.OnTick = [&] { Remove(B); };
  Add(A);
  Add(B);
  Add(C);
  Advance(17);
  EXPECT_EQ(Names(), (TNames{"A", "C"}));
}

TEST_F(AnimTimer, ACallbackMayRemoveItselfAndAddOthersDuringATick) {
  A.OnTick = [&] {
    Remove(A);
    Add(C);
  };
  Add(A);
  Add(B);
  Advance(17);
  EXPECT_EQ(Names(), (TNames{"A", "B"})) << "one added during the tick waits for the next";
  Advance(17);
  EXPECT_EQ(Names(), (TNames{"A", "B", "B", "C"}));
}

TEST_F(AnimTimer, ACallbackMayRemoveAndAddItselfAgainDuringATick) {
  A.OnTick = [&] {
    Remove(A);
    // The removal takes effect at once, so adding the same pair again counts as new and returns 1.
    // A still must not run a second time in this tick.
    EXPECT_EQ(Add(A), 1);
    A.OnTick = nullptr;
  };
  Add(A);
  Add(B);
  Advance(17);
  Advance(17);
  EXPECT_EQ(Names(), (TNames{"A", "B", "B", "A"})) << "back at the end of the list";
}

TEST_F(AnimTimer, RemovingAnObjectRemovesAllItsCallbacksAtOnce) {
  Add(A);
  Add(B);
  Add(A, &TProbe::OtherTick);
  // The result counts the callbacks removed, here both functions registered for A.
  EXPECT_EQ(Timer->Operations->RemoveObject(Timer, &A), 2);
  EXPECT_EQ(Timer->Operations->RemoveObject(Timer, &A), 0);
  Advance(17);
  EXPECT_EQ(Names(), (TNames{"B"}));
}

TEST_F(AnimTimer, AnObjectRemovedDuringATickIsNotCalledAgain) {
  // B runs first, so both of A's callbacks are still pending when they are removed.
  B.OnTick = [&] { Timer->Operations->RemoveObject(Timer, &A); };
  Add(B);
  Add(A);
  Add(A, &TProbe::OtherTick);
  Advance(17);
  EXPECT_EQ(Names(), (TNames{"B"}));
}

// A failure is the callback's own: the timer reports it and goes on with the next one; the failing callback
// stays registered and gets the next frame as well.
TEST_F(AnimTimer, ACallbackThatThrowsIsReportedAndTheNextStillGetsItsFrame) {
  A.OnTick = [] { throw std::runtime_error("A cannot animate"); };
  Add(A);
  Add(B);
  Advance(17);
  EXPECT_EQ(Names(), (TNames{"A", "B"}));
  // Read after one tick, so there is exactly one report, carrying the text of the exception.
  EXPECT_EQ(Backend->DebugOutput(), std::vector<std::u16string>{u"animation timer callback failed: A cannot animate"});
  Advance(17);
  EXPECT_EQ(Names(), (TNames{"A", "B", "A", "B"}));
}

TEST_F(AnimTimer, WithEveryCallbackGoneNothingRuns) {
  Add(A);
  Remove(A);
  Advance(17);
  EXPECT_TRUE(Log.empty());
  EXPECT_EQ(Timer->Operations->AddCallback(Timer, &A, nullptr), 0) << "a callback without a function";
}

}  // namespace
}  // namespace fonttest
