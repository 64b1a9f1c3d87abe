/*
 * Checks the font library from the outside: the names it exports, the operation tables behind its
 * objects, and the metrics and counts they report. TFont wraps acquiring and releasing for most
 * tests; the others call the entry points through Library() and work with the raw operation
 * tables, where the caller has to release what it acquired. Limits and defaults of the attributes
 * are observed through the metrics, since the height in use shows there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/common/ExportedSymbols.h"
#include "tests/fontcache/FontCacheFixture.h"

namespace fonttest {
namespace {

TEST(FontCacheExports, TheLibraryExportsOnlyItsEntryPoints) {
  // The comparison is exact, so an entry point added to or dropped from the library has to be
  // changed here too.
  EXPECT_EQ(testcommon::ExportedSymbols(LibraryPath()),
            (std::vector<std::string>{"AcquireSharedAnimTimer", "AcquireSharedThreadBank", "FontCache_AcquireFont",
                                      "FontCache_CleanUp", "FontCache_GetStats"}));
}

TEST(FontCacheExports, EverySlotOfTheFontTableIsFilledAndTheSpareOnesDoNothing) {
  TFont font(OpenSansRegular);
  // Treats the table as a plain array of pointers, which holds only as long as each member is a
  // function pointer. Copying the bytes lets every slot be checked for null without naming it, so
  // a newly added operation is covered as well.
  constexpr size_t slots = sizeof(TFontObjectOperations) / sizeof(void*);
  std::array<void*, slots> table{};
  std::memcpy(table.data(), font.Object()->Operations, sizeof table);
  for (size_t slot = 0; slot < slots; ++slot) EXPECT_NE(table[slot], nullptr) << "slot " << slot;
  const TFontObjectOperations& operations = *font.Object()->Operations;
  EXPECT_EQ(operations.Spare1(font.Object()), 0);
  EXPECT_EQ(operations.Spare2(font.Object()), 0);
  EXPECT_EQ(operations.Spare5(font.Object()), 0);
}

TEST(FontCacheExports, FontObjectsAreCountedWhileTheyLive) {
  // The count covers the whole library, so the test compares with the number found at the start
  // instead of assuming zero.
  const uint32_t before = Stats().FontObjects;
  {
    TFont first(OpenSansRegular), second(LiberationSans);
    EXPECT_EQ(Stats().FontObjects, before + 2);
  }
  EXPECT_EQ(Stats().FontObjects, before);
}

TEST(FontCacheExports, MetricsDescribeTheFaceAtItsHeight) {
  const TFontMetrics metrics = TFont(OpenSansRegular, Attributes(20)).Metrics();
  EXPECT_EQ(metrics.Height, 20);
  EXPECT_GT(metrics.Ascender, metrics.CapHeight);
  EXPECT_GT(metrics.CapHeight, metrics.XHeight);
  EXPECT_GT(metrics.XHeight, 0);
  EXPECT_GT(metrics.Descender, 0);
  EXPECT_FLOAT_EQ(metrics.LineHeight, metrics.Ascender + metrics.Descender);
  EXPECT_GT(metrics.DigitAdvance, 0);
  EXPECT_GE(metrics.MaxAdvance, metrics.DigitAdvance);
}

TEST(FontCacheExports, AttributesOutsideTheirRangeAreLimited) {
  TFontAttributes attributes = Attributes(5000);
  EXPECT_EQ(TFont(OpenSansRegular, attributes).Metrics().Height, 1000);
  attributes.Height = -3;
  EXPECT_EQ(TFont(OpenSansRegular, attributes).Metrics().Height, 1);
  // NaN cannot be limited by comparing, so it falls back to the default height of 16 instead of
  // ending at 1 or 1000.
  EXPECT_EQ(TFont(OpenSansRegular, Attributes(std::numeric_limits<float>::quiet_NaN())).Metrics().Height, 16);
}

TEST(FontCacheExports, WithoutAttributesAFontTakesTheDefaults) {
  // A null attribute pointer is allowed and gives the height of 16. The object is not held by a
  // TFont, so the test has to release it itself.
  TFontObject* font = Library().AcquireFont(OpenSansRegular.c_str(), nullptr);
  ASSERT_NE(font, nullptr);
  TFontMetrics metrics{};
  font->Operations->Metrics(font, &metrics);
  EXPECT_EQ(metrics.Height, 16);
  font->Operations->Release(font);
}

TEST(FontCacheExports, AMissingFontFileGivesAFontThatDrawsNothing) {
  TFont font("/nonexistent/folder/NoSuchFont.ttf");
  TBitmap bitmap(100, 40);
  RenderText(font, bitmap, {u"Nothing", {0, 0, 100, 40}});
  EXPECT_EQ(bitmap.ChangedCount(), 0u);
  // Even without a face the font answers layout questions: the text has no width, yet its line is
  // as high as the requested size.
  const TBox box = Measure(font, {u"Nothing", {0, 0, 100, 40}, FontMeasureLayout | FontMeasureOnly});
  EXPECT_EQ(box.Right - box.Left, 0) << "its characters take no room";
  EXPECT_DOUBLE_EQ(box.Bottom - box.Top, font.Metrics().LineHeight) << "on lines of the requested height";
  EXPECT_FLOAT_EQ(font.Metrics().LineHeight, 16);
}

TEST(FontCacheExports, TheThreadBankRunsEveryJobInOrderOnTheCallingThread) {
  TThreadBank* bank = Library().AcquireSharedThreadBank();
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(bank, Library().AcquireSharedThreadBank());
  EXPECT_EQ(bank->Operations->WorkerCount(bank), 1);
  std::vector<int32_t> done;
  // The job is a plain function pointer, so the lambda captures nothing and gets the vector
  // through the context argument. With one worker the indices arrive in sequence, and the vector
  // needs no lock.
  bank->Operations->Run(
      bank, 4, [](void* context, int32_t index) { static_cast<std::vector<int32_t>*>(context)->push_back(index); },
      &done);
  EXPECT_EQ(done, (std::vector<int32_t>{0, 1, 2, 3}));
  // A null job must be ignored although three runs are asked for.
  bank->Operations->Run(bank, 3, nullptr, nullptr);
  bank->Operations->Release(bank);
}

}  // namespace
}  // namespace fonttest
