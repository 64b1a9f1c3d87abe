/*
 * Checks which gradient table entry ends up in which pixel. The ramp table makes blue equal to the
 * entry index, so the linear and radial tests can read the index back from a pixel and compare it
 * with one computed from the geometry. CentrePixel uses two plain tables and a plain fill colour
 * instead, so a single pixel tells which paint a sequence of calls selected. The last test writes
 * raw entries to see how they are limited and rounded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "tests/hostlibs/AggFixture.h"

namespace aggtest {
namespace {

using Ops = TAggRendererOperations;

// The entry a gradient shows at position t along it.
int32_t EntryAt(double t) { return static_cast<int32_t>(std::lround(std::clamp(t, 0.0, 1.0) * 255)); }

TEST(AggGradient, ALinearGradientShowsItsTableAlongItsAxis) {
  struct TCase {
    std::string Name;
    double X1, X2;
    double Scale;  // of the transform in force when the gradient is set
  };
  // Ends at half pixels put the pixel centres on whole entries: from 0.5 to 255.5, pixel x has t =
  // x / 255 and shows entry x.
  const std::vector<TCase> cases = {
      {"one entry per pixel", 0.5, 255.5, 1},
      {"reversed", 255.5, 0.5, 1},
      {"shorter axis, ends held", 64.5, 191.5, 1},
      {"axis through the transform", 0.25, 127.75, 2},
  };
  for (const TCase& c : cases) {
    TBitmap bitmap(256, 2, 0);
    TRenderer renderer(bitmap);
    renderer(&Ops::NoLine);
    renderer(&Ops::Scale, c.Scale, c.Scale);
    renderer(&Ops::LinearGradient, c.X1, 0.0, c.X2, 0.0, 1);
    // Filled after the gradient is set, so the expected pixels depend on the table as it stands
    // when drawing.
    renderer.FillRampTable(1);
    // The axis keeps the transform it was set under: 0.25 and 127.75 at scale 2 are 0.5 and 255.5
    // on the bitmap, and the reset must not move them.
    renderer(&Ops::ResetTransform);
    renderer(&Ops::Rectangle, 0.0, 0.0, 256.0, 2.0);
    for (int32_t x = 0; x < 256; ++x) {
      // On the axis from 64.5 to 191.5, pixel 128 gives 64 / 127 = 0.504, entry 129; pixel 0 gives
      // a negative t, which EntryAt holds at 0.
      const double t = (x + 0.5 - c.X1 * c.Scale) / ((c.X2 - c.X1) * c.Scale);
      EXPECT_NEAR(RampEntry(bitmap.At(x, 1)), EntryAt(t), 1) << c.Name << " at " << x;
    }
    // The end pixels must match exactly, without the tolerance above; a reversed axis starts at
    // entry 255.
    EXPECT_EQ(RampEntry(bitmap.At(0, 0)), c.X1 < c.X2 ? 0 : 255) << c.Name;
    EXPECT_EQ(RampEntry(bitmap.At(255, 0)), c.X1 < c.X2 ? 255 : 0) << c.Name;
    EXPECT_TRUE(bitmap.AllPremultiplied()) << c.Name;
  }
}

TEST(AggGradient, RadialGradientsRunFromTheCentreToTheirEllipse) {
  struct TCase {
    std::string Name;
    double Radius, Angle, Aspect;
    bool Extended;
  };
  const std::vector<TCase> cases = {
      {"circle", 12, 0, 1, false},
      {"circle as the extended form", 12, 0, 1, true},
      {"twice as wide", 8, 0, 2, true},
      {"twice as wide, turned upright", 8, std::numbers::pi / 2, 2, true},
      {"turned by 30 degrees", 9, std::numbers::pi / 6, 0.5, true},
  };
  constexpr double cx = 32, cy = 32;
  for (const TCase& c : cases) {
    TBitmap bitmap(64, 64, 0);
    TRenderer renderer(bitmap);
    renderer.FillRampTable(1);
    renderer(&Ops::NoLine);
    if (c.Extended) {
      renderer(&Ops::RadialGradientEx, cx, cy, c.Radius, c.Angle, c.Aspect, 1);
    } else {
      renderer(&Ops::RadialGradient, cx, cy, c.Radius, 1);
    }
    renderer(&Ops::Rectangle, 0.0, 0.0, 64.0, 64.0);
    for (int32_t y = 0; y < 64; y += 3) {
      for (int32_t x = 0; x < 64; x += 3) {
        // Into the ellipse's own frame: turned back by its angle, then measured in its radii.
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        const double u = dx * std::cos(c.Angle) + dy * std::sin(c.Angle);
        const double v = -dx * std::sin(c.Angle) + dy * std::cos(c.Angle);
        // The aspect stretches only the first axis. With radius 8, aspect 2 and a quarter turn, a
        // point 16 below the centre has u = 16 and v = 0, so t = 1: the ellipse stands upright.
        const double t = std::hypot(u / (c.Radius * c.Aspect), v / c.Radius);
        EXPECT_NEAR(RampEntry(bitmap.At(x, y)), EntryAt(t), 1) << c.Name << " at " << x << "," << y;
      }
    }
  }
}

// Blue means table 1, green table 0, red the fill colour and 0 nothing drawn. The path is ready
// before draw runs, so a case only has to choose its paint and call DrawPath.
uint32_t CentrePixel(const std::function<void(TRenderer&)>& draw) {
  TBitmap bitmap(16, 16, 0);
  TRenderer renderer(bitmap);
  renderer.FillTable(1, 0xFF0000FF);
  renderer.FillTable(0, 0xFF00FF00);
  // Set before draw runs, because a fill colour set after a gradient would end it.
  renderer(&Ops::SetFillColour, 0xFFFF0000u);
  renderer(&Ops::NoLine);
  renderer(&Ops::AddEllipse, 8.0, 8.0, 6.0, 6.0, 1);
  draw(renderer);
  return bitmap.At(8, 8);
}

TEST(AggGradient, TheFlagChoosesBetweenTheFillGradientAndTheSecondOne) {
  // These repeat the colours CentrePixel sets up and have to change together with them.
  constexpr uint32_t fillColour = 0xFFFF0000, table1 = 0xFF0000FF, table0 = 0xFF00FF00;
  struct TCase {
    std::string Name;
    std::function<void(TRenderer&)> Draw;
    uint32_t Centre;
  };
  const auto fillGradient = [](TRenderer& r) { r(&Ops::RadialGradient, 8.0, 8.0, 8.0, 1); };
  const auto secondGradient = [](TRenderer& r) { r(&Ops::LinearGradient, 0.0, 0.0, 16.0, 0.0, 0); };
  const std::vector<TCase> cases = {
      {"colour", [](TRenderer& r) { r(&Ops::DrawPath, 0); }, fillColour},
      {"flag 1 fills",
       [&](TRenderer& r) {
         fillGradient(r);
         r(&Ops::DrawPath, 0);
       },
       table1},
      {"flag 0 alone leaves the fill colour",
       [&](TRenderer& r) {
         secondGradient(r);
         r(&Ops::DrawPath, 0);
       },
       fillColour},
      {"a fill colour ends the gradient",
       [&](TRenderer& r) {
         fillGradient(r);
         r(&Ops::SetFillColour, fillColour);
         r(&Ops::DrawPath, 0);
       },
       fillColour},
      {"NoFill ends the gradient too",
       [&](TRenderer& r) {
         fillGradient(r);
         // The path is still drawn, but with no fill and no line the pixel stays at the bitmap's
         // 0.
         r(&Ops::NoFill);
         r(&Ops::DrawPath, 0);
       },
       0},
      {"mode 3 paints the rim with flag 1",
       [&](TRenderer& r) {
         fillGradient(r);
         secondGradient(r);
         r(&Ops::DrawPath, 3);
       },
       table1},
      {"after mode 3 the face takes flag 0",
       [&](TRenderer& r) {
         fillGradient(r);
         secondGradient(r);
         r(&Ops::DrawPath, 3);
         // The second draw covers the first: the centre was blue from table 1 after mode 3 and
         // turns green from table 0.
         r(&Ops::DrawPath, 0);
       },
       table0},
      {"mode 2 fills with the gradient as well",
       [&](TRenderer& r) {
         fillGradient(r);
         r(&Ops::DrawPath, 2);
       },
       table1},
      {"a shape fills with the gradient at once",
       [&](TRenderer& r) {
         fillGradient(r);
         r(&Ops::Rectangle, 4.0, 4.0, 12.0, 12.0);
       },
       table1},
      {"a collapsed gradient is ignored",
       [&](TRenderer& r) {
         // An axis of no length and a radius of 0 leave the earlier fill colour in force.
         r(&Ops::LinearGradient, 3.0, 3.0, 3.0, 3.0, 1);
         r(&Ops::RadialGradient, 3.0, 3.0, 0.0, 1);
         r(&Ops::DrawPath, 0);
       },
       fillColour},
  };
  for (const TCase& c : cases) EXPECT_EQ(CentrePixel(c.Draw), c.Centre) << c.Name;
}

TEST(AggGradient, TableEntriesAreLimitedToBytesAndToTheirAlpha) {
  struct TCase {
    TAggGradientEntry Entry;
    uint32_t Pixel;
  };
  for (const TCase& c : {
           // An entry is divided by 128, rounded, held to 0..255 and its colours then held to its
           // alpha. Here -1000 becomes 0 and 32767, just under 256, becomes 255; below, 64 is 0.5
           // and gives 0, and 191 is 1.49 and gives 1.
           TCase{{-1000, 32767, 255 * 128, 255 * 128}, 0xFFFFFF00},
           TCase{{64, 191, 0, 255 * 128}, 0xFF000100},  // halves round to even
           TCase{{0, 0, 255 * 128, 128 * 128}, 0x80800000},
           TCase{{100 * 128, 0, 0, -5}, 0x00000000},
       }) {
    TBitmap bitmap(8, 8, 0);
    TRenderer renderer(bitmap);
    TAggGradientEntry* table = renderer(&Ops::GradientTable, 1);
    // With the same entry throughout, the pixel's place along the gradient doesn't matter.
    std::fill_n(table, AggGradientTableSize, c.Entry);
    renderer(&Ops::NoLine);
    renderer(&Ops::LinearGradient, 0.0, 0.0, 8.0, 0.0, 1);
    renderer(&Ops::Rectangle, 0.0, 0.0, 8.0, 8.0);
    EXPECT_EQ(bitmap.At(4, 4), c.Pixel) << std::hex << c.Pixel;
  }
}

}  // namespace
}  // namespace aggtest
