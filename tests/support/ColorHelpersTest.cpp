/*
 * Pins integer and floating-point colour arithmetic with tables of inputs and expected results:
 * weighted brightness, channel shifts and mixes, darkening against a second colour, and conversion
 * to and from hue, saturation and value. The tests share no state; each walks its own table and
 * prints the inputs of a failing row. The last one chains both HSV conversions over the whole
 * 24-bit range.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "src/support/ColorHelpers.h"

namespace {

// Colours as the tables write them: 0xAABBGGRR, red in the low byte.
constexpr TColor C(uint32_t value) { return static_cast<TColor>(value); }

// The weights are 19595 for red, 38470 for green and 7471 for blue, together 65536. For 0x514E46
// that is 70 * 19595 + 78 * 38470 + 81 * 7471 = 4977461.
TEST(ColorHelpersTest, LuminanceWeighsTheChannelsToSixtyFiveThousandFiveHundredThirtySix) {
  struct Case {
    TColor Color;
    int32_t Luminance;
  } const cases[] = {
      {C(0x000000), 0},          {C(0xFFFFFF), 255 * 65536}, {C(0x0000FF), 255 * 19595}, {C(0x00FF00), 255 * 38470},
      {C(0xFF0000), 255 * 7471}, {C(0x514E46), 4977461},     {C(0xFF4D483F), 4579592},  // the top byte is not a channel
  };
  for (const Case& c : cases) EXPECT_EQ(Luminance(c.Color), c.Luminance) << std::hex << c.Color;
}

// K counts in 256ths and the result is on the 0..255 scale: 4977461 * -80 / (65536 * 256) =
// -23.73. White with K 256 has the product 4278190080, more than a signed 32-bit integer holds.
TEST(ColorHelpersTest, LumIsAFractionOfTheLuminanceTruncatedTowardZero) {
  struct Case {
    TColor Color;
    int32_t K;
    int32_t Lum;
  } const cases[] = {
      {C(0xFFFFFF), 256, 255},  {C(0x514E46), -80, -23},  // -23.73: toward zero, not down
      {C(0x4D483F), 112, 30},   {C(0x4D483F), -8, -2},   {C(0x3B3731), -8, -1},
      {C(0x0000FF), -256, -76}, {C(0xB7B3E5), 44, 33},   {C(0x000000), 100, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Lum(c.Color, c.K), c.Lum) << std::hex << c.Color << std::dec << " k " << c.K;
}

// No channel carries into the next: 0x7F00FF plus 1 leaves red at FF, while green goes from 00 to
// 01 and blue from 7F to 80.
TEST(ColorHelpersTest, AddToChannelsSaturatesEachChannelAndKeepsTheTopByte) {
  struct Case {
    TColor Color;
    int32_t Delta;
    TColor Result;
  } const cases[] = {
      {C(0x514E46), -23, C(0x3A372F)},          {C(0x4D483F), 40, C(0x757067)},
      {C(0xFF4D483F), -300, C(0xFF000000)},     {C(0x7F00FF), 1, C(0x8001FF)},
      {C(0x102030), 200, C(0xD8E8F8)},          {C(0x102030), -16, C(0x001020)},
      {C(0x80FFFFFF), 1000000, C(0x80FFFFFF)},  // far beyond 16 bits: still saturates
      {C(0x80000000), -1000000, C(0x80000000)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AddToChannels(c.Color, c.Delta), c.Result) << std::hex << c.Color << std::dec << " + " << c.Delta;
}

// In the first case A's luminance is 69 and X's is 53. A's own limit is 69 - 27 = 42 (100/256 of
// it down), X's is 53 - 12 = 41 (60/256 down). The lower one wins, so 28 comes off each channel
// and 4D becomes 31.
TEST(ColorHelpersTest, DarkenBelowTakesTheStricterOfItsTwoLimitsAndIsOpaque) {
  struct Case {
    TColor A, X;
    int32_t B, Cx;
    TColor Result;
  } const cases[] = {
      {C(0x4D483F), C(0x3B3731), 100, 60, C(0xFF312C23)},  // x's limit is the stricter
      {C(0x4D483F), C(0x514E46), 60, 90, C(0xFF39342B)},
      {C(0xFFFFFF), C(0x000000), 60, 60, C(0xFF000000)},  // below black: black
      {C(0x808080), C(0xFFFFFF), 0, 0, C(0xFF808080)},    // no limit below its own: unchanged
      {C(0x202020), C(0x202020), 60, 60, C(0xFF191919)},
      {C(0xB7B3E5), C(0x3B3731), 256, 0, C(0xFF000023)},      // its own luminance down to 0
      {C(0x808080), C(0xFFFFFF), -100, -100, C(0xFF808080)},  // limits above it darken nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DarkenBelow(c.A, c.X, c.B, c.Cx), c.Result)
        << std::hex << c.A << " below " << c.X << std::dec << " (" << c.B << ", " << c.Cx << ")";
  }
}

// The step is truncated, not the final value: green from A8 towards B3 by 128 is 11 * 128 / 256 =
// 5.5, cut to 5, giving AD. The top byte stays that of B.
TEST(ColorHelpersTest, MixColorsMovesFromBTowardsAByTwoHundredFiftySixthsTruncated) {
  struct Case {
    TColor A, B;
    int32_t T;
    TColor Result;
  } const cases[] = {
      {C(0xB7B3E5), C(0x30A8FF), 0, C(0x30A8FF)},    {C(0xB7B3E5), C(0x30A8FF), 256, C(0xB7B3E5)},
      {C(0xB7B3E5), C(0x30A8FF), 128, C(0x73ADF2)},  {C(0x000000), C(0xFFFFFF), 1, C(0xFFFFFF)},  // -0.996 -> 0
      {C(0xFFFFFF), C(0x000000), 255, C(0xFEFEFE)},  {C(0xFF102030), C(0x7F405060), 77, C(0x7F324252)},
      {C(0xFFFFFF), C(0x000000), 1000, C(0xFFFFFF)},  // beyond 256: all the way, no more
      {C(0xFFFFFF), C(0x000000), -5, C(0x000000)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MixColors(c.A, c.B, c.T), c.Result) << std::hex << c.A << " into " << c.B << std::dec << " by " << c.T;
}

// Greys and black have no hue of their own and must give 0, not a division by zero.
TEST(ColorHelpersTest, RGBToHSVGivesHueAsAFractionOfTheTurn) {
  struct Case {
    TColor Color;
    float H, S, V;
  } const cases[] = {
      {C(0x0000FF), 0.0f, 1.0f, 1.0f},
      {C(0x00FFFF), 1.0f / 6, 1.0f, 1.0f},
      {C(0x00FF00), 1.0f / 3, 1.0f, 1.0f},
      {C(0xFFFF00), 0.5f, 1.0f, 1.0f},
      {C(0xFF0000), 2.0f / 3, 1.0f, 1.0f},
      {C(0xFF00FF), 5.0f / 6, 1.0f, 1.0f},
      {C(0x000000), 0.0f, 0.0f, 0.0f},
      {C(0x808080), 0.0f, 0.0f, 128.0f / 255},
      {C(0xFF000080), 0.0f, 1.0f, 128.0f / 255},                       // the top byte plays no part
      {C(0x4D483F), (4.0f - 9.0f / 14) / 6, 14.0f / 77, 77.0f / 255},  // R 63, G 72, B 77: blue leads
  };
  for (const Case& c : cases) {
    const THSV hsv = RGBToHSV(c.Color);
    EXPECT_FLOAT_EQ(hsv.H, c.H) << std::hex << c.Color;
    EXPECT_FLOAT_EQ(hsv.S, c.S) << std::hex << c.Color;
    EXPECT_FLOAT_EQ(hsv.V, c.V) << std::hex << c.Color;
  }
}

// Halves round up: half saturation at hue 0.5 puts red at 127.5, which becomes 80 hex.
TEST(ColorHelpersTest, HSVToRGBRoundsEachChannelAndWrapsTheHue) {
  struct Case {
    THSV Hsv;
    TColor Color;
  } const cases[] = {
      {{0.0f, 1.0f, 1.0f}, C(0x0000FF)},      {{1.0f, 1.0f, 1.0f}, C(0x0000FF)},  // a whole turn is red again
      {{-1.0f / 3, 1.0f, 1.0f}, C(0xFF0000)}, {{1.0f / 3, 1.0f, 1.0f}, C(0x00FF00)},
      {{0.5f, 0.5f, 1.0f}, C(0xFFFF80)},      {{0.25f, 1.0f, 0.5f}, C(0x008040)},
      {{0.1f, 2.0f, -1.0f}, C(0x000000)},     {{0.1f, -1.0f, 2.0f}, C(0xFFFFFF)},  // limited to 0..1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HSVToRGB(c.Hsv), c.Color) << c.Hsv.H << ' ' << c.Hsv.S << ' ' << c.Hsv.V;
  }
}

// Every 24-bit colour comes back from its hue, saturation and value unchanged.
TEST(ColorHelpersTest, HSVOfEveryColourConvertsBackToIt) {
  int32_t mismatches = 0;
  TColor first = 0;
  for (uint32_t rgb = 0; rgb < 0x1000000; ++rgb) {
    // The && keeps the counter still on a match, so first holds the earliest mismatch, and one
    // expectation after the loop stands for 16777216 colours.
    if (HSVToRGB(RGBToHSV(C(rgb))) != C(rgb) && mismatches++ == 0) first = C(rgb);
  }
  EXPECT_EQ(mismatches, 0) << "first: " << std::hex << first;
}

}  // namespace
