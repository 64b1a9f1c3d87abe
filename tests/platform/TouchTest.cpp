/*
 * Injects touch contacts and gestures into the backend and checks which window receives them, in
 * what form and in what order. Injection queues the input and ProcessMessages delivers it, while
 * recording windows read the data behind each message as it arrives. Beyond plain delivery, the
 * tests cover registration, the choice of a window by contact area, and the mouse messages that a
 * finger produces. The packing and scoring of hit test answers are checked directly, without
 * windows.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/core/Touch.h"
#include "tests/platform/GeometryPrint.h"
#include "tests/platform/InputRecorder.h"
#include "tests/platform/PlatformFixture.h"

namespace platformtest {
namespace {

using namespace Platform;

// What a window read of each touch message while it was delivered.
struct TTouchLog : TInputRecorder {
  // One entry for each touch message, holding that message's contacts in the order they were
  // reported.
  std::vector<std::vector<TTouchInput>> Reports;
  std::vector<TGestureInfo> Gestures;

  // The data has to be copied out inside the handler, because a touch handle can no longer be read
  // once its message has been delivered. The handler captures this object's address, so a copied
  // log would still write into the original.
  TTouchLog() {
    OnMessage = [this](TMessage& message) {
      if (message.Id == msgTouch) {
        // WParam carries the number of contacts, which sizes the buffer before LParam is used as
        // the handle to read from.
        std::vector<TTouchInput> inputs(size_t(message.WParam));
        EXPECT_TRUE(ReadTouchInputs(message.LParam, uint32_t(inputs.size()), inputs.data()));
        Reports.push_back(inputs);
      }
      if (message.Id == msgGesture) {
        TGestureInfo info;
        EXPECT_TRUE(ReadGestureInfo(message.LParam, info));
        Gestures.push_back(info);
      }
      return false;
    };
  }
};

// Two registered windows side by side on a plain parent: the left one at (100, 100), the right one at
// (300, 100), each 100 x 100.
class Touch : public TPlatformFixture {
 protected:
  // The parent stays unregistered, which lets tests tell a contact that nobody takes from one that
  // climbs to a registered window.
  Touch() {
    ParentWindow = Parent.Create(0, {0, 0, 800, 600});
    LeftWindow = Left.Create(ParentWindow, {100, 100, 200, 200});
    RightWindow = Right.Create(ParentWindow, {300, 100, 400, 200});
    RegisterTouchWindow(LeftWindow, 0);
    RegisterTouchWindow(RightWindow, twFineTouch);
  }

  // Touch positions are in hundredths of a pixel, so pixel 150 becomes 15000. The contact size is
  // left empty, which the reader sees as a mask without tmContactSize.
  static TTouchContact Contact(uint32_t id, TPoint pixels, uint32_t flags) {
    return {id, {pixels.X * 100, pixels.Y * 100}, flags, {}};
  }

  TTouchLog Parent, Left, Right;
  TWindowHandle ParentWindow = 0, LeftWindow = 0, RightWindow = 0;
};

TEST_F(Touch, ContactsAreReadableWithTheirIdsPointsAndFlags) {
  Backend->AdvanceClock(40);
  // The second contact is written out by hand to get a position between pixels, (160.5, 180.25),
  // and a contact area of 12 x 9 pixels. Neither contact is injected as primary; that flag is
  // added on the way to the window.
  Backend->InjectTouch({Contact(7, {150, 120}, tfDown | tfInRange), {9, {16050, 18025}, tfDown, {1200, 900}}});
  Backend->InjectTouch({Contact(7, {152, 121}, tfMove | tfInRange), Contact(9, {161, 181}, tfUp)});
  ProcessMessages();
  ASSERT_EQ(Left.Reports.size(), 2u);
  ASSERT_EQ(Left.Reports[0].size(), 2u);
  const TTouchInput& first = Left.Reports[0][0];
  EXPECT_EQ(first.Id, 7u);
  EXPECT_EQ(first.X, 15000);
  EXPECT_EQ(first.Y, 12000);
  EXPECT_EQ(first.Flags, tfDown | tfInRange | tfPrimary);
  EXPECT_EQ(first.Mask, 0u) << "no contact size";
  EXPECT_EQ(first.Time, 40u);
  const TTouchInput& second = Left.Reports[0][1];
  EXPECT_EQ(second.Flags, uint32_t{tfDown}) << "not primary: another was down";
  EXPECT_EQ(second.Mask, uint32_t{tmContactSize});
  EXPECT_EQ(second.ContactWidth, 1200u);
  EXPECT_EQ(second.X, 16050);
  EXPECT_EQ(Left.Reports[1][0].Flags, tfMove | tfInRange | tfPrimary);
  EXPECT_EQ(Left.Reports[1][1].Flags, uint32_t{tfUp});
  EXPECT_TRUE(Right.Reports.empty());
  EXPECT_TRUE(Parent.Reports.empty());
}

TEST_F(Touch, AContactStaysWithTheWindowItWentDownOn) {
  Left.Watched = {msgTouch};
  Backend->InjectTouch({Contact(1, {150, 150}, tfDown)});
  // Contact 1 is now over the right window but still reports to the left one, so this single
  // injection is split into one message for each window. In all, the left window gets the down,
  // move and up of contact 1, and the right one gets contact 2 down, contact 2 up and contact 3
  // down.
  Backend->InjectTouch({Contact(1, {350, 150}, tfMove), Contact(2, {350, 150}, tfDown)});
  Backend->InjectTouch({Contact(1, {350, 150}, tfUp), Contact(2, {350, 150}, tfUp)});
  Backend->InjectTouch({Contact(3, {360, 150}, tfDown)});
  ProcessMessages();
  EXPECT_EQ(Left.Ids(), (std::vector<uint32_t>{msgTouch, msgTouch, msgTouch}));
  ASSERT_EQ(Right.Reports.size(), 3u);
  EXPECT_EQ(Right.Reports[0][0].Id, 2u);
  EXPECT_EQ(Right.Reports[0][0].Flags, uint32_t{tfDown}) << "contact 1 is primary";
  EXPECT_EQ(Right.Reports[2][0].Flags, tfDown | tfPrimary) << "the first down after all came up";
}

TEST_F(Touch, AContactOnAnUnregisteredWindowGoesToItsNearestRegisteredAncestor) {
  TTouchLog inner;
  // The bounds are relative to the left window, so this child covers 110 to 150 on the screen in
  // both directions and the contact at (120, 120) lands on it.
  inner.Create(LeftWindow, {10, 10, 50, 50});
  Backend->InjectTouch({Contact(4, {120, 120}, tfDown)});
  Backend->InjectTouch({Contact(5, {500, 500}, tfDown)});
  ProcessMessages();
  EXPECT_TRUE(inner.Reports.empty());
  ASSERT_EQ(Left.Reports.size(), 1u);
  EXPECT_EQ(Left.Reports[0][0].Id, 4u);
  EXPECT_TRUE(Parent.Reports.empty()) << "nobody takes a contact on an unregistered window";
}

TEST_F(Touch, HandlesAreGoneOnceClosedOrDelivered) {
  int64_t handle = 0;
  Left.OnMessage = [&](TMessage& message) {
    if (message.Id != msgTouch) return false;
    handle = message.LParam;
    TTouchInput input;
    EXPECT_TRUE(CloseTouchInputHandle(handle));
    EXPECT_FALSE(ReadTouchInputs(handle, 1, &input));
    return true;
  };
  // Two messages are needed: each is closed inside the handler, and afterwards the variable holds
  // the handle of the second. Reading is then tried with that value and with the one just below
  // it.
  Backend->InjectTouch({Contact(1, {150, 150}, tfDown)});
  Backend->InjectTouch({Contact(1, {150, 151}, tfMove)});
  ProcessMessages();
  TTouchInput input;
  EXPECT_FALSE(ReadTouchInputs(handle, 1, &input));
  EXPECT_FALSE(ReadTouchInputs(handle - 1, 1, &input));
  EXPECT_FALSE(CloseTouchInputHandle(handle));
}

TEST_F(Touch, RegistrationIsReadBackAndEndsWithTheWindow) {
  uint32_t flags = 0;
  EXPECT_TRUE(IsTouchWindow(RightWindow, &flags));
  EXPECT_EQ(flags, uint32_t{twFineTouch});
  EXPECT_FALSE(IsTouchWindow(ParentWindow));
  EXPECT_TRUE(UnregisterTouchWindow(RightWindow));
  EXPECT_FALSE(UnregisterTouchWindow(RightWindow));
  EXPECT_FALSE(RegisterTouchWindow(RightWindow + 100, 0));
  DestroyWindowHandle(LeftWindow);
  // The new window has the same parent, place and recorder as the destroyed one, so a registration
  // that outlived its window could show up here.
  const TWindowHandle again = Left.Create(ParentWindow, {100, 100, 200, 200});
  EXPECT_FALSE(IsTouchWindow(again));
}

TEST_F(Touch, WithoutTheTouchFunctionsNothingIsRegisteredOrRead) {
  // Both child windows were registered by the fixture while touch was still available. Withdrawing
  // it afterwards has to hide those registrations as well as refuse new ones.
  TSystemFacts facts;
  facts.TouchAvailable = false;
  Backend->SetSystemFacts(facts);
  EXPECT_FALSE(TouchFunctionsAvailable());
  EXPECT_FALSE(RegisterTouchWindow(ParentWindow, 0));
  EXPECT_FALSE(IsTouchWindow(LeftWindow));
  Backend->InjectTouch({Contact(1, {150, 150}, tfDown)});
  ProcessMessages();
  EXPECT_TRUE(Left.Reports.empty());
}

TEST_F(Touch, GesturesAreReadableFromBeginningToEnd) {
  // Windows registered for touch get no gestures, so both registrations have to go first.
  UnregisterTouchWindow(LeftWindow);
  UnregisterTouchWindow(RightWindow);
  std::vector<uint32_t> notified;
  // The capture copies the present handler before the assignment replaces it, so gestures are
  // still recorded after the notification has been noted. In a notification LParam points straight
  // at the gesture data, whereas msgGesture carries a handle for ReadGestureInfo.
  Right.OnMessage = [&, read = Right.OnMessage](TMessage& message) {
    if (message.Id == msgGestureNotify) notified.push_back(reinterpret_cast<const TGestureInfo*>(message.LParam)->Id);
    return read(message);
  };
  Backend->InjectGesture({giZoom, gfBegin, {350, 150}, 40, 0});
  // This step and the end lie over the left window, yet both belong to the gesture that began on
  // the right one.
  Backend->InjectGesture({giZoom, 0, {150, 150}, 60, 0});
  Backend->InjectGesture({giZoom, gfEnd, {150, 150}, 70, 0});
  Backend->InjectGesture({giRotate, gfBegin, {360, 160}, 0, 0});
  Backend->InjectGesture({giRotate, gfEnd, {360, 160}, 0, -0.5});
  Backend->InjectGesture({giTwoFingerTap, gfBegin | gfEnd, {370, 170}, 25, 0});
  ProcessMessages();
  EXPECT_EQ(notified, (std::vector<uint32_t>{giZoom, giRotate, giTwoFingerTap}));
  EXPECT_TRUE(Left.Gestures.empty()) << "a gesture stays where it began";
  ASSERT_EQ(Right.Gestures.size(), 6u);
  const TGestureInfo& zoom = Right.Gestures[1];
  EXPECT_EQ(zoom.Id, uint32_t{giZoom});
  EXPECT_EQ(zoom.Window, RightWindow);
  EXPECT_EQ(zoom.Location, (TPoint{150, 150}));
  EXPECT_EQ(zoom.Distance, 60);
  EXPECT_EQ(Right.Gestures[0].Flags, uint32_t{gfBegin});
  EXPECT_EQ(Right.Gestures[2].Flags, uint32_t{gfEnd});
  // One gesture keeps its instance number from beginning to end and the next gesture gets another,
  // while the sequence number grows from step to step within a gesture.
  EXPECT_EQ(Right.Gestures[0].InstanceId, Right.Gestures[2].InstanceId);
  EXPECT_NE(Right.Gestures[2].InstanceId, Right.Gestures[3].InstanceId);
  EXPECT_LT(Right.Gestures[1].SequenceId, Right.Gestures[2].SequenceId);
  EXPECT_EQ(Right.Gestures[4].Angle, -0.5);
  EXPECT_EQ(Right.Gestures[5].Id, uint32_t{giTwoFingerTap});
  EXPECT_EQ(Right.Gestures[5].Flags, gfBegin | gfEnd);
  EXPECT_EQ(Right.Of(msgGesture)[4].WParam, giRotate);
}

TEST_F(Touch, AWindowCanBlockGesturesWhenItIsToldOneBegins) {
  UnregisterTouchWindow(LeftWindow);
  Left.OnMessage = [&, read = Left.OnMessage](TMessage& message) {
    // The notification arrives before the gesture's first message, so a block set here already
    // covers the gesture being announced. Id 0 stands for every gesture, and neither the beginning
    // nor the end gets through.
    if (message.Id == msgGestureNotify) SetGestureConfig(LeftWindow, {{0, false, true}});
    return read(message);
  };
  Backend->InjectGesture({giZoom, gfBegin, {150, 150}, 40, 0});
  Backend->InjectGesture({giZoom, gfEnd, {150, 150}, 50, 0});
  ProcessMessages();
  EXPECT_TRUE(Left.Gestures.empty());
  EXPECT_EQ(Left.Ids(), (std::vector<uint32_t>{msgGestureNotify}));
  EXPECT_EQ(GestureConfig(LeftWindow), (std::vector<TGestureConfig>{{0, false, true}}));
}

TEST_F(Touch, GestureEntriesApplyInOrder) {
  struct TCase {
    std::vector<TGestureConfig> Config;
    bool Zoom, Rotate;
  };
  // A later entry overrides an earlier one for the gestures it names, and id 0 names them all.
  // Blocking everything and then wanting rotation leaves rotation on, while wanting zoom and then
  // blocking everything leaves nothing.
  const TCase cases[] = {
      {{}, true, true},
      {{{0, false, true}}, false, false},
      {{{0, false, true}, {giRotate, true, false}}, false, true},
      {{{giZoom, false, true}}, false, true},
      {{{giZoom, true, false}, {0, false, true}}, false, false},
  };
  for (const TCase& c : cases) {
    SetGestureConfig(LeftWindow, c.Config);
    EXPECT_EQ(IsGestureWanted(LeftWindow, giZoom), c.Zoom);
    EXPECT_EQ(IsGestureWanted(LeftWindow, giRotate), c.Rotate);
  }
}

TEST(TouchProximity, AContactIsScoredByHowFarItsPointIsFromTheRectangle) {
  struct TCase {
    TPoint Point;
    TRect Contact;
    TProximityEvaluation Expected;
  };
  const TRect target{100, 100, 200, 200};
  // The score is the larger of the horizontal and vertical distances to the nearest pixel inside
  // the target. Right and bottom edges are outside, so (205, 210) is measured to (199, 199): 6
  // across, 11 down, score 11. A contact area that does not overlap the target scores
  // FarthestProximity and keeps its point, even in the last case, where the two rectangles merely
  // share the edge at 200.
  const TCase cases[] = {
      {{150, 150}, {140, 140, 160, 160}, {0, {150, 150}}},
      {{100, 199}, {100, 199, 101, 200}, {0, {100, 199}}},
      {{95, 150}, {85, 140, 105, 160}, {5, {100, 150}}},
      {{205, 210}, {195, 195, 215, 220}, {11, {199, 199}}},
      {{50, 50}, {40, 40, 60, 60}, {FarthestProximity, {50, 50}}},
      {{200, 150}, {200, 140, 220, 160}, {FarthestProximity, {200, 150}}},
  };
  for (const TCase& c : cases) {
    const TProximityEvaluation evaluation = EvaluateProximityToRect(target, {1, c.Point, c.Contact});
    EXPECT_EQ(evaluation.Score, c.Expected.Score) << c.Point.X << ", " << c.Point.Y;
    EXPECT_EQ(evaluation.AdjustedPoint, c.Expected.AdjustedPoint) << c.Point.X << ", " << c.Point.Y;
  }
}

TEST(TouchProximity, EvaluationsSurvivePackingWithNegativePoints) {
  // The last point holds the two ends of the signed 24-bit range, so a coordinate losing its sign
  // or its top bit in packing would be noticed.
  for (const TProximityEvaluation& evaluation : {TProximityEvaluation{0, {0, 0}}, TProximityEvaluation{17, {-3, 1079}},
                                                 TProximityEvaluation{FarthestProximity, {8388607, -8388608}}})
    EXPECT_EQ(UnpackProximityEvaluation(PackProximityEvaluation(evaluation)), evaluation);
}

// A finger coming down just left of the left window, its contact area reaching into it.
TEST_F(Touch, AFingerBesideAWindowRegisteredForHitTestingLandsOnIt) {
  // The finger is at (95, 150) with an area of 20 x 20 pixels, spanning 85 to 105 across, so it
  // overlaps the left window by 5 pixels while its point is on the parent.
  const TTouchContact beside{3, {9500, 15000}, tfDown, {2000, 2000}};
  Backend->InjectTouch({beside});
  ProcessMessages();
  EXPECT_TRUE(Left.Reports.empty()) << "without hit testing it is the parent's, which takes no touch";
  // The contact has to be lifted before the same id can go down again. Hit testing is registered
  // only after the first round has shown the result without it.
  Backend->InjectTouch({{3, {9500, 15000}, tfUp, {}}});
  ASSERT_TRUE(RegisterTouchHitTesting(LeftWindow, true));
  Left.Watched = {msgTouch, msgTouchHitTesting};
  Backend->InjectTouch({beside});
  ProcessMessages();
  EXPECT_EQ(Left.Ids(), (std::vector<uint32_t>{msgTouchHitTesting, msgTouch}));
  ASSERT_EQ(Left.Reports.size(), 1u);
  EXPECT_EQ(Left.Reports[0][0].X, 9500) << "the report keeps where the finger is";
}

TEST_F(Touch, TheBestAnswerOfTheWindowsTheContactReachesWins) {
  RegisterTouchHitTesting(LeftWindow, true);
  RegisterTouchHitTesting(RightWindow, true);
  // By distance alone the right window would win, being 50 pixels from the contact's point against
  // 51 for the left. Its own answer of FarthestProximity is what gives the contact to the left
  // window.
  Right.OnMessage = [&, read = Right.OnMessage](TMessage& message) {
    if (message.Id != msgTouchHitTesting) return read(message);
    message.Result = PackProximityEvaluation({FarthestProximity, {}});
    return true;
  };
  const TRect wide{140, 140, 360, 160};  // the contact below
  const TTouchHitTestInput input{1, {250, 150}, wide};
  EXPECT_EQ(EvaluateProximityToRect(WindowScreenRect(LeftWindow), input).Score, 51);
  // An area of 220 x 20 pixels around (250, 150) gives the rectangle above, which reaches both
  // windows.
  Backend->InjectTouch({{1, {25000, 15000}, tfDown, {22000, 2000}}});
  ProcessMessages();
  EXPECT_EQ(Left.Reports.size(), 1u);
  EXPECT_TRUE(Right.Reports.empty());
  EXPECT_EQ(Right.Of(msgTouchHitTesting).size(), 1u);
  EXPECT_TRUE(Parent.Of(msgTouchHitTesting).empty()) << "not registered";
}

TEST_F(Touch, TouchHitTestingCanBeMissing) {
  EXPECT_TRUE(RegisterTouchHitTesting(LeftWindow, true));
  EXPECT_TRUE(IsTouchHitTestingRegistered(LeftWindow));
  EXPECT_TRUE(RegisterTouchHitTesting(LeftWindow, false));
  EXPECT_FALSE(IsTouchHitTestingRegistered(LeftWindow));
  TSystemFacts facts;
  facts.TouchHitTestingAvailable = false;
  Backend->SetSystemFacts(facts);
  EXPECT_FALSE(TouchHitTestingAvailable());
  EXPECT_FALSE(RegisterTouchHitTesting(LeftWindow, true));
}

TEST_F(Touch, ReportsFromTheEdgesOfTheNumberRangeAreTakenSafely) {
  RegisterTouchHitTesting(LeftWindow, true);
  // Adding half a contact size to coordinates like these goes beyond 32 bits, and two of the sizes
  // are negative. Hit testing is registered so that the contact areas matter. The first two points
  // lie far off every window, and the third is an ordinary point with the largest possible area.
  Backend->InjectTouch({{1, {INT32_MIN, INT32_MAX}, tfDown, {INT32_MAX, -5}},
                        {2, {INT32_MAX, INT32_MIN}, tfDown, {-1, INT32_MAX}},
                        {3, {15000, 15000}, tfDown, {INT32_MAX, INT32_MAX}}});
  ProcessMessages();
  ASSERT_EQ(Left.Reports.size(), 1u) << "only the contact on a window";
  EXPECT_EQ(Left.Reports[0][0].Id, 3u);
  EXPECT_EQ(Left.Reports[0][0].ContactWidth, uint32_t{INT32_MAX});
}

// A double tap on a window that takes no touch reaches it as a double click marked as touch input.
TEST_F(Touch, AFingerOnAWindowTakingNoTouchActsAsTheLeftButton) {
  TTouchLog tapped;
  tapped.Watched = {msgMouseMove, msgLeftButtonDown, msgLeftButtonUp, msgLeftButtonDoubleClick};
  tapped.Create(ParentWindow, {500, 100, 600, 200}, wsVisible | wsDoubleClicks);
  Backend->InjectTouch({Contact(1, {550, 150}, tfDown)});
  Backend->InjectTouch({Contact(1, {551, 150}, tfMove), Contact(2, {560, 160}, tfDown)});
  Backend->InjectTouch({Contact(1, {551, 150}, tfUp), Contact(2, {560, 160}, tfUp)});
  Backend->AdvanceClock(100);
  // This second tap comes 100 ms after the first and one pixel away from where it ended, close
  // enough in time and place to make a double click.
  Backend->InjectTouch({Contact(3, {551, 151}, tfDown)});
  Backend->InjectTouch({Contact(3, {551, 151}, tfUp)});
  ProcessMessages();
  EXPECT_EQ(tapped.Ids(), (std::vector<uint32_t>{msgMouseMove, msgLeftButtonDown, msgMouseMove, msgLeftButtonUp,
                                                 msgMouseMove, msgLeftButtonDoubleClick, msgLeftButtonUp}))
      << "the second finger is left out";
  const TInputDelivery& doubleTap = tapped.Deliveries[5];
  EXPECT_EQ(doubleTap.Shift, shLeft | shDouble | shTouch);
  EXPECT_EQ(doubleTap.ExtraInfo, PointerSignature | PointerTouchBit);
  // The mouse position is in client coordinates: (551, 151) on the screen less the window's corner
  // at (500, 100).
  EXPECT_EQ(UnpackPoint(doubleTap.Message.LParam), (TPoint{51, 51}));
}

// A window that takes touches gets the mouse messages of the first finger as well, after the touch message
// of each report, marked as touch input so that it can tell them from the mouse's.
TEST_F(Touch, AFingerTakenAsTouchAlsoActsAsTheMouseAfterItsTouchMessage) {
  Left.Watched = {msgTouch, msgMouseMove, msgLeftButtonDown, msgLeftButtonUp};
  Right.Watched = Left.Watched;
  Backend->InjectTouch({Contact(1, {150, 150}, tfDown), Contact(2, {350, 150}, tfDown)});
  Backend->InjectTouch({Contact(1, {150, 150}, tfUp), Contact(2, {350, 150}, tfUp)});
  ProcessMessages();
  // The button goes down only when the finger is lifted, since until then it could still become a
  // press-and-hold. Both touch messages therefore come before the press, and only the pointer move
  // follows the first one.
  EXPECT_EQ(Left.Ids(), (std::vector<uint32_t>{msgTouch, msgMouseMove, msgTouch, msgLeftButtonDown, msgLeftButtonUp}));
  EXPECT_EQ(Right.Ids(), (std::vector<uint32_t>{msgTouch, msgTouch})) << "the second finger is touch alone";
  const TInputDelivery& press = Left.Deliveries[3];
  // The mask drops the low seven bits, so only the upper 25 have to match.
  EXPECT_EQ(press.ExtraInfo & 0xFFFFFF80, 0xFF515780u);
  EXPECT_EQ(press.Shift, shLeft | shTouch);
}

// Where fingers are a window's touch input they make no gestures: on a window registered for touch, or on a
// window inside one.
TEST_F(Touch, AWindowRegisteredForTouchGetsTouchInputNotGestures) {
  TTouchLog inner;
  inner.Create(LeftWindow, {10, 10, 50, 50});
  // The first point is on the right window itself, the second on the child inside the left window,
  // where a registered ancestor is enough to suppress the gesture.
  for (const TPoint at : {TPoint{350, 150}, TPoint{120, 120}}) {
    Backend->InjectGesture({giZoom, gfBegin, at, 40, 0});
    Backend->InjectGesture({giZoom, gfEnd, at, 70, 0});
  }
  Backend->InjectGesture({giTwoFingerTap, gfBegin | gfEnd, {500, 500}, 25, 0});
  ProcessMessages();
  EXPECT_TRUE(Right.Of(msgGestureNotify).empty());
  EXPECT_TRUE(Right.Gestures.empty());
  EXPECT_TRUE(Left.Gestures.empty());
  EXPECT_TRUE(inner.Gestures.empty() && inner.Of(msgGestureNotify).empty());
  ASSERT_EQ(Parent.Gestures.size(), 1u) << "the parent takes no touch";
  EXPECT_EQ(Parent.Gestures[0].Id, uint32_t{giTwoFingerTap});
}

// A finger resting where it went down for the press-and-hold time gives a right click there when it is
// lifted; one that wanders beyond the tolerance presses the left button where it went down and drags.
TEST_F(Touch, PressAndHoldGivesARightClickWhereTheFingerRested) {
  TSystemFacts facts;
  facts.PressAndHoldTime = 800;
  facts.PressAndHoldTolerance = 3;
  Backend->SetSystemFacts(facts);
  TTouchLog plain;
  plain.Watched = {msgMouseMove, msgLeftButtonDown, msgLeftButtonUp, msgRightButtonDown, msgRightButtonUp};
  plain.Create(ParentWindow, {500, 100, 700, 300}, wsVisible);
  struct TCase {
    const char* What;
    uint64_t Rest;
    TPoint Wander;  // where the finger is moved before it rests, from (600, 200)
    std::vector<uint32_t> Ids;
    TPoint Press;  // where the first button goes down (client coordinates)
  };
  // The hold time is inclusive: 799 ms is still a tap, 800 ms is held. The tolerance applies to
  // each axis by itself, so (3, -3) counts as resting although it is more than 3 pixels away in a
  // straight line, while (4, 0) starts a drag. The drag presses at the starting point, moves to
  // 604, moves back to 600 for the lift and releases.
  const TCase cases[] = {
      {"a tap", 799, {0, 0}, {msgMouseMove, msgLeftButtonDown, msgLeftButtonUp}, {100, 100}},
      {"held", 800, {0, 0}, {msgMouseMove, msgRightButtonDown, msgRightButtonUp}, {100, 100}},
      {"held, wandering within the tolerance",
       900,
       {3, -3},
       {msgMouseMove, msgRightButtonDown, msgRightButtonUp},
       {100, 100}},
      {"dragged",
       900,
       {4, 0},
       {msgMouseMove, msgLeftButtonDown, msgMouseMove, msgMouseMove, msgLeftButtonUp},
       {100, 100}},
  };
  uint32_t id = 10;
  for (const TCase& c : cases) {
    plain.Deliveries.clear();
    ++id;
    Backend->InjectTouch({Contact(id, {600, 200}, tfDown)});
    Backend->InjectTouch({Contact(id, {600 + c.Wander.X, 200 + c.Wander.Y}, tfMove)});
    Backend->AdvanceClock(c.Rest);
    Backend->InjectTouch({Contact(id, {600, 200}, tfUp)});
    ProcessMessages();
    Backend->AdvanceClock(1000);  // no double clicks
    EXPECT_EQ(plain.Ids(), c.Ids) << c.What;
    ASSERT_GE(plain.Deliveries.size(), 2u) << c.What;
    // The first delivery is the pointer move, so the press is the second one; the size check above
    // guards this index.
    const TInputDelivery& press = plain.Deliveries[1];
    EXPECT_EQ(UnpackPoint(press.Message.LParam), c.Press) << c.What;
    EXPECT_EQ(press.ExtraInfo, PointerSignature | PointerTouchBit) << c.What;
    EXPECT_EQ(press.Shift & shTouch, uint32_t{shTouch}) << c.What;
  }
}

}  // namespace
}  // namespace platformtest
