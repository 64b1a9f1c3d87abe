/*
 * Feeds the font library damaged files, empty or huge texts, impossible clips and numbers that are
 * no numbers, and checks that each call returns and that pixels change only where they may. Most
 * tests draw through DrawInClip, which checks the surroundings of the clip after each call; where
 * the drawing helper would not allow the bad input, the test fills a text record by hand and calls
 * the font's Text operation itself. Often the expected result is only that nothing outside the
 * clip is touched, not what the text looks like.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "tests/common/Colours.h"
#include "tests/fontcache/FontCacheFixture.h"

namespace fonttest {
namespace {

using testcommon::White;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

// A 40 × 20 clip in the middle of a 120 × 60 bitmap: whatever a record asks for, nothing outside changes.
class BadInput : public testing::Test {
 protected:
  // The fill has alpha 0x20 and channels of 0x10, a valid premultiplied colour, so a check for
  // premultiplied pixels can fail only through drawing.
  TBitmap Bitmap{120, 60, 0x20101010};

  void DrawInClip(const TFont& font, const TDraw& draw) {
    DrawClipped(font, Bitmap, draw, 40, 20, 40, 20);
    ExpectNothingOutsideTheClip();
  }
  void ExpectNothingOutsideTheClip() const {
    const TPixelBox changed = Bitmap.Changed();
    // With no change there is no box to compare, and drawing nothing is an allowed outcome here.
    if (changed.Empty()) return;
    EXPECT_GE(changed.Left, 40);
    EXPECT_GE(changed.Top, 20);
    // The clip starts at (40, 20) and is 40 by 20, so its far edges are 40 + 40 = 80 and 20 + 20 =
    // 40.
    EXPECT_LE(changed.Right, 80);
    EXPECT_LE(changed.Bottom, 40);
  }
};

std::vector<char> FileBytes(const std::string& path) {
  // A file that cannot be opened gives an empty vector rather than an error, so the caller has to
  // check the size.
  std::ifstream stream(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The font file cut short at many lengths, and one of noise: each gives a font that draws at most what it
// can, inside the clip.
TEST_F(BadInput, TruncatedOrDamagedFontFiles) {
  const std::vector<char> font = FileBytes(OpenSansRegular);
  ASSERT_GT(font.size(), 1000u);
  const std::string path = testing::TempDir() + "fontcache_truncated.ttf";
  std::vector<std::vector<char>> versions;
  for (size_t length :
       {size_t{1}, size_t{12}, size_t{100}, size_t{1000}, size_t{20000}, font.size() / 2, font.size() - 1})
    versions.emplace_back(font.begin(), font.begin() + static_cast<ptrdiff_t>(length));
  std::vector<char> noise = font;
  // XOR with a value other than zero changes every byte it touches, starting with the first; the
  // length of the file stays right.
  for (size_t i = 0; i < noise.size(); i += 7) noise[i] = static_cast<char>(noise[i] ^ 0x5A);
  versions.push_back(noise);
  for (const std::vector<char>& bytes : versions) {
    {
      // The inner block closes the stream, so all bytes are on disk before the font opens the
      // file.
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // All versions share one path, so the library is cleaned up first to keep data from the
    // previous version from being used for this one.
    Library().CleanUp();
    TFont damaged(path);
    // The text box reaches beyond the clip on every side, so text that does get drawn has to be
    // cut.
    DrawInClip(damaged, {u"Damaged Wg", {-40, -20, 80, 40}, FontWordWrap});
    Measure(damaged, {u"Damaged", {0, 0, 100, 100}, FontMeasureInk | FontMeasureLayout | FontMeasureOnly});
  }
  std::remove(path.c_str());
}

TEST_F(BadInput, AnEmptyFileOrAFolderIsNoFont) {
  const std::string path = testing::TempDir() + "fontcache_empty.ttf";
  { std::ofstream out(path, std::ios::trunc); }
  // Three paths that hold no font data: a file of zero bytes, a folder and an empty name.
  for (const std::string& file : {path, testing::TempDir(), std::string()}) {
    TFont font(file);
    DrawInClip(font, {u"Nothing", {0, 0, 40, 20}});
    EXPECT_EQ(Bitmap.ChangedCount(), 0u) << file;
  }
  std::remove(path.c_str());
}

TEST_F(BadInput, AnEmptyOrMissingTextDrawsNothingAndMeasuresOneEmptyLine) {
  TFont font(OpenSansRegular);
  DrawInClip(font, {u"", {0, 0, 40, 20}});
  EXPECT_EQ(Bitmap.ChangedCount(), 0u);
  const TBox box = Measure(font, {u"", {3, 4, 40, 20}, FontMeasureInk | FontMeasureLayout | FontMeasureOnly});
  // The box keeps its left edge at 3 and has no width, but it is one line high, so a caller can
  // still place a caret or stack lines.
  EXPECT_EQ(box.Left, 3);
  EXPECT_EQ(box.Right, 3);
  EXPECT_DOUBLE_EQ(box.Bottom - box.Top, font.Metrics().LineHeight);
  // Filled by hand because the text pointer has to stay null, which the zeroed record provides.
  TFontTextRecord record{};
  record.Pixels = Bitmap.Row(20) + 40;
  record.Stride = Bitmap.Stride();
  record.ClipWidth = 40;
  record.ClipHeight = 20;
  record.Right = 40;
  record.Bottom = 20;
  record.Alpha = 256;
  record.Colour = White;
  // The two nulls differ: a record without text is handled and returns 1, while no record at all
  // returns 0.
  EXPECT_EQ(font.Object()->Operations->Text(font.Object(), &record), 1) << "a null text is an empty one";
  EXPECT_EQ(font.Object()->Operations->Text(font.Object(), nullptr), 0);
  EXPECT_EQ(Bitmap.ChangedCount(), 0u);
}

TEST_F(BadInput, AnEnormousTextIsReadUpToItsLimit) {
  TFont font(OpenSansRegular, Attributes(8));
  std::u16string huge(FontTextMaxLength + 1000, u'W');
  const TBox one = Measure(font, {u"W", {0, 0, 1, 1}, FontMeasureLayout | FontMeasureOnly});
  const TBox all = Measure(font, {huge, {0, 0, 1, 1}, FontMeasureLayout | FontMeasureOnly});
  // The text is 1000 characters over the limit. A width of one W times the limit, within 1, shows
  // that the excess is not counted.
  EXPECT_NEAR(all.Right, one.Right * FontTextMaxLength, 1);
  DrawInClip(font, {huge, {-1e6, 0, 40, 20}, FontAlignRight});
  DrawInClip(font, {huge, {0, 0, 40, 20}, FontEndEllipsis});
  DrawInClip(font, {huge, {0, 0, 40, 20}, FontPathEllipsis});
  // Spaces at 100, 201, 302 and so on make words of 100 characters, which gives word wrap places
  // to break. The box then starts far above the clip and is aligned at the bottom, so many lines
  // lie outside it.
  for (size_t i = 100; i < huge.size(); i += 101) huge[i] = u' ';
  DrawInClip(font, {huge, {0, -100000, 2000, 20}, FontWordWrap | FontAlignBottom});
  EXPECT_GT(Bitmap.ChangedCount(), 0u);
}

TEST_F(BadInput, AClipWithoutPixelsDrawsNothingButMeasures) {
  TFont font(OpenSansRegular);
  // Zero and negative sizes are tried in each direction separately, so one good side cannot hide a
  // bad one.
  for (auto [width, height] : {std::pair{0, 20}, std::pair{40, 0}, std::pair{-5, 20}, std::pair{40, -1}}) {
    const TFontTextRecord record =
        DrawClipped(font, Bitmap, {u"Zero", {0, 0, 40, 20}, FontMeasureInk}, 40, 20, width, height);
    EXPECT_GT(record.Right, record.Left);
  }
  EXPECT_EQ(Bitmap.ChangedCount(), 0u);
}

TEST_F(BadInput, AStrideShorterThanARowDrawsNothing) {
  TFont font(OpenSansRegular);
  TFontTextRecord record{};
  record.Pixels = Bitmap.Row(20) + 40;
  // A row of 40 pixels takes 160 bytes, but the stride is 156, so neighbouring rows would overlap.
  record.Stride = 40 * 4 - 4;
  record.ClipWidth = 40;
  record.ClipHeight = 20;
  record.Right = 40;
  record.Bottom = 20;
  record.Text = u"Short";
  record.Colour = White;
  record.Alpha = 256;
  font.Object()->Operations->Text(font.Object(), &record);
  EXPECT_EQ(Bitmap.ChangedCount(), 0u);
}

TEST_F(BadInput, ABottomUpStrideStaysInTheClip) {
  TFont font(OpenSansRegular);
  TFontTextRecord record{};
  // Pixels points at the clip's last row, 20 + 20 - 1 = 39, and the negative stride walks upwards,
  // so the twentieth row lands on 20, still inside the clip.
  record.Pixels = Bitmap.Row(39) + 40;
  record.Stride = -Bitmap.Stride();
  record.ClipWidth = 40;
  record.ClipHeight = 20;
  record.Left = -10;
  record.Top = -10;
  record.Right = 60;
  record.Bottom = 40;
  record.Text = u"Upside Wg";
  record.Colour = White;
  record.Alpha = 256;
  font.Object()->Operations->Text(font.Object(), &record);
  EXPECT_GT(Bitmap.ChangedCount(), 0u);
  ExpectNothingOutsideTheClip();
}

TEST_F(BadInput, HeightsAndStylesAtAndBeyondTheirLimits) {
  constexpr float huge = std::numeric_limits<float>::max();
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  // The list covers the usual bounds, values far beyond them, the largest floats of both signs and
  // a NaN, which fails every comparison and so can slip through a simple clamp.
  for (float height : {1.0f, 0.0f, -50.0f, 1000.0f, 1e9f, huge, nan, -huge}) {
    TFontAttributes attributes = Attributes(height);
    TFont font(OpenSansRegular, attributes);
    DrawInClip(font, {u"Wg", {-100, -100, 100, 100}, FontAlignHCenter | FontAlignVCenter});
  }
  TFontAttributes wild = Attributes(1000);
  wild.Aspect = huge;
  wild.Weight = huge;
  wild.WeightAspect = nan;
  wild.Italic = -huge;
  wild.Sharpness = nan;
  wild.Filter = FontFilterGlow;
  wild.Hinting = 999;
  TFont font(OpenSansRegular, wild);
  DrawInClip(font, {u"W", {-10000, -1000, 100, 100}});
}

TEST_F(BadInput, CoordinatesAndSpacingsThatAreNoNumbers) {
  TFont font(OpenSansRegular);
  // 1e300 is finite but far outside any integer type, so it has to be limited before it becomes a
  // pixel position.
  for (double value : {NaN, Infinity, -Infinity, 1e300, -1e300}) {
    DrawInClip(font, {u"Odd", {value, value, value, value}, FontAlignHCenter | FontAlignVCenter | FontKeepInside});
    DrawInClip(font, {u"Odd", {0, 0, 40, 20}, FontWordWrap | FontEndEllipsis, White, 256, value, value, value});
  }
  // White stands in the place of the flags here, so its bits are read as options; the next call
  // passes 0 for the flags and White as the colour.
  DrawInClip(font, {u"All flags", {0, 0, 40, 20}, White});
  DrawInClip(font, {u"Huge alpha", {0, 0, 40, 20}, 0, White, std::numeric_limits<int32_t>::max()});
  // No colour channel may exceed its pixel's alpha, even after a text alpha far above the 256 used
  // elsewhere.
  EXPECT_TRUE(Bitmap.AllPremultiplied());
}

TEST_F(BadInput, LoneSurrogatesAndControlCharactersAreHarmless) {
  TFont font(OpenSansRegular);
  // The first two surrogates are kept apart by a B, so neither has a partner, while the last two
  // form a proper pair.
  const std::u16string text{
      u'A', char16_t(0xD800), u'B', char16_t(0xDC00), u'\t', u'\x01', char16_t(0xD83D), char16_t(0xDE00)};
  DrawInClip(font, {text, {0, 0, 40, 20}});
  EXPECT_GT(Bitmap.ChangedCount(), 0u);
}

}  // namespace
}  // namespace fonttest
