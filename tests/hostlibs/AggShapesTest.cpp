/*
 * Draws shapes, strokes, transformed squares and paths on small bitmaps and checks chosen pixels
 * against the geometry. White on transparent black turns a pixel's alpha into its coverage, so a
 * test can tell full, partial and no coverage apart, or add up a column to measure a stroke.
 * Sample points sit where a wrong cap, join, winding, call order or arc flag would change the
 * pixel. The last test skips the TRenderer wrapper and calls the table directly, with null
 * pointers and values that are not finite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "tests/common/Colours.h"
#include "tests/hostlibs/AggFixture.h"

namespace aggtest {
namespace {

using Ops = TAggRendererOperations;
using testcommon::White;

struct TPoint {
  int32_t X, Y;
};

// Opaque white drawn onto transparent black leaves the coverage in every byte.
struct TShapeCase {
  std::string Name;
  std::function<void(TRenderer&)> Draw;
  // Inside must be fully covered, Edge only in part and Far not at all, so a new case needs an
  // outline that crosses its Edge pixel.
  TPoint Inside, Edge, Far;
};

TEST(AggShapes, FilledShapesCoverTheirInsideBlendTheirEdgesAndLeaveTheRest) {
  // The Edge pixels follow from the outlines: the rectangle's left side at 4.5 halves column 4,
  // the ellipse's top at 16 - 6.5 = 9.5 halves row 9, and the arc's lowest point at 25.5 halves
  // row 25. The arc from 0 to pi runs below its centre as y grows downwards, so (16, 12) above the
  // chord stays empty.
  const std::vector<TShapeCase> cases = {
      {"Rectangle", [](TRenderer& r) { r(&Ops::Rectangle, 4.5, 4.5, 20.5, 12.0); }, {10, 8}, {4, 8}, {30, 30}},
      {"RoundedRect", [](TRenderer& r) { r(&Ops::RoundedRect, 4.0, 4.0, 28.0, 20.0, 6.0); }, {16, 12}, {5, 5}, {1, 1}},
      {"Ellipse", [](TRenderer& r) { r(&Ops::Ellipse, 16.0, 16.0, 10.0, 6.5); }, {16, 16}, {16, 9}, {3, 3}},
      {"Arc closes on its chord",
       [](TRenderer& r) { r(&Ops::Arc, 16.0, 16.0, 9.5, 9.5, 0.0, std::numbers::pi); },
       {16, 20},
       {16, 25},
       {16, 12}},
      {"Path polygon",
       [](TRenderer& r) {
         r(&Ops::MoveTo, 4.0, 4.0);
         r(&Ops::LineTo, 28.0, 4.0);
         // This side lies on x + y = 32 and cuts pixel (16, 15) from corner to corner.
         r(&Ops::LineTo, 4.0, 28.0);
         r(&Ops::ClosePolygon);
         r(&Ops::DrawPath, 0);
       },
       {8, 8},
       {16, 15},
       {26, 26}},
      {"Path with curves",
       [](TRenderer& r) {
         r(&Ops::MoveTo, 4.0, 16.0);
         // Halfway along, the curve is at y = (16 + 2 * 1 + 16) / 4 = 8.5, which leaves pixel (16,
         // 8) partly covered.
         r(&Ops::Curve3, 16.0, 1.0, 28.0, 16.0);
         // The lower curve gets down to (16 + 3 * 24 + 3 * 24 + 16) / 8 = 22, well short of the
         // Far pixel in row 28.
         r(&Ops::Curve4, 28.0, 24.0, 4.0, 24.0, 4.0, 16.0);
         r(&Ops::DrawPath, 0);
       },
       {16, 16},
       {16, 8},
       {16, 28}},
      {"Path HLineTo",
       [](TRenderer& r) {
         r(&Ops::MoveTo, 4.0, 4.0);
         r(&Ops::HLineTo, 20.0);
         r(&Ops::LineTo, 20.0, 20.5);
         // HLineTo keeps the current y, here 20.5, so the bottom side runs through the middle of
         // row 20. The path is left open and still has to fill as a closed one.
         r(&Ops::HLineTo, 4.0);
         r(&Ops::DrawPath, 0);
       },
       {12, 12},
       {12, 20},
       {25, 12}},
      {"AddEllipse",
       [](TRenderer& r) {
         r(&Ops::AddEllipse, 16.0, 16.0, 8.5, 8.5, 1);
         r(&Ops::DrawPath, 0);
       },
       {16, 16},
       {16, 7},
       {2, 2}},
  };
  for (const TShapeCase& c : cases) {
    TBitmap bitmap(32, 32, 0);
    TRenderer renderer(bitmap);
    renderer(&Ops::SetFillColour, White);
    renderer(&Ops::NoLine);
    c.Draw(renderer);
    EXPECT_EQ(bitmap.At(c.Inside.X, c.Inside.Y), White) << c.Name;
    EXPECT_EQ(bitmap.At(c.Far.X, c.Far.Y), 0u) << c.Name;
    const int edge = Alpha(bitmap.At(c.Edge.X, c.Edge.Y));
    EXPECT_GT(edge, 0) << c.Name;
    EXPECT_LT(edge, 255) << c.Name;
    EXPECT_TRUE(bitmap.AllPremultiplied()) << c.Name;
  }
}

TEST(AggShapes, CoordinatesFarOutsideTheBitmapKeepTheirGeometry) {
  TBitmap bitmap(16, 16, 0);
  TRenderer renderer(bitmap);
  renderer(&Ops::NoLine);
  // A billion fits a 32-bit integer, but not once multiplied by a subpixel factor such as 256; a
  // wrapped or cut coordinate would spoil the straight band of rows 4 to 7. No colour is set, so
  // this also relies on the default fill being opaque white.
  renderer(&Ops::Rectangle, -1e9, 4.0, 1e9, 8.0);
  for (int32_t y = 0; y < 16; ++y) {
    for (int32_t x = 0; x < 16; ++x) EXPECT_EQ(bitmap.At(x, y), y >= 4 && y < 8 ? White : 0u) << x << "," << y;
  }
}

TEST(AggShapes, ShapesAreStrokedUnlessNoLineAndFilledUnlessNoFill) {
  struct TCase {
    bool Fill, Line;
    bool CentreDrawn, RimDrawn;
  };
  // The rim pixel is painted by the fill or by the stroke, so it stays empty only when both are
  // off; the centre depends on the fill alone.
  for (const TCase& c : {TCase{true, true, true, true}, TCase{true, false, true, true}, TCase{false, true, false, true},
                         TCase{false, false, false, false}}) {
    TBitmap bitmap(32, 32, 0);
    TRenderer renderer(bitmap);
    renderer(&Ops::SetFillColour, 0xFF0000FFu);
    renderer(&Ops::SetLineColour, 0xFFFF0000u);
    renderer(&Ops::SetLineWidth, 2.0);
    if (!c.Fill) renderer(&Ops::NoFill);
    if (!c.Line) renderer(&Ops::NoLine);
    renderer(&Ops::Rectangle, 8.0, 8.0, 24.0, 24.0);
    EXPECT_EQ(bitmap.At(16, 16) != 0, c.CentreDrawn) << c.Fill << c.Line;
    // A stroke 2 wide centred on x = 8 covers columns 7 and 8, and the fill starts at column 8, so
    // column 7 shows the stroke alone.
    EXPECT_EQ(bitmap.At(7, 16) != 0, c.Line) << "the stroke reaches outside the box";
    EXPECT_EQ(bitmap.At(8, 16) != 0, c.RimDrawn) << c.Fill << c.Line;
  }
}

TEST(AggShapes, AnEllipseAddedTheOtherWayRoundCutsAHole) {
  struct TCase {
    int32_t InnerClockwise;
    bool Hole;
  };
  // Two turns the same way add up to 2 and fill the centre; opposite turns cancel to 0 and leave
  // it open. An even-odd rule would cut the hole in both cases.
  for (const TCase& c : {TCase{0, true}, TCase{1, false}}) {
    TBitmap bitmap(32, 32, 0);
    TRenderer renderer(bitmap);
    renderer(&Ops::AddEllipse, 16.0, 16.0, 12.0, 12.0, 1);
    renderer(&Ops::AddEllipse, 16.0, 16.0, 6.0, 6.0, c.InnerClockwise);
    renderer(&Ops::DrawPath, 0);
    EXPECT_EQ(bitmap.At(16, 16), c.Hole ? 0u : White);
    EXPECT_EQ(bitmap.At(16, 7), White);
  }
}

TEST(AggShapes, ClockwiseMeansClockwiseOnTheTopDownBitmap) {
  // A square traced right along the top and down the right side turns clockwise on the screen; an
  // ellipse inside it turning the other way is a hole.
  for (const int32_t clockwise : {0, 1}) {
    TBitmap bitmap(32, 32, 0);
    TRenderer renderer(bitmap);
    renderer(&Ops::MoveTo, 2.0, 2.0);
    renderer(&Ops::LineTo, 30.0, 2.0);
    renderer(&Ops::LineTo, 30.0, 30.0);
    renderer(&Ops::LineTo, 2.0, 30.0);
    renderer(&Ops::ClosePolygon);
    renderer(&Ops::AddEllipse, 16.0, 16.0, 6.0, 6.0, clockwise);
    renderer(&Ops::DrawPath, 0);
    // The hole test above would also pass with both directions swapped; the hand-traced square
    // ties the flag to a known direction.
    EXPECT_EQ(bitmap.At(16, 16), clockwise ? White : 0u);
  }
}

// The coverage summed down one column across a horizontal stroke is the stroke's width.
double CoverageAcross(const TBitmap& bitmap, int32_t x) {
  double sum = 0;
  for (int32_t y = 0; y < bitmap.Height; ++y) sum += Alpha(bitmap.At(x, y)) / 255.0;
  return sum;
}

TEST(AggStrokes, AStrokesWidthShowsInTheCoverageAcrossIt) {
  for (const double width : {1.0, 2.0, 3.5, 6.0, 9.25}) {
    TBitmap bitmap(32, 32, 0);
    TRenderer renderer(bitmap);
    renderer(&Ops::SetLineColour, White);
    renderer(&Ops::SetLineWidth, width);
    // At y = 16.3 the edges fall between pixel rows: a width of 1 runs from 15.8 to 16.8 and adds
    // up as 0.2 + 0.8. Column 16 is far enough from both ends for the caps not to matter.
    renderer(&Ops::Line, 4.0, 16.3, 28.0, 16.3);
    EXPECT_NEAR(CoverageAcross(bitmap, 16), width, 0.03) << width;
    EXPECT_TRUE(bitmap.AllPremultiplied());
  }
}

TEST(AggStrokes, CapsDecideWhatLiesBeyondTheEnds) {
  struct TCase {
    int32_t Cap;
    bool OnAxisBeyondEnd, CornerBeyondEnd;
  };
  // Values 0 butt, 1 square, 2 round; the line ends at x = 20 and is 8 wide.
  for (const TCase& c : {TCase{0, false, false}, TCase{1, true, true}, TCase{2, true, false}, TCase{7, false, false}}) {
    TBitmap bitmap(32, 32, 0);
    TRenderer renderer(bitmap);
    renderer(&Ops::SetLineColour, White);
    renderer(&Ops::SetLineWidth, 8.0);
    renderer(&Ops::SetLineCap, c.Cap);
    renderer(&Ops::Line, 4.0, 16.0, 20.0, 16.0);
    EXPECT_EQ(bitmap.At(22, 16) == White, c.OnAxisBeyondEnd) << c.Cap;
    // A square cap reaches x = 24 and y = 12 and so fills this pixel. The round cap has radius 4,
    // and the pixel's nearest corner (23, 13) is about 4.24 from the line's end, so it stays
    // clear.
    EXPECT_EQ(bitmap.At(23, 12) == White, c.CornerBeyondEnd) << c.Cap;
    EXPECT_EQ(bitmap.At(21, 16) != 0, c.OnAxisBeyondEnd) << c.Cap;
  }
}

TEST(AggStrokes, JoinsDecideTheOuterCorner) {
  struct TCase {
    int32_t Join;
    bool CornerTip;
  };
  // A right angle at (20, 8) stroked 8 wide: a miter fills the outer square corner, round and bevel don't.
  for (const TCase& c : {TCase{0, true}, TCase{1, false}, TCase{2, false}}) {
    TBitmap bitmap(32, 32, 0);
    TRenderer renderer(bitmap);
    renderer(&Ops::SetLineColour, White);
    renderer(&Ops::SetLineWidth, 8.0);
    renderer(&Ops::SetLineJoin, c.Join);
    renderer(&Ops::NoFill);
    renderer(&Ops::MoveTo, 4.0, 8.0);
    renderer(&Ops::LineTo, 20.0, 8.0);
    renderer(&Ops::LineTo, 20.0, 28.0);
    renderer(&Ops::DrawPath, 1);
    // The miter's tip is at (24, 4), the outer corner of this pixel. A round join of radius 4
    // misses it by the same 4.24 against 4, and a bevel cuts straight from (20, 4) to (24, 8).
    EXPECT_EQ(bitmap.At(23, 4) == White, c.CornerTip) << c.Join;
    // This pixel lies within the bevel's cut too, so it shows that the corner is joined at all.
    EXPECT_EQ(bitmap.At(21, 7), White) << c.Join;
  }
}

TEST(AggStrokes, AWidthPairOutlinesAClosedShapeFromOutsideToInside) {
  // The box 8..24 outlined 2 pixels outwards and 1 inwards: columns 6..8 are the band.
  TBitmap bitmap(32, 32, 0);
  TRenderer renderer(bitmap);
  renderer(&Ops::SetLineColour, White);
  // The first number is the reach outwards and the second the whole width, which leaves 3 - 2 = 1
  // inwards. The left side at 8 covers 6 to 9 and the right side at 24 covers 23 to 26.
  renderer(&Ops::SetWidthPair, 2.0, 3.0);
  renderer(&Ops::MoveTo, 8.0, 8.0);
  renderer(&Ops::LineTo, 24.0, 8.0);
  renderer(&Ops::LineTo, 24.0, 24.0);
  renderer(&Ops::LineTo, 8.0, 24.0);
  renderer(&Ops::ClosePolygon);
  renderer(&Ops::DrawPath, 1);
  for (int32_t x = 0; x < 32; ++x) {
    const bool band = (x >= 6 && x < 9) || (x >= 23 && x < 26);
    EXPECT_EQ(bitmap.At(x, 16), band ? White : 0u) << x;
  }
  renderer(&Ops::SetLineWidth, 1.0);
  // Centred on 16.5 and 1 wide, the line fills row 16 exactly; an offset left over from the pair
  // would move it off that row.
  renderer(&Ops::Line, 12.0, 16.5, 20.0, 16.5);
  EXPECT_EQ(bitmap.At(16, 16), White) << "SetLineWidth returns to centred strokes";
  EXPECT_EQ(bitmap.At(16, 15), 0u);
}

TEST(AggTransform, TheTransformMovesScalesAndTurnsShapesInCallOrder) {
  struct TCase {
    std::string Name;
    std::function<void(TRenderer&)> Transform;
    TPoint Covered, Empty;
  };
  // Each case draws the unit square (0, 0, 4, 4).
  const std::vector<TCase> cases = {
      {"identity", [](TRenderer&) {}, {2, 2}, {6, 6}},
      {"translate", [](TRenderer& r) { r(&Ops::Translate, 10.0, 20.0); }, {12, 22}, {2, 2}},
      {"scale", [](TRenderer& r) { r(&Ops::Scale, 3.0, 2.0); }, {11, 7}, {13, 2}},
      {"translate then scale",
       [](TRenderer& r) {
         // Moving first gives 2 to 6, doubled to 4 to 12. The next case doubles first and ends at
         // 2 to 10, so pixel (11, 11) tells the two orders apart.
         r(&Ops::Translate, 2.0, 2.0);
         r(&Ops::Scale, 2.0, 2.0);
       },
       {11, 11},
       {2, 2}},
      {"scale then translate",
       [](TRenderer& r) {
         r(&Ops::Scale, 2.0, 2.0);
         r(&Ops::Translate, 2.0, 2.0);
       },
       {3, 3},
       {11, 11}},
      {"quarter turn about (8, 8)",
       [](TRenderer& r) {
         r(&Ops::Translate, -8.0, -8.0);
         // The move puts the square at -8 to -4 on both axes. A positive quarter turn takes (x, y)
         // to (-y, x), and moving back leaves x from 12 to 16 and y from 0 to 4.
         r(&Ops::Rotate, std::numbers::pi / 2);
         r(&Ops::Translate, 8.0, 8.0);
       },
       {14, 2},
       {2, 2}},
      {"reset",
       [](TRenderer& r) {
         r(&Ops::Translate, 10.0, 10.0);
         r(&Ops::ResetTransform);
       },
       {2, 2},
       {12, 12}},
      {"global scale after the transform",
       [](TRenderer& r) {
         r(&Ops::Translate, 1.0, 1.0);
         // The global scale also applies to the earlier move: 1 to 5 becomes 2 to 10. Scaling
         // before the move would give 1 to 9, covering (1, 1) and missing (9, 9).
         r(&Ops::SetScale, 2.0);
       },
       {9, 9},
       {1, 1}},
  };
  for (const TCase& c : cases) {
    TBitmap bitmap(32, 32, 0);
    TRenderer renderer(bitmap);
    renderer(&Ops::NoLine);
    c.Transform(renderer);
    renderer(&Ops::Rectangle, 0.0, 0.0, 4.0, 4.0);
    EXPECT_EQ(bitmap.At(c.Covered.X, c.Covered.Y), White) << c.Name;
    EXPECT_EQ(bitmap.At(c.Empty.X, c.Empty.Y), 0u) << c.Name;
  }
}

TEST(AggTransform, TheGlobalScaleWidensStrokes) {
  TBitmap bitmap(32, 32, 0);
  TRenderer renderer(bitmap);
  renderer(&Ops::SetScale, 2.0);
  renderer(&Ops::SetLineWidth, 1.5);
  // Scaled by 2 the line runs along y = 16 from x = 4 to 28, and its width becomes 1.5 * 2 = 3.
  renderer(&Ops::Line, 2.0, 8.0, 14.0, 8.0);
  EXPECT_NEAR(CoverageAcross(bitmap, 16), 3.0, 0.03);
}

// From (10, 20) to (30, 20) with radius 10√2 the two candidate circles are centred at (20, 10) and
// (20, 30); each flag pair picks one quarter or three quarters of one of them.
TEST(AggPath, ArcToFollowsSvgArcFlags) {
  const double r = 10 * std::numbers::sqrt2;
  struct TCase {
    int32_t LargeArc, Sweep;
    double OnArcX, OnArcY;
  };
  // The points are where the arcs cross their circle's axis; with r about 14.14 they fall at y =
  // 15.86 and 24.14 and at x = 5.86. Cutting off the fraction picks a pixel that the stroke, 1 to
  // each side, covers.
  const std::vector<TCase> cases = {
      {0, 1, 20, 30 - r},  // small arc, positive turn: over the top of the lower circle
      {0, 0, 20, 10 + r},  // small arc, negative turn: under the bottom of the upper circle
      {1, 1, 20 - r, 10},  // large arc, positive turn: round the left of the upper circle
      {1, 0, 20 - r, 30},  // large arc, negative turn: round the left of the lower circle
  };
  for (const TCase& c : cases) {
    TBitmap bitmap(48, 48, 0);
    TRenderer renderer(bitmap);
    renderer(&Ops::SetLineWidth, 2.0);
    renderer(&Ops::MoveTo, 10.0, 20.0);
    renderer(&Ops::ArcTo, r, r, 0.0, c.LargeArc, c.Sweep, 30.0, 20.0);
    renderer(&Ops::DrawPath, 1);
    for (const TCase& other : cases) {
      const uint32_t pixel = bitmap.At(static_cast<int32_t>(other.OnArcX), static_cast<int32_t>(other.OnArcY));
      // Both loops hold references into the same vector, so equal addresses mean the same case.
      // The other three points must stay empty, which rules out a wrong circle or a wrong part of
      // the right one.
      if (&other == &c) {
        EXPECT_GT(Alpha(pixel), 128) << c.LargeArc << c.Sweep;
      } else {
        EXPECT_EQ(pixel, 0u) << c.LargeArc << c.Sweep << " reaches the point of " << other.LargeArc << other.Sweep;
      }
    }
  }
}

TEST(AggPath, ThePathStaysForTheNextDrawUntilReset) {
  TBitmap bitmap(32, 32, 0);
  TRenderer renderer(bitmap);
  renderer(&Ops::AddEllipse, 16.0, 16.0, 8.0, 8.0, 1);
  renderer(&Ops::SetFillColour, 0xFF000080u);
  renderer(&Ops::DrawPath, 0);
  renderer(&Ops::SetFillColour, 0xFF008000u);
  renderer(&Ops::DrawPath, 0);
  EXPECT_EQ(bitmap.At(16, 16), 0xFF008000u);
  renderer(&Ops::ResetPath);
  renderer(&Ops::SetFillColour, 0xFF800000u);
  renderer(&Ops::DrawPath, 0);
  // With the path gone the red draw has nothing to fill, and the green from the draw before it
  // remains.
  EXPECT_EQ(bitmap.At(16, 16), 0xFF008000u);
}

TEST(AggRobustness, CallsWithoutPixelsOrWithNonsenseDoNothing) {
  // Made without a bitmap and without TRenderer, whose constructor would attach one, so the first
  // calls meet a renderer that has no pixels.
  TAggRenderer* renderer = CreateInstance()(nullptr);
  ASSERT_NE(renderer, nullptr);
  const TAggRendererOperations& ops = *renderer->Operations;
  ops.Rectangle(renderer, 0, 0, 10, 10);
  ops.Attach(renderer, nullptr, 10, 10, 40);
  ops.DrawPath(renderer, 0);
  ops.ClipBox(renderer, 0, 0, 5, 5);
  // Only kinds 0 and 1 have a table; callers get null for another kind and have to check before
  // writing.
  EXPECT_EQ(ops.GradientTable(renderer, 2), nullptr);
  EXPECT_EQ(ops.GradientTable(renderer, -1), nullptr);
  EXPECT_NE(ops.GradientTable(renderer, 1), nullptr);
  TBitmap bitmap(8, 8, 0);
  ops.Attach(renderer, bitmap.Bits(), bitmap.Width, bitmap.Height, bitmap.Stride());
  const double nan = std::numeric_limits<double>::quiet_NaN(), huge = std::numeric_limits<double>::infinity();
  ops.Rectangle(renderer, nan, 0, 4, 4);
  ops.Ellipse(renderer, 4, 4, huge, huge);
  ops.SetLineWidth(renderer, nan);
  ops.Line(renderer, -1e300, -1e300, 1e300, 1e300);
  // The infinite scale stays in force for the path calls below it.
  ops.SetScale(renderer, huge);
  ops.ArcTo(renderer, nan, 1, 0, 1, 1, 4, 4);
  ops.DrawPath(renderer, 2);
  ops.DrawPath(renderer, 9);
  // What these calls paint is left open; they have to return and leave pixels whose colours don't
  // exceed their alpha.
  EXPECT_TRUE(bitmap.AllPremultiplied());
  ops.Rectangle(nullptr, 0, 0, 10, 10);
  EXPECT_EQ(ops.GradientTable(nullptr, 0), nullptr);
  // No wrapper owns this renderer, so it is released by hand. The only early exit is the assertion
  // at the top, where there is nothing to release.
  ops.Release(renderer);
}

}  // namespace
}  // namespace aggtest
