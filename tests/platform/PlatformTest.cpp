/*
 * Starts and stops the platform several times within one test and checks that a stop clears
 * everything a session built up: windows, timers, queued messages, capture, focus, pointer and
 * touch state. The helpers each run one whole session, from StartHeadless to StopPlatform, and the
 * tests compare what two such sessions produced or what a later one can still see. Ticks and
 * Recorded are globals written by the window procedures, so they outlive a session and have to be
 * reset before a new measurement.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/Cursor.h"
#include "platform/core/Input.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Platform.h"
#include "platform/core/Timers.h"
#include "platform/core/Touch.h"
#include "platform/core/Windows.h"

namespace {

using namespace Platform;

// Tests start the headless back end themselves, whatever display the environment names.
Headless::THeadlessBackend& StartHeadless() {
  auto owned = std::make_unique<Headless::THeadlessBackend>();
  // The reference is taken before the move, because afterwards owned is null and the platform
  // holds the back end. It is for use only until the platform stops.
  Headless::THeadlessBackend& backend = *owned;
  StartPlatform(std::move(owned));
  return backend;
}

int Ticks = 0;
// The comparison adds 1 for a timer message and 0 for the others, so the msgUser message cannot
// raise the count.
void CountTick(void*, TMessage& message) { Ticks += message.Id == msgTimer; }

// One session's worth of state: a window, a timer on it, a queued message. What the next session sees
// of it tells whether anything survived the stop.
TWindowHandle RunSession() {
  Headless::THeadlessBackend& backend = StartHeadless();
  const TWindowHandle window = CreateWindowHandle({0, {0, 0, 10, 10}, wsVisible, &CountTick, nullptr});
  SetWindowTimer(window, 1, 5);
  // The clock moves by exactly the timer's 5, so one tick is due, and ProcessMessages then
  // delivers it. The message posted after that is deliberately still queued when the platform
  // stops.
  backend.AdvanceClock(5);
  ProcessMessages();
  PostWindowMessage(window, msgUser);
  StopPlatform();
  // The handle is already dead here; callers use it only as a number to test and compare.
  return window;
}

TEST(PlatformLifetime, NothingOfOneSessionSurvivesIntoTheNext) {
  Ticks = 0;
  const TWindowHandle first = RunSession();
  EXPECT_FALSE(PlatformStarted());
  EXPECT_FALSE(IsWindowHandleValid(first));
  // The second session runs inside this comparison, so the tick count below covers both: 1 + 1 =
  // 2. A surviving timer or clock would change that sum.
  EXPECT_EQ(RunSession(), first) << "handles are numbered afresh";
  EXPECT_EQ(Ticks, 2) << "each session's clock starts at 0 and its timer ticks once";
  ProcessMessages();  // without a platform only the idle handlers run
}

// Input state of one session: capture, focus, a hidden and clipped pointer, a held key, a touch window.
void LeaveInputStateBehind() {
  Headless::THeadlessBackend& backend = StartHeadless();
  const TWindowHandle window = CreateWindowHandle({0, {0, 0, 10, 10}, wsVisible, nullptr, nullptr});
  SetMouseCapture(window);
  SetFocusWindow(window);
  ShowCursor(false);
  const TRect clip{1, 1, 5, 5};
  ClipCursor(&clip);
  backend.InjectKeyDown(kcShift);
  RegisterTouchWindow(window, 0);
  StopPlatform();
}

TEST(PlatformLifetime, NoInputStateSurvivesIntoTheNextSession) {
  LeaveInputStateBehind();
  // The second run repeats the setup in a new session, so state that piled up from one session to
  // the next would also show in the checks below.
  LeaveInputStateBehind();
  EXPECT_FALSE(IsCursorShown()) << "without a platform there is no pointer";
  StartHeadless();
  // Handles are numbered afresh, so this window gets the number the earlier ones had. A touch
  // registration left under that number would therefore be found by the last check.
  const TWindowHandle window = CreateWindowHandle({0, {0, 0, 10, 10}, wsVisible, nullptr, nullptr});
  EXPECT_EQ(MouseCaptureWindow(), 0);
  EXPECT_EQ(FocusWindow(), 0);
  EXPECT_TRUE(IsCursorShown());
  EXPECT_FALSE(IsCursorClipped());
  EXPECT_EQ(CursorPosition(), (TPoint{0, 0}));
  EXPECT_FALSE(IsKeyDown(kcShift));
  EXPECT_FALSE(IsTouchWindow(window));
  StopPlatform();
}

struct TRecordedInput {
  TWindowHandle Window;
  uint32_t Id;
  int64_t WParam, LParam;
  friend bool operator==(const TRecordedInput&, const TRecordedInput&) = default;
};

// Filled by RecordInput in the order of delivery, which is part of what the two runs are compared
// on.
std::vector<TRecordedInput> Recorded;

void RecordInput(void*, TMessage& message) {
  // Ids below msgSetFocus are left out of the log. Recording comes before the capture calls and
  // the default handling, so messages those cause directly land after their trigger.
  if (message.Id >= msgSetFocus) Recorded.push_back({message.Window, message.Id, message.WParam, message.LParam});
  // The child covers (30, 30) to (130, 90) on the screen. Capture from press to release lets it
  // hear the move and release at (400, 400), outside both windows.
  if (message.Id == msgLeftButtonDown) SetMouseCapture(message.Window);
  if (message.Id == msgLeftButtonUp) ReleaseMouseCapture();
  DefaultWindowProcedure(message);
}

// One session fed a fixed script of input and clock steps; what its windows heard.
std::vector<TRecordedInput> RunInputScript() {
  Recorded.clear();
  Headless::THeadlessBackend& backend = StartHeadless();
  const TWindowHandle top = CreateWindowHandle({0, {10, 10, 300, 200}, wsVisible, &RecordInput, nullptr});
  const TWindowHandle child =
      CreateWindowHandle({top, {20, 20, 120, 80}, wsVisible | wsDoubleClicks, &RecordInput, nullptr});
  SetFocusWindow(child);
  RegisterTouchWindow(top, 0);
  backend.InjectMouseMove({50, 50});
  backend.InjectClick(pbLeft, {50, 50});
  ProcessMessages();
  // The clock is moved by hand, so the gap between the two clicks on the wsDoubleClicks child is
  // 120 in each run, however fast the machine is.
  backend.AdvanceClock(120);
  backend.InjectClick(pbLeft, {51, 50});
  backend.InjectMouseDown(pbLeft, {52, 50});
  ProcessMessages();
  backend.InjectMouseMove({400, 400});
  backend.InjectMouseUp(pbLeft, {400, 400});
  backend.InjectWheel(-WheelNotch);
  backend.InjectKeyDown('Q', u'q');
  backend.InjectTouch({{1, {6000, 6000}, tfDown, {}}, {2, {7000, 6000}, tfDown, {}}});
  backend.InjectGesture({giZoom, gfBegin, {60, 60}, 10, 0});
  ProcessMessages();
  StopPlatform();
  // Returned by value, so the first result stays intact when the next run clears Recorded.
  return Recorded;
}

TEST(PlatformLifetime, TheSameInputAndClockStepsGiveTheSameMessages) {
  const std::vector<TRecordedInput> first = RunInputScript();
  // Two empty logs would also be equal, so this makes sure the script was heard at all.
  EXPECT_GT(first.size(), 10u);
  EXPECT_EQ(RunInputScript(), first);
}

TEST(PlatformLifetime, StartsAndStopsAreCounted) {
  StartHeadless();
  StartPlatform();
  const TWindowHandle window = CreateWindowHandle({0, {0, 0, 1, 1}, 0, nullptr, nullptr});
  StopPlatform();
  EXPECT_TRUE(PlatformStarted());
  EXPECT_TRUE(IsWindowHandleValid(window));
  // A back end cannot be handed over while a platform runs. The refused start is not counted
  // either: the single stop below ends the session.
  EXPECT_THROW(StartPlatform(std::make_unique<Headless::THeadlessBackend>()), std::logic_error);
  StopPlatform();
  EXPECT_FALSE(PlatformStarted());
  StopPlatform();  // one too many does nothing
  EXPECT_THROW(CurrentBackend(), std::logic_error);
  EXPECT_THROW(CreateWindowHandle({}), std::logic_error);
}

TEST(PlatformLifetime, MessageBoxesAndDebugOutputReachTheBackEnd) {
  // Asked before any platform is started, so it gets mrNone and is missing from the two boxes
  // counted below.
  EXPECT_EQ(ShowMessageBox(0, u"no one to ask", u"", mbOk), mrNone);
  auto owned = std::make_unique<Headless::THeadlessBackend>();
  Headless::THeadlessBackend& backend = *owned;
  backend.SetDebugEcho(false);
  StartPlatform(std::move(owned));
  OutputDebugText(u"IPP function not found: ippsMul_32f");
  EXPECT_EQ(ShowMessageBox(0, u"Save?", u"Zuri Zorir", mbYesNo), mrYes);
  backend.SetMessageBoxAnswer(mrCancel);
  EXPECT_EQ(ShowMessageBox(0, u"Quit?", u"", mbOkCancel), mrCancel);
  ASSERT_EQ(backend.MessageBoxes().size(), 2u);
  EXPECT_EQ(backend.MessageBoxes()[0].Text, u"Save?");
  EXPECT_EQ(backend.MessageBoxes()[0].Caption, u"Zuri Zorir");
  EXPECT_EQ(backend.MessageBoxes()[1].Buttons, mbOkCancel);
  EXPECT_EQ(backend.DebugOutput(), (std::vector<std::u16string>{u"IPP function not found: ippsMul_32f"}));
  StopPlatform();
}

}  // namespace
