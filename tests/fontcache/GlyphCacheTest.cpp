#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "tests/fontcache/FontCacheFixture.h"

namespace fonttest {
namespace {

struct TLookups {
  uint64_t Hits;
  uint64_t Misses;
};

// The lookups one draw makes.
TLookups LookupsOf(const TFont& font, TBitmap& bitmap, const TDraw& draw) {
  const TFontCacheStats before = Stats();
  RenderText(font, bitmap, draw);
  const TFontCacheStats after = Stats();
  return {after.GlyphHits - before.GlyphHits, after.GlyphMisses - before.GlyphMisses};
}

// "Cache me": seven different characters, the "e" twice.
const TDraw Caption{u"Cache me", {0, 0, 120, 30}};

// The font's own hinting places glyphs on whole pixels: each character has one phase, so the lookups count
// characters.
TFontAttributes WholePixels(float height = 16) {
  TFontAttributes attributes = Attributes(height);
  attributes.Hinting = FontHintingInternal;
  return attributes;
}

TEST(GlyphCache, AGlyphIsRasterisedOnceAndThenServedFromTheCache) {
  TFont font(OpenSansRegular, WholePixels());
  TBitmap first(120, 30), second(120, 30);
  const TLookups cold = LookupsOf(font, first, Caption);
  EXPECT_EQ(cold.Misses, 7u);
  EXPECT_EQ(cold.Hits, 1u);
  const TLookups warm = LookupsOf(font, second, Caption);
  EXPECT_EQ(warm.Misses, 0u);
  EXPECT_EQ(warm.Hits, 8u);
  EXPECT_TRUE(first == second) << "the cached glyphs draw the same pixels";
}

TEST(GlyphCache, MeasuringFillsTheSameCache) {
  TFont font(OpenSansRegular);
  Measure(font, {Caption.Text, Caption.Box, FontMeasureInk | FontMeasureOnly});
  TBitmap bitmap(120, 30);
  EXPECT_EQ(LookupsOf(font, bitmap, Caption).Misses, 0u);
}

TEST(GlyphCache, EachFontObjectHasItsOwnGlyphs) {
  TFont font(OpenSansRegular, WholePixels()), other(OpenSansRegular, WholePixels(20));
  TBitmap bitmap(120, 30);
  LookupsOf(font, bitmap, Caption);
  EXPECT_EQ(LookupsOf(other, bitmap, Caption).Misses, 7u);
}

TEST(GlyphCache, GlyphsAreCountedWithTheCoverageTheyKeep) {
  const TFontCacheStats before = Stats();
  {
    TFont font(OpenSansRegular, WholePixels());
    TBitmap bitmap(120, 30);
    RenderText(font, bitmap, Caption);
    const TFontCacheStats during = Stats();
    EXPECT_EQ(during.GlyphsCached - before.GlyphsCached, 7u);
    EXPECT_GT(during.GlyphBytes, before.GlyphBytes);
  }
  EXPECT_EQ(Stats().GlyphsCached, before.GlyphsCached) << "a released font frees its glyphs";
  EXPECT_EQ(Stats().GlyphBytes, before.GlyphBytes);
}

TEST(GlyphCache, CleanUpEmptiesTheCachesAndTheGlyphsComeBackTheSame) {
  TFont font(OpenSansRegular, WholePixels());
  TBitmap first(120, 30), second(120, 30);
  LookupsOf(font, first, Caption);
  Library().CleanUp();
  EXPECT_EQ(LookupsOf(font, second, Caption).Misses, 7u);
  EXPECT_TRUE(first == second);
}

TEST(GlyphCache, CharactersTheFaceLacksShareItsMissingGlyph) {
  TFont font(OpenSansRegular, WholePixels());
  TBitmap bitmap(120, 30);
  const TLookups lookups = LookupsOf(font, bitmap, {u"\uE000\uE001\uE002\uE003", {0, 0, 120, 30}});
  EXPECT_EQ(lookups.Misses, 1u);
  EXPECT_EQ(lookups.Hits, 3u);
  EXPECT_GT(bitmap.ChangedCount(), 0u) << "the missing glyph shows";
}

// A row of one letter steps by its whole-pixel advance and the extra spacing: a quarter of a pixel more
// each time puts the letter at each phase in turn, and each phase is rasterised once, as a glyph of its own.
TEST(GlyphCache, EachSubpixelPhaseIsAGlyphOfItsOwn) {
  TFont font(OpenSansRegular);
  TBitmap first(160, 30), second(160, 30);
  TDraw row{u"eeeeeeee", {0, 0, 160, 30}};
  row.XSpacing = 1.0 / FontSubpixelPhases;
  const TFontCacheStats before = Stats();
  const TLookups cold = LookupsOf(font, first, row);
  EXPECT_EQ(cold.Misses, uint64_t{FontSubpixelPhases});
  EXPECT_EQ(cold.Hits, 8u - FontSubpixelPhases);
  EXPECT_EQ(Stats().GlyphsCached - before.GlyphsCached, uint64_t{FontSubpixelPhases});
  EXPECT_EQ(LookupsOf(font, second, row).Hits, 8u);
  EXPECT_TRUE(first == second);
}

TEST(GlyphCache, AMeasureOfTheLayoutAloneRasterisesNothing) {
  TFont font(OpenSansRegular);
  const TFontCacheStats before = Stats();
  Measure(font, {Caption.Text, Caption.Box, FontMeasureLayout | FontMeasureOnly});
  EXPECT_EQ(Stats().GlyphMisses, before.GlyphMisses);
  EXPECT_EQ(Stats().GlyphHits, before.GlyphHits);
  EXPECT_EQ(Stats().GlyphsCached, before.GlyphsCached);
}

// Fourteen capitals at 1000 pixels, stretched four times, take more than half the budget: a second filling
// fits only when CleanUp gave the first one's bytes back.
TEST(GlyphCache, CleanUpGivesTheBudgetBack) {
  TFontAttributes attributes = Attributes(1000);
  attributes.Aspect = 4;
  TFont font(OpenSansRegular, attributes);
  const TDraw letters{u"ABCDEFGHIJKLMN", {0, 0, 100000, 2000}, FontMeasureInk | FontMeasureOnly};
  auto fill = [&] {
    const TFontCacheStats before = Stats();
    Measure(font, letters);
    const TFontCacheStats after = Stats();
    return std::pair{after.GlyphsCached - before.GlyphsCached, after.GlyphBytes - before.GlyphBytes};
  };
  Library().CleanUp();
  const TFontCacheStats empty = Stats();
  const auto [glyphs, bytes] = fill();
  ASSERT_EQ(glyphs, 14u);
  ASSERT_GT(bytes, FontGlyphBudget / 2);
  Library().CleanUp();
  EXPECT_EQ(Stats().GlyphsCached, empty.GlyphsCached) << "the counters let go of the glyphs";
  EXPECT_EQ(Stats().GlyphBytes, empty.GlyphBytes);
  EXPECT_EQ(fill(), std::pair(glyphs, bytes)) << "cached again, not made for the text only";
  const TFontCacheStats before = Stats();
  Measure(font, letters);
  EXPECT_EQ(Stats().GlyphMisses, before.GlyphMisses);
}

// 26 capitals at 1000 pixels, stretched four times, need more than the budget (about 40 MB).
TEST(GlyphCache, HugeGlyphsBeyondTheBudgetAreMadeForEachTextAndNotKept) {
  TFontAttributes attributes = Attributes(1000);
  attributes.Aspect = 4;
  TFont font(OpenSansRegular, attributes);
  const TFontCacheStats before = Stats();
  TBitmap first(200, 1000), second(200, 1000);
  const TDraw letters{u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", {-30000, -300, 200, 1000}, FontAlignRight};
  RenderText(font, first, letters);
  const TFontCacheStats after = Stats();
  EXPECT_LE(after.GlyphBytes - before.GlyphBytes, FontGlyphBudget);
  EXPECT_LT(after.GlyphsCached - before.GlyphsCached, 26u);
  EXPECT_GT(LookupsOf(font, second, letters).Misses, 0u);
  EXPECT_TRUE(first == second);
  EXPECT_GT(first.ChangedCount(), 0u);
}

// Two threads fill and read one font's cache at once (with CleanUp emptying it meanwhile) and still draw
// what one thread alone draws.
TEST(GlyphCache, OneFontServesSeveralThreadsAtOnce) {
  TFont font(OpenSansRegular);
  TBitmap alone(120, 30);
  RenderText(font, alone, Caption);
  Library().CleanUp();
  std::vector<TBitmap> pictures(4, TBitmap(120, 30));
  std::vector<std::thread> threads;
  for (TBitmap& picture : pictures)
    threads.emplace_back([&] {
      for (int round = 0; round < 50; ++round) {
        TBitmap scratch(120, 30);
        RenderText(font, scratch, Caption);
        if (round == 25) Library().CleanUp();
      }
      RenderText(font, picture, Caption);
    });
  for (std::thread& thread : threads) thread.join();
  for (const TBitmap& picture : pictures) EXPECT_TRUE(picture == alone);
}

TEST(GlyphCache, AFontFileIsReadOnceAndLetGoByCleanUpWhenUnused) {
  Library().CleanUp();
  const uint32_t before = Stats().FontFiles;
  {
    TFont first(LiberationSans), second(LiberationSans, Attributes(30));
    EXPECT_EQ(Stats().FontFiles, before + 1);
  }
  EXPECT_EQ(Stats().FontFiles, before + 1) << "kept for the next font of that file";
  Library().CleanUp();
  EXPECT_EQ(Stats().FontFiles, before);
}

}  // namespace
}  // namespace fonttest
