/*
 * Checks where text lands in its layout box: alignment, measured boxes, spacing, line breaks, word
 * wrap, ellipses and keeping text inside. The TextLayout fixture draws into a fresh bitmap and
 * reports the box of the changed pixels, which shares its coordinates with the layout box because
 * the clip is the whole bitmap. Measure and LineCount give the library's own numbers without
 * drawing. Where the exact glyph positions depend on the font, a test draws a reference text and
 * compares columns of pixels, or first shows that the text overflows without the flag in question.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/common/Colours.h"
#include "tests/fontcache/FontCacheFixture.h"

namespace fonttest {
namespace {

using testcommon::White;

// A 16-pixel font drawing into a 200 × 80 bitmap, the layout box inset by 20 and 10 pixels.
class TextLayout : public testing::Test {
 protected:
  TFont Font{OpenSansRegular};
  const TBox Box{20, 10, 180, 70};

  // Each call draws on a new bitmap, so the boxes of two calls never mix. The result counts ink
  // only, without the side bearings or the empty part of the line.
  TPixelBox Drawn(const std::u16string& text, uint32_t flags, TBox box) {
    TBitmap bitmap(200, 80);
    RenderText(Font, bitmap, {text, box, flags});
    return bitmap.Changed();
  }
  TPixelBox Drawn(const std::u16string& text, uint32_t flags) { return Drawn(text, flags, Box); }
};

struct TPlacement {
  uint32_t Flags;
  const char* Name;
};

// TextLayout already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second testing::Test base.
class Alignment : public TextLayout, public testing::WithParamInterface<TPlacement> {};

// Horizontal ends within a pixel or two of the box's side (side bearings), or the middle on its middle;
// vertically the top of "Hamburg"'s ascenders near the box's top, its descender near the bottom.
TEST_P(Alignment, PutsTheTextWhereTheFlagsSay) {
  const uint32_t flags = GetParam().Flags;
  const TPixelBox ink = Drawn(u"Hamburg", flags);
  ASSERT_FALSE(ink.Empty());
  // The horizontal and vertical bits are masked and judged separately, so a combination such as
  // 0x1A is checked as centred in both directions. The default branch here is horizontal centring.
  switch (flags & FontAlignHorizontal) {
    case 0:
      EXPECT_NEAR(ink.Left, Box.Left, 2);
      break;
    case FontAlignRight:
      EXPECT_NEAR(ink.Right, Box.Right, 2);
      break;
    default:
      EXPECT_NEAR((ink.Left + ink.Right) / 2.0, (Box.Left + Box.Right) / 2, 1.5);
  }
  // A third of the font's line height serves as the vertical tolerance, as the gap between ink and
  // line box depends on the font's ascent and descent.
  const double line = Font.Metrics().LineHeight;
  switch (flags & FontAlignVertical) {
    case 0:
      EXPECT_GE(ink.Top, Box.Top);
      EXPECT_LT(ink.Top, Box.Top + line / 3);
      break;
    case FontAlignBottom:
      EXPECT_LE(ink.Bottom, Box.Bottom);
      EXPECT_GT(ink.Bottom, Box.Bottom - line / 3);
      break;
    // Both vertical centring variants land here. They differ by less than the tolerance; the next
    // test tells them apart.
    default:
      EXPECT_NEAR((ink.Top + ink.Bottom) / 2.0, (Box.Top + Box.Bottom) / 2, line / 3);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryCombination, Alignment,
                         testing::Values(TPlacement{0x00, "LeftTop"}, TPlacement{0x01, "RightTop"},
                                         TPlacement{0x02, "CentreTop"}, TPlacement{0x10, "LeftBottom"},
                                         TPlacement{0x11, "RightBottom"}, TPlacement{0x12, "CentreBottom"},
                                         TPlacement{0x18, "LeftMiddle"}, TPlacement{0x19, "RightMiddle"},
                                         TPlacement{0x1A, "CentreMiddle"}, TPlacement{0x20, "LeftUpper"},
                                         TPlacement{0x21, "RightUpper"}, TPlacement{0x22, "CentreUpper"}),
                         [](const auto& test) { return std::string(test.param.Name); });

TEST_F(TextLayout, CentringOnTheCapitalsCentresCapitalsAndOnTheLowerCaseCentresLowerCase) {
  const TPixelBox capitals = Drawn(u"HH", FontAlignVCenter);
  // 40 is the middle of the layout box, (10 + 70) / 2. Capital H has neither overshoot nor
  // descender, so its ink spans the height of the capitals.
  EXPECT_NEAR((capitals.Top + capitals.Bottom) / 2.0, 40, 1);
  const TPixelBox lower = Drawn(u"xx", FontAlignVCenterUpper);
  EXPECT_NEAR((lower.Top + lower.Bottom) / 2.0, 40, 1);
  // Centring on the lower case puts the middle of the x at 40, and capitals then reach further up
  // from the same baseline.
  EXPECT_LT(Drawn(u"HH", FontAlignVCenterUpper).Top, capitals.Top) << "the upper variant sits higher";
}

TEST_F(TextLayout, UnknownVerticalBitsAndTheFourthAlignmentDrawAtTheTopLeft) {
  const TPixelBox plain = Drawn(u"Hamburg", 0);
  // The first four values use vertical bits that match none of the defined alignments, and 0x03
  // sets both horizontal bits at once. All must give the same corner as no flags.
  for (uint32_t flags : {0x08u, 0x28u, 0x30u, 0x38u, 0x03u}) {
    const TPixelBox ink = Drawn(u"Hamburg", flags);
    EXPECT_EQ(ink.Left, plain.Left) << flags;
    EXPECT_EQ(ink.Top, plain.Top) << flags;
  }
}

// One text with its flags and layout box; the measuring flags are added by the test, so the cases
// hold only those that affect the layout.
struct TMeasureCase {
  const char* Name;
  const char16_t* Text;
  uint32_t Flags;
  TBox Box;
};

class MeasuredBox : public TextLayout, public testing::WithParamInterface<TMeasureCase> {};

// The box measured over the same layout box contains every pixel the same call draws; the pixel box alone
// is the drawn pixels' box, give or take an empty border of the glyph bitmaps.
TEST_P(MeasuredBox, BoundsTheDrawnPixels) {
  const TMeasureCase& c = GetParam();
  const TPixelBox ink = Drawn(c.Text, c.Flags, c.Box);
  // Without ink the inside-out box would make the containment checks below hold for nearly any
  // result.
  ASSERT_FALSE(ink.Empty());
  // Asking for layout and ink together gives a box that covers both, so it may be larger than the
  // ink but never smaller. The ink-only measure further down must match on each side within a
  // pixel.
  const TBox both = Measure(Font, {c.Text, c.Box, c.Flags | FontMeasureLayout | FontMeasureInk | FontMeasureOnly});
  EXPECT_LE(both.Left, ink.Left);
  EXPECT_LE(both.Top, ink.Top);
  EXPECT_GE(both.Right, ink.Right);
  EXPECT_GE(both.Bottom, ink.Bottom);
  const TBox pixels = Measure(Font, {c.Text, c.Box, c.Flags | FontMeasureInk | FontMeasureOnly});
  EXPECT_NEAR(pixels.Left, ink.Left, 1);
  EXPECT_NEAR(pixels.Top, ink.Top, 1);
  EXPECT_NEAR(pixels.Right, ink.Right, 1);
  EXPECT_NEAR(pixels.Bottom, ink.Bottom, 1);
}

INSTANTIATE_TEST_SUITE_P(
    TextsAndFlags, MeasuredBox,
    testing::Values(TMeasureCase{"Plate", u"FREQ", 0x8002 | FontAlignVCenter, {59, 5, 165, 21}},
                    TMeasureCase{"WidePlate", u"AMOUNT", 0x8002 | FontAlignVCenter, {24, 5, 130, 21}},
                    TMeasureCase{"ReadOut", u"60 Hz", 0x8000, {10, 31, 112, 45}},
                    TMeasureCase{"Descenders", u"jump (gy)", FontAlignRight | FontAlignBottom, {0, 0, 190, 75}},
                    TMeasureCase{"TwoLines", u"two\nlines", FontAlignHCenter, {0, 0, 200, 80}},
                    TMeasureCase{"Wrapped", u"wrapped over several lines", FontWordWrap, {5, 0, 150, 80}},
                    TMeasureCase{"Ellipsis", u"an ellipsis cuts this", FontEndEllipsis, {5, 5, 80, 30}}),
    [](const auto& test) { return std::string(test.param.Name); });

TEST_F(TextLayout, TheLayoutBoxIsTheAdvancesAndTheLineHeights) {
  const TFontMetrics metrics = Font.Metrics();
  // The box is far larger than the text, yet the result has the text's size: with the default top
  // left alignment it starts at (0, 0), and its height is one line.
  const TBox one = Measure(Font, {u"Wide", {0, 0, 1048576, 1048576}, FontMeasureLayout | FontMeasureOnly});
  EXPECT_EQ(one.Left, 0);
  EXPECT_EQ(one.Top, 0);
  EXPECT_GT(one.Right, 30);
  EXPECT_DOUBLE_EQ(one.Bottom, metrics.LineHeight);
  const TBox three = Measure(
      Font, {u"Wide\nWide\nWide", {0, 0, 1048576, 1048576}, FontMeasureLayout | FontMeasureOnly, White, 256, 0, 1.5});
  EXPECT_EQ(three.Right, one.Right);
  // Line spacing scales the two steps between lines but not the last line itself. With a line
  // height of 20 this gives 2 * 30 + 20 = 80.
  EXPECT_NEAR(three.Bottom, 2 * 1.5 * metrics.LineHeight + metrics.LineHeight, 1e-9);
}

TEST_F(TextLayout, ExtraSpacingIsAddedBetweenCharactersUpToItsLimit) {
  // The values after the flags are positional in TDraw: colour, alpha, XSpacing, YSpacing, then
  // MaxXSpacing. The layout box is measured because its width is the sum of advances and spacing,
  // without rounding to inked pixels.
  auto width = [&](double spacing, double limit) {
    const TBox box = Measure(
        Font, {u"abcde", {0, 0, 1000, 100}, FontMeasureLayout | FontMeasureOnly, White, 256, spacing, 1, limit});
    return box.Right - box.Left;
  };
  // Five characters have four gaps, and the last character gets no spacing after it. A spacing of
  // 2 therefore adds 8, and 20 limited to 3 adds 12.
  EXPECT_DOUBLE_EQ(width(2, 8), width(0, 8) + 4 * 2);
  EXPECT_DOUBLE_EQ(width(-1, 8), width(0, 8) - 4 * 1);
  EXPECT_DOUBLE_EQ(width(20, 3), width(0, 8) + 4 * 3) << "MaxXSpacing limits it";
  EXPECT_DOUBLE_EQ(width(20, -1), width(0, 8) + 4 * 20) << "a negative limit is none";
  EXPECT_DOUBLE_EQ(width(2, 0), width(0, 8)) << "a limit of 0 allows none";
}

TEST_F(TextLayout, LineBreaksInTheTextStartNewLines) {
  // A carriage return with a line feed counts as one break, a lone carriage return as one too, and
  // an empty line still counts. The three texts have 5, 6 and 4 characters, so the printed size
  // tells which one failed.
  for (const char16_t* text : {u"a\nb\nc", u"a\r\nb\rc", u"a\n\nc"})
    EXPECT_EQ(LineCount(Font, {text, Box}), 3) << std::u16string(text).size();
}

TEST_F(TextLayout, WordWrapBreaksAtSpacesToFitTheBox) {
  const std::u16string text = u"one two three four five six";
  const TBox narrow{20, 0, 90, 80};
  // Without wrapping the same box leaves the text on one line, which shows that the later count
  // comes from the flag.
  EXPECT_EQ(LineCount(Font, {text, narrow}), 1) << "without the flag one line";
  const int32_t lines = LineCount(Font, {text, narrow, FontWordWrap});
  EXPECT_GE(lines, 3);
  const TPixelBox ink = Drawn(text, FontWordWrap, narrow);
  // The pixel of slack on each side allows for ink that reaches slightly past a character's
  // advance.
  EXPECT_GE(ink.Left, narrow.Left - 1);
  EXPECT_LE(ink.Right, narrow.Right + 1);
}

TEST_F(TextLayout, WordWrapBreaksAWordWiderThanTheBoxBetweenCharacters) {
  // The box is only 30 pixels wide, less than the word needs, and the text has no space to break
  // at.
  const TBox narrow{20, 0, 50, 80};
  EXPECT_GE(LineCount(Font, {u"Unbreakable", narrow, FontWordWrap}), 3);
  const TPixelBox ink = Drawn(u"Unbreakable", FontWordWrap, narrow);
  EXPECT_LE(ink.Right, narrow.Right + 1);
  EXPECT_EQ(LineCount(Font, {u"Unbreakable", narrow, FontWordWrap | FontEndEllipsis}), 1)
      << "with an ellipsis the word is cut instead";
}

// Pixels of columns [from, to) of a bitmap drawn with the text at the box's left or right.
std::vector<uint32_t> Columns(const TBitmap& bitmap, int32_t from, int32_t to) {
  std::vector<uint32_t> pixels;
  for (int32_t y = 0; y < bitmap.Height; ++y)
    for (int32_t x = from; x < to; ++x) pixels.push_back(bitmap.At(x, y));
  return pixels;
}

TEST_F(TextLayout, AnEndEllipsisKeepsTheStartAndFitsTheBox) {
  const std::u16string text = u"A rather long caption";
  const TBox narrow{20, 10, 100, 40};
  // Proves that the text overflows the box when nothing cuts it; otherwise the checks below would
  // hold without any ellipsis.
  EXPECT_GT(Drawn(text, 0, narrow).Right, narrow.Right + 10) << "too long for the box";
  TBitmap cut(200, 80), start(200, 80);
  RenderText(Font, cut, {text, narrow, FontEndEllipsis});
  RenderText(Font, start, {u"A rat", narrow});
  EXPECT_LE(cut.Changed().Right, narrow.Right);
  // Both texts start at x = 20, so columns 0 to 39 cover the first 20 pixels of the box, where the
  // cut text must still show the same letters as "A rat".
  EXPECT_EQ(Columns(cut, 0, 40), Columns(start, 0, 40));
}

TEST_F(TextLayout, APathEllipsisKeepsTheFileNameAndFitsTheBox) {
  const std::u16string path = u"/usr/share/fonts/truetype/file.ttf";
  const TBox narrow{20, 10, 130, 40};
  TBitmap cut(200, 80), name(200, 80);
  // Aligning both texts to the right puts the file name's end at the same place, so its pixels can
  // be compared directly. Drawn alone, the name also shows at which column the comparison must
  // begin.
  RenderText(Font, cut, {path, narrow, FontPathEllipsis | FontAlignRight});
  RenderText(Font, name, {u"/file.ttf", narrow, FontAlignRight});
  const TPixelBox ink = cut.Changed();
  EXPECT_GE(ink.Left, narrow.Left);
  EXPECT_LE(ink.Right, narrow.Right + 1);
  const TPixelBox nameInk = name.Changed();
  EXPECT_EQ(Columns(cut, nameInk.Left, 200), Columns(name, nameInk.Left, 200));
  EXPECT_LT(ink.Left, nameInk.Left - 20) << "the head of the path shows before the ellipsis";
}

// Whether columns [from, to) of the picture are those of a piece of the text, at least `least` characters
// long and shorter than the text, drawn alone: from the text's start, or with `fromEnd` up to its end. A piece a line
// keeps is drawn as it is alone; a shorter piece of it may lie a fraction of a pixel apart.
bool ShowsAPieceOf(const TFont& font, const TBitmap& picture, const std::u16string& text, size_t least, bool fromEnd,
                   TBox box, int32_t from, int32_t to) {
  // How many characters survive depends on the font's widths, so each possible length is tried and
  // one match is enough. The full length is left out, so an uncut text does not count as a piece:
  // the 21 characters of "Beginning and the end" are tried from 3 to 20.
  for (size_t length = least; length < text.size(); ++length) {
    TBitmap alone(200, 80);
    // A piece from the end is drawn right-aligned, so its last character lands where the cut line
    // has it.
    const std::u16string piece = fromEnd ? text.substr(text.size() - length) : text.substr(0, length);
    RenderText(font, alone, {piece, box, fromEnd ? FontAlignRight : 0u});
    if (Columns(alone, from, to) == Columns(picture, from, to)) return true;
  }
  return false;
}

TEST_F(TextLayout, APathEllipsisWithoutSeparatorKeepsBothEnds) {
  const TBox narrow{20, 10, 100, 40};
  const std::u16string text = u"Beginning and the end";
  TBitmap cut(200, 80);
  RenderText(Font, cut, {text, narrow, FontPathEllipsis});
  EXPECT_LE(cut.Changed().Right, narrow.Right + 1);
  // Columns 0 to 34 reach 15 pixels into the box, over the kept start and clear of the ellipsis
  // and the tail.
  EXPECT_TRUE(ShowsAPieceOf(Font, cut, text, 3, false, narrow, 0, 35)) << "at least \"Beg\"";
  TBitmap end(200, 80);
  // A second drawing, aligned right, fixes the place of the tail. Its columns from 80 on cover the
  // last 20 pixels of the box and all that lies beyond it.
  RenderText(Font, end, {text, narrow, FontPathEllipsis | FontAlignRight});
  EXPECT_TRUE(ShowsAPieceOf(Font, end, text, 3, true, narrow, 80, 200)) << "at least \"end\"";
}

TEST_F(TextLayout, KeepInsideHoldsAnOverlongLineAtTheBoxStart) {
  const TBox narrow{40, 10, 90, 40};
  const std::u16string text = u"Much too long here";
  // Right alignment lets an overlong line run out at the left, here by more than 10 pixels. With
  // the flag the line starts at the box's left side instead, for right and centred text alike.
  EXPECT_LT(Drawn(text, FontAlignRight, narrow).Left, narrow.Left - 10);
  EXPECT_GE(Drawn(text, FontAlignRight | FontKeepInside, narrow).Left, narrow.Left);
  EXPECT_GE(Drawn(text, FontAlignHCenter | FontKeepInside, narrow).Left, narrow.Left);
}

TEST_F(TextLayout, KeepInsideMovesSlantedInkBackIntoTheBox) {
  TFontAttributes attributes = Attributes(16);
  // A strong slant pushes the top of the last letter past its advance, so the ink leaves the box
  // although the line's width fits it.
  attributes.Italic = 2;
  TFont slanted(OpenSansRegular, attributes);
  const TBox box{20, 10, 120, 60};
  TBitmap loose(200, 80), kept(200, 80);
  RenderText(slanted, loose, {u"lift", box, FontAlignRight});
  RenderText(slanted, kept, {u"lift", box, FontAlignRight | FontKeepInside});
  EXPECT_GT(loose.Changed().Right, box.Right) << "the slant leans past the advance";
  // The flag has to account for the inked pixels here, as a correction by advances alone would
  // find nothing to move.
  EXPECT_LE(kept.Changed().Right, box.Right);
}

TEST_F(TextLayout, KeepInsideHoldsATallTextAtTheBoxTop) {
  // The box is 10 pixels high, less than a line of this font. Bottom alignment therefore pushes
  // the top of the text above y = 30, and the flag gives the top side priority.
  const TBox low{20, 30, 180, 40};
  EXPECT_LT(Drawn(u"Hamburg", FontAlignBottom, low).Top, low.Top);
  EXPECT_GE(Drawn(u"Hamburg", FontAlignBottom | FontKeepInside, low).Top, low.Top);
}

}  // namespace
}  // namespace fonttest
