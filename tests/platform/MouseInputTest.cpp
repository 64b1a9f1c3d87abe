/*
 * Injects pointer, wheel and key events in screen coordinates into the test back end and checks
 * which window gets which message, and with what contents. Three nested windows, each with its own
 * recorder, serve the tests: a handler in OnMessage can answer or act on a message, Watched
 * narrows what is noted, and Deliveries is read afterwards. Queued messages arrive when
 * ProcessMessages runs, so a test injects, processes and then checks. Key state and cursor
 * requests are already up to date after the injection, and some tests check them without
 * delivering anything. Capture, hover tracking, focus, activation and the cursor shape are shared
 * by all windows, so the order of the steps inside a test matters.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/core/Input.h"
#include "tests/platform/GeometryPrint.h"
#include "tests/platform/InputRecorder.h"
#include "tests/platform/PlatformFixture.h"

namespace platformtest {
namespace {

using namespace Platform;

// A host's framed window with a two-pixel border at (200, 100); the plug-in's panel inside its client
// area, and a knob on the panel: the knob's client (0, 0) is at screen (217, 128).
class MouseInput : public TPlatformFixture {
 protected:
  // The host's handler is set before Create, so that it can already answer a frame calculation
  // made while the window is being created. The child positions and all the screen points in the
  // tests count on that frame.
  MouseInput() {
    Host.OnMessage = [](TMessage& message) {
      if (message.Id != msgNonClientCalcSize) return false;
      // LParam carries the address of the rectangle, which is changed in place. Two pixels go on
      // each side, so a window of 400 x 300 keeps a client area of 396 x 296, starting at screen
      // (202, 102).
      auto& rect = *reinterpret_cast<TRect*>(message.LParam);
      rect = InflateRect(rect, -2, -2);
      return true;
    };
    HostWindow = Host.Create(0, {200, 100, 600, 400});
    PanelWindow = Panel.Create(HostWindow, {10, 20, 345, 75});
    // The style is passed in full here, so wsVisible has to be named beside wsDoubleClicks. The
    // panel and the host do without the double-click style, and the test of the pairs depends on
    // that difference.
    KnobWindow = Knob.Create(PanelWindow, {5, 6, 34, 35}, wsVisible | wsDoubleClicks);
  }

  // Injects one move and delivers it before returning, so that consecutive calls give separate
  // messages and a handler has run before the next move starts.
  void Move(TPoint point) {
    Backend->InjectMouseMove(point);
    ProcessMessages();
  }

  TInputRecorder Host, Panel, Knob;
  TWindowHandle HostWindow = 0, PanelWindow = 0, KnobWindow = 0;
};

// The three points lie in the knob, in the panel beside it and on the host's frame. The panel's
// client area starts at (212, 122), so (250, 132) becomes (38, 10). The host's starts at (202,
// 102), so the frame point (201, 101) becomes (-1, -1): client coordinates may be negative.
TEST_F(MouseInput, AMoveReachesTheWindowUnderThePointInItsClientCoordinates) {
  Knob.Watched = Panel.Watched = Host.Watched = {msgMouseMove};
  Move({220, 132});
  Move({250, 132});
  Move({201, 101});
  ASSERT_EQ(Knob.Of(msgMouseMove).size(), 1u);
  EXPECT_EQ(UnpackPoint(Knob.Of(msgMouseMove)[0].LParam), (TPoint{3, 4}));
  ASSERT_EQ(Panel.Of(msgMouseMove).size(), 1u);
  EXPECT_EQ(UnpackPoint(Panel.Of(msgMouseMove)[0].LParam), (TPoint{38, 10}));
  ASSERT_EQ(Host.Of(msgMouseMove).size(), 1u) << "the frame belongs to the window";
  EXPECT_EQ(UnpackPoint(Host.Of(msgMouseMove)[0].LParam), (TPoint{-1, -1}));
  EXPECT_EQ(MouseTargetAt({220, 132}), WindowAtScreenPoint({220, 132}));
  EXPECT_EQ(CursorPosition(), (TPoint{201, 101}));
}

TEST_F(MouseInput, EachButtonHasItsMessagesAndItsKeyBit) {
  struct TCase {
    TPointerButton Button;
    uint32_t Down, Up;
    uint32_t Key;
    // Zero for the two extra buttons: they have a key bit in WParam but none in the shift state.
    TShiftState Shift;
  };
  const TCase cases[] = {
      {pbLeft, msgLeftButtonDown, msgLeftButtonUp, mkLeft, shLeft},
      {pbRight, msgRightButtonDown, msgRightButtonUp, mkRight, shRight},
      {pbMiddle, msgMiddleButtonDown, msgMiddleButtonUp, mkMiddle, shMiddle},
      {pbExtra1, msgExtra1ButtonDown, msgExtra1ButtonUp, mkExtra1, 0},
      {pbExtra2, msgExtra2ButtonDown, msgExtra2ButtonUp, mkExtra2, 0},
  };
  // The pointer is brought to the press point beforehand. The loop then injects at that same
  // point, 13 right of and 12 below the knob's corner.
  Move({230, 140});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Button);
    Knob.Deliveries.clear();
    Knob.Watched = {c.Down, c.Up};
    Backend->InjectMouseDown(c.Button, {230, 140});
    // The key state is asked before ProcessMessages, so it has to follow the injection and not the
    // delivery. The sum relies on the mouse buttons' key codes having the same order and spacing
    // as TPointerButton.
    EXPECT_TRUE(IsKeyDown(uint32_t{kcLeftButton} + c.Button));
    Backend->InjectMouseUp(c.Button, {230, 140});
    EXPECT_FALSE(IsKeyDown(uint32_t{kcLeftButton} + c.Button));
    ProcessMessages();
    ASSERT_EQ(Knob.Ids(), (std::vector<uint32_t>{c.Down, c.Up}));
    // Both messages are delivered after the release, yet the first still has the button's bit: the
    // keys are those of the moment of the event, not of the delivery.
    EXPECT_EQ(MouseKeysOf(Knob.Deliveries[0].Message.WParam), c.Key) << "held while it went down";
    EXPECT_EQ(MouseKeysOf(Knob.Deliveries[1].Message.WParam), 0u) << "released";
    EXPECT_EQ(Knob.Deliveries[0].Shift, c.Shift);
    EXPECT_EQ(UnpackPoint(Knob.Deliveries[1].Message.LParam), (TPoint{13, 12}));
    TPointerButton button;
    TMouseAction action;
    // Maps a message id back to its button and action, the reverse of the table above.
    ASSERT_TRUE(ReadMouseButtonMessage(c.Up, button, action));
    EXPECT_EQ(button, c.Button);
    EXPECT_EQ(action, maUp);
  }
}

// A press at a new place needs no separate move: the one injection gives the move and then the
// press, so a window hears where the pointer is before the button goes down.
TEST_F(MouseInput, ThePressPointMovesThePointerFirst) {
  Knob.Watched = {msgMouseMove, msgLeftButtonDown};
  Backend->InjectMouseDown(pbLeft, {220, 130});
  ProcessMessages();
  EXPECT_EQ(Knob.Ids(), (std::vector<uint32_t>{msgMouseMove, msgLeftButtonDown}));
}

TEST_F(MouseInput, TheCapturingWindowKeepsGettingTheMouseWherever) {
  Knob.Watched = Panel.Watched = {msgMouseMove, msgLeftButtonDown, msgLeftButtonUp, msgCaptureChanged};
  // The capture is taken and released inside the handler, as a dragged control does it. Returning
  // false leaves the message to its normal handling.
  Knob.OnMessage = [&](TMessage& message) {
    if (message.Id == msgLeftButtonDown) SetMouseCapture(KnobWindow);
    if (message.Id == msgLeftButtonUp) ReleaseMouseCapture();
    return false;
  };
  Backend->InjectMouseDown(pbLeft, {220, 130});
  // The press has to be delivered before the pointer moves on, because the capture begins only
  // when the handler runs. Without it the move to (250, 140) would go to the panel.
  ProcessMessages();
  EXPECT_EQ(MouseCaptureWindow(), KnobWindow);
  Move({250, 140});
  Move({10, 5});
  Backend->InjectMouseUp(pbLeft, {10, 5});
  ProcessMessages();
  // After the release the point under the pointer decides again, and this is the single move the
  // panel gets.
  Move({250, 141});
  EXPECT_EQ(MouseCaptureWindow(), 0);
  EXPECT_EQ(Knob.Ids(), (std::vector<uint32_t>{msgMouseMove, msgLeftButtonDown, msgMouseMove, msgMouseMove,
                                               msgLeftButtonUp, msgCaptureChanged}));
  // The third move was at screen (10, 5), far outside the host: 10 - 217 = -207 and 5 - 128 =
  // -123. Captured coordinates stay relative to the capturing window's client area.
  EXPECT_EQ(UnpackPoint(Knob.Of(msgMouseMove)[2].LParam), (TPoint{-207, -123}));
  EXPECT_EQ(Knob.Of(msgCaptureChanged)[0].LParam, 0) << "nobody holds it now";
  EXPECT_EQ(Panel.Ids(), (std::vector<uint32_t>{msgMouseMove}));
}

TEST_F(MouseInput, TakingTheCaptureTellsTheWindowThatHadIt) {
  // SetMouseCapture returns the window that held the capture before, and 0 if there was none.
  EXPECT_EQ(SetMouseCapture(KnobWindow), 0);
  EXPECT_EQ(SetMouseCapture(PanelWindow), KnobWindow);
  EXPECT_EQ(SetMouseCapture(PanelWindow), PanelWindow) << "no notice to itself";
  ASSERT_EQ(Knob.Of(msgCaptureChanged).size(), 1u);
  EXPECT_EQ(Knob.Of(msgCaptureChanged)[0].LParam, PanelWindow);
  EXPECT_TRUE(Panel.Of(msgCaptureChanged).empty());
  // The result 0 here means a refusal, while on the first call it meant that nobody held the
  // capture. The next check therefore asks for the holder, which a refused call must leave as it
  // was.
  EXPECT_EQ(SetMouseCapture(PanelWindow + 100), 0) << "not a window";
  EXPECT_EQ(MouseCaptureWindow(), PanelWindow);
  // Destroying the holder ends the capture, after which there is nothing to release and
  // ReleaseMouseCapture returns false.
  DestroyWindowHandle(PanelWindow);
  EXPECT_EQ(MouseCaptureWindow(), 0);
  EXPECT_FALSE(ReleaseMouseCapture());
}

// The knob is entered by the first move it gets, asks to hear when the pointer leaves, and hears it once.
TEST_F(MouseInput, HoverTrackingTellsOfTheLeaveOnce) {
  // The knob asks for tracking only while it is not tracked yet, so the second move inside it does
  // not ask again.
  Knob.OnMessage = [&](TMessage& message) {
    if (message.Id == msgMouseMove && MouseLeaveTracked() != KnobWindow) TrackMouseLeave(KnobWindow);
    return false;
  };
  Move({250, 140});
  Move({220, 130});
  Move({225, 135});
  EXPECT_EQ(MouseLeaveTracked(), KnobWindow);
  // This move leaves the knob and uses the request up; the next one, also on the panel, must not
  // bring a second leave message.
  Move({250, 140});
  Move({251, 140});
  EXPECT_EQ(Knob.Ids(), (std::vector<uint32_t>{msgMouseMove, msgMouseMove, msgMouseLeave}));
  EXPECT_EQ(MouseLeaveTracked(), 0);
}

// A request for a window the pointer is not over is accepted and answered with the leave message,
// so a caller that asks too late still hears it. A cancelled request gives no message when the
// pointer goes.
TEST_F(MouseInput, HoverTrackingOfAWindowNotUnderThePointerLeavesAtOnce) {
  Move({250, 140});
  EXPECT_TRUE(TrackMouseLeave(KnobWindow));
  ProcessMessages();
  EXPECT_EQ(Knob.Ids(), (std::vector<uint32_t>{msgMouseLeave}));
  Move({220, 130});
  TrackMouseLeave(KnobWindow);
  EXPECT_TRUE(CancelMouseLeave(KnobWindow));
  Move({250, 140});
  EXPECT_EQ(Knob.Of(msgMouseLeave).size(), 1u) << "cancelled";
}

// Leaving is judged by the window under the pointer and not by the capture. The move to (250, 140)
// therefore gives the knob first the leave message and then, because of the capture, the move
// itself.
TEST_F(MouseInput, ACapturedPointerStillLeavesTheWindowItIsNoLongerOver) {
  Move({220, 130});
  TrackMouseLeave(KnobWindow);
  SetMouseCapture(KnobWindow);
  Move({250, 140});
  EXPECT_EQ(Knob.Ids(), (std::vector<uint32_t>{msgMouseMove, msgMouseLeave, msgMouseMove}));
}

struct TDoubleClickCase {
  uint64_t Delay;
  TPoint SecondPress;
  bool Double;

  // googletest finds this friend by argument-dependent lookup and prints a failing case with it
  // instead of as raw bytes.
  friend void PrintTo(const TDoubleClickCase& c, std::ostream* out) {
    *out << c.Delay << " ms, (" << c.SecondPress.X << ", " << c.SecondPress.Y << ")";
  }
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second testing::Test
// beside the one the fixture already has.
class DoubleClicks : public MouseInput, public testing::WithParamInterface<TDoubleClickCase> {};

// The first press is at (220, 130); the double-click limits are 500 ms and a 4 x 4 box.
TEST_P(DoubleClicks, ASecondPressSoonAndNearIsADoubleClick) {
  const TDoubleClickCase& c = GetParam();
  Knob.Watched = {msgLeftButtonDown, msgLeftButtonDoubleClick};
  Backend->InjectClick(pbLeft, {220, 130});
  // The clock moves only here, so Delay is the whole time between the two presses.
  Backend->AdvanceClock(c.Delay);
  Backend->InjectClick(pbLeft, c.SecondPress);
  ProcessMessages();
  ASSERT_EQ(Knob.Deliveries.size(), 2u);
  // A double click replaces the second press message and does not come in addition to it, which is
  // why the count stays at two.
  EXPECT_EQ(Knob.Deliveries[1].Message.Id, c.Double ? msgLeftButtonDoubleClick : msgLeftButtonDown);
  EXPECT_EQ((Knob.Deliveries[1].Shift & shDouble) != 0, c.Double);
}

// The cases stand on both sides of each limit: 500 ms still counts and 501 does not. The box
// reaches two pixels each way from the first press, so (222, 128) is inside, while x 223 and y 133
// are three away and outside.
INSTANTIATE_TEST_SUITE_P(MouseInput, DoubleClicks,
                         testing::Values(TDoubleClickCase{0, {220, 130}, true}, TDoubleClickCase{500, {220, 130}, true},
                                         TDoubleClickCase{501, {220, 130}, false},
                                         TDoubleClickCase{100, {222, 128}, true},
                                         TDoubleClickCase{100, {223, 130}, false},
                                         TDoubleClickCase{100, {220, 133}, false}),
                         [](const auto& test) {
                           // Test names must be unique and made of letters, digits and
                           // underscores. The first case becomes After0msAt220x130; a negative
                           // coordinate would put a minus sign into the name.
                           const TDoubleClickCase& c = test.param;
                           return "After" + std::to_string(c.Delay) + "msAt" + std::to_string(c.SecondPress.X) + "x" +
                                  std::to_string(c.SecondPress.Y);
                         });

TEST_F(MouseInput, DoubleClicksComeInPairsOfTheSameButtonOnWindowsThatWantThem) {
  Knob.Watched = Panel.Watched = {msgLeftButtonDown, msgLeftButtonDoubleClick, msgRightButtonDown};
  // The clock stands still, so time never separates these presses. The third one starts a new pair
  // and does not make a double click with the second, and the right press after it stands alone.
  for (int press = 0; press < 3; ++press) Backend->InjectClick(pbLeft, {220, 130});
  Backend->InjectClick(pbRight, {220, 130});
  Backend->InjectClick(pbLeft, {250, 140});
  Backend->InjectClick(pbLeft, {250, 140});
  ProcessMessages();
  EXPECT_EQ(Knob.Ids(), (std::vector<uint32_t>{msgLeftButtonDown, msgLeftButtonDoubleClick, msgLeftButtonDown,
                                               msgRightButtonDown}));
  EXPECT_EQ(Panel.Ids(), (std::vector<uint32_t>{msgLeftButtonDown, msgLeftButtonDown}))
      << "the panel has no double-click style";
}

TEST_F(MouseInput, ATransparentWindowLetsTheMouseThroughToWhatIsBeneath) {
  TInputRecorder cover;
  cover.OnMessage = [](TMessage& message) {
    if (message.Id != msgHitTest) return false;
    message.Result = htTransparent;
    return true;
  };
  // The cover spans screen (212, 122) to (312, 172) and is created after the knob, so it lies over
  // it. WindowAtScreenPoint goes by the geometry and finds the cover; MouseTargetAt respects the
  // hit test and looks beneath, to the knob at (220, 130) and to the panel at (280, 130).
  const TWindowHandle coverWindow = cover.Create(PanelWindow, {0, 0, 100, 50});
  EXPECT_EQ(WindowAtScreenPoint({220, 130}), coverWindow);
  EXPECT_EQ(MouseTargetAt({220, 130}), KnobWindow);
  EXPECT_EQ(MouseTargetAt({280, 130}), PanelWindow);
  Move({220, 130});
  EXPECT_TRUE(cover.Deliveries.empty());
  EXPECT_EQ(Knob.Ids(), (std::vector<uint32_t>{msgMouseMove}));
}

TEST_F(MouseInput, TheWheelGoesWhereThePointerIsWithTheScreenPoint) {
  Knob.Watched = Panel.Watched = {msgMouseWheel, msgMouseHorizontalWheel};
  Move({220, 130});
  Backend->InjectKeyDown(kcShift);
  Backend->InjectWheel(-WheelNotch);
  Backend->InjectKeyUp(kcShift);
  Backend->InjectWheel(2 * WheelNotch, true);
  // The two earlier wheel turns are still undelivered here, yet they reach the knob: their target
  // was settled when they were injected. The capture redirects only the turn after it.
  SetMouseCapture(PanelWindow);
  Backend->InjectWheel(WheelNotch);
  ProcessMessages();
  ASSERT_EQ(Knob.Deliveries.size(), 2u);
  const TMessage& vertical = Knob.Deliveries[0].Message;
  EXPECT_EQ(vertical.Id, msgMouseWheel);
  EXPECT_EQ(WheelDeltaOf(vertical.WParam), -WheelNotch);
  EXPECT_EQ(MouseKeysOf(vertical.WParam), mkShift);
  // The wheel carries the screen point, not the client point (3, 2) that a button message would
  // have here.
  EXPECT_EQ(UnpackPoint(vertical.LParam), (TPoint{220, 130}));
  EXPECT_EQ(Knob.Deliveries[0].Shift, shShift);
  EXPECT_EQ(WheelDeltaOf(Knob.Deliveries[1].Message.WParam), 240);
  EXPECT_EQ(Knob.Deliveries[1].Shift, shHorizontal);
  EXPECT_EQ(Panel.Ids(), (std::vector<uint32_t>{msgMouseWheel})) << "to the capture";
}

TEST_F(MouseInput, PointerInputFromAPenOrAFingerIsMarked) {
  struct TCase {
    TPointerSource Source;
    uint32_t ExtraInfo;
    TShiftState Marker;
  };
  const TCase cases[] = {
      {psMouse, 0, 0}, {psPen, PointerSignature, shPen}, {psTouch, PointerSignature | PointerTouchBit, shTouch}};
  Knob.Watched = {msgRightButtonDown};
  for (const TCase& c : cases) {
    Knob.Deliveries.clear();
    // Without the pause the next right press would fall within the double-click time at the same
    // point and would not come as the watched message.
    Backend->AdvanceClock(1000);  // no double clicks
    Backend->InjectMouseDown(pbRight, {220, 130}, c.Source);
    Backend->InjectMouseUp(pbRight, {220, 130}, c.Source);
    ProcessMessages();
    ASSERT_EQ(Knob.Deliveries.size(), 1u);
    EXPECT_EQ(Knob.Deliveries[0].ExtraInfo, c.ExtraInfo);
    // The mask drops the low seven bits and keeps the touch bit, 0x80. The touch value is written
    // out as a number, so a changed constant shows up here even where the table would change along
    // with it.
    EXPECT_EQ(Knob.Deliveries[0].ExtraInfo & 0xFFFFFF80, c.Source == psTouch ? 0xFF515780 : c.ExtraInfo);
    EXPECT_EQ(Knob.Deliveries[0].Shift, shRight | c.Marker);
  }
  // The extra information holds only while a message is being delivered, so a window has to read
  // it in its handler, as the recorder does.
  EXPECT_EQ(CurrentMessageExtraInfo(), 0u) << "outside a delivery";
}

TEST_F(MouseInput, HeldKeysJoinTheButtonsInTheShiftState) {
  Knob.Watched = {msgLeftButtonDown};
  Backend->InjectKeyDown(kcLeftControl);
  Backend->InjectKeyDown(kcAlt);
  Backend->InjectKeyDown(kcCommand);
  Backend->InjectMouseDown(pbLeft, {220, 130});
  ProcessMessages();
  ASSERT_EQ(Knob.Deliveries.size(), 1u);
  EXPECT_EQ(MouseKeysOf(Knob.Deliveries[0].Message.WParam), mkLeft | mkControl | mkAlt | mkCommand);
  EXPECT_EQ(Knob.Deliveries[0].Shift, shLeft | shCtrl | shAlt | shCommand);
  // Nothing has been released, so the state asked for after the delivery still includes the left
  // button beside the three keys.
  EXPECT_EQ(KeyboardShiftState(), shLeft | shCtrl | shAlt | shCommand);
}

// The window under the pointer chooses the shape; its ancestors are asked first and may take over.
TEST_F(MouseInput, ThePointerTakesTheShapeOfTheWindowUnderIt) {
  SetWindowCursor(KnobWindow, scHand);
  Move({220, 130});
  EXPECT_EQ(CursorShape(), scHand);
  // A window without a cursor leaves the shape as it was, so the hand stays; the frame then sets
  // the arrow.
  Move({250, 140});
  EXPECT_EQ(CursorShape(), scHand) << "the panel has no cursor of its own";
  Move({201, 101});
  EXPECT_EQ(CursorShape(), scArrow) << "over the frame";
  // As the knob's parent the panel is asked before it. The result 1 ends the request, so the
  // knob's hand is not set.
  Panel.OnMessage = [](TMessage& message) {
    if (message.Id != msgSetCursor) return false;
    SetCursorShape(scCross);
    message.Result = 1;
    return true;
  };
  Move({220, 130});
  EXPECT_EQ(CursorShape(), scCross);
}

TEST_F(MouseInput, TheCursorRequestNamesTheWindowTheHitCodeAndTheCause) {
  Knob.Watched = {msgSetCursor};
  Panel.Watched = {msgSetCursor};
  // The test never calls ProcessMessages: cursor requests are sent during the injection itself.
  // The press is at the point of the move, so each injection makes exactly one request.
  Backend->InjectMouseMove({220, 130});
  Backend->InjectMouseDown(pbLeft, {220, 130});
  SetMouseCapture(KnobWindow);
  Backend->InjectMouseMove({221, 130});
  ASSERT_EQ(Knob.Deliveries.size(), 2u) << "none while captured";
  EXPECT_EQ(Knob.Deliveries[0].Message.WParam, KnobWindow);
  // The mouse message stands in the upper 32 bits and the hit code in the lower. The widening
  // comes first because shifting a 32-bit value by 32 is undefined.
  EXPECT_EQ(Knob.Deliveries[0].Message.LParam, (int64_t{msgMouseMove} << 32) | htClient);
  EXPECT_EQ(Knob.Deliveries[1].Message.LParam, (int64_t{msgLeftButtonDown} << 32) | htClient);
  ASSERT_EQ(Panel.Deliveries.size(), 2u) << "asked on the knob's behalf";
  EXPECT_EQ(Panel.Deliveries[0].Message.WParam, KnobWindow);
}

TEST_F(MouseInput, InputForAWindowDestroyedMeanwhileIsDropped) {
  Backend->InjectMouseMove({220, 130});
  DestroyWindowHandle(KnobWindow);
  ProcessMessages();
  EXPECT_TRUE(Knob.Of(msgMouseMove).empty());
  // The panel ends up with one move, this one; the move meant for the destroyed knob was not
  // passed on to what lay beneath it.
  Move({221, 130});
  EXPECT_EQ(Panel.Of(msgMouseMove).size(), 1u);
}

// The knob leaves the request alone, so it climbs to the panel, which shows its menu.
TEST_F(MouseInput, ARightClickAsksForAContextMenuUpTheParentChain) {
  Knob.Watched = Panel.Watched = Host.Watched = {msgRightButtonUp, msgContextMenu};
  Panel.OnMessage = [](TMessage& message) {
    if (message.Id != msgContextMenu) return false;
    message.Result = 1;
    return true;
  };
  Backend->InjectClick(pbRight, {220, 130});
  ProcessMessages();
  EXPECT_EQ(Knob.Ids(), (std::vector<uint32_t>{msgRightButtonUp, msgContextMenu}));
  ASSERT_EQ(Panel.Ids(), (std::vector<uint32_t>{msgContextMenu}));
  // WParam keeps naming the window that was clicked, even when an ancestor gets the request, and
  // the point is in screen coordinates.
  EXPECT_EQ(Panel.Deliveries[0].Message.WParam, KnobWindow);
  EXPECT_EQ(UnpackPoint(Panel.Deliveries[0].Message.LParam), (TPoint{220, 130}));
  EXPECT_TRUE(Host.Deliveries.empty()) << "the panel handled it";
}

TEST_F(MouseInput, TheContextMenuKeyAsksTheFocusWindowWithoutAPoint) {
  Knob.Watched = {msgContextMenu};
  SetFocusWindow(KnobWindow);
  // The key goes down and up in two separate deliveries, to show that the release asks for the
  // menu and the press does not.
  Backend->InjectKeyDown(kcMenu);
  ProcessMessages();
  EXPECT_TRUE(Knob.Deliveries.empty()) << "on the release";
  Backend->InjectKeyUp(kcMenu);
  ProcessMessages();
  ASSERT_EQ(Knob.Deliveries.size(), 1u);
  EXPECT_EQ(UnpackPoint(Knob.Deliveries[0].Message.LParam), ContextMenuFromKeyboard);
}

TEST_F(MouseInput, ADisabledWindowAndItsChildrenTakeNoInput) {
  Knob.Watched = {msgMouseMove, msgLeftButtonDown, msgMouseWheel, msgKeyDown, msgSetCursor, msgSetFocus};
  SetWindowCursor(KnobWindow, scHand);
  SetWindowStyle(PanelWindow, wsDisabled);
  EXPECT_FALSE(IsWindowEnabled(KnobWindow));
  EXPECT_EQ(SetFocusWindow(KnobWindow), 0);
  EXPECT_EQ(FocusWindow(), 0);
  // The press also moves the pointer, so the knob gets two cursor requests, one for the move and
  // one for the press, both with the error code. Neither these two nor the wheel turn bring it any
  // input.
  Backend->InjectMouseDown(pbLeft, {220, 130});
  Backend->InjectWheel(WheelNotch);
  ProcessMessages();
  ASSERT_EQ(Knob.Ids(), (std::vector<uint32_t>{msgSetCursor, msgSetCursor}));
  EXPECT_EQ(static_cast<int32_t>(Knob.Deliveries[0].Message.LParam), htError);
  EXPECT_EQ(CursorShape(), scArrow) << "nothing set for the error code";
  // Neither style call names wsVisible, yet the windows are still found under the pointer
  // afterwards: the test relies on SetWindowStyle leaving the visibility alone.
  SetWindowStyle(PanelWindow, 0);
  EXPECT_TRUE(IsWindowEnabled(KnobWindow));
  Move({221, 130});
  EXPECT_EQ(Knob.Of(msgMouseMove).size(), 1u);
  EXPECT_EQ(CursorShape(), scHand);
}

TEST_F(MouseInput, APressActivatesItsTopLevelWindowUnlessTheWindowDeclines) {
  Knob.Watched = Panel.Watched = {msgMouseActivate, msgLeftButtonDown};
  Host.Watched = {msgMouseActivate, msgActivate};
  // The first click asks the knob, then its parents up to the host, and activates the host. By the
  // second click the host is active, so the panel gets just the press and is not asked again.
  Backend->InjectClick(pbLeft, {220, 130});
  Backend->InjectClick(pbLeft, {250, 140});
  ProcessMessages();
  EXPECT_EQ(ActiveWindow(), HostWindow);
  EXPECT_EQ(Knob.Ids(), (std::vector<uint32_t>{msgMouseActivate, msgLeftButtonDown}));
  EXPECT_EQ(Knob.Deliveries[0].Message.WParam, HostWindow);
  EXPECT_EQ(Knob.Deliveries[0].Message.LParam, (int64_t{msgLeftButtonDown} << 32) | htClient);
  EXPECT_EQ(Panel.Ids(), (std::vector<uint32_t>{msgMouseActivate, msgLeftButtonDown})) << "asked once, for the knob";
  EXPECT_EQ(Host.Ids(), (std::vector<uint32_t>{msgMouseActivate, msgActivate}));
  EXPECT_EQ(Host.Deliveries[1].Message.WParam, 1);
}

TEST_F(MouseInput, ADeclinedActivationCanAlsoDropThePress) {
  struct TCase {
    TMouseActivation Answer;
    bool Active, Delivered;
  };
  const TCase cases[] = {{acActivate, true, true},
                         {acActivateAndEat, true, false},
                         {acNoActivate, false, true},
                         {acNoActivateAndEat, false, false}};
  Knob.Watched = {msgLeftButtonDown};
  for (const TCase& c : cases) {
    // Each round starts with no active window, since a press in an active one would not ask and
    // the answer would not matter.
    SetActiveWindow(0);
    Knob.Deliveries.clear();
    Knob.OnMessage = [&](TMessage& message) {
      if (message.Id != msgMouseActivate) return false;
      message.Result = c.Answer;
      return true;
    };
    Backend->AdvanceClock(1000);
    Backend->InjectClick(pbLeft, {220, 130});
    ProcessMessages();
    EXPECT_EQ(ActiveWindow() == HostWindow, c.Active) << c.Answer;
    EXPECT_EQ(Knob.Deliveries.size(), c.Delivered ? 1u : 0u) << c.Answer;
  }
}

TEST_F(MouseInput, ActivationMovesBetweenTopLevelWindows) {
  TInputRecorder other;
  other.Watched = Host.Watched = {msgActivate};
  const TWindowHandle otherWindow = other.Create(0, {700, 100, 800, 200});
  // Given a child, SetActiveWindow activates the top-level window around it. The returned 0 is the
  // window active before, and the next call returns the host in the same way.
  EXPECT_EQ(SetActiveWindow(KnobWindow), 0) << "its top-level window";
  EXPECT_EQ(SetActiveWindow(otherWindow), HostWindow);
  ASSERT_EQ(Host.Deliveries.size(), 2u);
  EXPECT_EQ(Host.Deliveries[1].Message.WParam, 0);
  EXPECT_EQ(Host.Deliveries[1].Message.LParam, otherWindow);
  ASSERT_EQ(other.Deliveries.size(), 1u);
  EXPECT_EQ(other.Deliveries[0].Message.LParam, HostWindow);
  // Destroying the active window leaves none active; the host does not become active in its place.
  DestroyWindowHandle(otherWindow);
  EXPECT_EQ(ActiveWindow(), 0);
}

}  // namespace
}  // namespace platformtest
