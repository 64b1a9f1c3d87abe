/*
 * Tests how a bevel control paints its styles, what it hides behind itself, and how it takes part
 * in layout, hit testing and property streaming. The shape tests put a bevel on a root panel,
 * paint it alone into an 80 x 50 bitmap and compare that with a second bitmap drawn by direct TDIB
 * calls. The two can match only from the same backdrop and at the same offset, which is why both
 * sides go through Backdropped and Where. The later tests read the live panel instead, so they
 * pump before looking at pixels or positions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/TypInfo.h"
#include "src/controls/CommonQuickControls.h"
#include "src/controls/QuickDispMetrics.h"
#include "tests/controls/ControlsFixture.h"

namespace controlstest {
namespace {

using Platform::TRect;

constexpr uint32_t Backdrop = 0xFF202830;
// The same colour as PlateColour in the other byte order: a TColor has red in its low byte, the
// bitmap has blue there.
constexpr uint32_t PlateDIB = 0xFF3C4346;  // the editor's plates, $46433C
constexpr TColor PlateColour = 0x46433C;
// The size of a bevel made at {10, 10, 50, 40}. Shifted by Where it becomes {20, 10, 60, 40},
// which leaves a border of backdrop on every side of the 80 x 50 bitmap to show stray paint.
constexpr TRect Bounds{0, 0, 40, 30};
constexpr Platform::TPoint Where{20, 10};  // where PaintAlone puts the bevel's top-left

class VectorBevelTest : public TFormsFixture {
 protected:
  VectorBevelTest() {
    CommonQuickControls::Initialization();
    Root = MakeRootPanel(200, 100);
    Root->Colour = Backdrop;
  }
  ~VectorBevelTest() override { CommonQuickControls::Finalization(); }

  // The bounds are in the root panel's coordinates; PaintAlone moves the painting to Where, so for
  // it just their size counts.
  TVectorBevel* MakeBevel(const TRect& bounds, TVectorBevelStyle style, TColor colour = PlateColour) {
    auto* bevel = Make<TVectorBevel>(Root, bounds);
    bevel->SetStyle(style);
    bevel->SetColor(colour);
    return bevel;
  }

  static std::unique_ptr<TDIB> Backdropped() {
    auto dib = std::make_unique<TDIB>(80, 50);
    dib->FillRect({0, 0, 80, 50}, Backdrop, 256);
    return dib;
  }

  // The bevel's own painting on the backdrop, its top-left at Where.
  static std::unique_ptr<TDIB> PaintAlone(TVectorBevel& bevel) {
    auto dib = Backdropped();
    PaintControlToDIB(bevel, *dib, Where.X, Where.Y);
    return dib;
  }

  // ASSERT_EQ returns from this function at the first differing pixel, so a wrong shape gives one
  // message instead of up to 4000. The calling test carries on.
  static void ExpectSamePixels(const TDIB& drawn, const TDIB& expected, const std::string& what) {
    for (int32_t y = 0; y < drawn.Height(); ++y) {
      for (int32_t x = 0; x < drawn.Width(); ++x) {
        ASSERT_EQ(drawn.GetPixel(x, y), expected.GetPixel(x, y)) << what << " at " << x << ", " << y;
      }
    }
  }

  TFillPanel* Root;
};

TEST_F(VectorBevelTest, ANewBevelIsATransparentSingleFrameThatTheMousePassesThrough) {
  auto* bevel = NewComponent<TVectorBevel>(Owner.get());
  EXPECT_EQ(bevel->Style(), VB_OpaqueSingle);
  EXPECT_TRUE(bevel->QuickFlags() & qfTransparent);
  EXPECT_TRUE(bevel->QuickFlags() & qfNoFlicker);
  EXPECT_FALSE(bevel->QuickFlags() & qfSolid);
  EXPECT_TRUE(bevel->ControlStyle() & csNoStdEvents);
  EXPECT_TRUE(bevel->ControlStyle() & csQuickTransparent);
}

// What each style draws, as the bitmap's own operations draw it in the bevel's rectangle R with the unit U
// of the display metrics.
struct TStyleCase {
  const char* Name;
  TVectorBevelStyle Style;
  std::function<void(TDIB& dib, const TRect& r, int32_t u)> Expected;
};

class BevelStyles : public VectorBevelTest, public testing::WithParamInterface<TStyleCase> {};

constexpr TCorners Top = TCorners::TopLeft | TCorners::TopRight;
constexpr TCorners Bottom = TCorners::BottomLeft | TCorners::BottomRight;

// The 40 x 30 light spot from the edge row: radius 20 across and 1.5 times that over the height, at a
// third of full strength, linear on the edge row and steep on the others.
void DrawSpot(TDIB& dib, const TRect& r, int32_t edge) {
  // The middle of a bevel 40 wide: for Left 20 this is 40.
  const float cx = static_cast<float>(r.Left) + 20.0f;
  const TRect saved = dib.ClipRect();
  // The rows without the edge row. For r {20, 10, 60, 40} and edge 39 these are rows 10 to 38; for
  // edge 10 they are rows 11 to 39. Were the edge row included, it would be painted twice and come
  // out too strong.
  const TRect rest = edge == r.Top ? TRect{r.Left, r.Top + 1, r.Right, r.Bottom} : TRect{r.Left, r.Top, r.Right, edge};
  dib.IntersectClipRect({r.Left, edge, r.Right, edge + 1});
  dib.SoftEllipseF(cx, static_cast<float>(edge), 20, 1.5f, PlateDIB, 1.0f / 3.0f, 1.0f);
  // The clip has to be restored between the two passes: the edge row and the rest don't overlap,
  // so intersecting one with the other would leave nothing to paint.
  dib.SetClipRect(saved);
  dib.IntersectClipRect(rest);
  dib.SoftEllipseF(cx, static_cast<float>(edge), 20, 1.5f, PlateDIB, 1.0f / 3.0f, 5.0f);
  dib.SetClipRect(saved);
}

TEST_P(BevelStyles, DrawTheirShapeAtEveryLineUnit) {
  TDispMetrics large;
  large.Setup(192, 192);
  ASSERT_EQ(large.LineUnit(), 2);
  // Line units 1 and 2. The bevel is 40 x 30 in both rounds, so just the radii and thicknesses
  // follow the unit.
  for (TDispMetrics* metrics : {BaseMetrics(), &large}) {
    auto* bevel = MakeBevel({10, 10, 50, 40}, GetParam().Style);
    SetDispMetrics(bevel, metrics);
    auto expected = Backdropped();
    GetParam().Expected(*expected, Platform::OffsetRect(Bounds, Where.X, Where.Y), metrics->LineUnit());
    ExpectSamePixels(*PaintAlone(*bevel), *expected, "unit " + std::to_string(metrics->LineUnit()));
  }
}

INSTANTIATE_TEST_SUITE_P(
    VectorBevel, BevelStyles,
    testing::Values(
        TStyleCase{"Single", VB_Single, [](TDIB&, const TRect&, int32_t) {}},
        TStyleCase{"OpaqueSingle", VB_OpaqueSingle,
                   [](TDIB& dib, const TRect& r, int32_t u) { dib.FrameRect(r, PlateDIB, 256, u); }},
        TStyleCase{"Plain", VB_Plain, [](TDIB& dib, const TRect& r, int32_t) { dib.FillRect(r, PlateDIB, 256); }},
        TStyleCase{
            "PlainRounded", VB_PlainRounded,
            [](TDIB& dib, const TRect& r, int32_t u) { dib.FillRoundRect(r, 4 * u, PlateDIB, 256, TCorners::All); }},
        TStyleCase{"OpaqueDouble", VB_OpaqueDouble,
                   [](TDIB& dib, const TRect& r, int32_t u) { dib.FrameRect(r, PlateDIB, 256, 2 * u); }},
        TStyleCase{"OpaqueDoubleRounded", VB_OpaqueDoubleRounded,
                   [](TDIB& dib, const TRect& r, int32_t u) {
                     // At unit 2 this is a radius of 10 and a thickness of 6.
                     dib.FrameRoundRect(r, 5 * u, 3 * u, PlateDIB, 256, TCorners::All);
                   }},
        TStyleCase{"OpaqueSingleRounded", VB_OpaqueSingleRounded,
                   [](TDIB& dib, const TRect& r, int32_t u) {
                     dib.FrameRoundRect(r, 3 * u, u, PlateDIB, 256, TCorners::All);
                   }},
        TStyleCase{"PlainRoundedTop", VB_PlainRoundedTop,
                   [](TDIB& dib, const TRect& r, int32_t u) { dib.FillRoundRect(r, 4 * u, PlateDIB, 256, Top); }},
        TStyleCase{"PlainRoundedBottom", VB_PlainRoundedBottom,
                   [](TDIB& dib, const TRect& r, int32_t u) { dib.FillRoundRect(r, 4 * u, PlateDIB, 256, Bottom); }},
        // $46433C less 16 in each channel: $36332C.
        TStyleCase{"PlainRoundedGradient", VB_PlainRoundedGradient,
                   [](TDIB& dib, const TRect& r, int32_t u) {
                     // PlateDIB at the top, and at the foot 3C - 10 = 2C, 43 - 10 = 33 and 46 - 10
                     // = 36, in hexadecimal.
                     dib.FillRoundRectGradient(r, 4 * u, PlateDIB, 0xFF2C3336, 256, TCorners::All);
                   }},
        TStyleCase{"ShadowSplitUp", VB_ShadowSplit_Up,
                   [](TDIB& dib, const TRect& r, int32_t) { DrawSpot(dib, r, r.Bottom - 1); }},
        TStyleCase{"ShadowSplitDown", VB_ShadowSplit_Down,
                   [](TDIB& dib, const TRect& r, int32_t) { DrawSpot(dib, r, r.Top); }}),
    [](const auto& test) { return std::string(test.param.Name); });

// The figures behind the shapes: at unit 1 the rounded panel's corner pixel is left alone and its
// straight edges start 4 pixels in; the double rounded frame is 3 pixels thick with corners of radius 5.
TEST_F(VectorBevelTest, TheRadiiAndThicknessesOfTheRoundedStyles) {
  auto* panel = MakeBevel({10, 10, 50, 40}, VB_PlainRounded);
  auto drawn = PaintAlone(*panel);
  // Captures the pointer by reference, so after drawn is assigned again below, the same lambda
  // reads the second picture.
  const auto at = [&](int32_t x, int32_t y) { return drawn->GetPixel(Where.X + x, Where.Y + y); };
  EXPECT_EQ(at(0, 0), Backdrop);
  EXPECT_EQ(at(4, 0), PlateDIB);
  EXPECT_EQ(at(0, 4), PlateDIB);
  // One pixel in from the corner the curve covers part of the pixel, so it is a blend and equals
  // neither colour.
  EXPECT_NE(at(1, 1), PlateDIB);
  EXPECT_NE(at(1, 1), Backdrop);
  EXPECT_EQ(at(39, 29), Backdrop);

  auto* frame = MakeBevel({10, 10, 50, 40}, VB_OpaqueDoubleRounded);
  drawn = PaintAlone(*frame);
  EXPECT_EQ(at(20, 2), PlateDIB);
  // Rows 0 to 2 are the frame, row 3 is already inside it. On the right side, columns 37 to 39 are
  // the frame and 36 is inside.
  EXPECT_EQ(at(20, 3), Backdrop);
  EXPECT_EQ(at(37, 15), PlateDIB);
  EXPECT_EQ(at(36, 15), Backdrop);
  EXPECT_EQ(at(5, 0), PlateDIB) << "the top edge starts at the radius";
  EXPECT_NE(at(4, 0), PlateDIB);
}

TEST_F(VectorBevelTest, TheGradientsFootStopsAtBlack) {
  auto* bevel = MakeBevel({10, 10, 50, 40}, VB_PlainRoundedGradient, 0x300A04);
  auto expected = Backdropped();
  // The colour 0x300A04 has blue 30, green 0A and red 04. Less 16, blue becomes 20, while green
  // and red would fall below zero and are held at 0 instead of wrapping round to a bright value.
  expected->FillRoundRectGradient(Platform::OffsetRect(Bounds, Where.X, Where.Y), 4, 0xFF040A30, 0xFF000020, 256,
                                  TCorners::All);
  ExpectSamePixels(*PaintAlone(*bevel), *expected, "gradient");
}

TEST_F(VectorBevelTest, ASystemColourIsTakenAsItStands) {
  auto* bevel = MakeBevel({10, 10, 50, 40}, VB_Plain, clBtnFace);
  // clBtnFace is $FF00000F. Its low byte is read as red, 0F, with no lookup of the system's button
  // colour.
  EXPECT_EQ(PaintAlone(*bevel)->GetPixel(Where.X + 5, Where.Y + 5), 0xFF0F0000u);
}

// A light spot's edge row takes the linear fall-off, so it is a brighter line than the row beside it:
// white at a third of full strength is 84 at the edge's middle, 76 one row in.
TEST_F(VectorBevelTest, TheLightSpotsEdgeRowIsABrighterLine) {
  struct TCase {
    TVectorBevelStyle Style;
    int32_t Edge, Inner;
  };
  for (const TCase c : {TCase{VB_ShadowSplit_Up, 19, 18}, TCase{VB_ShadowSplit_Down, 0, 1}}) {
    auto* bevel = MakeBevel({10, 10, 50, 30}, c.Style, clWhite);
    // No backdrop here: the pixel then holds the spot's own contribution, with the same value in
    // alpha as in the colours.
    auto dib = std::make_unique<TDIB>(80, 50);
    PaintControlToDIB(*bevel, *dib, Where.X, Where.Y);
    // This bevel is 20 high, so its bottom edge row is 19. 0x54 is 84 and 0x4C is 76.
    EXPECT_EQ(dib->GetPixel(Where.X + 20, Where.Y + c.Edge), 0x54545454u) << int{c.Style};
    EXPECT_EQ(dib->GetPixel(Where.X + 20, Where.Y + c.Inner), 0x4C4C4C4Cu) << int{c.Style};
  }
}

// --- opacity by style

// The list leaves out what a plain bevel covers, and paints it again when the bevel turns transparent.
TEST_F(VectorBevelTest, OnlyAPlainBevelHidesWhatLiesBehindIt) {
  struct TCase {
    TVectorBevelStyle Style;
    bool Filled;  // the bevel paints over the middle
  };
  // Lies wholly within the bevel below. Its point 5, 5 is the bevel's 15, 15, well inside the
  // three-pixel frame of the double rounded style.
  auto* behind = Make<TFillControl>(Root, {20, 20, 40, 30});
  behind->Colour = Red;
  auto* bevel = MakeBevel({10, 10, 90, 60}, VB_PlainRounded);
  // VB_Plain stands between the other styles so that the change is tested in both directions on
  // one bevel, not just from a fresh state.
  for (const TCase c : {TCase{VB_Plain, true}, TCase{VB_PlainRounded, true}, TCase{VB_Plain, true},
                        TCase{VB_Single, false}, TCase{VB_Plain, true}, TCase{VB_OpaqueDoubleRounded, false}}) {
    bevel->SetStyle(c.Style);
    // Cleared after the style change and before the repaint, so that the list holds just the
    // paints of this round.
    behind->Paints.clear();
    Root->Invalidate();
    Pump();
    const bool plain = c.Style == VB_Plain;
    EXPECT_EQ(bevel->ControlStyle() & csOpaque, plain ? csOpaque : 0u) << int{c.Style};
    EXPECT_EQ(bevel->GetRect_Opacity(), (plain ? TRect{0, 0, 80, 50} : TRect{})) << int{c.Style};
    EXPECT_EQ(behind->Paints.empty(), plain) << int{c.Style};
    // A rounded plate covers this point too, yet the control behind it must still be painted,
    // since the plate's corners let it show.
    EXPECT_EQ(PixelAt(behind, 5, 5), c.Filled ? PlateDIB : Red) << int{c.Style};
  }
}

TEST_F(VectorBevelTest, TheMousePassesThroughToWhatLiesBehind) {
  // Both controls report to this one recorder, so a press that reached the bevel as well would
  // show up as a second entry.
  TPressRecorder presses;
  auto* behind = Make<TFillControl>(Root, {0, 0, 100, 60});
  behind->OnMouseDown = presses.Handler();
  auto* bevel = MakeBevel({10, 10, 90, 50}, VB_Plain);
  bevel->OnMouseDown = presses.Handler();
  Pump();
  Press(bevel, 20, 20);
  EXPECT_EQ(presses.Pressed, (std::vector<const TObject*>{behind}));
}

TEST_F(VectorBevelTest, ASingleBevelPaintsNothingButTakesItsPlace) {
  // Red, so that any painting would stand out from the backdrop.
  auto* bevel = MakeBevel({0, 0, 50, 12}, VB_Single, 0xFF);
  bevel->SetAlign(alTop);
  auto* below = Make<TFillControl>(Root, {0, 0, 50, 20});
  below->SetAlign(alTop);
  Pump();
  // The bevel's height of 12 still pushes the next top-aligned control down.
  EXPECT_EQ(below->Top(), 12);
  EXPECT_EQ(PixelAt(bevel, 5, 5), Backdrop);
}

TEST_F(VectorBevelTest, TheStyleIsWrittenUnlessItIsASingleFrame) {
  auto* bevel = NewComponent<TVectorBevel>(Owner.get());
  // The default is the style a new bevel starts with, VB_OpaqueSingle, and not VB_Single.
  EXPECT_TRUE(IsDefaultPropValue(*bevel, u"Style"));
  bevel->SetStyle(VB_PlainRounded);
  EXPECT_FALSE(IsDefaultPropValue(*bevel, u"Style"));
  EXPECT_EQ(GetPropValue(*bevel, u"Style").Text, u"VB_PlainRounded");
}

}  // namespace
}  // namespace controlstest
