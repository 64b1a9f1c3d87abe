/*
 * Draws short texts through the fixture and judges the resulting pixels. Style, filter and hinting
 * tests build attributes, render them with Picture and compare whole bitmaps, ink sums or bounding
 * boxes. The Paint tests read single pixels of a solid stem to pin down the colour and opacity
 * arithmetic, and the Clipping tests check that drawing stays inside a window of a larger bitmap.
 * Expectations are mostly relative to a plain picture drawn in the same test, so they do not
 * depend on stored images.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/Colours.h"
#include "tests/fontcache/FontCacheFixture.h"

namespace fonttest {
namespace {

using testcommon::White;

// Takes a plain function pointer, so the lambdas passed to it must not capture anything. Null
// leaves the plain style.
TFontAttributes Style(void (*change)(TFontAttributes&)) {
  TFontAttributes attributes = Attributes(16);
  if (change) change(attributes);
  return attributes;
}

// The font lives only for this call; the returned bitmap owns its pixels. The text box is inset
// from the bitmap's sides, which leaves room for ink that reaches past the box.
TBitmap Picture(const TFontAttributes& attributes, uint32_t colour = White, int32_t alpha = 256) {
  TFont font(OpenSansRegular, attributes);
  TBitmap bitmap(160, 40);
  RenderText(font, bitmap, {u"Hamburgefonts", {10, 8, 150, 36}, 0, colour, alpha});
  return bitmap;
}

// Name becomes the end of the test's name, so it has to be unique among the cases and made of
// letters and digits only.
struct TStyleCase {
  const char* Name;
  void (*Change)(TFontAttributes&);
};

class StyleAttribute : public testing::TestWithParam<TStyleCase> {};

// The plain style is 16 pixels, no filter, the default hinting; every attribute changes the picture.
TEST_P(StyleAttribute, ChangesWhatIsDrawn) {
  const TBitmap plain = Picture(Style(nullptr));
  const TBitmap changed = Picture(Style(GetParam().Change));
  EXPECT_FALSE(plain == changed);
  EXPECT_TRUE(changed.AllPremultiplied());
}

// Each case changes a single field, so a failing name points at one attribute.
INSTANTIATE_TEST_SUITE_P(EveryAttribute, StyleAttribute,
                         testing::Values(TStyleCase{"Height", [](TFontAttributes& a) { a.Height = 18; }},
                                         TStyleCase{"Aspect", [](TFontAttributes& a) { a.Aspect = 0.8f; }},
                                         TStyleCase{"Weight", [](TFontAttributes& a) { a.Weight = 0.65f; }},
                                         TStyleCase{"NegativeWeight", [](TFontAttributes& a) { a.Weight = -0.3f; }},
                                         TStyleCase{"Italic", [](TFontAttributes& a) { a.Italic = 0.5f; }},
                                         TStyleCase{"SharpnessUp", [](TFontAttributes& a) { a.Sharpness = 1.5f; }},
                                         TStyleCase{"SharpnessDown", [](TFontAttributes& a) { a.Sharpness = 0.5f; }}),
                         [](const auto& test) { return std::string(test.param.Name); });

TEST(StyleAttributes, WeightAspectWidensTheEmboldeningOnly) {
  TFontAttributes bold = Attributes(16), wide = Attributes(16);
  bold.Weight = wide.Weight = 1;
  wide.WeightAspect = 1;
  EXPECT_GT(Picture(wide).Ink(), Picture(bold).Ink());
  // The second style differs only in WeightAspect while Weight stays at its plain value, so the
  // two pictures must be identical.
  EXPECT_TRUE(Picture(Attributes(16)) == Picture([] {
                TFontAttributes a = Attributes(16);
                a.WeightAspect = 1;
                return a;
              }()))
      << "without weight nothing to share";
}

TEST(StyleAttributes, WeightAddsInkAndNegativeWeightTakesItAway) {
  const uint64_t plain = Picture(Attributes(16)).Ink();
  TFontAttributes bold = Attributes(16), thin = Attributes(16);
  bold.Weight = 1;
  thin.Weight = -0.5f;
  // Integer arithmetic sets a margin of a tenth: with a plain ink of 10000, bold must exceed 11000
  // and thin must stay below 9000.
  EXPECT_GT(Picture(bold).Ink(), plain * 11 / 10);
  EXPECT_LT(Picture(thin).Ink(), plain * 9 / 10);
}

TEST(StyleAttributes, AspectStretchesAndHeightScales) {
  const TPixelBox plain = Picture(Attributes(16)).Changed();
  TFontAttributes narrow = Attributes(16);
  narrow.Aspect = 0.5f;
  const TPixelBox squeezed = Picture(narrow).Changed();
  // Side bearings and rounding to whole pixels do not halve exactly, hence the 4-pixel tolerance:
  // a plain width of 100 allows 46 to 54. The height must not change at all.
  EXPECT_NEAR(squeezed.Right - squeezed.Left, (plain.Right - plain.Left) / 2.0, 4);
  EXPECT_EQ(squeezed.Bottom - squeezed.Top, plain.Bottom - plain.Top);
  const TPixelBox larger = Picture(Attributes(20)).Changed();
  EXPECT_GT(larger.Bottom - larger.Top, plain.Bottom - plain.Top);
}

TEST(StyleAttributes, ItalicLeansTheTopToTheRight) {
  TFontAttributes slanted = Attributes(32);
  slanted.Italic = 1;
  TFont upright(OpenSansRegular, Attributes(32)), leaning(OpenSansRegular, slanted);
  TBitmap a(60, 50), b(60, 50);
  RenderText(upright, a, {u"l", {20, 0, 60, 50}});
  RenderText(leaning, b, {u"l", {20, 0, 60, 50}});
  // Finds the leftmost pixel of a row that is more than half opaque, which skips the faint
  // antialiased edge. A row without such a pixel gives -1.
  auto firstInkColumn = [](const TBitmap& bitmap, int32_t y) {
    for (int32_t x = 0; x < bitmap.Width; ++x)
      if (Alpha(bitmap.At(x, y)) > 128) return x;
    return -1;
  };
  // Both rows come from the upright letter and serve both pictures. They lie just inside its ends:
  // Bottom is exclusive, so a Bottom of 30 gives row 28, one above the last inked row.
  const int32_t top = a.Changed().Top + 2, bottom = a.Changed().Bottom - 2;
  EXPECT_EQ(firstInkColumn(a, top), firstInkColumn(a, bottom));
  EXPECT_GT(firstInkColumn(b, top) - firstInkColumn(b, bottom), 6);
}

TEST(Filters, EveryFilterDrawsItsOwnPicture) {
  std::vector<TBitmap> pictures;
  // The loop value doubles as the index into the pictures, which needs the filter constants to run
  // from 0 without gaps. Each new picture is compared with all the earlier ones, so every pair is
  // checked once.
  for (uint16_t filter = FontFilterNone; filter <= FontFilterOutGlow; ++filter) {
    TFontAttributes attributes = Attributes(16);
    attributes.Filter = filter;
    pictures.push_back(Picture(attributes, White));
    EXPECT_TRUE(pictures.back().AllPremultiplied()) << filter;
    for (uint16_t earlier = 0; earlier < filter; ++earlier)
      EXPECT_FALSE(pictures[earlier] == pictures.back()) << earlier << " and " << filter;
  }
}

TEST(Filters, ShadowsFallBelowAndRightInBlack) {
  TFontAttributes attributes = Attributes(16);
  attributes.Filter = FontFilterLightShadow;
  const TPixelBox plain = Picture(Attributes(16), White).Changed();
  const TBitmap shadowed = Picture(attributes, White);
  EXPECT_EQ(shadowed.Changed().Right, plain.Right + 1);
  EXPECT_EQ(shadowed.Changed().Bottom, plain.Bottom + 1);
  const TPixelBox ink = shadowed.Changed();
  // Right and Bottom are exclusive, so the last inked pixel lies one before each. The mask below
  // drops the alpha, because a shadow may be translucent and still be black.
  const uint32_t corner = shadowed.At(ink.Right - 1, ink.Bottom - 1);
  EXPECT_EQ(corner & 0x00FFFFFF, 0u) << "black";
}

TEST(Filters, AnUnknownFilterActsAsTheDefault) {
  TFontAttributes unknown = Attributes(16), standard = Attributes(16);
  unknown.Filter = 77;
  standard.Filter = FontFilterDefault;
  EXPECT_TRUE(Picture(unknown) == Picture(standard));
}

TEST(Hinting, EveryHintingModeDrawsItsOwnPicture) {
  std::vector<TBitmap> pictures;
  // As with the filters, the hinting constants must count up from 0 without gaps for the indexing
  // to hold.
  for (uint16_t hinting = FontHintingNone; hinting <= FontHintingLCD; ++hinting) {
    TFontAttributes attributes = Attributes(11);
    attributes.Hinting = hinting;
    pictures.push_back(Picture(attributes));
    for (uint16_t earlier = 0; earlier < hinting; ++earlier)
      EXPECT_FALSE(pictures[earlier] == pictures.back()) << earlier << " and " << hinting;
  }
}

// A solid stem of a large "I": its middle pixel is fully covered.
class Paint : public testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so each one acquires and releases its
  // own font.
  TFont Font{LiberationSans, Attributes(64)};
  // The background is also the bitmap's sentinel, so Changed still finds only the drawn pixels
  // when the background is opaque.
  TBitmap Draw(uint32_t colour, int32_t alpha, uint32_t background = 0) {
    TBitmap bitmap(60, 80, background);
    RenderText(Font, bitmap, {u"I", {10, 0, 60, 80}, 0, colour, alpha});
    return bitmap;
  }
  static uint32_t Middle(const TBitmap& bitmap) {
    // With nothing drawn the box is {60, 80, 0, 0} and its middle (30, 40), so the result is then
    // the background colour.
    const TPixelBox ink = bitmap.Changed();
    return bitmap.At((ink.Left + ink.Right) / 2, (ink.Top + ink.Bottom) / 2);
  }
};

TEST_F(Paint, FullCoverageAtFullOpacityIsTheColour) {
  EXPECT_EQ(Middle(Draw(0xFF336699, 256)), 0xFF336699u);
  EXPECT_EQ(Middle(Draw(0xFF336699, 256, 0xFF808080)), 0xFF336699u);
  EXPECT_EQ(Middle(Draw(0x80402010, 256)), 0x80402010u) << "a translucent colour is drawn as it is";
}

// Red 0xFF is cut to the alpha 0x80, while 0x20 and 0x10 are already below it and stay.
TEST_F(Paint, AColourAboveItsAlphaIsLimitedToIt) { EXPECT_EQ(Middle(Draw(0x80FF2010, 256)), 0x80802010u); }

TEST_F(Paint, OpacityScalesThePremultipliedPixel) {
  // 128 of 256 is one half: 255 becomes 127.5, rounded up to 0x80, in all four channels. Over
  // opaque black the alpha returns to 0xFF and the colours stay at 0x80.
  EXPECT_EQ(Middle(Draw(White, 128)), 0x80808080u);
  const TBitmap over = Draw(White, 128, 0xFF000000);
  EXPECT_EQ(Middle(over), 0xFF808080u);
  EXPECT_TRUE(over.AllPremultiplied());
}

TEST_F(Paint, AlphaAbove256StrengthensTheEdgesAndLeavesSolidPixels) {
  // 272 / 256 is 1.0625. Solid pixels are already at 255 and cannot rise, so only partly covered
  // ones gain and the ink grows by less than a tenth.
  const TBitmap normal = Draw(White, 256), strong = Draw(White, 272);
  EXPECT_EQ(Middle(strong), Middle(normal));
  EXPECT_EQ(strong.Changed().Left, normal.Changed().Left);
  EXPECT_GT(strong.Ink(), normal.Ink());
  EXPECT_LT(strong.Ink(), normal.Ink() * 11 / 10);
  for (int32_t y = 0; y < normal.Height; ++y)
    for (int32_t x = 0; x < normal.Width; ++x) ASSERT_GE(Alpha(strong.At(x, y)), Alpha(normal.At(x, y)));
}

TEST_F(Paint, NoOpacityDrawsNothingButStillMeasures) {
  for (int32_t alpha : {0, -5}) EXPECT_EQ(Draw(White, alpha).ChangedCount(), 0u) << alpha;
  TBitmap bitmap(60, 80);
  const TFontTextRecord record = RenderText(Font, bitmap, {u"I", {10, 0, 60, 80}, FontMeasureInk, White, 0});
  EXPECT_EQ(bitmap.ChangedCount(), 0u);
  EXPECT_GT(record.Right, record.Left);
}

TEST_F(Paint, AMeasuringCallDrawsUnlessItMeasuresOnly) {
  TBitmap drawn(60, 80), measured(60, 80);
  RenderText(Font, drawn, {u"I", {10, 0, 60, 80}, FontMeasureLayout});
  RenderText(Font, measured, {u"I", {10, 0, 60, 80}, FontMeasureLayout | FontMeasureOnly});
  EXPECT_GT(drawn.ChangedCount(), 0u);
  EXPECT_EQ(measured.ChangedCount(), 0u);
}

struct TClipCase {
  int32_t X, Y, Width, Height;
};

class Clipping : public testing::TestWithParam<TClipCase> {};

// The record's pixels start at the clip's corner inside a larger bitmap; two lines of glowing text over the
// whole bitmap change pixels inside the clip only.
TEST_P(Clipping, NothingOutsideTheClipChanges) {
  const TClipCase clip = GetParam();
  TFontAttributes attributes = Attributes(24);
  attributes.Filter = FontFilterGlow;
  TFont font(OpenSansRegular, attributes);
  // A sentinel that is neither clear nor black makes both kinds of stray writing visible, and it
  // is itself a valid premultiplied pixel.
  TBitmap bitmap(160, 80, 0x40102030);
  // The record's coordinates count from the clip's corner, so subtracting the corner keeps the
  // text at the same place in the bitmap for every case. Clip (30, 10) gives {-30, -10, 120, 70},
  // which is (0, 0) to (150, 80) in the bitmap. The factor -1.0 also makes the values doubles, as
  // braces refuse a narrowing from int32_t.
  const TBox box{-1.0 * clip.X, -1.0 * clip.Y, 150.0 - clip.X, 80.0 - clip.Y};
  DrawClipped(font, bitmap, {u"Clipped text Wg", box, FontWordWrap}, clip.X, clip.Y, clip.Width, clip.Height);
  const TPixelBox changed = bitmap.Changed();
  // An empty box is inside out and would pass all four comparisons below, so it has to be ruled
  // out first.
  ASSERT_FALSE(changed.Empty());
  EXPECT_GE(changed.Left, clip.X);
  EXPECT_GE(changed.Top, clip.Y);
  EXPECT_LE(changed.Right, clip.X + clip.Width);
  EXPECT_LE(changed.Bottom, clip.Y + clip.Height);
}

// The clips are one in the interior, one at the top left corner, one ending at the right edge (100
// + 60 = 160) and one ending at the bottom edge (60 + 20 = 80).
INSTANTIATE_TEST_SUITE_P(Clips, Clipping,
                         testing::Values(TClipCase{30, 10, 40, 20}, TClipCase{0, 0, 25, 12}, TClipCase{100, 5, 60, 10},
                                         TClipCase{5, 60, 150, 20}),
                         [](const auto& test) {
                           // Test names may hold only letters, digits and underscores, hence words
                           // between the numbers: At30x10Size40x20.
                           const TClipCase& c = test.param;
                           return "At" + std::to_string(c.X) + "x" + std::to_string(c.Y) + "Size" +
                                  std::to_string(c.Width) + "x" + std::to_string(c.Height);
                         });

}  // namespace
}  // namespace fonttest
