/*
 * Checks how text is drawn into and measured on a bitmap: placement, clipping, rounding of
 * measured boxes, the glyph cache, bad input and the evenness of letter spacing. Tests on the
 * shared fixture fill its bitmap with one known colour, draw, and take the box of changed pixels
 * as the text's ink. Sizes and spacing are checked with the editor's fonts, the spacing by a
 * helper class that compares drawn letter centres with the font's own advances. The last test
 * compares the editor's texts with a stored picture, within a tolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "src/graphics/FontCacheLibrary.h"
#include "src/graphics/PngFiles.h"
#include "tests/common/Colours.h"
#include "tests/graphics/DIBFixture.h"
#include "tests/graphics/QuickFontFixture.h"

using Platform::TRect;

namespace graphicstest {
namespace {

constexpr uint32_t Sentinel = 0x10203040;
using testcommon::White;

class TextOutTest : public TQuickFontFixture {
 protected:
  TextOutTest() {
    Font.SetName(u"Open Sans");
    Font.SetHeight(20);
    Fill(Dib, Sentinel);
  }
  // The rectangle comes by value, so a measuring flag cannot alter the caller's. The result covers
  // what changed since the last Fill, not just this call, which is why tests that draw twice fill
  // in between.
  TRect Draw(const std::u16string& text, TRectD rect, uint32_t flags, int32_t alpha = 256) {
    Dib.TextOutF(Font, text, rect, flags, White, alpha);
    return ChangedBox(Dib, Sentinel);
  }
  TQuickFont Font;
  TDIB Dib{200, 80};
};

TEST_F(TextOutTest, AlphaZeroWithoutMeasuringDoesNothing) {
  FillRandom(Dib);
  const std::vector<uint8_t> before = PixelBytes(Dib);
  TRectD rect{10, 10, 190, 70};
  Dib.TextOutF(Font, u"FREQ", rect, 0, White, 0);
  Dib.TextOutF(Font, u"FREQ", rect, qfClipToRect, White, -5);
  EXPECT_EQ(PixelBytes(Dib), before);
  EXPECT_EQ(rect, (TRectD{10, 10, 190, 70}));
  Dib.TextOutF(Font, u"FREQ", rect, qfMeasureLayout, White, 0);
  EXPECT_EQ(PixelBytes(Dib), before) << "a measurement draws nothing at alpha 0";
  EXPECT_GT(rect.Right - rect.Left, 20);
}

// One combination of alignment flags and the side of the box the ink must then lie against.
// Vertical uses the same coding: -1 top, 0 centred, 1 bottom.
struct TPlacementCase {
  const char* Name;
  uint32_t Flags;
  int Horizontal;  // -1 left, 0 centred, 1 right
  int Vertical;
};

class Placement : public TextOutTest, public testing::WithParamInterface<TPlacementCase> {};

// The box is 180 × 60 at (10, 10); capitals 20 pixels high are about 14 pixels tall.
TEST_P(Placement, FollowsTheLayoutFlags) {
  const TRect ink = Draw(u"FREQ", {10, 10, 190, 70}, GetParam().Flags);
  ASSERT_FALSE(Platform::IsRectEmpty(ink));
  switch (GetParam().Horizontal) {
    case -1:
      EXPECT_NEAR(ink.Left, 10, 3);
      break;
    case 1:
      EXPECT_NEAR(ink.Right, 190, 3);
      break;
    default:
      EXPECT_NEAR((ink.Left + ink.Right) / 2.0, 100, 2);
  }
  switch (GetParam().Vertical) {
    case -1:
      // The layout places the line, not the capitals, so some blank space above the ink is
      // allowed: it may start from 10 to 18.
      EXPECT_GE(ink.Top, 10);
      EXPECT_LE(ink.Top, 18);
      break;
    case 1:
      EXPECT_LE(ink.Bottom, 70);
      EXPECT_GE(ink.Bottom, 62);
      break;
    default:
      EXPECT_NEAR((ink.Top + ink.Bottom) / 2.0, 40, 1.5);
  }
}

INSTANTIATE_TEST_SUITE_P(TextOut, Placement,
                         testing::Values(TPlacementCase{"LeftTop", 0, -1, -1},
                                         TPlacementCase{"RightTop", FontAlignRight, 1, -1},
                                         TPlacementCase{"CentreTop", FontAlignHCenter, 0, -1},
                                         TPlacementCase{"LeftBottom", FontAlignBottom, -1, 1},
                                         TPlacementCase{"RightBottom", FontAlignRight | FontAlignBottom, 1, 1},
                                         TPlacementCase{"CentreCentre", FontAlignHCenter | FontAlignVCenter, 0, 0},
                                         TPlacementCase{"LeftCentre", FontAlignVCenter, -1, 0}),
                         [](const auto& test) { return std::string(test.param.Name); });

TEST_F(TextOutTest, TheMeasuredPixelBoxBoundsWhatIsDrawn) {
  for (uint32_t flags : {0u, 0x1Au, 0x11u}) {
    Fill(Dib, Sentinel);
    TRectD measured{10, 10, 190, 70};
    // The call draws and also replaces the rectangle with the box of the ink. The rectangle is
    // therefore made anew in each pass, or a layout would start from the previous result.
    Dib.TextOutF(Font, u"AMOUNT 60 Hz", measured, flags | qfMeasureInk, White, 256);
    const TRect ink = ChangedBox(Dib, Sentinel);
    EXPECT_LE(measured.Left, ink.Left) << flags;
    EXPECT_LE(measured.Top, ink.Top) << flags;
    EXPECT_GE(measured.Right, ink.Right) << flags;
    EXPECT_GE(measured.Bottom, ink.Bottom) << flags;
    // Bounding is not enough, since the whole bitmap would do that. The left and bottom edges must
    // also be tight: with ink starting at column 12, the measured left has to lie above 11.
    EXPECT_LT(ink.Left - measured.Left, 1.0) << flags;
    EXPECT_LT(measured.Bottom - ink.Bottom, 1.0) << flags;
  }
}

TEST_F(TextOutTest, MeasuringAgreesWithTheLayoutBoxOfADrawing) {
  TRectD layout{10, 10, 190, 70};
  Dib.TextOutF(Font, u"AMOUNT", layout, qfMeasureLayout, White, 256);
  const TSizeD size = Font.MeasureTextF(u"AMOUNT", 0, false);
  EXPECT_DOUBLE_EQ(layout.Right - layout.Left, size.Width);
  EXPECT_DOUBLE_EQ(layout.Bottom - layout.Top, size.Height);
  EXPECT_DOUBLE_EQ(layout.Left, 10);
  EXPECT_DOUBLE_EQ(layout.Top, 10);
  const Platform::TSize whole = Font.MeasureText(u"AMOUNT", 0x1A);
  // Rounded up from just below a half, in double precision: a whole odd width gains a pixel.
  EXPECT_GE(whole.Width, std::ceil(size.Width));
  // A fractional width leaves one answer: 57.3 must give 58. A whole one leaves two: 57.0 may give
  // 57 or, by the rounding described above, 58.
  EXPECT_LE(whole.Width, std::floor(size.Width) + 1);
  EXPECT_EQ(whole.Height, static_cast<int32_t>(std::nearbyint(size.Height)));
  EXPECT_GT(Font.MeasureText(u"AMOUNT AMOUNT", 0).Width, whole.Width);
}

TEST_F(TextOutTest, IsClippedToTheClipRectangle) {
  const TRect clip{40, 20, 90, 35};
  Dib.SetClipRect(clip);
  const TRect ink = Draw(u"FREQ AMOUNT", {10, 10, 190, 70}, 0);
  ASSERT_FALSE(Platform::IsRectEmpty(ink));
  EXPECT_GE(ink.Left, clip.Left);
  EXPECT_GE(ink.Top, clip.Top);
  EXPECT_LE(ink.Right, clip.Right);
  EXPECT_LE(ink.Bottom, clip.Bottom);
}

TEST_F(TextOutTest, TheClipFlagLimitsDrawingToTheRoundedRectangle) {
  // The rectangle rounds to (10, 10, 61, 22): 10.4 goes down, 60.6 up, and 22.5 to its even
  // neighbour 22. Ink in a 23rd row would mean that halves are rounded up.
  const TRect ink = Draw(u"FREQ AMOUNT", {10.4, 10, 60.6, 22.5}, qfClipToRect);
  ASSERT_FALSE(Platform::IsRectEmpty(ink));
  EXPECT_GE(ink.Left, 10);
  EXPECT_LE(ink.Right, 61);
  EXPECT_LE(ink.Bottom, 22);
  TRect whole;
  Dib.GetBoundsRect(whole);
  EXPECT_EQ(Dib.ClipRect(), whole) << "the clip is put back";
}

TEST_F(TextOutTest, AClipThatComesToNothingMeasuresZero) {
  // The clip begins at column 100 and the text's rectangle ends at 60, so they have nothing in
  // common. The measured box then becomes all zeros instead of keeping its old position.
  Dib.SetClipRect({100, 0, 200, 80});
  TRectD rect{10, 10, 60, 30};
  Dib.TextOutF(Font, u"FREQ", rect, qfClipToRect | qfMeasureLayout, White, 256);
  EXPECT_EQ(rect, TRectD{});
  EXPECT_TRUE(Platform::IsRectEmpty(ChangedBox(Dib, Sentinel)));
  EXPECT_EQ(Dib.ClipRect(), (TRect{100, 0, 200, 80}));
}

TEST_F(TextOutTest, DrawsInLogicalCoordinates) {
  const TRect plain = Draw(u"FREQ", {10, 10, 190, 70}, 0);
  Fill(Dib, Sentinel);
  Dib.MoveOrigin(7, 3);
  const TRect moved = Draw(u"FREQ", {10, 10, 190, 70}, 0);
  EXPECT_EQ(moved.Left, plain.Left + 7);
  EXPECT_EQ(moved.Top, plain.Top + 3);
}

TEST_F(TextOutTest, YOffsetMovesTheTextButNotItsLayoutBox) {
  const TRect plain = Draw(u"FREQ", {10, 10, 190, 70}, 0);
  Fill(Dib, Sentinel);
  Font.SetYOffset(5);
  // Layout and ink are measured in separate calls with a rectangle each, since a call leaves its
  // result in the one it was given. Only the ink box follows the offset.
  TRectD rect{10, 10, 190, 70};
  Dib.TextOutF(Font, u"FREQ", rect, qfMeasureLayout, White, 256);
  const TRect shifted = ChangedBox(Dib, Sentinel);
  EXPECT_EQ(shifted.Top, plain.Top + 5);
  EXPECT_DOUBLE_EQ(rect.Top, 10);
  TRectD ink{10, 10, 190, 70};
  Fill(Dib, Sentinel);
  Dib.TextOutF(Font, u"FREQ", ink, qfMeasureInk, White, 256);
  EXPECT_NEAR(ink.Top, shifted.Top, 1.0) << "the pixels' box is where they are";
}

TEST_F(TextOutTest, TextOutRoundsAMeasuredBox) {
  TRect rect{10, 10, 190, 70};
  Dib.TextOut(Font, u"AMOUNT", rect, FontAlignHCenter | FontAlignVCenter | qfMeasureLayout, White, 256);
  TRectD exact{10, 10, 190, 70};
  Fill(Dib, Sentinel);
  Dib.TextOutF(Font, u"AMOUNT", exact, 0x1A | qfMeasureLayout, White, 256);
  EXPECT_EQ(
      rect,
      (TRect{static_cast<int32_t>(std::nearbyint(exact.Left)), static_cast<int32_t>(std::nearbyint(exact.Top)),
             static_cast<int32_t>(std::nearbyint(exact.Right)), static_cast<int32_t>(std::nearbyint(exact.Bottom))}));
  TRect drawn{10, 10, 190, 70};
  Dib.TextOut(Font, u"AMOUNT", drawn, 0, White, 256);
  EXPECT_EQ(drawn, (TRect{10, 10, 190, 70})) << "without a measuring flag the rectangle stays";
}

TEST_F(TextOutTest, ACaptionDrawnTwiceIsServedFromTheCache) {
  // The first drawing loads whatever glyphs are not cached yet. The counters belong to the
  // library, not to this test, so only the difference between two readings counts: one hit for
  // each of the six letters.
  Draw(u"AMOUNT", {10, 10, 190, 70}, 0);
  const TFontCacheStats first = FontCacheLibrary::GetStats();
  Fill(Dib, Sentinel);
  Draw(u"AMOUNT", {10, 10, 190, 70}, 0);
  const TFontCacheStats second = FontCacheLibrary::GetStats();
  EXPECT_EQ(second.GlyphMisses, first.GlyphMisses);
  EXPECT_EQ(second.GlyphHits - first.GlyphHits, 6u);
}

TEST_F(TextOutTest, OnlyThirtyTwoBitBitmapsAreDrawnInto) {
  TDIB dib(100, 30, 24);
  TRectD rect{0, 0, 100, 30};
  const std::vector<uint8_t> before = PixelBytes(dib);
  dib.TextOutF(Font, u"FREQ", rect, qfMeasureLayout, White, 256);
  EXPECT_EQ(PixelBytes(dib), before);
  EXPECT_GT(rect.Right, 20) << "a measurement still measures";
}

struct TBadInputCase {
  const char* Name;
  std::u16string Text;
  float Height;
  TRect Clip;
};

class BadInput : public TextOutTest, public testing::WithParamInterface<TBadInputCase> {};

TEST_P(BadInput, DrawsNothingOutsideTheClip) {
  Font.SetHeight(GetParam().Height);
  Dib.SetClipRect(GetParam().Clip);
  for (uint32_t flags : {0u, 0x81Au, 0x40u | 0x100u | qfMeasuring, qfClipToRect}) {
    // Larger than the 200 × 80 bitmap on each side, so the rectangle alone keeps nothing inside.
    // It is made anew in each pass because measuring flags write to it. The alpha of 272 lies
    // above the 256 used elsewhere.
    TRectD rect{-5, -5, 300, 120};
    Dib.TextOutF(Font, GetParam().Text, rect, flags, White, 272);
  }
  const TRect ink = ChangedBox(Dib, Sentinel);
  // Drawing nothing is allowed. For the clip from 50 to 50 it is the only way to pass, as ink with
  // some width cannot start at 50 or later and end at 50 or earlier.
  if (!Platform::IsRectEmpty(ink)) {
    EXPECT_GE(ink.Left, GetParam().Clip.Left);
    EXPECT_GE(ink.Top, GetParam().Clip.Top);
    EXPECT_LE(ink.Right, GetParam().Clip.Right);
    EXPECT_LE(ink.Bottom, GetParam().Clip.Bottom);
  }
}

// The 200000 letters run far past their clip. In the last text the escape ends at Z, which is no
// hexadecimal digit, so the string is A, half of a surrogate pair, and Z.
INSTANTIATE_TEST_SUITE_P(TextOut, BadInput,
                         testing::Values(TBadInputCase{"EmptyText", u"", 20, {0, 0, 200, 80}},
                                         TBadInputCase{
                                             "EnormousText", std::u16string(200000, u'W'), 20, {5, 5, 150, 60}},
                                         TBadInputCase{"ZeroSizeClip", u"FREQ", 20, {50, 20, 50, 20}},
                                         TBadInputCase{"SmallestHeight", u"FREQ", 1, {0, 0, 200, 80}},
                                         TBadInputCase{"LargestHeight", u"FREQ", 1000, {20, 10, 120, 50}},
                                         TBadInputCase{"LoneSurrogate", u"A\xD800Z", 20, {0, 0, 200, 80}}),
                         [](const auto& test) { return std::string(test.param.Name); });

// The editor's caption font: Arial at 9 pixels, emboldened, its advances widened to match.
void SetCaptionFont(TQuickFont& font) {
  font.SetName(u"Arial");
  font.SetHeight(9);
  font.SetWeight(0.5f);
  font.SetXSpacing(0.65);
}

struct TMeasureCase {
  const char* Name;
  const char16_t* Font;  // a preset, or the editor's caption font
  const char16_t* Text;
  int32_t Width;
  int32_t Height;
};

// Caption is a key of these tests, not a font name. Other names go straight to the font, and no
// height is set for them here.
void SetFont(TQuickFont& font, std::u16string_view name) {
  if (name == u"Caption")
    SetCaptionFont(font);
  else
    font.SetName(std::u16string(name));
}

class EditorMeasure : public TextOutTest, public testing::WithParamInterface<TMeasureCase> {};

// The sizes the editor lays its texts out by: the advances the hinting gives, whatever positions the glyphs
// are drawn at.
TEST_P(EditorMeasure, IsTheLayoutsWholePixelAdvances) {
  TQuickFont font;
  SetFont(font, GetParam().Font);
  const Platform::TSize size = font.MeasureText(GetParam().Text, 0);
  EXPECT_EQ(size.Width, GetParam().Width);
  EXPECT_EQ(size.Height, GetParam().Height);
}

INSTANTIATE_TEST_SUITE_P(TextOut, EditorMeasure,
                         testing::Values(TMeasureCase{"CaptionFREQ", u"Caption", u"FREQ", 27, 10},
                                         TMeasureCase{"CaptionAMOUNT", u"Caption", u"AMOUNT", 43, 10},
                                         TMeasureCase{"NormalAMOUNT", u"P_Normal", u"AMOUNT", 48, 15},
                                         TMeasureCase{"NormalReadOut", u"P_Normal", u"60 Hz", 30, 15},
                                         TMeasureCase{"SmallName", u"P_Small", u"P_Small", 35, 12},
                                         TMeasureCase{"LargeReadOut", u"P_Large", u"60 Hz", 34, 18}),
                         [](const auto& test) { return std::string(test.param.Name); });

// How evenly a text is spaced. Each letter's ink centre, as drawn, is set against where the font's own
// advances put it: the same letters with light hinting, whose layout keeps the designed advances, give each
// letter its place (the width of the text up to it) and its centre within that place (where it lies drawn
// alone). The spread is how much that error changes from one letter to the next, at most: how much wider or
// narrower one gap is drawn than another, against the design. Spaces have no centre; only the rows above the
// baseline count, so that an underscore does not join its neighbours.
class TSpacing {
 public:
  // Light hinting goes on a copy, so the font under test keeps its own. The baseline is the lower
  // edge of a drawn H, which stands on it. It is found with Draw directly, because Columns looks
  // only at rows above FBaseline and would return zeros while that is still 0.
  explicit TSpacing(TQuickFont& font) : FFont(font) {
    FDesigned.Assign(&font);
    FDesigned.SetHinting(QFH_Light);
    TDIB dib(Width, Height);
    Draw(dib, FFont, u"H");
    FBaseline = ChangedBox(dib, 0).Bottom;
  }

  // Errors of 0.1, 0.3 and -0.1 give steps of 0.2 and -0.4 and a spread of 0.6. A shift of the
  // whole text adds the same to each error and drops out, and so does an even widening: errors of
  // 0, 0.5 and 1 give a spread of 0.
  double Spread(const std::u16string& text) {
    std::vector<TLetter> letters;
    for (size_t k = 0; k < text.size(); ++k) {
      const TInk ink = InkOf(Columns(FDesigned, text.substr(k, 1)));
      // The width up to and including the letter, less that of the letter alone, takes in kerning
      // before it: if A and V are 7 wide each and AV is 13, V's place is 6. A space is left out
      // for want of ink, but its width still counts in later places.
      if (ink.Total > 0) letters.push_back({Measured(text.substr(0, k + 1)) - Measured(text.substr(k, 1)), ink});
    }
    const std::vector<double> errors = Errors(letters, Columns(FFont, text));
    std::vector<double> steps;
    for (size_t k = 1; k < errors.size(); ++k) steps.push_back(errors[k] - errors[k - 1]);
    // Fewer than two inked letters give no steps, and the iterators below must not be read from an
    // empty vector.
    if (steps.empty()) return 0;
    return *std::max_element(steps.begin(), steps.end()) - *std::min_element(steps.begin(), steps.end());
  }

 private:
  static constexpr int32_t Left = 10, Width = 400, Height = 40;
  // Ink over columns [Left, Right) and its centre, from the pen's start.
  struct TInk {
    double Left = 0, Right = 0, Centre = 0, Total = 0;
  };
  struct TLetter {
    double Place;
    TInk Ink;  // drawn alone
  };

  static void Draw(TDIB& dib, TQuickFont& font, const std::u16string& text) {
    // Columns reads the top byte of the pixels as ink, so it must be 0 before the text is drawn.
    Fill(dib, 0);
    TRectD rect{Left, 5, Width - Left, Height - 5};
    dib.TextOutF(font, text, rect, 0, White, 256);
  }

  // The ink of each column, in alpha levels, above the baseline.
  std::vector<double> Columns(TQuickFont& font, const std::u16string& text) const {
    TDIB dib(Width, Height);
    Draw(dib, font, text);
    std::vector<double> columns(Width, 0);
    for (int32_t y = 0; y < FBaseline; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(dib.ScanLine(y));
      for (size_t x = 0; x < columns.size(); ++x) columns[x] += row[x] >> 24;
    }
    return columns;
  }

  // Each letter's drawn centre less its designed one. The letters part at the emptiest column near the
  // middle of each gap the design leaves, the design stretched to the drawn text's ink.
  static std::vector<double> Errors(const std::vector<TLetter>& letters, const std::vector<double>& drawn) {
    // Cuts the drawn text into consecutive ranges of columns, one for each letter. A range begins
    // where the last one ended, and the final one runs to the bitmap's edge, so no ink is lost or
    // counted twice.
    std::vector<double> errors;
    if (letters.empty()) return errors;
    const TInk whole = InkOf(drawn);
    const double designedLeft = letters.front().Place + letters.front().Ink.Left;
    // Drawn width over designed width of the ink. A design 40 pixels wide drawn 42 wide gives
    // 1.05, and a gap 20 pixels into the design is then looked for 21 pixels into the drawing.
    const double stretch =
        (whole.Right - whole.Left) / (letters.back().Place + letters.back().Ink.Right - designedLeft);
    size_t begin = 0;
    for (size_t i = 0; i < letters.size(); ++i) {
      size_t end = drawn.size();
      if (i + 1 < letters.size()) {
        const double gap =
            (letters[i].Place + letters[i].Ink.Right + letters[i + 1].Place + letters[i + 1].Ink.Left) / 2;
        // Back to bitmap columns: with the pen at 10, drawn ink starting 1 pixel after it and the
        // gap 21 pixels further on, the search is round column 32.
        end = Emptiest(drawn, begin, Left + whole.Left + (gap - designedLeft) * stretch);
      }
      errors.push_back(InkOf(drawn, begin, end).Centre - (letters[i].Place + letters[i].Ink.Centre));
      begin = end;
    }
    return errors;
  }

  static TInk InkOf(const std::vector<double>& columns, size_t begin = 0, size_t end = SIZE_MAX) {
    TInk ink;
    double moment = 0;
    for (size_t x = begin; x < std::min(end, columns.size()); ++x) {
      if (columns[x] == 0) continue;
      if (ink.Total == 0) ink.Left = static_cast<double>(x) - Left;
      ink.Right = static_cast<double>(x + 1) - Left;
      ink.Total += columns[x];
      // A column's ink sits at its middle, hence the half. Equal ink in columns 12 and 13 has its
      // mean at 13, which is 3 from the pen at 10, while Left is 2 and Right is 4.
      moment += (static_cast<double>(x) + 0.5) * columns[x];
    }
    if (ink.Total > 0) ink.Centre = moment / ink.Total - Left;
    return ink;
  }

  // The emptiest column within a pixel of `around` and past the letter's first column.
  static size_t Emptiest(const std::vector<double>& columns, size_t begin, double around) {
    const auto middle = static_cast<int64_t>(std::floor(around));
    // The fallback if no candidate is within the limits: one column past the start, so the
    // letter's range is not empty.
    size_t best = begin + 1;
    bool found = false;
    // The middle comes first and only a lower value replaces it, so ties stay with it. For 32.7
    // the columns 32, 31 and 33 are tried, and inks of 90, 40 and 40 choose 31. Signed numbers
    // keep middle - 1 valid when the middle is 0.
    for (int64_t x : {middle, middle - 1, middle + 1}) {
      if (x <= static_cast<int64_t>(begin) || x >= static_cast<int64_t>(columns.size())) continue;
      const auto column = static_cast<size_t>(x);
      if (!found || columns[column] < columns[best]) best = column;
      found = true;
    }
    return best;
  }

  double Measured(const std::u16string& text) { return FDesigned.MeasureTextF(text, 0, true).Width; }

  TQuickFont& FFont;
  TQuickFont FDesigned;
  int32_t FBaseline = 0;
};

struct TSpacingCase {
  const char* Name;
  const char16_t* Font;  // a preset, or the editor's caption font
  const char16_t* Text;
};

class EvenSpacing : public TextOutTest, public testing::WithParamInterface<TSpacingCase> {};

// Rows of capitals and the editor's own texts, in the fonts it draws them with. Glyphs placed to a quarter of
// a pixel lie within an eighth of their places, so neighbouring gaps differ by half a pixel at most (a
// little more where edge pixels round); on whole pixels they differ by a pixel, which shows at these sizes.
TEST_P(EvenSpacing, FollowsTheFontsOwnAdvances) {
  TQuickFont font;
  SetFont(font, GetParam().Font);
  // An error lies within 0.125 of a pixel either way, so a step between two errors lies within
  // 0.25, and two steps differ by at most 0.5. The rest up to 0.6 is for rounded edge pixels.
  EXPECT_LE(TSpacing(font).Spread(GetParam().Text), 0.6);
}

INSTANTIATE_TEST_SUITE_P(
    TextOut, EvenSpacing,
    testing::Values(
        TSpacingCase{"CaptionH", u"Caption", u"HHHHHH"}, TSpacingCase{"CaptionN", u"Caption", u"NNNN"},
        TSpacingCase{"CaptionFREQ", u"Caption", u"FREQ"}, TSpacingCase{"CaptionAMOUNT", u"Caption", u"AMOUNT"},
        TSpacingCase{"NormalH", u"P_Normal", u"HHHHHH"}, TSpacingCase{"NormalN", u"P_Normal", u"NNNN"},
        TSpacingCase{"NormalAMOUNT", u"P_Normal", u"AMOUNT"}, TSpacingCase{"NormalReadOut", u"P_Normal", u"60 Hz"},
        TSpacingCase{"SmallH", u"P_Small", u"HHHHHH"}, TSpacingCase{"SmallName", u"P_Small", u"P_Small"},
        TSpacingCase{"SmallBoldN", u"P_SmallBold", u"NNNN"}, TSpacingCase{"LargeReadOut", u"P_Large", u"60 Hz"}),
    [](const auto& test) { return std::string(test.param.Name); });

// The editor's captions and read-out at their designed fonts, on its panel colours.
void DrawEditorTexts(TDIB& dib) {
  Fill(dib, 0xFF3C4346);
  TQuickFont caption;
  SetCaptionFont(caption);
  caption.SetColor(0xB7B0A2);
  TQuickFont readOut;
  readOut.SetName(u"P_Normal");
  readOut.SetColor(0xB7B3E5);
  const uint32_t centred = FontAlignHCenter | FontAlignVCenter;
  // The loop copies each pair, which gives TextOut a rectangle of its own that it may write to.
  for (auto [text, rect] : {std::pair{u"FREQ", TRect{59, 5, 165, 21}}, std::pair{u"AMOUNT", TRect{224, 5, 330, 21}}}) {
    dib.FillRoundRect(rect, 3, 0xFF444D53, 256, TCorners::All);
    dib.TextOut(caption, text, rect, centred, caption.ColorAsDIB(), 256);
  }
  TRect value{60, 31, 162, 45};
  dib.TextOut(readOut, u"60 Hz", value, 0, readOut.ColorAsDIB(), 256);
}

TDecodedImage ImageOf(const TDIB& dib) {
  // Rows are copied one at a time because the stride decides where the next one starts. Pixels are
  // read as 32-bit values, so the bitmap must have that depth, though the image is marked as
  // 24-bit.
  TDecodedImage image;
  image.Width = dib.Width();
  image.Height = dib.Height();
  image.BitCount = 24;
  for (int32_t y = 0; y < dib.Height(); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(dib.StoreBits() + y * dib.Stride());
    image.Pixels.insert(image.Pixels.end(), row, row + dib.Width());
  }
  return image;
}

// A file that cannot be opened gives an empty vector, not an error, so the caller has to check for
// that.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The glyphs come from the machine's FreeType: another version may move an edge pixel's coverage a little,
// so every channel may differ by 24 levels and the mean difference may reach one level.
TEST_F(TextOutTest, TheEditorsTextsMatchTheReviewedPicture) {
  TDIB editor(335, 55);
  DrawEditorTexts(editor);
  const TDecodedImage drawn = ImageOf(editor);
  // The drawing is written out before anything is checked, so it can be looked at when the
  // reference is absent or differs.
  const std::filesystem::path output = std::filesystem::path(GRAPHICS_TEST_OUTPUT_DIR) / "EditorTexts.png";
  std::filesystem::create_directories(output.parent_path());
  const std::vector<uint8_t> png = WritePng(drawn, 0);
  std::ofstream(output, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  const std::vector<uint8_t> referenceBytes =
      ReadFile(std::filesystem::path(GRAPHICS_TEST_DATA_DIR) / "EditorTexts.png");
  ASSERT_FALSE(referenceBytes.empty()) << "no reference picture; review " << output;
  const TDecodedImage reference = ReadPng(referenceBytes, false);
  // The loop below indexes both pictures with one counter, so equal sizes are a condition for
  // going on.
  ASSERT_EQ(reference.Width, drawn.Width);
  ASSERT_EQ(reference.Height, drawn.Height);
  int32_t largest = 0;
  uint64_t total = 0;
  for (size_t i = 0; i < drawn.Pixels.size(); ++i) {
    for (int32_t channel = 0; channel < 3; ++channel) {
      const int32_t difference =
          std::abs(ColourByte(drawn.Pixels[i], channel) - ColourByte(reference.Pixels[i], channel));
      largest = std::max(largest, difference);
      total += static_cast<uint64_t>(difference);
    }
  }
  EXPECT_LE(largest, 24) << output;
  // The 335 × 55 pixels with 3 channels make 55275 values, so the differences may add up to 55275.
  // The first limit catches a single bad pixel, this one a small change spread over the picture.
  EXPECT_LE(static_cast<double>(total) / static_cast<double>(drawn.Pixels.size() * 3), 1.0) << output;
}

}  // namespace
}  // namespace graphicstest
