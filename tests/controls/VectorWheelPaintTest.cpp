#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "src/controls/QuickAnimation.h"
#include "src/graphics/DecodedImage.h"
#include "src/graphics/QuickFont.h"
#include "tests/common/DibPicture.h"
#include "tests/controls/VectorWheelFixture.h"

namespace controlstest {
namespace {

using Platform::TRect;

// The four states the editor's knob is seen in.
enum TKnobState { AtMin, AtMiddle, AtMax, Highlighted };

class VectorWheelPaintTest : public TVectorWheelFixture {
 protected:
  // Shown at the state's value (at once, not smoothed) and highlight.
  void Show(TVectorWheel* knob, TKnobState state) {
    knob->SetValue(state == AtMin ? 0 : state == AtMax ? 1024 : 512);
    knob->StopSmoothing();
    // The highlight jumps instead of fading.
    QuickAnimation::SetAnimationLevel(0);
    knob->SetFX(state == Highlighted);
    QuickAnimation::SetAnimationLevel(2);
    Pump();
  }
  // The knob's pixels on the screen, bounds only.
  std::vector<uint32_t> Pixels(const TVectorWheel* knob) const {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < knob->Height(); ++y)
      for (int32_t x = 0; x < knob->Width(); ++x) pixels.push_back(PixelAt(knob, x, y) | 0xFF000000);
    return pixels;
  }
  // The box of the pixels in which two pictures of the knob differ.
  static TRect Difference(const TVectorWheel* knob, const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    TRect box{knob->Width(), knob->Height(), 0, 0};
    for (int32_t y = 0; y < knob->Height(); ++y) {
      for (int32_t x = 0; x < knob->Width(); ++x) {
        if (a[y * knob->Width() + x] == b[y * knob->Width() + x]) continue;
        box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
      }
    }
    return box;
  }
  uint32_t Pixel(const TVectorWheel* knob, int32_t x, int32_t y) const { return PixelAt(knob, x, y) | 0xFF000000; }
};

int32_t Luma(uint32_t c) { return static_cast<int32_t>(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)); }

// ---- the editor's geometry ----

TEST_F(VectorWheelPaintTest, TheEditorsKnobHasTheDesignedRadii) {
  TVectorWheel* knob = EditorKnob();
  struct Case {
    float FXLevel;
    float Rc, RimInner, RimOuter, Shadow, Face, Pi, Width;
  } const cases[] = {
      {0, 15, 13.258f, 15.458f, 16.8f, 12.558f, 4.34f, 1.392f},
      {1, 13, 11.258f, 13.458f, 14.4f, 10.558f, 3.72f, 1.333f},  // the cap 2 pixels smaller, the pointer shorter
  };
  for (const Case& c : cases) {
    TVectorWheelFrame frame = knob->Frame();
    frame.FXLevel = c.FXLevel;
    TDIB empty;
    TVectorWheelPainter painter(empty, knob->Look(), frame);
    painter.Paint(nullptr);
    const TVectorWheelGeometry& g = painter.Geometry();
    EXPECT_EQ(g.R0, 20);
    EXPECT_EQ(g.CX, 23);
    EXPECT_EQ(g.CY, 20);
    EXPECT_EQ(g.Rg, 19);
    EXPECT_EQ(g.Rgear, 15);
    EXPECT_EQ(g.Rc, c.Rc);
    EXPECT_FLOAT_EQ(g.W7, 1.4f);
    EXPECT_NEAR(g.RimInner, c.RimInner, 5e-4);
    EXPECT_NEAR(g.RimOuter, c.RimOuter, 5e-4);
    EXPECT_NEAR(g.ShadowDepth, c.Shadow, 5e-4);
    EXPECT_NEAR(g.Rb, c.Face, 5e-4);
    EXPECT_NEAR(g.Rb - 0.70710678f, c.Face - 0.707f, 5e-4) << "the bevel ring's inner edge";
    EXPECT_NEAR(g.Rb + g.W7, c.Face + 1.4f, 5e-4) << "the bevel ring's outer edge";
    EXPECT_NEAR(g.PointerInner, c.Pi, 5e-4);
    EXPECT_NEAR(g.PointerOuter, c.RimInner, 5e-4);
    EXPECT_NEAR(g.PointerHalfWidth, c.Width, 5e-4);
  }
}

TEST_F(VectorWheelPaintTest, TheKnobSitsAtTheTopOfATallControlAndInTheMiddleOfAWideOne) {
  TVectorWheel* knob = EditorKnob();
  struct Case {
    int32_t Width, Height;
    float R0, CX, CY;
  } const cases[] = {{46, 40, 20, 23, 20}, {40, 60, 20, 20, 20}, {80, 40, 20, 40, 20}, {31, 31, 15.5f, 15.5f, 15.5f}};
  for (const Case& c : cases) {
    knob->SetBounds(0, 0, c.Width, c.Height);
    const TVectorWheelFrame frame = knob->Frame();
    TDIB empty;
    TVectorWheelPainter painter(empty, knob->Look(), frame);
    painter.Paint(nullptr);
    EXPECT_EQ(painter.Geometry().R0, c.R0) << c.Width << " x " << c.Height;
    EXPECT_EQ(painter.Geometry().CX, c.CX) << c.Width << " x " << c.Height;
    EXPECT_EQ(painter.Geometry().CY, c.CY) << c.Width << " x " << c.Height;
  }
}

// ---- chosen pixels ----

// Pixels in the middle of the gauge's band, between the rim (15.458) and the outline (19), along the sweep.
std::vector<Platform::TPoint> GaugeBand() {
  std::vector<Platform::TPoint> points;
  // From the lower left (244.3 degrees) clockwise over the top to the lower right (-64.3), a little inside.
  for (double degrees = 238; degrees >= -58; degrees -= 8) {
    const double a = degrees * std::numbers::pi / 180;
    points.push_back({static_cast<int32_t>(std::floor(23 + 17.5 * std::cos(a))),
                      static_cast<int32_t>(std::floor(20 - 17.5 * std::sin(a)))});
  }
  return points;
}

TEST_F(VectorWheelPaintTest, TheValueWedgeIsEmptyAtMinAndCoversTheGaugeAtMax) {
  TVectorWheel* knob = KnobOnPlate();
  Show(knob, AtMax);
  for (const Platform::TPoint& p : GaugeBand()) EXPECT_EQ(Pixel(knob, p.X, p.Y), EditorFill) << p.X << ", " << p.Y;
  Show(knob, AtMin);
  for (const Platform::TPoint& p : GaugeBand()) EXPECT_NE(Pixel(knob, p.X, p.Y), EditorFill) << p.X << ", " << p.Y;
  // The gauge's outline reaches the control's top edge: Rg 19 and one thin unit beyond.
  EXPECT_NE(Pixel(knob, 22, 0), PlateColour);
}

TEST_F(VectorWheelPaintTest, TheCapsShadowReachesSixteenPointEightBelowTheCentre) {
  TVectorWheel* knob = KnobOnPlate();
  for (const TKnobState state : {AtMin, AtMiddle, AtMax}) {
    Show(knob, state);
    // In the gap below the gauge: row 36 lies 16..17 below the centre, row 37 beyond the shadow.
    EXPECT_LT(Luma(Pixel(knob, 23, 36)), Luma(PlateColour)) << state;
    EXPECT_EQ(Pixel(knob, 23, 37), PlateColour) << state;
    EXPECT_EQ(Pixel(knob, 23, 38), PlateColour) << state;
  }
}

// At the middle value the pointer stands straight up from radius 4.34 to 13.258, a capsule of half-width
// 1.392 around x = 22.5 whose ends are pulled in by that much: it covers columns 22 and 23 (0.5 from its
// axis, coverage 0.892) from row 7 to row 15.
TEST_F(VectorWheelPaintTest, ThePointerRunsFromItsInnerRadiusToTheRim) {
  TVectorWheel* knob = KnobOnPlate();
  Show(knob, AtMiddle);
  const std::vector<uint32_t> withPointer = Pixels(knob);
  knob->SetPointerStyle(VWP_None);
  Pump();
  const std::vector<uint32_t> without = Pixels(knob);
  EXPECT_EQ(Difference(knob, withPointer, without), (TRect{22, 7, 24, 16}));
  const uint32_t face = without[10 * 46 + 22];
  EXPECT_EQ(withPointer[10 * 46 + 22], Blended(face, EditorFill, 228));
}

TEST_F(VectorWheelPaintTest, TheCapIsTwoPixelsSmallerAtFullHighlight) {
  TVectorWheel* knob = KnobOnPlate();
  // Down the middle column from the top, the value wedge (lit at the middle value) ends where the rim begins:
  // row 5 at rest, the first the rim's outer edge (15.458 above the centre's row 20) reaches.
  const auto firstRowPastTheWedge = [&] {
    int32_t y = 2;  // below the gauge's anti-aliased edge
    while (y < 20 && Pixel(knob, 22, y) == EditorFill) ++y;
    return y;
  };
  Show(knob, AtMiddle);
  EXPECT_EQ(firstRowPastTheWedge(), 5);
  const std::vector<uint32_t> atRest = Pixels(knob);
  Show(knob, Highlighted);
  EXPECT_EQ(knob->FXLevel(), 1.0f);
  EXPECT_EQ(firstRowPastTheWedge(), 7);
  // The pointer's outer end comes down by the same two rows.
  const std::vector<uint32_t> highlighted = Pixels(knob);
  knob->SetPointerStyle(VWP_None);
  Pump();
  EXPECT_EQ(Difference(knob, highlighted, Pixels(knob)), (TRect{22, 9, 24, 16}));
  // The fill and pressed colours are the same: nothing but the cap's size changes outside it.
  const TRect changed = Difference(knob, atRest, highlighted);
  EXPECT_GE(changed.Left, 23 - 16);
  EXPECT_LE(changed.Right, 23 + 16);
  EXPECT_GE(changed.Top, 20 - 16);
}

TEST_F(VectorWheelPaintTest, TheDisabledLookDimsTheWedgeAndThePointer) {
  TVectorWheel* knob = KnobOnPlate();
  knob->SetPointerStyle(VWP_None);
  Show(knob, AtMin);
  const uint32_t rail = Pixel(knob, 22, 2);
  Show(knob, AtMiddle);
  const uint32_t face = Pixel(knob, 22, 10);
  knob->SetPointerStyle(VWP_LongLine);
  knob->SetOptions(knob->Options() | wwShowDisabled);
  Show(knob, AtMiddle);
  // The pointer at a third of its opacity: coverage 0.892 * 256 / 3.
  EXPECT_EQ(Pixel(knob, 22, 10), Blended(face, EditorFill, 76));
  Show(knob, AtMax);
  // The wedge at alpha 0x60 over the rail.
  const uint32_t dimmed = Pixel(knob, 22, 2);
  for (int shift = 0; shift < 24; shift += 8) {
    const double under = (rail >> shift) & 0xFF, fill = (EditorFill >> shift) & 0xFF;
    EXPECT_NEAR((dimmed >> shift) & 0xFF, under + (fill - under) * 0x60 / 255, 1.0) << shift;
  }
  // No highlight fades in.
  knob->SetFX(true);
  EXPECT_FALSE(knob->FXOn());
}

// The owner's hooks: the fill colour about to be used, and a faint wedge of its own over the gauge.
struct TKnobHooks {
  TColor Fill = 0x00FF00;
  int Calls = 0;
  void AdjustParams(TObject*, TParams_VectorWheel& params) {
    ++Calls;
    params.FillColor = Fill;
  }
  void GhostCircle(TObject*, TColor& color, float& sa, float& ea, float&) {
    ++Calls;
    color = 0xFFFFFF;
    ea = sa - 5.3855f;  // the whole sweep, wherever the pointer is
  }
};

TEST_F(VectorWheelPaintTest, TheOwnerMayChangeTheFillAndAddAGhostWedge) {
  TVectorWheel* knob = KnobOnPlate();
  TKnobHooks hooks;
  knob->OnAdjustParams = TOnAdjustParams_VectorWheel::Of<&TKnobHooks::AdjustParams>(&hooks);
  Show(knob, AtMax);
  EXPECT_GT(hooks.Calls, 0);
  for (const Platform::TPoint& p : GaugeBand()) EXPECT_EQ(Pixel(knob, p.X, p.Y), 0xFF00FF00u) << p.X << ", " << p.Y;
  knob->OnAdjustParams = {};
  Show(knob, AtMin);
  const std::vector<uint32_t> plain = Pixels(knob);
  knob->OnGhostVectorCircle = TOnGhostVectorCircle::Of<&TKnobHooks::GhostCircle>(&hooks);
  knob->Invalidate();
  Pump();
  // White at alpha 0x20 over the rail, where no value is lit.
  for (const Platform::TPoint& p : GaugeBand()) {
    EXPECT_GT(Luma(Pixel(knob, p.X, p.Y)), Luma(plain[p.Y * 46 + p.X])) << p.X << ", " << p.Y;
  }
}

// ---- reference pictures ----

// The knob at Min, middle, Max and full highlight, side by side, as the screen shows it on the plate.
class VectorWheelReferenceTest : public VectorWheelPaintTest, public testing::WithParamInterface<int32_t> {};

TEST_P(VectorWheelReferenceTest, TheEditorsKnobMatchesTheReviewedPicture) {
  const int32_t ppi = GetParam();
  ReadSettings("Main PPI=" + std::to_string(ppi) + "\n");
  TVectorWheel* knob = KnobOnPlate(MainMetrics());
  ASSERT_EQ(knob->Width(), 46 * ppi / 96);
  TDecodedImage picture;
  picture.Width = 4 * knob->Width();
  picture.Height = knob->Height();
  picture.BitCount = 24;
  picture.Pixels.resize(static_cast<size_t>(picture.Width) * picture.Height);
  for (const TKnobState state : {AtMin, AtMiddle, AtMax, Highlighted}) {
    Show(knob, state);
    Capture(knob, picture, {state * knob->Width(), 0});
  }
  ExpectReviewedPicture(picture, "EditorKnob" + std::to_string(ppi) + ".png");
}

INSTANTIATE_TEST_SUITE_P(Densities, VectorWheelReferenceTest, testing::Values(96, 192),
                         [](const auto& test) { return std::to_string(test.param); });

// ---- the contact sheet ----

constexpr int32_t CellWidth = 96;
constexpr int32_t CellHeight = 84;
constexpr int32_t KnobSize = 52;
constexpr uint32_t SheetColour = 0xFF62666A;
constexpr uint32_t LabelColour = 0xFFF0ECE4;

// Every rail, cap, gear, gear texture, pointer and pause mark, each on a knob otherwise plain, with its
// name below it; written for a person to look at, not compared.
TEST_F(VectorWheelPaintTest, AContactSheetShowsEveryStyle) {
  const std::vector<std::vector<std::u16string>> names = {
      {u"VWR_None", u"VWR_RulerIn", u"VWR_RulerOut", u"VWR_InterFillIn", u"VWR_InterFill", u"VWR_SolidRulerIn",
       u"VWR_SolidRulerOut", u"VWR_Gauge", u"VWR_FlatGauge", u"VWR_Line", u"VWR_RulerInArtua"},
      {u"VWC_None", u"VWC_Nothing", u"VWC_SoftBump", u"VWC_SoftBump2", u"VWC_GearBumpIn", u"VWC_GearBumpOut",
       u"VWC_GearHole", u"VWC_GearChrome", u"VWC_SofterBump", u"VWC_Bevelled", u"VWC_GearGlow", u"VWC_GearGlass"},
      {u"VWC_GearOutline", u"VWC_Chrome", u"VWC_Chrome2", u"VWC_Chrome3", u"VWC_Chrome4", u"VWC_Chrome5",
       u"VWC_Chrome6", u"VWC_ColorRing", u"VWC_LEDRing", u"VWC_BevelledArtua", u"VWC_Flat"},
      {u"VWG_None", u"VWG_Smooth", u"VWG_Cog", u"VWG_Dented", u"VWC_GearBumpIn", u"VWC_GearHole", u"VWC_GearChrome",
       u"VWC_GearGlow", u"VWC_GearGlass", u"VWC_GearOutline"},
      {u"VWGT_Glossy", u"VWGT_AltGlossy", u"VWGT_BrightGlossy", u"VWGT_HardGlossy", u"VWGT_SmoothGlossy",
       u"VWGT_MidGlossy", u"VWGT_LinearGlossy", u"VWGT_UnderColor", u"VWGT_Glass", u"VWGT_Glow", u"VWGT_Plain",
       u"VWGT_BevelledGlossy"},
      {u"VWP_None", u"VWP_Dot", u"VWP_GlowDot", u"VWP_ShortLine", u"VWP_LongLine", u"VWP_LongestLine",
       u"VWP_BevelledLine", u"VWP_Hole", u"VWP_LongLineArtua"},
      {u"VWPS_InRuler", u"VWPS_None", u"VWPS_Dot", u"VWPS_Arc", u"VWPS_Arrow", u"VWPS_Ruler", u"highlighted",
       u"disabled"},
  };
  // Row by row: what each cell's index selects.
  const auto style = [](TVectorWheel& knob, size_t row, int32_t i) {
    switch (row) {
      case 0:
        knob.SetRailStyle(static_cast<TVectorWheelRailStyle>(i));
        knob.SetVectorOptions(vwFillRuler);
        break;
      case 1:
        knob.SetCapStyle(static_cast<TVectorWheelCapStyle>(i));
        break;
      case 2:
        knob.SetCapStyle(static_cast<TVectorWheelCapStyle>(i + 12));
        break;
      case 3: {
        const TVectorWheelCapStyle gearCaps[] = {VWC_GearBumpIn, VWC_GearHole,  VWC_GearChrome,
                                                 VWC_GearGlow,   VWC_GearGlass, VWC_GearOutline};
        knob.SetGearStyle(i < 4 ? static_cast<TVectorWheelGearStyle>(i) : VWG_Cog);
        if (i >= 4) knob.SetCapStyle(gearCaps[i - 4]);
        knob.SetCapSize(0.62f);
        break;
      }
      case 4:
        knob.SetGearStyle(VWG_Dented);
        knob.SetGearTexture(static_cast<TVectorWheelGearTexture>(i));
        knob.SetCapSize(0.6f);
        knob.SetGearColor(0x6A6258);
        break;
      case 5:
        knob.SetPointerStyle(static_cast<TVectorWheelPointerStyle>(i));
        knob.SetCapStyle(VWC_Bevelled);
        break;
      default:
        knob.SetOptions(knob.Options() | wwRulerPauses_Small);
        knob.SetRulerSmallSteps(2);
        knob.SetRulerBigSteps(2);
        if (i < 6) knob.SetPauseStepStyle(static_cast<TVectorWheelPauseStepStyle>(i));
        if (i >= 6) {
          knob.SetCapStyle(VWC_Bevelled);
          knob.SetPointerStyle(VWP_LongLine);
          knob.SetFillPressedColor(0x40D0FF);
        }
        if (i == 6) knob.SetFX(true);
        if (i == 7) knob.SetOptions(knob.Options() | wwShowDisabled);
        break;
    }
  };

  size_t columns = 0;
  for (const auto& row : names) columns = std::max(columns, row.size());
  TDIB sheet(static_cast<int32_t>(columns) * CellWidth + 8, static_cast<int32_t>(names.size()) * CellHeight + 8);
  sheet.FillRect({0, 0, sheet.Width(), sheet.Height()}, SheetColour, 256);
  TQuickFont font;
  font.SetName(u"P_Small");
  QuickAnimation::SetAnimationLevel(0);
  for (size_t row = 0; row < names.size(); ++row) {
    for (size_t column = 0; column < names[row].size(); ++column) {
      auto* knob = NewComponent<TVectorWheel>(Owner.get());
      knob->SetBounds(0, 0, KnobSize, KnobSize);
      knob->SetMax(1024);
      knob->SetValue(640);
      knob->SetFillColor(0x30A8FF);
      knob->SetRulerSmallSteps(4);
      knob->SetRulerBigSteps(4);
      style(*knob, row, static_cast<int32_t>(column));
      knob->UpdateOutsideRect();
      const int32_t x = 4 + static_cast<int32_t>(column) * CellWidth, y = 4 + static_cast<int32_t>(row) * CellHeight;
      PaintOnSheet(sheet, *knob, x + (CellWidth - KnobSize) / 2, y + 6);
      TRect label{x, y + KnobSize + 10, x + CellWidth, y + CellHeight};
      std::u16string text = names[row][column];
      sheet.TextOut(font, text, label, FontAlignHCenter | FontAlignVCenter, LabelColour, 256);
    }
  }
  QuickAnimation::SetAnimationLevel(2);
  EXPECT_TRUE(std::filesystem::exists(WritePicture(testcommon::OpaquePictureOf(sheet), "VectorWheelStyles.png")));
}

}  // namespace
}  // namespace controlstest
