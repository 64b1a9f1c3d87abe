/*
 * Compares the renderer's blending of one premultiplied colour over another with the same blend
 * worked out in floating point. Composite paints a small bitmap and reads back one pixel, while
 * Expected applies a colour term to the two colours as fractions. The remaining tests pin exact
 * results: opaque source-over, the fallback for unknown mode numbers, how long a mode lasts, and
 * the limiting of colour to alpha.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include "tests/hostlibs/AggFixture.h"

namespace aggtest {
namespace {

using Ops = TAggRendererOperations;

// A premultiplied pixel as four fractions, channel 0 blue .. 3 alpha.
using TFractions = std::array<double, 4>;

TFractions Fractions(uint32_t pixel) {
  return {Channel(pixel, 0) / 255.0, Channel(pixel, 8) / 255.0, Channel(pixel, 16) / 255.0, Alpha(pixel) / 255.0};
}

// The separable blend modes on premultiplied values: the colour term f(s, d) plus what each side
// shows where the other is absent; alpha is always source-over.
using TColourTerm = std::function<double(double s, double sa, double d, double da)>;

double SourceOverTerm(double s, double sa, double d, double) { return s + d * (1 - sa); }
// The alphas cancel out: the shared part s * da + d * sa - s * d plus s * (1 - da) and d * (1 -
// sa) leaves just this.
double ScreenTerm(double s, double, double d, double) { return s + d - s * d; }
// The switch lies at half the source's alpha. For 0xFFCC8844 over 0xFF336699, blue 68 doubles to
// 136, within 255, and gives 2 * 68 * 153 / 255 = 81.6; red 204 doubles to 408 and takes the other
// branch, giving 173.4.
double HardLightTerm(double s, double sa, double d, double da) {
  const double both = 2 * s <= sa ? 2 * s * d : sa * da - 2 * (da - d) * (sa - s);
  return both + s * (1 - da) + d * (1 - sa);
}
// Swapping the two sides moves the switch to the destination; the two uncovered parts only trade
// places.
double OverlayTerm(double s, double sa, double d, double da) { return HardLightTerm(d, da, s, sa); }

TFractions Expected(const TColourTerm& term, uint32_t source, uint32_t destination) {
  const TFractions s = Fractions(source), d = Fractions(destination);
  TFractions result{};
  for (size_t c = 0; c < 3; ++c) result[c] = term(s[c], s[3], d[c], d[3]);
  result[3] = s[3] + d[3] - s[3] * d[3];
  return result;
}

uint32_t Composite(int32_t mode, uint32_t source, uint32_t destination) {
  TBitmap bitmap(4, 4, destination);
  TRenderer renderer(bitmap);
  // A stroke would blend the rectangle's rim a second time, so only the fill is left to reach the
  // pixel read at (1, 1).
  renderer(&Ops::NoLine);
  renderer(&Ops::SetBlendMode, mode);
  renderer(&Ops::SetFillColour, source);
  renderer(&Ops::Rectangle, 0.0, 0.0, 4.0, 4.0);
  return bitmap.At(1, 1);
}

struct TPair {
  uint32_t Source, Destination;
};

// Opaque on opaque, half-transparent on opaque, and both translucent; the components are chosen on both
// sides of the overlay and hard light switch.
constexpr std::array<TPair, 4> Pairs = {{
    {0xFFCC8844, 0xFF336699},
    {0xFF2060E0, 0xFFE09010},
    {0x80402010, 0xFF808080},
    {0xC0A06020, 0x80402060},
}};

TEST(AggCompositing, BlendModesFollowTheirFormulas) {
  struct TMode {
    int32_t Number;
    const char* Name;
    TColourTerm Term;
  };
  const std::array<TMode, 4> modes = {{
      {28, "source-over", SourceOverTerm},
      {15, "screen", ScreenTerm},
      {16, "overlay", OverlayTerm},
      {21, "hard light", HardLightTerm},
  }};
  for (const TMode& mode : modes) {
    for (const TPair& pair : Pairs) {
      const TFractions actual = Fractions(Composite(mode.Number, pair.Source, pair.Destination));
      const TFractions expected = Expected(mode.Term, pair.Source, pair.Destination);
      for (size_t c = 0; c < 4; ++c) {
        // One byte step of slack allows for rounding in 8-bit arithmetic.
        EXPECT_NEAR(actual[c] * 255, expected[c] * 255, 1.0)
            << mode.Name << " of " << std::hex << pair.Source << " over " << pair.Destination << ", channel " << c;
      }
      // That slack could hide a colour byte one above its alpha, so the order of the bytes is
      // checked apart from it.
      EXPECT_TRUE(IsPremultiplied(Composite(mode.Number, pair.Source, pair.Destination))) << mode.Name;
    }
  }
}

TEST(AggCompositing, SourceOverOfAnOpaqueColourGivesTheColour) {
  for (const uint32_t destination : {0x00000000u, 0xFF123456u, 0x80402010u}) {
    EXPECT_EQ(Composite(28, 0xFFCC8844, destination), 0xFFCC8844u) << std::hex << destination;
  }
}

TEST(AggCompositing, UnknownModesAreSourceOver) {
  // 14 is screen in today's numbering of the operators and 3 source-over; neither changes the meaning.
  for (const int32_t mode : {0, 3, 14, 27, 29, -1}) {
    for (const TPair& pair : Pairs) {
      EXPECT_EQ(Composite(mode, pair.Source, pair.Destination), Composite(28, pair.Source, pair.Destination)) << mode;
    }
  }
}

TEST(AggCompositing, AModeHoldsUntilTheNextOneIsSet) {
  const TPair& pair = Pairs[0];
  TBitmap bitmap(4, 4, pair.Destination);
  TRenderer renderer(bitmap);
  renderer(&Ops::NoLine);
  renderer(&Ops::SetFillColour, pair.Source);
  renderer(&Ops::SetBlendMode, 15);
  renderer(&Ops::Rectangle, 0.0, 0.0, 2.0, 4.0);
  renderer(&Ops::SetBlendMode, 28);
  renderer(&Ops::Rectangle, 2.0, 0.0, 4.0, 4.0);
  // Columns 0 and 1 were drawn under screen and 2 and 3 under source-over, where the opaque source
  // simply replaces what was there.
  EXPECT_EQ(bitmap.At(0, 0), Composite(15, pair.Source, pair.Destination));
  EXPECT_EQ(bitmap.At(3, 0), pair.Source);
}

TEST(AggCompositing, ChannelsAboveAlphaAreLimitedToIt) {
  // Red 0xFF and blue 0xC0 both come down to the alpha 0x80, while green stays 0.
  EXPECT_EQ(Composite(28, 0x80FF00C0, 0x00000000), 0x80800080u);
}

}  // namespace
}  // namespace aggtest
