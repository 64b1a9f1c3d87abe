#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "src/graphics/DIBmp.h"
#include "src/graphics/PaletteManager.h"
#include "tests/graphics/DIBFixture.h"
#include "tests/graphics/FixtureBytes.h"

namespace {

// A 4 x 1 bitmap of these colours at the depth asked, made from 32 bits.
std::unique_ptr<TDIB> Converted(const std::vector<uint32_t>& colours, int32_t bitCount) {
  auto dib = std::make_unique<TDIB>(static_cast<int32_t>(colours.size()), 1, 32);
  for (int32_t x = 0; x < dib->Width(); ++x) dib->SetPixel(x, 0, colours[static_cast<size_t>(x)]);
  dib->SetBitCount(bitCount);
  return dib;
}

struct TConversion {
  int32_t BitCount;
  std::vector<uint32_t> Expected;  // GetPixel after converting {opaque red, half-grey, near-white, black}
};

class DIBSetBitCount : public testing::TestWithParam<TConversion> {};

const std::vector<uint32_t> Colours = {0xFFFF0000, 0x80808080, 0xFFF0F0F0, 0xFF000000};

TEST_P(DIBSetBitCount, ConvertsTheColoursAsTheNewDepthStoresThem) {
  const TConversion& c = GetParam();
  const auto converted = Converted(Colours, c.BitCount);
  const TDIB& dib = *converted;
  ASSERT_EQ(dib.BitCount(), c.BitCount);
  for (int32_t x = 0; x < dib.Width(); ++x) EXPECT_EQ(dib.GetPixel(x, 0), c.Expected[static_cast<size_t>(x)]) << x;
}

INSTANTIATE_TEST_SUITE_P(
    Depths, DIBSetBitCount,
    testing::Values(TConversion{24, {0xFF0000, 0x808080, 0xF0F0F0, 0x000000}},
                    // 5 bits per channel, widened again by repeating their top bits: 10000 to 0x84, 11110 to 0xF7.
                    TConversion{16, {0xFF0000, 0x848484, 0xF7F7F7, 0x000000}},
                    // The nearest colour of the even palettes: red and green at 0, 36, 73, 109, 146, ... and blue
                    // at 0, 85, 170, 255 for 8 bits; red and blue at 0 or 255, green at 0, 85, 170, 255 for 4 bits.
                    TConversion{8, {0xFF0000, 0x9292AA, 0xFFFFFF, 0x000000}},
                    TConversion{4, {0xFF0000, 0xFFAAFF, 0xFFFFFF, 0x000000}},
                    TConversion{1, {0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000}}),
    [](const auto& test) { return "Depth" + std::to_string(test.param.BitCount); });

TEST(DIBSetBitCount, ToThirtyTwoBitsIsOpaque) {
  const auto converted = Converted(Colours, 24);
  TDIB& dib = *converted;
  dib.SetBitCount(32);
  EXPECT_EQ(dib.GetPixel(1, 0), 0xFF808080u);
}

TEST(DIBSetBitCount, BetweenIndexedDepthsTheIndicesAreKept) {
  const auto converted = Converted(Colours, 4);
  TDIB& dib = *converted;
  std::vector<uint32_t> before;
  for (int32_t x = 0; x < 4; ++x) before.push_back(dib.GetPixel(x, 0));
  dib.SetBitCount(8);
  ASSERT_EQ(dib.BitCount(), 8);
  for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(dib.GetPixel(x, 0), before[static_cast<size_t>(x)]);
  dib.SetBitCount(24);
  for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(dib.GetPixel(x, 0), before[static_cast<size_t>(x)]);
}

// A channel of n bits widens to a byte by repeating its high bits below it: 5 bits abcde become abcdeabc.
uint32_t Widened(uint32_t value, int32_t bits) { return (value << (8 - bits) | value >> (2 * bits - 8)) & 0xFF; }

struct TSixteenBitCase {
  const char* Name;
  int32_t RedBits, GreenBits, BlueBits;
  int32_t Sample;         // a value of the widest channel
  uint32_t SampleColour;  // what it reads as
};

void PrintTo(const TSixteenBitCase& c, std::ostream* out) { *out << c.Name; }

class DIBSixteenBits : public testing::TestWithParam<TSixteenBitCase> {};

// Every value of every channel, read pixel by pixel (GetPixel, and CopyTo through it) and converted whole
// (SetBitCount): one widening on both ways, 10000 giving 0x84.
TEST_P(DIBSixteenBits, EveryChannelValueWidensAlikeWhenReadAndWhenConverted) {
  const TSixteenBitCase& c = GetParam();
  const int32_t widest = std::max({c.RedBits, c.GreenBits, c.BlueBits}), values = 1 << widest;
  TFixtureBytes stream;
  stream.InfoHeader(values, -1, 16, 3);
  stream.U32(((1u << c.RedBits) - 1) << (c.GreenBits + c.BlueBits)).U32(((1u << c.GreenBits) - 1) << c.BlueBits);
  stream.U32((1u << c.BlueBits) - 1);
  // Value v of the widest channel, the others at as many of its high bits as they have.
  const auto channel = [&](int32_t v, int32_t bits) { return static_cast<uint32_t>(v) >> (widest - bits); };
  for (int32_t v = 0; v < values; ++v) {
    const uint32_t red = channel(v, c.RedBits), green = channel(v, c.GreenBits), blue = channel(v, c.BlueBits);
    stream.U16(static_cast<uint16_t>(red << (c.GreenBits + c.BlueBits) | green << c.BlueBits | blue));
  }
  TDIB dib;
  dib.ReadData(stream.Bytes);
  ASSERT_EQ(dib.BitCount(), 16);
  TDIB copied(values, 1, 32);
  dib.CopyTo(copied, 0, 0, {0, 0, values, 1});
  TDIB converted;
  converted.ReadData(stream.Bytes);
  converted.SetBitCount(24);
  for (int32_t v = 0; v < values; ++v) {
    const uint32_t expected = Widened(channel(v, c.RedBits), c.RedBits) << 16 |
                              Widened(channel(v, c.GreenBits), c.GreenBits) << 8 |
                              Widened(channel(v, c.BlueBits), c.BlueBits);
    EXPECT_EQ(dib.GetPixel(v, 0), expected) << "read, value " << v;
    EXPECT_EQ(copied.GetPixel(v, 0), expected | 0xFF000000u) << "copied, value " << v;
    EXPECT_EQ(converted.GetPixel(v, 0), expected) << "converted, value " << v;
  }
  EXPECT_EQ(dib.GetPixel(c.Sample, 0), c.SampleColour);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DIBSixteenBits,
                         testing::Values(TSixteenBitCase{"FiveFiveFive", 5, 5, 5, 16, 0x848484},
                                         TSixteenBitCase{"FiveSixFive", 5, 6, 5, 32, 0x848284}),
                         [](const testing::TestParamInfo<TSixteenBitCase>& param) {
                           return std::string(param.param.Name);
                         });

TEST(DIBPalette, BitmapsWithOneColourTableShareOnePaletteUntilBothLetGo) {
  const size_t live = LivePaletteHandleCount();
  {
    const auto firstBitmap = Converted(Colours, 8);
    const auto secondBitmap = Converted({0xFF00FF00}, 8);
    TDIB& first = *firstBitmap;
    TDIB& second = *secondBitmap;
    const TPaletteHandle palette = first.GetPalette();
    ASSERT_NE(palette, 0);
    EXPECT_EQ(second.GetPalette(), palette);
    EXPECT_EQ(first.GetPalette(), palette);
    const std::vector<uint32_t> entries = PaletteHandleEntries(palette);
    ASSERT_EQ(entries.size(), 256u);
    EXPECT_EQ(entries[255], 0x00FFFFFFu);
    EXPECT_EQ(LivePaletteHandleCount(), live + 1);
  }
  EXPECT_EQ(LivePaletteHandleCount(), live);
  TDIB trueColour(2, 2, 32);
  EXPECT_EQ(trueColour.GetPalette(), 0);
}

TEST(DIBPalette, SettingAPaletteTakesItsEntriesIntoAnUnsharedStoreAndDeletesIt) {
  const auto converted = Converted(Colours, 8);
  TDIB& dib = *converted;
  TDIB sharing;
  sharing.Assign(&dib);
  const uint32_t sharedColour = sharing.GetPixel(0, 0);
  std::vector<uint32_t> entries(256, 0x00123456);
  const TPaletteHandle palette = CreatePaletteHandle(entries);
  dib.SetPalette(palette);
  EXPECT_TRUE(PaletteHandleEntries(palette).empty());
  EXPECT_EQ(dib.GetPixel(0, 0), 0x123456u);
  EXPECT_EQ(sharing.GetPixel(0, 0), sharedColour);
  EXPECT_NE(&dib.Image(), &sharing.Image());
}

TEST(DIBPalette, TheKeyCountsColoursAndAddsTheirBytes) {
  const std::vector<uint32_t> table = {0x00010203, 0x00FF0000};
  EXPECT_EQ(TPaletteManager::KeyOf(table), 2u + 1 + 2 + 3 + 255);
}

}  // namespace
