/*
 * Feeds made-up contacts to the touch engine and checks which controls it calls, and with which
 * records. Each report injects a batch of contacts and pumps the queue; a recorder control copies
 * the records it is shown during DoTouch into a log, which the test reads afterwards. The cases
 * run from claiming and grouping by control to controls freed while records refer to them and
 * windows that the engine does not serve. The last ones restart the touch unit with other system
 * facts or query a bare record.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Backend.h"
#include "platform/core/Touch.h"
#include "platform/core/Windows.h"
#include "platform/vcl/CustomControl.h"
#include "platform/vcl/WinControl.h"
#include "src/controls/CustomWPForm.h"
#include "src/controls/QuickDispMetrics.h"
#include "src/controls/TouchTools.h"
#include "tests/controls/ControlsFixture.h"

namespace controlstest {
namespace {

using Platform::TPoint;
using Platform::TRect;
using Platform::TSize;

// One DoTouch: the contacts TouchPointAt gave, where they start in the engine's list, and how many the
// class library offered at the same time.
struct TTouchCall {
  std::string Who;
  int32_t FirstPoint = 0;
  std::vector<TouchPoint> Points;
  size_t ClassLibraryPoints = 0;
};
using TTouchLog = std::vector<TTouchCall>;

// A control that takes touches itself and writes down every DoTouch in Log.
template <class TBase>
class TTouchRecording : public TBase {
 public:
  explicit TTouchRecording(TComponent* owner) : TBase(owner) { this->SetControlStyle(this->ControlStyle() | csTouch); }

  // Must be set before the first contact arrives, since DoTouch writes through it unchecked;
  // MakeRecorder does so.
  TTouchLog* Log = nullptr;
  std::string Who;
  // Runs at the end of each DoTouch.
  std::function<void()> DuringTouch;

  void DoTouch() override {
    TBase::DoTouch();
    const TTouchEngine& engine = *TouchEngine();
    TTouchCall call{Who, engine.FirstPoint(), {}, DispatchedTouchPoints().size()};
    // Copied by value: TouchPointAt gives null once DoTouch is over, and the engine changes a kept
    // record's flags at later messages.
    for (int32_t i = 0; i < engine.PointCount(); ++i) call.Points.push_back(*engine.TouchPointAt(i));
    Log->push_back(call);
    // Last, because the callback may free controls; the call is logged by then.
    if (DuringTouch) DuringTouch();
  }
};
using TTouchRecorder = TTouchRecording<TQuickGraphicControl>;

std::vector<int32_t> IdsOf(const TTouchCall& call) {
  std::vector<int32_t> ids;
  for (const TouchPoint& point : call.Points) ids.push_back(point.ID);
  return ids;
}

std::vector<std::string> CallersOf(const TTouchLog& log) {
  std::vector<std::string> callers;
  for (const TTouchCall& call : log) callers.push_back(call.Who);
  return callers;
}

constexpr uint32_t Down = Platform::tfDown;
constexpr uint32_t Move = Platform::tfMove;
constexpr uint32_t Up = Platform::tfUp;
constexpr uint32_t Primary = Platform::tfPrimary;

class TouchEngineTest : public TFormsFixture {
 protected:
  // P covers x 10 to 49 of the panel and Q x 100 to 139, both y 10 to 49. The tests pick their
  // points outside the controls from the space around these.
  TouchEngineTest() {
    Panel = MakeRootPanel(200, 100);
    P = MakeRecorder<TTouchRecorder>(Panel, "P", {10, 10, 50, 50});
    Q = MakeRecorder<TTouchRecorder>(Panel, "Q", {100, 10, 140, 50});
    Pump();
  }

  template <class T>
  T* MakeRecorder(TWinControl* parent, const std::string& who, TRect bounds) {
    T* recorder = Make<T>(parent, bounds);
    recorder->Who = who;
    recorder->Log = &Log;
    return recorder;
  }

  // A contact at a point of the control, `hundredths` beyond it on each axis; a size in hundredths of a
  // pixel (0 x 0: none given).
  static Platform::TTouchContact At(uint32_t id, const TControl* control, TPoint local, uint32_t flags, TSize size = {},
                                    TPoint hundredths = {}) {
    // Positions are injected in hundredths of a screen pixel, so local (10, 20) with {50, 75}
    // added comes back as 10.5 and 20.75 in the record.
    const TPoint screen = control->ClientToScreen(local);
    return {id, {screen.X * 100 + hundredths.X, screen.Y * 100 + hundredths.Y}, flags, size};
  }

  // One call stands for one touch message: contacts that must be seen together go into one vector,
  // later steps into further calls.
  void Report(const std::vector<Platform::TTouchContact>& contacts) {
    Backend->InjectTouch(contacts);
    Pump();
  }

  static TTouchEngine& Engine() { return *TouchEngine(); }

  // The unit started again on a system with these facts.
  void RestartTouchTools(const Platform::TSystemFacts& facts) {
    // The facts go in first because Initialization reads them; a change made afterwards goes
    // unnoticed until the next restart.
    Backend->SetSystemFacts(facts);
    TouchTools::Finalization();
    TouchTools::Initialization();
  }

  TTouchLog Log;
  TFillPanel* Panel;
  TTouchRecorder* P;
  TTouchRecorder* Q;
};

// --- records

TEST_F(TouchEngineTest, AContactBelongsToTheControlItWentDownOnUntilItComesUp) {
  // A record's Time is the backend's clock in milliseconds: counted from here, 40 at the
  // touch-down and 40 + 16 = 56 at the move.
  const auto start = static_cast<int32_t>(Backend->ClockMilliseconds());
  Backend->AdvanceClock(40);
  // 130.5 on the screen rounds to 130 (ties to even) and keeps +0.5; 140.75 rounds to 141 and keeps -0.25.
  Report({At(1, P, {10, 20}, Down, {800, 600}, {50, 75})});
  Backend->AdvanceClock(16);
  Report({At(1, P, {70, -5}, Move)});  // off P, over the panel
  Report({At(1, P, {70, -5}, Up)});

  ASSERT_EQ(CallersOf(Log), (std::vector<std::string>{"P", "P", "P"}));
  for (const TTouchCall& call : Log) {
    ASSERT_EQ(call.Points.size(), 1u);
    EXPECT_EQ(call.Points.at(0).Control, P);
    EXPECT_EQ(call.Points.at(0).ID, 1);
    EXPECT_TRUE(call.Points.at(0).IsClaimed());
    EXPECT_EQ(call.ClassLibraryPoints, 0u) << "the class library leaves a quick window to the engine";
  }
  const TouchPoint& down = Log[0].Points.at(0);
  EXPECT_EQ(down.Flags, Down | Primary | tpClaimed);
  EXPECT_TRUE(down.JustDown());
  EXPECT_EQ(down.X, 10.5f);
  EXPECT_EQ(down.Y, 20.75f);
  EXPECT_EQ(down.ContactWidth, 8.0f);
  EXPECT_EQ(down.ContactHeight, 6.0f);
  EXPECT_EQ(down.Time, start + 40);
  // These fields are left to the control and start with all bits set. As a float that is NaN,
  // which is unequal even to itself, so the bits are compared.
  for (const float consumersOwn : {down.LastX, down.LastY, down.Spare1, down.Spare2})
    EXPECT_EQ(std::bit_cast<uint32_t>(consumersOwn), 0xFFFFFFFFu);

  const TouchPoint& moved = Log[1].Points.at(0);
  EXPECT_EQ(moved.Flags, Move | Primary | tpClaimed) << "updated by this message, so not the kept one";
  EXPECT_EQ(moved.X, 70.0f) << "still in P's coordinates";
  EXPECT_EQ(moved.Y, -5.0f);
  EXPECT_EQ(moved.ContactWidth, -1.0f) << "no size given";
  EXPECT_EQ(moved.Time, start + 56);

  EXPECT_TRUE(Log[2].Points.at(0).JustUp());
  EXPECT_EQ(Engine().TouchPointCount(), 0) << "an ended contact's record goes";
  EXPECT_EQ(Engine().PointCount(), 0);
  EXPECT_EQ(Engine().TouchPointAt(0), nullptr) << "outside a DoTouch";
  EXPECT_EQ(Engine().SourceWindow(), Panel);
}

TEST_F(TouchEngineTest, AKeptRecordTurnsItsTouchDownIntoAMove) {
  // The second message says nothing of contact 1, yet P is shown both. The engine carries the old
  // record over, swaps Down for Move and adds tpKept and tpUnchanged, so P does not take it for a
  // new touch.
  Report({At(1, P, {5, 5}, Down)});
  Report({At(2, P, {30, 30}, Down)});
  ASSERT_EQ(Log.size(), 2u);
  ASSERT_EQ(IdsOf(Log[1]), (std::vector<int32_t>{1, 2}));
  const TouchPoint& kept = Log[1].Points.at(0);
  EXPECT_EQ(kept.Flags, Move | Primary | tpClaimed | tpKept | tpUnchanged) << "not reported again, already seen";
  EXPECT_FALSE(kept.JustDown());
  EXPECT_EQ(kept.X, 5.0f);
}

// --- claiming

TEST_F(TouchEngineTest, ASecondFingerOnAControlIsRecordedButNotClaimed) {
  Report({At(1, P, {5, 5}, Down)});
  Report({At(2, P, {30, 30}, Down)});
  Report({At(1, P, {5, 5}, Up)});
  // Contact 1 held the claim and is gone, but contact 2 is still down without one. Contact 3 does
  // not claim either, since a claim needs a control that has no other contact. Releasing 2 and 3
  // in one message brings a single call, so Log[5] belongs to contact 4.
  Report({At(3, P, {20, 20}, Down)});
  Report({At(2, P, {30, 30}, Up), At(3, P, {20, 20}, Up)});
  Report({At(4, P, {20, 20}, Down)});

  ASSERT_EQ(Log.size(), 6u);
  auto claims = [](const TTouchCall& call) {
    std::vector<bool> claimed;
    for (const TouchPoint& point : call.Points) claimed.push_back(point.IsClaimed());
    return claimed;
  };
  EXPECT_EQ(IdsOf(Log[1]), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(claims(Log[1]), (std::vector<bool>{true, false}));
  EXPECT_TRUE(Log[1].Points.at(1).JustDown());
  EXPECT_EQ(claims(Log[2]), (std::vector<bool>{true, false}));
  EXPECT_TRUE(Log[2].Points.at(0).JustUp());
  EXPECT_EQ(IdsOf(Log[3]), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(claims(Log[3]), (std::vector<bool>{false, false})) << "a control with a contact is claimed already";
  EXPECT_EQ(IdsOf(Log[5]), (std::vector<int32_t>{4}));
  EXPECT_EQ(claims(Log[5]), (std::vector<bool>{true})) << "once all contacts are up the next one claims";
}

// --- dispatch by control group

TEST_F(TouchEngineTest, EachControlGetsItsOwnContactsTogetherOncePerMessage) {
  // The list stays grouped by control: 1, 2, 3 come in, but 3 goes in behind 1, giving 1, 3, 2. So
  // P's group starts at 0 and Q's at 2. Contact 4 later goes in behind 3 and moves Q's record to
  // index 3.
  Report({At(1, P, {5, 5}, Down), At(2, Q, {5, 5}, Down), At(3, P, {20, 20}, Down)});
  ASSERT_EQ(CallersOf(Log), (std::vector<std::string>{"P", "Q"}));
  EXPECT_EQ(IdsOf(Log[0]), (std::vector<int32_t>{1, 3})) << "a new record goes after its control's last one";
  EXPECT_EQ(Log[0].FirstPoint, 0);
  EXPECT_EQ(IdsOf(Log[1]), (std::vector<int32_t>{2}));
  EXPECT_EQ(Log[1].FirstPoint, 2);

  Report({At(4, P, {30, 30}, Down)});
  ASSERT_EQ(CallersOf(Log), (std::vector<std::string>{"P", "Q", "P"})) << "Q's contact did not change";
  EXPECT_EQ(IdsOf(Log[2]), (std::vector<int32_t>{1, 3, 4}));

  Report({At(2, Q, {6, 5}, Move)});
  ASSERT_EQ(CallersOf(Log), (std::vector<std::string>{"P", "Q", "P", "Q"}));
  EXPECT_EQ(Log[3].FirstPoint, 3);
  EXPECT_EQ(Log[3].Points.at(0).X, 6.0f);
}

TEST_F(TouchEngineTest, AContactThatDoesNotChangeCallsNobody) {
  Report({At(1, P, {5, 5}, Down), At(2, Q, {5, 5}, Down)});
  // Contact 1 goes from down to move at the same place, which does not count as a change; contact
  // 2 moves 3 pixels down, so just Q is called.
  Report({At(1, P, {5, 5}, Move), At(2, Q, {5, 8}, Move)});
  ASSERT_EQ(CallersOf(Log), (std::vector<std::string>{"P", "Q", "Q"}));
  EXPECT_EQ(Log[2].Points.at(0).Flags & tpUnchanged, 0u);

  Report({At(1, P, {5, 5}, Move, {100, 100})});
  ASSERT_EQ(CallersOf(Log), (std::vector<std::string>{"P", "Q", "Q", "P"})) << "a new contact size is a change";
  Report({At(1, P, {5, 5}, Move, {100, 100})});
  EXPECT_EQ(Log.size(), 4u);
}

// Both steps reach the control; a control whose contact changed once in the message is called once.
TEST_F(TouchEngineTest, AContactThatMovesTwiceInOneMessageShowsBothSteps) {
  // The second entry for contact 1 must not overwrite the first: P sees its touch-down and then,
  // after Q's call, the move to y 9. Were the steps merged, P would miss JustDown.
  Report({At(1, P, {5, 5}, Down), At(2, Q, {5, 5}, Down), At(1, P, {5, 9}, Move)});
  ASSERT_EQ(CallersOf(Log), (std::vector<std::string>{"P", "Q", "P"}));
  EXPECT_TRUE(Log[0].Points.at(0).JustDown());
  EXPECT_EQ(Log[2].Points.at(0).Flags & (Down | Move), Move);
  EXPECT_EQ(Log[2].Points.at(0).Y, 9.0f);
}

// --- contacts outside any touch control

TEST_F(TouchEngineTest, AContactThatBeginsOutsideATouchControlReachesNobody) {
  // (70, 70) is below P and left of Q, so contact 1 gets a record with no control. It takes index
  // 0 during the message and pushes P's group to 1.
  Report({At(1, Panel, {70, 70}, Down), At(2, P, {5, 5}, Down)});
  ASSERT_EQ(CallersOf(Log), (std::vector<std::string>{"P"}));
  EXPECT_EQ(IdsOf(Log[0]), (std::vector<int32_t>{2}));
  EXPECT_EQ(Log[0].FirstPoint, 1) << "the panel's contact was recorded, without a control";
  EXPECT_EQ(Engine().TouchPointCount(), 1) << "and dropped after the message";

  Report({At(1, P, {20, 20}, Move)});
  Report({At(1, P, {20, 20}, Up)});
  EXPECT_EQ(Log.size(), 1u) << "moving over a touch control later does not make it the control's";

  Q->SetEnabled(false);
  Report({At(3, Q, {5, 5}, Down)});
  Report({At(3, Q, {5, 5}, Up)});
  EXPECT_EQ(Log.size(), 1u) << "a disabled control takes no touches";
}

TEST_F(TouchEngineTest, APenInRangeReachesTheControlUnderItWithoutClaimingIt) {
  Report({At(1, P, {5, 5}, Platform::tfInRange)});
  ASSERT_EQ(CallersOf(Log), (std::vector<std::string>{"P"}));
  EXPECT_FALSE(Log[0].Points.at(0).IsClaimed());
  EXPECT_FALSE(Log[0].Points.at(0).JustDown());
  EXPECT_EQ(Engine().TouchPointCount(), 0) << "a hovering pen's record lasts one message";
}

// --- controls freed mid-gesture

TEST_F(TouchEngineTest, AControlFreedWhileItsContactIsDownLeavesARecordWithoutAControl) {
  Report({At(1, P, {5, 5}, Down), At(2, Q, {5, 5}, Down)});
  // Taken while P still lives, because At needs the control; the later reports give contact 1 by
  // screen position, one pixel lower.
  const TPoint onP = P->ClientToScreen({5, 5});
  TComponentDeleter()(P);
  // Freeing P takes the control out of its record, but the record itself is still counted until
  // the next message sweeps it out.
  EXPECT_EQ(Engine().TouchPointCount(), 2);
  Report({{1, {onP.X * 100, onP.Y * 100 + 100}, Move, {}}, At(2, Q, {5, 6}, Move)});
  ASSERT_EQ(CallersOf(Log), (std::vector<std::string>{"P", "Q", "Q"}));
  EXPECT_EQ(Engine().TouchPointCount(), 1) << "the record without a control went at the next message";
  Report({{1, {onP.X * 100, onP.Y * 100 + 100}, Up, {}}});
  EXPECT_EQ(Log.size(), 3u);

  TComponentDeleter()(Panel);
  EXPECT_EQ(Engine().SourceWindow(), nullptr);
}

TEST_F(TouchEngineTest, AControlFreedByAnotherControlsDoTouchIsNotCalled) {
  Report({At(1, P, {5, 5}, Down), At(2, Q, {5, 5}, Down)});
  // Both contacts change in one message, so Q is due after P. P's DoTouch frees Q first, and the
  // engine must notice that before it makes the call. The exchange also empties the test's
  // pointer, so nothing reaches the freed control through it.
  P->DuringTouch = [this] { TComponentDeleter()(std::exchange(Q, nullptr)); };
  Report({At(1, P, {5, 6}, Move), At(2, Q, {5, 6}, Move)});
  EXPECT_EQ(CallersOf(Log), (std::vector<std::string>{"P", "Q", "P"}));
  EXPECT_EQ(Engine().TouchPointCount(), 1);
}

// The engine hears of a control's end as long as any record refers to it, however the records came.
TEST_F(TouchEngineTest, AControlWhoseFirstRecordWasAPensIsForgottenWhenFreed) {
  // The pen's record comes first and goes after one message, while contact 2 stays, unclaimed. If
  // the engine watched for P's end only through the pen's record or a claimed one, contact 2 would
  // go on pointing to a freed control and its next move would call it.
  Report({At(1, P, {5, 5}, Platform::tfInRange), At(2, P, {20, 20}, Down)});
  ASSERT_EQ(Log.size(), 1u);
  EXPECT_EQ(Log[0].Points.at(1).IsClaimed(), false) << "P had the pen's record";
  TComponentDeleter()(P);
  // Q merely gives the position for contact 2, as P is gone; the Q in the log comes from contact
  // 3.
  Report({At(2, Q, {5, 5}, Move), At(3, Q, {5, 5}, Down)});
  EXPECT_EQ(CallersOf(Log), (std::vector<std::string>{"P", "Q"}));
  EXPECT_EQ(Engine().TouchPointCount(), 1);
}

TEST_F(TouchEngineTest, AWindowThatIsNoLongerTheSourceIsForgottenWhenFreed) {
  using TWindowedRecorder = TTouchRecording<TFillPanel>;
  auto* windowed = MakeRecorder<TWindowedRecorder>(Panel, "W", {60, 60, 90, 90});
  // The first contact makes W the source window, the second hands that role to the panel. Contact
  // 1 still refers to W, so freeing W must clear that record although W is the source no longer.
  // The count of 1 at the end is contact 2 alone.
  Report({At(1, windowed, {5, 5}, Down)});
  Report({At(2, P, {5, 5}, Down)});
  EXPECT_EQ(Engine().SourceWindow(), Panel);
  TComponentDeleter()(windowed);
  Report({At(2, P, {5, 8}, Move)});
  EXPECT_EQ(CallersOf(Log), (std::vector<std::string>{"W", "P", "P"}));
  EXPECT_EQ(Engine().TouchPointCount(), 1);
}

// --- the windows that hand their input over

TEST_F(TouchEngineTest, AWindowedTouchControlIsItsOwnWindowsControl) {
  using TWindowedRecorder = TTouchRecording<TFillPanel>;
  auto* windowed = MakeRecorder<TWindowedRecorder>(Panel, "W", {60, 60, 90, 90});
  EXPECT_TRUE(Platform::IsTouchWindow(windowed->Handle()));
  Report({At(1, windowed, {5, 5}, Down)});
  Report({At(1, windowed, {5, 5}, Up)});
  ASSERT_EQ(CallersOf(Log), (std::vector<std::string>{"W", "W"}));
  EXPECT_EQ(Log[0].Points.at(0).Control, windowed);
  EXPECT_TRUE(Log[0].Points.at(0).IsClaimed());
  EXPECT_EQ(Log[0].ClassLibraryPoints, 0u);
  EXPECT_EQ(Engine().SourceWindow(), windowed) << "kept as the window of the last message";

  windowed->SetEnabled(false);
  Report({At(2, windowed, {5, 5}, Down)});
  Report({At(2, windowed, {5, 5}, Up)});
  EXPECT_EQ(Log.size(), 2u) << "a disabled control takes no touches";
  TComponentDeleter()(windowed);
  EXPECT_EQ(Engine().SourceWindow(), nullptr);
}

TEST_F(TouchEngineTest, TheLibrarysFormHandsItsTouchInputToTheEngine) {
  auto* form = NewComponent<TCustomWPForm>(Owner.get());
  auto* onForm = MakeRecorder<TTouchRecorder>(form, "F", {10, 10, 40, 40});
  EmbedShown(form, 100, 60);
  form->SetBounds(300, 200, 100, 60);  // clear of the panel
  Pump();
  Report({At(1, onForm, {5, 5}, Down)});
  Report({At(1, onForm, {5, 5}, Up)});
  ASSERT_EQ(CallersOf(Log), (std::vector<std::string>{"F", "F"}));
  EXPECT_EQ(Log[0].ClassLibraryPoints, 0u);
  EXPECT_EQ(Engine().SourceWindow(), form);
}

TEST_F(TouchEngineTest, AWindowOutsideTheFrameworkKeepsTheClassLibrarysDispatch) {
  // A plain TCustomControl does not pass its touch input to the engine, so the class library
  // dispatches it. The recorder's DoTouch runs all the same, with one class library point and no
  // engine records: a control's DoTouch must cope with a PointCount of zero.
  auto* plain = Make<TCustomControl>(Panel, {60, 60, 120, 95});
  auto* inPlain = MakeRecorder<TTouchRecorder>(plain, "C", {5, 5, 30, 30});
  Report({At(1, inPlain, {5, 5}, Down)});
  Report({At(1, inPlain, {5, 5}, Up)});
  ASSERT_EQ(CallersOf(Log), (std::vector<std::string>{"C", "C"}));
  EXPECT_TRUE(Log[0].Points.empty()) << "the engine saw nothing";
  EXPECT_EQ(Log[0].ClassLibraryPoints, 1u);
  EXPECT_EQ(Engine().TouchPointCount(), 0);
}

// --- what the system offers

TEST_F(TouchEngineTest, WithoutTheTouchFunctionsNoWindowIsRegisteredAndNothingIsRead) {
  RestartTouchTools({.TouchAvailable = false});
  EXPECT_FALSE(TouchFunctionsFound());
  auto* panel = MakeRootPanel(200, 100);
  auto* recorder = MakeRecorder<TTouchRecorder>(panel, "R", {10, 10, 50, 50});
  EXPECT_FALSE(Platform::IsTouchWindow(panel->Handle()));
  Report({At(1, recorder, {5, 5}, Down)});
  Report({At(1, recorder, {5, 5}, Up)});
  // A touch message sent straight to the window does not depend on its registration; it must be
  // ignored as well.
  Platform::SendWindowMessage(panel->Handle(), Platform::msgTouch, 1, 1);
  EXPECT_TRUE(Log.empty());

  // What the start-up found stands: input that comes all the same is not read.
  Backend->SetSystemFacts({});
  Platform::RegisterTouchWindow(panel->Handle(), 0);
  Report({At(2, recorder, {5, 5}, Down)});
  EXPECT_TRUE(Log.empty());
  EXPECT_EQ(Engine().TouchPointCount(), 0);
}

// One row of the table: what the system reports, then the level and the maximum expected from it.
// Rows are filled by position, so the field order must stay.
struct TTouchHardware {
  uint32_t Digitizer;
  bool TabletPC;
  bool SlateMode;
  int32_t ReportedTouches;
  int32_t Level;
  int32_t MaxTouches;
};

TEST_F(TouchEngineTest, TheTouchLevelAndTheMaximumTouchesFollowTheSystemMetrics) {
  // In these rows the level is 2 for integrated touch on a slate, 1 for integrated touch on a
  // tablet PC or for a pen, and 0 otherwise, external touch included. The maximum is the reported
  // count, except that integrated touch on a slate raises 0 to 2; the integrated pen on a slate
  // keeps its 0.
  const TTouchHardware cases[] = {
      {0, false, false, 0, 0, 0},
      {Platform::dfIntegratedTouch | Platform::dfMultiInput | Platform::dfReady, false, true, 10, 2, 10},
      {Platform::dfIntegratedTouch, false, true, 0, 2, 2},  // a slate that reports no count takes two
      {Platform::dfIntegratedTouch, false, false, 0, 0, 0},
      {Platform::dfIntegratedTouch, true, false, 0, 1, 0},
      {Platform::dfExternalTouch, false, true, 5, 0, 5},
      {Platform::dfIntegratedPen, false, true, 0, 1, 0},
      {Platform::dfExternalPen, false, false, 1, 1, 1},
  };
  for (const TTouchHardware& hardware : cases) {
    RestartTouchTools({.Digitizer = hardware.Digitizer,
                       .MaximumTouches = hardware.ReportedTouches,
                       .TabletPC = hardware.TabletPC,
                       .SlateMode = hardware.SlateMode});
    EXPECT_EQ(TouchLevel(), hardware.Level) << "digitizer " << hardware.Digitizer << ", slate " << hardware.SlateMode;
    EXPECT_EQ(MaxTouches(), hardware.MaxTouches) << "digitizer " << hardware.Digitizer;
  }
}

// --- the queries on a record

TEST_F(TouchEngineTest, TheOriginIsResetOnlyOnTheTouchDown) {
  TouchPoint point;
  point.X = 12;
  point.Y = 7;
  point.Time = 300;
  point.Flags = Move;
  // A move leaves the origin at the zeros a new record starts with. With Down set, X, Y and Time
  // are copied into the origin, and Time into ResetTime too.
  point.ResetOrigin();
  EXPECT_EQ(point.OriginX, 0.0f);
  EXPECT_EQ(point.OriginTime, 0);
  point.Flags = Down | tpClaimed;
  point.ResetOrigin();
  EXPECT_EQ(point.OriginX, 12.0f);
  EXPECT_EQ(point.OriginY, 7.0f);
  EXPECT_EQ(point.OriginTime, 300);
  EXPECT_EQ(point.ResetTime, 300);
}

TEST_F(TouchEngineTest, TheOffsetFromTheOriginIsInPixelsOfTheMainDensity) {
  ReadSettings("Main PPI=192\n");
  TouchPoint point;
  point.OriginX = 10;
  point.OriginY = 20;
  point.X = 30;
  point.Y = 15;
  const struct {
    uint32_t Flags;
    bool Given;
  } cases[] = {{Move, true}, {Down, true}, {Up, true}, {Platform::tfInRange, false}, {Primary | tpKept, false}};
  for (const auto& [flags, given] : cases) {
    point.Flags = flags;
    float dx = -1, dy = -1;
    ASSERT_EQ(point.OffsetFromOrigin(dx, dy), given) << "flags " << flags;
    if (!given) continue;
    // At 192 pixels per inch the divisor is 192 / 96 = 2: (30 - 10) / 2 = 10 and (15 - 20) / 2 =
    // -2.5.
    EXPECT_EQ(dx, 10.0f);
    EXPECT_EQ(dy, -2.5f);
  }

  // At a density that quantises, the travel is measured against the density itself, not its steps.
  ReadSettings("Main PPI=110\n");
  ASSERT_EQ(MainMetrics()->Scale(), 1.25f);
  point.Flags = Move;
  float dx = 0, dy = 0;
  ASSERT_TRUE(point.OffsetFromOrigin(dx, dy));
  // 110 / 96 is about 1.146, so 20 pixels come to about 17.45; dividing by the quantised scale of
  // 1.25 would give 16.
  EXPECT_EQ(dx, 20.0f / (110.0f / 96.0f));
}

}  // namespace
}  // namespace controlstest
