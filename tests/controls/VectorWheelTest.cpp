/*
 * Checks what TVectorWheel computes and how it answers input, without comparing painted pixels:
 * angles, ruler marks and pauses, derived colours, hit tests and mouse clicks, bounds, and
 * streaming. Each test sets up a knob through its setters, or reads the editor's one from its
 * resource, then asks for the derived value. Tests that need a parent, screen coordinates or
 * pending repaints put the knob on a plate first. Most tables of cases build a knob per case,
 * owned by Owner, so no state passes from one case to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/vcl/TypInfo.h"
#include "src/controls/QuickAnimation.h"
#include "src/controls/VectorWheel.h"
#include "tests/controls/VectorWheelFixture.h"

namespace controlstest {
namespace {

using Platform::TRect;

class VectorWheelTest : public TVectorWheelFixture {};

// ---- angles and sweep ----

TEST_F(VectorWheelTest, TheDefaultSweepTurnsFromTheLowerLeftOverTheTopToTheLowerRight) {
  TVectorWheel* knob = NewComponent<TVectorWheel>(Owner.get());
  // (1.5 -+ 1/7) pi: the editor's designed angles are these.
  EXPECT_EQ(knob->StartAngle(), 4.263589859008789f);
  EXPECT_EQ(knob->EndAngle(), 5.161188125610352f);
  // Angles grow counter-clockwise while the value runs clockwise, so the sweep is start - end + 2
  // pi: 4.26359 - 5.16119 + 6.28319 = 5.38559.
  EXPECT_NEAR(knob->Sweep(), 5.3855874, 1e-6);
  knob->SetMax(1024);
  struct Case {
    int32_t Value;
    // Position 0.5 is 4.26359 - 2.69279 = pi / 2, straight up. Position 1 comes to -64.3 degrees,
    // which Degrees lifts by 360 to 295.7.
    double Degrees;
  } const cases[] = {{0, 244.3}, {512, 90.0}, {1024, 295.7}};
  for (const Case& c : cases) {
    knob->SetValue(c.Value);
    EXPECT_NEAR(Degrees(AngleAtPosition(knob->Look(), knob->ShownPosition())), c.Degrees, 0.05) << c.Value;
  }
}

// The first argument is the pointer's position and the second a half-width in radians, which
// counts only for an endless full turn; the four table cases ignore it.
TEST_F(VectorWheelTest, FillArcsRunFromTheStartTheMiddleOrThePointer) {
  TVectorWheel* knob = NewComponent<TVectorWheel>(Owner.get());
  const double start = knob->StartAngle(), end = knob->EndAngle(), sweep = knob->Sweep();
  const double pointer = start - 0.25 * sweep;
  struct Case {
    TWheelOptions Options;
    // The two ends are not sorted. From the start, the arc goes down from 4.26 to the pointer's
    // 2.92; with wwCentered it goes up from pi / 2 to the same 2.92. wwRight ends at the end angle
    // less a full turn, which keeps it below the pointer.
    double From, To;
  } const cases[] = {
      {0, start, pointer},
      {wwCentered, start - sweep * 0.5, pointer},
      {wwRight, pointer, end - 2 * std::numbers::pi},
      {wwEndless, start, pointer},  // endless, but not a full turn
  };
  for (const Case& c : cases) {
    knob->SetOptions(c.Options);
    double from, to;
    knob->FillArcAngles(0.25, 0.23561946, from, to);
    EXPECT_DOUBLE_EQ(from, c.From) << c.Options;
    EXPECT_DOUBLE_EQ(to, c.To) << c.Options;
  }
  // An endless full turn lights a fixed width either side of the pointer.
  knob->SetOptions(wwEndless);
  // Equal start and end angles mean a sweep of 2 pi, not of zero, so position 0.25 lies a quarter
  // turn clockwise from the start.
  knob->SetEndAngle(knob->StartAngle());
  double from, to;
  knob->FillArcAngles(0.25, 0.23561946, from, to);
  const double fullTurnPointer = knob->StartAngle() - 0.25 * 2 * std::numbers::pi;
  EXPECT_DOUBLE_EQ(from, fullTurnPointer - 0.23561946);
  EXPECT_DOUBLE_EQ(to, fullTurnPointer + 0.23561946);
}

// ---- the ruler and its pauses ----

TEST_F(VectorWheelTest, RulersHaveEvenlySpacedMarksWithEverySmallStepthOneBig) {
  // With both steps positive there are Big * Small intervals and one mark more: 2 * 9 + 1 = 19. If
  // just one is positive it gives the intervals alone, a negative count working like zero: -3 and
  // 3 make 4 marks. With neither there is no ruler.
  struct Case {
    int32_t Big, Small;
    size_t Marks;
    std::vector<size_t> BigMarks;
  } const cases[] = {
      {0, 0, 0, {}},  {2, 9, 19, {0, 9, 18}},  {8, 4, 33, {0, 4, 8, 12, 16, 20, 24, 28, 32}},
      {0, 4, 5, {}},                            // no big intervals: all small
      {-3, 3, 4, {}}, {3, 0, 4, {0, 1, 2, 3}},  // no small steps: every mark is big
  };
  for (const Case& c : cases) {
    const std::vector<TRulerMark> marks = RulerMarksOf(c.Big, c.Small, 0);
    ASSERT_EQ(marks.size(), c.Marks) << c.Big << ", " << c.Small;
    std::vector<size_t> big;
    for (size_t i = 0; i < marks.size(); ++i) {
      EXPECT_EQ(marks[i].Position, static_cast<float>(static_cast<double>(i) / static_cast<double>(c.Marks - 1)));
      // The sign of Size tells a big mark (negative) from a small one, and its magnitude is the
      // tick's length, so code that needs the length has to drop the sign. Without flags every
      // length is 1.
      if (marks[i].Size < 0) big.push_back(i);
      EXPECT_EQ(std::fabs(marks[i].Size), 1.0f);
    }
    EXPECT_EQ(big, c.BigMarks) << c.Big << ", " << c.Small;
  }
}

// Lengths run from 0.1 to 1. Growing follows 0.1 + 0.9 * t, so t = 0.25 gives 0.325; shortest in
// the middle follows 0.1 + 0.9 * |2t - 1|, so the same mark gives 0.55. The first and last marks
// are the big ones here and stay negative under either flag.
TEST_F(VectorWheelTest, RulerFlagsShapeTheTicksAlongTheSweep) {
  const std::vector<TRulerMark> growing = RulerMarksOf(1, 4, rfGrowing);
  const std::vector<TRulerMark> middle = RulerMarksOf(1, 4, rfShortestInMiddle);
  const float growingSizes[] = {-0.1f, 0.325f, 0.55f, 0.775f, -1.0f};
  const float middleSizes[] = {-1.0f, 0.55f, 0.1f, 0.55f, -1.0f};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(growing[i].Size, growingSizes[i]) << i;
    EXPECT_FLOAT_EQ(middle[i].Size, middleSizes[i]) << i;
  }
}

// A pause is the mark's position times Max, rounded half to even: eight intervals over 100 put
// marks at 12.5 and 37.5, which become 12 and 38. Marks at Min and Max are dropped, except that an
// endless wheel keeps Min.
TEST_F(VectorWheelTest, RulerPausesSnapToTheValueGridAndLeaveTheEndsOut) {
  struct Case {
    const char* Name;
    TWheelOptions Options;
    int32_t Big, Small, Max;
    std::vector<int32_t> Pauses;
  } const cases[] = {
      {"editor's ruler, big marks", wwRulerPauses, 2, 9, 1024, {512}},
      {"no ruler", wwRulerPauses, 0, 0, 1024, {}},
      {"every mark", wwRulerPauses_Small, 2, 4, 100, {12, 25, 38, 50, 62, 75, 88}},
      {"both: the small marks win", wwRulerPauses | wwRulerPauses_Small, 1, 4, 8, {2, 4, 6}},
      {"endless keeps Min", wwRulerPauses | wwEndless, 2, 9, 1023, {0, 512}},
      {"no pauses asked for", 0, 2, 9, 1024, {}},
  };
  for (const Case& c : cases) {
    TVectorWheel* knob = NewComponent<TVectorWheel>(Owner.get());
    knob->SetOptions(c.Options);
    knob->SetMax(c.Max);
    knob->SetRulerSmallSteps(c.Small);
    knob->SetRulerBigSteps(c.Big);
    EXPECT_EQ(knob->Pauses(), c.Pauses) << c.Name;
    // A mark that became a pause sits on its value.
    for (const TRulerMark& mark : knob->RulerMarks()) {
      // Snapping moves the mark along with its pause: the one at 12.5 is redrawn at 12, so
      // dividing by the scale has to give a whole number. Marks that are no pause keep their even
      // spacing and are skipped.
      const double value = mark.Position / knob->PositionScale();
      if (std::find(c.Pauses.begin(), c.Pauses.end(), static_cast<int32_t>(std::nearbyint(value))) == c.Pauses.end())
        continue;
      EXPECT_NEAR(value, std::nearbyint(value), 1e-3) << c.Name;
    }
  }
}

TEST_F(VectorWheelTest, PauseMarksShowOnlyWithAMarkingStyleAndVanishWhileBypassed) {
  TVectorWheel* knob = NewComponent<TVectorWheel>(Owner.get());
  knob->SetMax(1024);
  EXPECT_EQ(knob->PauseMarkMode(), 0) << "no pauses";
  knob->SetPauses({512});
  // A pause exists from here on, so the style alone decides the mode. VWPS_InRuler shares 0 with
  // VWPS_None.
  const std::pair<TVectorWheelPauseStepStyle, int32_t> cases[] = {{VWPS_InRuler, 0}, {VWPS_None, 0},  {VWPS_Dot, 2},
                                                                  {VWPS_Arc, 2},     {VWPS_Arrow, 2}, {VWPS_Ruler, 2}};
  for (const auto& [style, mode] : cases) {
    knob->SetPauseStepStyle(style);
    EXPECT_EQ(knob->PauseMarkMode(), mode) << int(style);
  }
}

// ---- colours ----

TEST_F(VectorWheelTest, ColorSetsRailGearAndCapTogetherAndReadsTheCap) {
  TVectorWheel* knob = NewComponent<TVectorWheel>(Owner.get());
  knob->SetColor(0x514E46);
  EXPECT_EQ(knob->RailColor(), 0x514E46);
  // The gear's colour comes back with its top byte set to $FF, while rail and cap keep the plain
  // value.
  EXPECT_EQ(knob->GearColor(), static_cast<TColor>(0xFF514E46));
  EXPECT_EQ(knob->CapColor(), 0x514E46);
  EXPECT_EQ(knob->Color(), 0x514E46);
  knob->SetCapColor(0x102030);
  // Color is read from the cap alone, so after a change to the cap it no longer tells what the
  // rail holds.
  EXPECT_EQ(knob->Color(), 0x102030);
  EXPECT_EQ(knob->RailColor(), 0x514E46);
}

TEST_F(VectorWheelTest, TheGearsOutlineIsTheRailDarkenedAndItsHighlightALighterValue) {
  TVectorWheel* knob = NewComponent<TVectorWheel>(Owner.get());
  EXPECT_EQ(knob->GearOutColor(), static_cast<TColor>(0xFF38332A)) << "from the initial rail";
  knob->SetRailColor(0x514E46);
  // Each channel of the rail drops by the same 23: $51, $4E, $46 become $3A, $37, $2F.
  EXPECT_EQ(knob->GearOutColor(), static_cast<TColor>(0xFF3A372F));
  // Lightened by 7/16 of its luminance to $514E46, whose value 81/255 is raised by half.
  EXPECT_EQ(knob->GearOutHighlight(), static_cast<TColor>(0xFF7A7569));
  // The gear's colour refreshes the highlight only; with vwAutoGearOutColor the rail leaves it alone.
  knob->SetGearColor(0x000000);
  EXPECT_EQ(knob->GearOutColor(), static_cast<TColor>(0xFF3A372F));
  EXPECT_EQ(knob->GearColor(), static_cast<TColor>(0xFF000000));
  knob->SetVectorOptions(vwAutoGearOutColor);
  knob->SetRailColor(0xFFFFFF);
  EXPECT_EQ(knob->GearOutColor(), static_cast<TColor>(0xFF3A372F));
}

TEST_F(VectorWheelTest, AnAutomaticRailTakesTheParentsColourSlightlyDarkened) {
  TFillPanel* plate = Plate();
  TVectorWheel* knob = Make<TVectorWheel>(plate, {0, 0, 46, 40});
  knob->SetVectorOptions(vwAutoRailColor);
  // The flag is already on when the plate changes, so the knob has to follow its parent's later
  // changes too. Each channel ends up 2 lower: $46, $43, $3C become $44, $41, $3A.
  plate->SetColor(0x46433C);
  EXPECT_EQ(knob->RailColor(), 0x44413A);
  // The rail's colour is not stored then.
  EXPECT_TRUE(IsDefaultPropValue(*knob, u"RailColor"));
  knob->SetVectorOptions(0);
  EXPECT_FALSE(IsDefaultPropValue(*knob, u"RailColor"));
}

// ---- input ----

TEST_F(VectorWheelTest, APreciseHitTestLeavesTheCornersOutsideTheCircle) {
  TVectorWheel* knob = EditorKnob();
  struct Case {
    int32_t X, Y;
    bool Hit;
  } const cases[] = {
      {0, 0, false},  {45, 0, false},  {0, 39, false}, {45, 39, false},  // the corners
      {22, 19, true}, {22, 0, true},   {22, 39, true},                   // the circle's top and bottom
      {0, 19, true},  {45, 19, true},                                    // within HotSideX of its sides
      {-1, 19, true}, {-2, 19, false},                                   // 19.5 + 1 beyond HotSideX
      {5, 4, false},  {8, 6, true},
  };
  // With the precise test off, every point counts as a hit, even x = -2 to the left of the bounds,
  // because the message goes straight to the knob.
  for (const Case& c : cases) EXPECT_EQ(HitTest(knob, c.X, c.Y), 1) << "imprecise " << c.X << ", " << c.Y;
  knob->SetPreciseHitTest(true);
  for (const Case& c : cases) EXPECT_EQ(HitTest(knob, c.X, c.Y), c.Hit ? 1 : 0) << c.X << ", " << c.Y;
}

// The angle is taken from the middle of the clicked pixel about the centre (23, 20). For (0, 19)
// that is 178.7 degrees, and (244.3 - 178.7) / 308.6 * 1024 rounds to 218. Points in the gap below
// the sweep give Max, even (18, 39), which lies nearer to the Min end.
TEST_F(VectorWheelTest, ARightClickSetsTheValueAtTheClickedAngle) {
  TFillPanel* plate = Plate();
  TVectorWheel* knob = EditorKnob(plate);
  EmbedShown(plate, 64, 60);
  int releases = 0;
  struct TCount {
    int* Count;
    void Released(TObject*) { ++*Count; }
  } counter{&releases};
  knob->OnRelease = TNotifyEvent::Of<&TCount::Released>(&counter);
  struct Case {
    int32_t X, Y, Value;
  } const cases[] = {
      {22, 0, 507}, {0, 19, 218},   {45, 19, 806},  {5, 5, 345},
      {40, 5, 679}, {22, 39, 1024}, {18, 39, 1024}, {27, 39, 1024},  // the gap below: Max on both sides
  };
  for (const Case& c : cases) {
    const Platform::TPoint at = knob->ClientToScreen({c.X, c.Y});
    Backend->InjectMouseDown(Platform::pbRight, at);
    Backend->InjectMouseUp(Platform::pbRight, at);
    Pump();
    EXPECT_EQ(knob->Value(), c.Value) << c.X << ", " << c.Y;
    EXPECT_EQ(knob->DragState(), 0);
  }
  // The last two clicks leave the value at 1024 and still release, so OnRelease does not depend on
  // a change of value.
  EXPECT_EQ(releases, 8) << "each click-to-set releases";
}

TEST_F(VectorWheelTest, WithoutClickToSetARightPressDrags) {
  TFillPanel* plate = Plate();
  TVectorWheel* knob = EditorKnob(plate);
  knob->SetOptions(knob->Options() | wwNoRightClick);
  EmbedShown(plate, 64, 60);
  const Platform::TPoint at = knob->ClientToScreen({5, 5});
  Backend->InjectMouseDown(Platform::pbRight, at);
  Pump();
  // The value stays put on the press; click-to-set would have made it 345 at this point.
  EXPECT_EQ(knob->Value(), 512);
  EXPECT_EQ(knob->DragState(), 1);
  Backend->InjectMouseUp(Platform::pbRight, at);
  Pump();
  EXPECT_EQ(knob->DragState(), 0);
}

// Zones of a 46 x 40 knob: a third of its height at each end, of which the outer eighth is a zone while
// hovering.
TEST_F(VectorWheelTest, ZonesLieAtTheTopAndBottomOfTheKnobsSquare) {
  // A zone's number is its depth, positive at the top and negative at the bottom, and is not
  // capped at the knob's edge. Here 40 / 8 = 5 rows count at each end: the top gives 5 - pos, so
  // -3 gives 8, and the bottom gives 34 - pos, so 39 gives -5.
  TVectorWheel* knob = EditorKnob();
  const std::pair<int32_t, int32_t> cases[] = {{-3, 8}, {0, 5},  {4, 1},  {5, 0},   {12, 0},  {13, 0},
                                               {26, 0}, {27, 0}, {34, 0}, {35, -1}, {39, -5}, {45, -11}};
  for (const auto& [pos, zone] : cases) EXPECT_EQ(knob->HotSideAt(pos), 0) << "no wwIncMode, at " << pos;
  knob->SetOptions(knob->Options() | wwIncMode);
  for (const auto& [pos, zone] : cases) EXPECT_EQ(knob->HotSideAt(pos), zone) << pos;
  // HotSideY reaches the zones beyond the square.
  knob->SetHotSideY(8);
  // Both points lie eight rows beyond the knob's first and last rows, so their depths are equal
  // and opposite.
  EXPECT_EQ(knob->HotSideAt(-8), 7);
  EXPECT_EQ(knob->HotSideAt(47), -7);
}

// ---- size and the outside rectangle ----

TEST_F(VectorWheelTest, TheOutsideRectangleGrowsWhereTheKnobDrawsBeyondItsBounds) {
  struct Case {
    const char* Name;
    // The shadow reaches 14 * (1 + CapShadowSize) below the centre at row 20. At 0.2 that is 16.8,
    // ending at 36.8 inside the height of 40; at 1.0 it is 28 and ends at 48. Adding just under a
    // half before rounding works as a ceiling that leaves whole numbers alone: 48 stays 48, 48.35
    // becomes 49.
    float CapShadowSize;
    TWheelOptions Options;
    TVectorWheelPauseStepStyle Marks;
    TRect Outside;
  } const cases[] = {
      {"the editor's", 0.2f, wwSmoothing, VWPS_Dot, {0, 0, 46, 40}},
      {"a long shadow", 1.0f, wwSmoothing, VWPS_Dot, {0, 0, 46, 48}},            // Round(20 + 28 + 0.4999999702)
      {"a shadow into a pixel", 1.025f, wwSmoothing, VWPS_Dot, {0, 0, 46, 49}},  // 20 + 28.35 reaches row 48
      {"dots at its pause", 0.2f, wwRulerPauses, VWPS_Dot, {-4, -4, 50, 44}},    // dots of 2 beyond 2 units
      {"arcs at its pause", 0.2f, wwRulerPauses, VWPS_Arc, {-4, -4, 50, 44}},    // Round(1.5 + 2 + 0.4999999702)
      {"arrows at its pause", 0.2f, wwRulerPauses, VWPS_Arrow, {-4, -4, 50, 44}},
      {"ticks at its pause", 0.2f, wwRulerPauses, VWPS_Ruler, {-6, -6, 52, 46}},  // Round(3.25 + 2 + 0.4999999702)
      {"an unmarked pause", 0.2f, wwRulerPauses, VWPS_None, {0, 0, 46, 40}},
  };
  for (const Case& c : cases) {
    TVectorWheel* knob = EditorKnob();
    knob->SetCapShadowSize(c.CapShadowSize);
    knob->SetPauseStepStyle(c.Marks);
    knob->SetOptions(c.Options);
    knob->SetRulerBigSteps(2);  // the ruler's pauses again
    knob->UpdateOutsideRect();
    EXPECT_EQ(knob->OutsideRect(), c.Outside) << c.Name;
    EXPECT_EQ(knob->GetRect_Outside(), c.Outside) << c.Name;
  }
}

TEST_F(VectorWheelTest, AChangedOutsideRectangleRepaintsTheOldAreaAndTheNew) {
  TFillPanel* plate = Plate();
  TVectorWheel* knob = EditorKnob(plate);
  EmbedShown(plate, 64, 60);
  // Nothing may be pending beforehand, or the checks below would pass without the change having
  // caused any repaint.
  ASSERT_TRUE(PendingIn(plate).IsEmpty());
  knob->SetCapShadowSize(1.0f);
  knob->UpdateOutsideRect();
  // Below the control: the knob's new bottom, 8 pixels beyond it.
  const Platform::TRegion pending = PendingIn(plate);
  // The region is in the plate's coordinates, hence the knob's Left and Top. Row 47 is the last of
  // the new rectangle, whose bottom moves from 40 to 48.
  EXPECT_TRUE(pending.Contains({knob->Left() + 20, knob->Top() + 47}));
  EXPECT_TRUE(pending.Contains({knob->Left(), knob->Top()}));
}

// Width and height both take the parity of the old width, by adding one where needed, so the
// height's own parity does not matter: 45 x 40 by 3/2 gives 68 and 60 after rounding, then 69 and
// 61. A centre at half the width thus stays on a pixel's edge or in its middle, as it was.
TEST_F(VectorWheelTest, ScalingKeepsTheWidthsParity) {
  struct Case {
    int32_t Width, Height, M, D, ScaledWidth, ScaledHeight;
  } const cases[] = {
      {46, 40, 2, 1, 92, 80},  // even stays even
      {46, 40, 3, 2, 70, 60},  // 69 would be odd
      {45, 40, 3, 2, 69, 61},  // 67.5 and 60, made odd
      {45, 39, 2, 1, 91, 79},  // 90 and 78, made odd
  };
  for (const Case& c : cases) {
    TVectorWheel* knob = NewComponent<TVectorWheel>(Owner.get());
    knob->SetBounds(0, 0, c.Width, c.Height);
    knob->ScaleBy(c.M, c.D);
    EXPECT_EQ(knob->Width(), c.ScaledWidth) << c.Width << " x " << c.M << "/" << c.D;
    EXPECT_EQ(knob->Height(), c.ScaledHeight) << c.Height << " x " << c.M << "/" << c.D;
  }
}

TEST_F(VectorWheelTest, ARaisedCapTakesItsDentFromTheSize) {
  TVectorWheel* knob = NewComponent<TVectorWheel>(Owner.get());
  knob->SetVectorOptions(vwRaiseCap);
  knob->SetCapSize(1.2f);
  knob->SetBounds(0, 0, 46, 40);
  EXPECT_FLOAT_EQ(knob->DentSize(), 9.0f / 55);  // c = Round(46 * 1.2) = 55
  knob->SetVectorOptions(0);
  knob->SetBounds(0, 0, 50, 40);
  // With the flag off, a new size leaves the dent as last computed; still derived, it would be 9 /
  // 60 for a width of 50.
  EXPECT_FLOAT_EQ(knob->DentSize(), 9.0f / 55);
}

// ---- form resources ----

TEST_F(VectorWheelTest, TheEditorsKnobReadsFromItsResourceAsDesigned) {
  const TVectorWheel* knob = EditorKnob();
  EXPECT_EQ(knob->CapStyle(), VWC_Bevelled);
  EXPECT_EQ(knob->PointerStyle(), VWP_LongLine);
  // The resource names neither a rail nor a gear style, so these two are the constructor's values
  // surviving the load.
  EXPECT_EQ(knob->RailStyle(), VWR_Gauge);
  EXPECT_EQ(knob->GearStyle(), VWG_None);
  EXPECT_EQ(knob->StartAngle(), 4.263589859008789f);
  EXPECT_EQ(knob->EndAngle(), 5.161188125610352f);
  EXPECT_EQ(knob->GearSize(), 0.8f);
  EXPECT_EQ(knob->GearColor(), static_cast<TColor>(0xFF4D483F));
  EXPECT_EQ(knob->RailRingColor(), clNone);
  EXPECT_EQ(knob->FXWhen(), FX_OnOver);
  EXPECT_EQ(knob->VectorOptions(), vwReflection | vwSnapRuler | vwSnapHandle | vwFillRail);
  // Loading built the ruler (the pauses were not asked for) and measured the knob.
  EXPECT_EQ(knob->RulerMarks().size(), 19u);
  EXPECT_TRUE(knob->Pauses().empty());
  EXPECT_EQ(knob->OutsideRect(), (TRect{0, 0, 46, 40}));
  // 512 of 1024. Although wwSmoothing is on, the loaded value is shown at once rather than
  // approached.
  EXPECT_EQ(knob->ShownPosition(), 0.5);
}

TEST_F(VectorWheelTest, StreamDefaultsLeaveTheConstructorsValuesOut) {
  const TVectorWheel* knob = NewComponent<TVectorWheel>(Owner.get());
  for (const char16_t* name : {u"VectorOptions", u"RulerBigSteps", u"RulerSmallSteps", u"PauseStepStyle", u"RailStyle",
                               u"CapStyle", u"GearStyle", u"GearTexture", u"PointerStyle", u"CapPressedColor", u"Color",
                               u"DentCount", u"FXWhen", u"FXBlink", u"PreciseHitTest"}) {
    EXPECT_TRUE(IsDefaultPropValue(*knob, name)) << std::u16string(name).size();
  }
  // These count as not default even on an untouched knob, so their values are stored whether or
  // not anyone changed them. RailColor stops being stored only under vwAutoRailColor, as tested
  // above.
  for (const char16_t* name : {u"RailColor", u"RailRingColor", u"StartAngle", u"EndAngle", u"FillColor",
                               u"FillPressedColor", u"GearColor", u"CapColor", u"GearSize", u"CapSize",
                               u"GearShadowSize", u"CapShadowSize", u"DentSize", u"PointerDentSize", u"DentGap"}) {
    EXPECT_FALSE(IsDefaultPropValue(*knob, name)) << std::u16string(name).size();
  }
  // Enumerations and named colours read back as their identifiers in Text, plain numbers in
  // Integer.
  EXPECT_EQ(GetPropValue(*knob, u"CapStyle").Text, u"VWC_SoftBump");
  EXPECT_EQ(GetPropValue(*knob, u"RailRingColor").Text, u"clDefault");
  EXPECT_EQ(GetPropValue(*knob, u"DentCount").Integer, 7);
}

}  // namespace
}  // namespace controlstest
