/*
 * Checks what the quick controls share, with or without a window of their own: flags and styles,
 * upkeep of the root's paint list, vector fonts, click areas, mouse and touch input, dropped
 * files, display metrics and the fade to the disabled look. The fixture paints Root once, and
 * tests that watch repainting pump again after adding their controls, so that a later change shows
 * up as a stale list or a pending region. Events are bound to a log and counted there. Time moves
 * by the backend's virtual clock, and timers run when messages are processed after it was
 * advanced.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/DropFiles.h"
#include "platform/core/Input.h"
#include "platform/core/Painting.h"
#include "platform/core/Timers.h"
#include "platform/core/Touch.h"
#include "platform/core/Windows.h"
#include "platform/vcl/ControlMessages.h"
#include "src/graphics/FontCacheLibrary.h"
#include "src/graphics/QuickFont.h"
#include "tests/controls/ControlsFixture.h"

namespace controlstest {
namespace {

using Platform::TPoint;
using Platform::TRect;
using Platform::TRegion;

// What the events of the controls under test report.
struct TEventLog {
  std::vector<std::u16string> Lines;
  int Resizes = 0;
  int ContextPopups = 0;
  std::vector<TPoint> MouseUps;
  std::vector<std::u16string> DroppedFiles;
  TPoint DropPoint;

  void Resized(TObject*) { ++Resizes; }
  void ContextPopup(TObject*, TPoint, bool& handled) {
    ++ContextPopups;
    // Reports the popup as handled, so nothing further is opened after the count.
    handled = true;
  }
  void MouseUp(TObject*, TMouseButton, TShiftState, int32_t x, int32_t y) { MouseUps.push_back({x, y}); }
  void Dropped(TObject*, TStringList* files, TPoint point) {
    for (int i = 0; i < files->Count(); ++i) DroppedFiles.push_back(files->Strings(i));
    DropPoint = point;
  }
};

class TProbeControl : public TFillControl {
 public:
  using TFillControl::TFillControl;
  using TQuickGraphicControl::EnsureQuickFont;
  using TQuickGraphicControl::SetHotMargins;
  using TQuickGraphicControl::SetSolid;
};

// Writes down whether the drop was still open once the framework had handled it.
class TDropPanel : public TFillPanel {
 public:
  using TFillPanel::TFillPanel;
  // Starts as true, so a handler that was never called fails the test too.
  bool DropOpenAfterHandling = true;

 protected:
  void WMDropFiles(TMessage& message) override {
    TFillPanel::WMDropFiles(message);
    // Asked after the inherited handler: a drop that was finished has no files left to count.
    DropOpenAfterHandling = Platform::DroppedFileCount(message.WParam) != 0;
  }
};

class QuickControlTest : public TControlsFixture {
 protected:
  QuickControlTest() {
    Root = MakeRootPanel(200, 100);
    Pump();
  }
  TQuickPaintList& List() { return *Root->QuickCanvas()->PaintList(); }

  TFillPanel* Root;
  TEventLog Log;
};

TEST_F(QuickControlTest, FlagsChooseTheOpaqueOrTheTransparentStyleAndReachTheCanvas) {
  auto* control = Make<TProbeControl>(Root, {0, 0, 10, 10});
  EXPECT_EQ(control->QuickFlags(), 0x600u);
  EXPECT_EQ(control->QuickCanvas()->QuickFlags(), 0x600u) << "the binding copies them";
  EXPECT_EQ(control->ControlStyle() & (csOpaque | csQuickTransparent), csOpaque);
  EXPECT_EQ(Root->QuickFlags(), qfSolid | qfPaintRoot | qfNoFlicker);

  // The setter has to swap the two styles, not add one to the other, and pass the new flag on to
  // the canvas, which keeps a copy of its own.
  control->SetTransparent(true);
  EXPECT_EQ(control->ControlStyle() & (csOpaque | csQuickTransparent), csQuickTransparent);
  EXPECT_EQ(control->QuickCanvas()->QuickFlags(), 0x600u | qfTransparent);
  EXPECT_EQ(GetQuickFlagsOf(control), 0x600u | qfTransparent);

  // A control that is not solid must lose the standard mouse events along with the hit test, and
  // get both back.
  control->SetSolid(false);
  EXPECT_TRUE(control->ControlStyle() & csNoStdEvents);
  EXPECT_EQ(control->Perform(cmHitTest), 0) << "not solid: never hit";
  control->SetSolid(true);
  EXPECT_FALSE(control->ControlStyle() & csNoStdEvents);
  EXPECT_EQ(control->Perform(cmHitTest), 1);

  auto* panel = Make<TFillPanel>(Root, {50, 0, 90, 40});
  EXPECT_EQ(panel->QuickFlags(), 0x200u);
  EXPECT_EQ(Platform::SendWindowMessage(panel->Handle(), Platform::msgHitTest), Platform::htClient);
  // With its flags cleared the panel answers htTransparent, which sends the mouse on to the window
  // behind it.
  SetQuickFlagsOf(panel, 0);
  EXPECT_EQ(Platform::SendWindowMessage(panel->Handle(), Platform::msgHitTest), Platform::htTransparent);
  EXPECT_EQ(panel->QuickCanvas()->QuickFlags(), 0u);
}

TEST_F(QuickControlTest, ARootPaintsOverItsChildWindowsAndOthersClipThem) {
  auto* panel = Make<TFillPanel>(Root, {50, 0, 90, 40});
  // A window that clips its children cannot draw where they lie. A root draws them itself, so the
  // style has to go, and it returns when the panel stops being a root.
  EXPECT_FALSE(Platform::WindowStyle(Root->Handle()) & Platform::wsClipChildren);
  EXPECT_TRUE(Platform::WindowStyle(panel->Handle()) & Platform::wsClipChildren);
  SetPaintRoot(panel, true);
  EXPECT_FALSE(Platform::WindowStyle(panel->Handle()) & Platform::wsClipChildren);
  SetPaintRoot(panel, false);
  EXPECT_TRUE(Platform::WindowStyle(panel->Handle()) & Platform::wsClipChildren);
  EXPECT_TRUE(panel->QuickFlags() & qfNoFlicker) << "only qfPaintRoot goes";

  EXPECT_FALSE(Platform::IsTouchHitTestingRegistered(panel->Handle())) << "neither a container nor a touch target";
  Backend->SetSystemFacts({.Version = {6, 1}});
  panel->SetControlStyle(panel->ControlStyle() | csAcceptsControls);
  // A new style bit or new system facts are applied by the next UpdateWindowStyle, so a call
  // follows the changes.
  panel->UpdateWindowStyle();
  EXPECT_FALSE(Platform::IsTouchHitTestingRegistered(panel->Handle())) << "a system before 6.2";
  // Ten beats 6.2 by the major number, although its minor 0 is below 2.
  Backend->SetSystemFacts({.Version = {10, 0}});
  panel->UpdateWindowStyle();
  EXPECT_TRUE(Platform::IsTouchHitTestingRegistered(panel->Handle())) << "a container";
}

TEST_F(QuickControlTest, QuickWindowsAreNeverErasedUnlessAsked) {
  auto dc = Platform::TDeviceContext::ForWindow(Root->Handle());
  EXPECT_EQ(Platform::SendWindowMessage(Root->Handle(), Platform::msgEraseBackground, dc->Handle()), 1);
  EXPECT_EQ(PixelAt(Root, 5, 5), Grey) << "nothing drawn";
}

// Crossing 256 or 0 changes what an opaque control hides; steps inside the range do not.
TEST_F(QuickControlTest, PaintAlphaRebuildsTheListOnlyWhenOcclusionChanges) {
  auto* control = Make<TProbeControl>(Root, {0, 0, 10, 10});
  auto* glass = Make<TProbeControl>(Root, {20, 0, 30, 10});
  glass->SetTransparent(true);
  // The steps at the ends of the range count: 256 to 255 stops the control hiding what is behind
  // it, 100 to 0 takes it out of the picture, and 0 to -5 leaves it just as unseen. The
  // transparent glass hid nothing to begin with, so losing 256 changes nothing for it.
  struct {
    TProbeControl* Control;
    int32_t From, To;
    bool Rebuilds;
  } const steps[] = {{control, 256, 255, true}, {control, 255, 200, false}, {control, 200, 100, false},
                     {control, 100, 0, true},   {control, 0, -5, false},    {control, -5, 300, true},
                     {glass, 256, 255, false}};
  for (const auto& step : steps) {
    // Painting at From first gives a valid list and an empty pending region, so what is found
    // below comes from the second change alone.
    step.Control->SetPaintAlpha(step.From);
    Pump();
    ASSERT_EQ(List().Valid, 1);
    step.Control->SetPaintAlpha(step.To);
    EXPECT_EQ(List().Valid == 0, step.Rebuilds) << step.From << " to " << step.To;
    EXPECT_TRUE(PendingIn(Root).Intersects(step.Control->BoundsRect())) << "repainted";
  }
  // The last step's repaint is still pending, so the region is compared with itself and not with
  // an empty one.
  const auto pending = PendingIn(Root);
  control->SetPaintAlpha(control->PaintAlpha());
  EXPECT_EQ(PendingIn(Root), pending) << "the same value changes nothing";
}

TEST_F(QuickControlTest, SetBoundsWithTheCurrentBoundsDoesNothing) {
  auto* control = Make<TProbeControl>(Root, {10, 10, 30, 30});
  control->OnResize = TNotifyEvent::Of<&TEventLog::Resized>(&Log);
  Pump();
  control->SetBounds(10, 10, 20, 20);
  EXPECT_TRUE(PendingIn(Root).IsEmpty());
  EXPECT_EQ(Log.Resizes, 0);
  EXPECT_EQ(List().Valid, 1);

  control->SetBounds(50, 10, 20, 20);
  EXPECT_EQ(Log.Resizes, 1) << "a move runs the resize handling too";
  EXPECT_EQ(PendingIn(Root), TRegion(std::vector<TRect>{{10, 10, 30, 30}, {50, 10, 70, 30}}))
      << "the old and the new place";
  EXPECT_EQ(List().Valid, 0);
  EXPECT_EQ(control->HotRect(), (TRect{0, 0, 20, 20}));

  auto* panel = Make<TFillPanel>(Root, {100, 10, 140, 50});
  Pump();
  const TRect place = Platform::WindowBoundsInParent(panel->Handle());
  panel->SetBounds(100, 10, 40, 40);
  EXPECT_TRUE(PendingIn(Root).IsEmpty());
  panel->SetBounds(120, 10, 40, 40);
  // The panel is painted by the root, yet its real window has to follow the control.
  EXPECT_EQ(Platform::WindowBoundsInParent(panel->Handle()), Platform::OffsetRect(place, 20, 0));
  EXPECT_TRUE(PendingIn(Root).ContainsRect(place)) << "the old place";
}

// Vector-font heights scale in single precision and stay within 1..1000; a ParentFont control keeps
// following its parent instead.
TEST_F(QuickControlTest, TheVectorFontScalesWithTheControl) {
  // The heights are chosen for the limits: 0.4 is raised to 1, -12 * 2 = -24 loses its sign, 900 *
  // 2 = 1800 is cut to 1000, and 20 * 3 / 4 = 15 passes through.
  struct {
    float Height;
    int32_t M, D;
    float Scaled;
  } const cases[] = {{0.4f, 1, 1, 1.0f}, {-12.0f, 2, 1, 24.0f}, {900.0f, 2, 1, 1000.0f}, {20.0f, 3, 4, 15.0f}};
  for (const auto& c : cases) {
    auto* control = Make<TProbeControl>(Root, {0, 0, 10, 10});
    control->EnsureQuickFont()->SetHeight(c.Height);
    ASSERT_FALSE(control->ParentFont()) << "a change of the font is the control's own";
    control->ChangeScale(c.M, c.D);
    EXPECT_EQ(control->QuickFont()->Height(), c.Scaled) << c.Height << " by " << c.M << "/" << c.D;
  }
  auto* follower = Make<TProbeControl>(Root, {0, 0, 10, 10});
  follower->EnsureQuickFont()->SetHeight(16);
  // Set after the height, because changing the font makes it the control's own and would end the
  // following.
  follower->SetParentFont(true);
  follower->ChangeScale(2, 1);
  EXPECT_EQ(follower->QuickFont()->Height(), 16.0f);
}

TEST_F(QuickControlTest, AParentFontControlCopiesItsQuickParentsVectorFont) {
  auto* child = Make<TProbeControl>(Root, {0, 0, 10, 10});
  child->EnsureQuickFont()->SetHeight(10);
  child->SetParentFont(true);
  TQuickFont font;
  font.SetHeight(20);
  font.SetColor(0x123456);
  Root->SetQuickFont(&font);
  EXPECT_EQ(child->QuickFont()->Height(), 20.0f);
  EXPECT_EQ(child->QuickFont()->Color(), 0x123456);
  EXPECT_TRUE(child->ParentFont()) << "it still follows";
  EXPECT_FALSE(child->QuickFontStored());
  EXPECT_TRUE(Root->QuickFontStored());

  // Changing the font it got ends the following, so the height 25 set on Root below must stop
  // short of the child.
  child->QuickFont()->SetHeight(30);
  EXPECT_FALSE(child->ParentFont()) << "a font of its own";
  font.SetHeight(25);
  Root->SetQuickFont(&font);
  EXPECT_EQ(child->QuickFont()->Height(), 30.0f);
}

// After reading, a vector font of the control's own without a name takes the platform font's look.
TEST_F(QuickControlTest, ReadControlsSyncTheirVectorFonts) {
  auto* own = Make<TProbeControl>(Root, {0, 0, 10, 10});
  own->Font()->SetName(u"MS Sans Serif");
  own->EnsureQuickFont();
  ASSERT_FALSE(own->ParentFont());
  // Called by hand, as the form reader would once the properties are set; it carries MS Sans Serif
  // over as the vector font P_Normal.
  own->Loaded();
  EXPECT_EQ(own->QuickFont()->Name(), u"P_Normal");
}

TEST_F(QuickControlTest, HotMarginsWidenTheClickableArea) {
  auto* control = Make<TProbeControl>(Root, {50, 50, 60, 60});
  control->Margins()->SetMargins(2, 2, 2, 2);
  EXPECT_EQ(control->GetClientRect(), (TRect{0, 0, 10, 10}));
  EXPECT_EQ(Root->ControlAtPos({49, 49}, false), nullptr);
  control->SetHotMargins(true);
  EXPECT_EQ(control->GetClientRect(), (TRect{-2, -2, 12, 12}));
  // The point (49, 49) is (-1, -1) in the control and (61, 61) is (11, 11), both inside the
  // rectangle from -2 to 12.
  EXPECT_EQ(Root->ControlAtPos({49, 49}, false), control);
  EXPECT_EQ(Root->ControlAtPos({61, 61}, false), control);

  // The hot rectangle scales with integer steps (integer 3 * 1 / 2 = 1), the margins by rounding (1.5 is 2).
  control->Margins()->SetMargins(1, 1, 1, 1);
  control->UpdateHotRect();
  control->ChangeScale(3, 2);
  EXPECT_EQ(control->Width(), 15);
  EXPECT_EQ(control->Margins()->Left(), 2);
  // From -1 * 3 / 2 = -1 and 15 + 1 = 16. Rebuilt from the new margins of 2 it would be -2 and 17,
  // so ChangeScale has to scale the rectangle on its own.
  EXPECT_EQ(control->GetClientRect(), (TRect{-1, -1, 16, 16}));
}

// A right press from a finger on a touch control does not make it the target, so no popup opens for it.
TEST_F(QuickControlTest, ARightPressFromTouchIsNotARightClickOnATouchControl) {
  auto* control = Make<TProbeControl>(Root, {20, 20, 60, 60});
  control->SetControlStyle(control->ControlStyle() | csTouch);
  control->OnContextPopup = TContextPopupEvent::Of<&TEventLog::ContextPopup>(&Log);
  const TPoint screen = control->ClientToScreen({5, 5});

  Backend->InjectClick(Platform::pbRight, screen, Platform::psTouch);
  Pump();
  EXPECT_NE(RightClickTarget(), control);
  EXPECT_EQ(Log.ContextPopups, 0) << "the context menu was swallowed";

  Backend->AdvanceClock(1000);
  Backend->InjectClick(Platform::pbRight, screen, Platform::psMouse);
  Pump();
  EXPECT_EQ(RightClickTarget(), control);
  EXPECT_EQ(Log.ContextPopups, 1);

  control->SetControlStyle(control->ControlStyle() & ~csTouch);
  // Cleared because the mouse click above left the control as the target, which would let the
  // check below pass by itself.
  SetRightClickTarget(nullptr);
  Backend->AdvanceClock(1000);
  Backend->InjectClick(Platform::pbRight, screen, Platform::psTouch);
  Pump();
  EXPECT_EQ(RightClickTarget(), control) << "a control without csTouch takes a touch's right press";
  EXPECT_EQ(Log.ContextPopups, 2);
}

TEST_F(QuickControlTest, AWindowedControlThatLosesACaptureItDidNotTakeEndsItsDrag) {
  auto* panel = Make<TFillPanel>(Root, {10, 10, 60, 60});
  auto* other = Make<TFillPanel>(Root, {100, 10, 150, 60});
  panel->OnMouseUp = TMouseEvent::Of<&TEventLog::MouseUp>(&Log);

  SetCaptureControl(panel);
  SetCaptureControl(other);
  // The drag is ended by a mouse up at (-1, -1), a place outside the panel.
  EXPECT_EQ(Log.MouseUps, (std::vector<TPoint>{{-1, -1}}));

  SetQuickCapture(panel);
  EXPECT_EQ(QuickCaptureControl(), panel);
  SetCaptureControl(other);
  EXPECT_EQ(Log.MouseUps.size(), 1u) << "the quick capture's holder is told nothing";
  ReleaseQuickCapture(other);
  EXPECT_EQ(QuickCaptureControl(), panel) << "only its holder releases it";
  ReleaseQuickCapture(panel);
  EXPECT_EQ(QuickCaptureControl(), nullptr);
}

TEST_F(QuickControlTest, DroppedFilesReachTheHandlerAndTheDropIsAlwaysFinished) {
  auto* bare = Make<TDropPanel>(Root, {10, 10, 60, 60});
  // Without a handler the window takes no drops, so they are switched on by hand to get the
  // message there at all.
  Platform::AcceptDroppedFiles(bare->Handle(), true);
  Backend->InjectFileDrop(bare->ClientToScreen({5, 5}), {u"/tmp/a.wav"});
  Pump();
  EXPECT_FALSE(bare->DropOpenAfterHandling) << "finished without a handler";

  auto* taker = Make<TDropPanel>(Root, {100, 10, 150, 60});
  EXPECT_FALSE(Platform::AcceptsDroppedFiles(taker->Handle()));
  taker->SetOnDropFiles(TOnDropFilesEvent::Of<&TEventLog::Dropped>(&Log));
  EXPECT_TRUE(Platform::AcceptsDroppedFiles(taker->Handle()));
  Backend->InjectFileDrop(taker->ClientToScreen({7, 8}), {u"/tmp/a.wav", u"/tmp/b.flac"});
  Pump();
  EXPECT_EQ(Log.DroppedFiles, (std::vector<std::u16string>{u"/tmp/a.wav", u"/tmp/b.flac"}));
  EXPECT_EQ(Log.DropPoint, (TPoint{7, 8}));
  EXPECT_FALSE(taker->DropOpenAfterHandling);
  taker->SetOnDropFiles({});
  EXPECT_FALSE(Platform::AcceptsDroppedFiles(taker->Handle()));
}

TEST_F(QuickControlTest, InsertedControlsTakeTheirContainersDisplayMetrics) {
  EXPECT_EQ(DispMetricsOf(Root), BaseMetrics());
  SetDispMetrics(Root, MainMetrics());
  // Both controls take the metrics on being inserted, the inner one from the panel; the later
  // change on Root then has to reach it through the panel.
  auto* panel = Make<TFillPanel>(Root, {10, 10, 60, 60});
  auto* inner = Make<TProbeControl>(panel, {0, 0, 10, 10});
  EXPECT_EQ(DispMetricsOf(panel), MainMetrics());
  EXPECT_EQ(DispMetricsOf(inner), MainMetrics());
  SetDispMetrics(Root, PopupMetrics());
  EXPECT_EQ(DispMetricsOf(inner), PopupMetrics()) << "handed down to every descendant";
}

// The best evaluation over the control and its touch targets: a hidden target is none, however near.
TEST_F(QuickControlTest, TouchHitTestingFindsTheNearestTarget) {
  auto* nearer = Make<TProbeControl>(Root, {20, 20, 40, 40});
  Make<TProbeControl>(Root, {50, 20, 70, 40});
  Make<TProbeControl>(Root, {44, 20, 64, 40})->Hide();
  Platform::TTouchHitTestInput input;
  input.Point = Root->ClientToScreen({43, 30});
  // The finger at x = 43 reaches from 34 to 52 and so touches all three controls. The hidden one
  // is 1 away, the nearer 3 and the other 7, so the answer would come from the hidden one if it
  // counted.
  input.ContactArea = {input.Point.X - 9, input.Point.Y - 9, input.Point.X + 9, input.Point.Y + 9};
  const auto answer = Platform::UnpackProximityEvaluation(
      Platform::SendWindowMessage(Root->Handle(), Platform::msgTouchHitTesting, 0, reinterpret_cast<int64_t>(&input)));
  const TPoint origin = nearer->ClientToScreen({0, 0});
  EXPECT_EQ(answer,
            Platform::EvaluateProximityToRect(Platform::OffsetRect(LocalRect(nearer), origin.X, origin.Y), input));
  EXPECT_GT(answer.Score, 0) << "the root, solid but no touch target, is not evaluated itself";
}

TEST_F(QuickControlTest, SetBoundsAlignedLeavesTheAnchorsAsTheyWere) {
  auto* control = Make<TProbeControl>(Root, {10, 10, 30, 30});
  control->SetAnchors(akRight | akTop);
  Root->DisableAlign();
  SetBoundsAligned(control, 20, 10, 20, 20);
  Root->EnableAlign();
  EXPECT_EQ(control->ControlState() & csAligning, 0u);
  EXPECT_FALSE(control->AnchorMove);
  Root->SetBounds(10, 10, 220, 100);
  // The control was anchored with its right edge at 30, 170 from Root's. At a width of 220 the
  // edge goes to 50 and the left to 30; anchors renewed by the move would give 40.
  EXPECT_EQ(control->Left(), 30) << "anchored as set before the aligned move";
}

TEST_F(QuickControlTest, TheSharedQuestions) {
  auto* control = Make<TProbeControl>(Root, {10, 10, 30, 40});
  EXPECT_EQ(LocalRect(control), (TRect{0, 0, 20, 30}));
  EXPECT_TRUE(CanScroll(control));
  control->SetNoScroll(true);
  EXPECT_FALSE(CanScroll(control));
  control->SetNoScroll(false);
  control->SetAlign(alTop);
  EXPECT_FALSE(CanScroll(control));
  EXPECT_TRUE(IsTouchTarget(control));
  control->SetEnabled(false);
  EXPECT_FALSE(IsTouchTarget(control));
  EXPECT_FALSE(IsTouchTarget(Root)) << "qfTouchTarget is not a windowed control's flag";
  Root->SetColor(clWhite);
  EXPECT_EQ(ParentBackColor(control), clWhite);
  // Root has no parent control to ask, so a fixed value comes back.
  EXPECT_EQ(ParentBackColor(Root), static_cast<TColor>(0xFF000000));
}

// Milliseconds from the call to the frame at which the control's opacity reached `target`, stepping the
// virtual clock one millisecond at a time; the opacity never moves away from the target on the way.
uint64_t MillisecondsUntil(Platform::Headless::THeadlessBackend& backend, const TControl& control, int32_t target) {
  const uint64_t start = Platform::ClockMilliseconds();
  int32_t previous = control.PaintAlpha();
  // Five seconds at most: a fade that never arrives ends the loop, and the 0 returned fails the
  // caller's check.
  for (int step = 0; step < 5000; ++step) {
    backend.AdvanceClock(1);
    // Advancing the clock only makes the timer due; its handler runs while messages are processed.
    Platform::ProcessMessages();
    const int32_t alpha = control.PaintAlpha();
    EXPECT_LE(std::abs(alpha - target), std::abs(previous - target));
    previous = alpha;
    if (alpha == target) return Platform::ClockMilliseconds() - start;
  }
  return 0;
}

// 600 * ln 156 / ln 100 = 657.9 ms to the disabled look, half of it back; a frame is about 17 ms.
TEST_F(QuickControlTest, TheDisabledFadeSnapsToItsEndsAfterAbout658And329Milliseconds) {
  auto* control = Make<TProbeControl>(Root, {0, 0, 10, 10});
  Pump();
  control->SetShowDisabled(true);
  EXPECT_TRUE(control->ShowDisabled() || control->DisabledLevel() == 0) << "under way";
  // The opacity runs from 256 to 100, a distance of 156. Shrinking a hundredfold every 600 ms it
  // is down to 1 after 657.9 ms, and the rest is jumped. The tolerance is one frame, as the end is
  // reached on a frame.
  EXPECT_NEAR(static_cast<double>(MillisecondsUntil(*Backend, *control, 100)), 658, 17);
  EXPECT_EQ(control->DisabledLevel(), 1.0f);
  TAnimTimer* timer = FontCacheLibrary::SharedAnimTimer();
  // RemoveObject answers 0 when there was nothing to remove, so the fade must have left the timer
  // by then.
  EXPECT_EQ(timer->Operations->RemoveObject(timer, static_cast<TControl*>(control)), 0) << "it stopped itself";

  control->SetShowDisabled(true);
  EXPECT_EQ(timer->Operations->RemoveObject(timer, static_cast<TControl*>(control)), 0) << "already shown: nothing";
  control->SetShowDisabled(false);
  EXPECT_NEAR(static_cast<double>(MillisecondsUntil(*Backend, *control, 256)), 329, 17);
  EXPECT_EQ(control->DisabledLevel(), 0.0f);
}

TEST_F(QuickControlTest, AControlThatCannotBeSeenAnimatingJumpsToTheDisabledLook) {
  auto* control = Make<TProbeControl>(Root, {0, 0, 10, 10});
  control->Hide();
  control->SetShowDisabled(true);
  // No Pump and no clock step comes before the check, so the look has to be there when the setter
  // returns.
  EXPECT_EQ(control->PaintAlpha(), 100);
  EXPECT_EQ(control->DisabledLevel(), 1.0f);
  control->SetShowDisabled(false);
  EXPECT_EQ(control->PaintAlpha(), 256);

  auto* orphan = NewComponent<TProbeControl>(Owner.get());
  orphan->SetShowDisabled(true);
  EXPECT_EQ(orphan->PaintAlpha(), 100) << "no parent";
}

TEST_F(QuickControlTest, ScrollingExtentsLeaveOutTheControlsThatDoNotScroll) {
  Make<TProbeControl>(Root, {10, 20, 30, 40});
  auto* pinned = Make<TProbeControl>(Root, {150, 5, 190, 95});
  // Counted in, this one would pull the left and top edges to 0.
  auto* hidden = Make<TProbeControl>(Root, {0, 0, 5, 5});
  hidden->Hide();
  EXPECT_EQ(Root->GetControlExtents(), (TRect{10, 5, 190, 95}));
  pinned->SetNoScroll(true);
  EXPECT_EQ(Root->GetControlExtents(), (TRect{10, 20, 30, 40}));
}

// The list is not consulted while an alignment moves the children, and is rebuilt after it.
TEST_F(QuickControlTest, AlignmentLocksTheListWhileItMovesTheChildren) {
  auto* aligned = Make<TProbeControl>(Root, {0, 0, 50, 20});
  std::vector<uint16_t> locks;
  struct TWatch {
    std::vector<uint16_t>* Locks;
    TQuickPaintList* List;
    // Reads the lock count from inside the alignment, while the child is being moved; afterwards
    // it would be 0 again.
    void Resized(TObject*) { Locks->push_back(List->LockCount); }
  } watch{&locks, &List()};
  aligned->OnResize = TNotifyEvent::Of<&TWatch::Resized>(&watch);
  Pump();
  aligned->SetAlign(alTop);
  EXPECT_EQ(locks, std::vector<uint16_t>{1});
  EXPECT_EQ(List().LockCount, 0);
  // Releasing the lock does not rebuild the list; that is left to the next paint, which this test
  // does not run.
  EXPECT_EQ(List().Valid, 0);
}

TEST_F(QuickControlTest, FlickFallbackKeysTakeTheInteractiveGesturesAway) {
  auto* control = Make<TProbeControl>(Root, {0, 0, 10, 10});
  control->Touch()->InteractiveGestures = igPan;
  control->Touch()->InteractiveGestureOptions = igoParentPassthrough | igoPanInertia;
  // The options are plain fields, so the control takes note of them when this message arrives and
  // not before.
  control->Perform(cmParentTabletOptionsChanged);
  EXPECT_EQ(control->Touch()->InteractiveGestures, uint32_t{igPan}) << "without the option nothing changes";
  control->Touch()->TabletOptions = toFlickFallbackKeys;
  control->Perform(cmParentTabletOptionsChanged);
  EXPECT_EQ(control->Touch()->InteractiveGestures, 0u);
  EXPECT_EQ(control->Touch()->InteractiveGestureOptions, uint32_t{igoPanInertia});
}

}  // namespace
}  // namespace controlstest
