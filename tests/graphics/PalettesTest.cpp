/*
 * Checks how colours are packed into channel masks, spread into palettes, matched to palette
 * entries and converted between bit depths. The conversion tests build on the earlier pieces,
 * comparing their tables with ConversionPalette and FullPalette. Pixels are held as full
 * 0xAARRGGBB colours even for indexed images, so an index shows only through the colour it
 * selects.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "src/graphics/Palettes.h"

namespace {

TEST(ChannelFormat, DerivesBitCountsAndPositionsFromMasks) {
  // The number of set bits gives the width and the lowest set bit the shift: 0x07E0 has six bits
  // starting at bit 5.
  const TChannelFormat format = TChannelFormat::FromMasks(0xF800, 0x07E0, 0x001F);
  EXPECT_EQ(format.RedBits, 5);
  EXPECT_EQ(format.GreenBits, 6);
  EXPECT_EQ(format.BlueBits, 5);
  EXPECT_EQ(format.RedShift, 11);
  EXPECT_EQ(format.GreenShift, 5);
  EXPECT_EQ(format.BlueShift, 0);
  EXPECT_EQ(TChannelFormat::FromMasks(0x7C00, 0x03E0, 0x001F), TChannelFormat::Rgb555());
  EXPECT_EQ(TChannelFormat::FromMasks(0xFF0000, 0xFF00, 0xFF), TChannelFormat::Rgb888());
}

TEST(ChannelFormat, WidensChannelsByRepeatingTheirHighBits) {
  // The channel's bits are repeated downwards until eight are filled: 10000 becomes 10000100 =
  // 0x84, and 10 becomes 10101010 = 0xAA. A ten-bit channel keeps its top eight, so 0x201 gives
  // 0x80, and an empty mask gives 0.
  const struct {
    uint32_t RedMask;
    uint32_t Word;
    uint32_t Red;
  } cases[] = {{0x7C00, 0x7C00, 0xFF}, {0x7C00, 0x4000, 0x84},         {0x7C00, 0x0400, 0x08}, {0xC000, 0x8000, 0xAA},
               {0x8000, 0x8000, 0xFF}, {0x3FF00000, 0x20100000, 0x80}, {0, 0xFFFFFFFF, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Word);
    const TChannelFormat format = TChannelFormat::FromMasks(c.RedMask, 0, 0);
    EXPECT_EQ(format.Unpack(c.Word), 0xFF000000u | c.Red << 16);
  }
}

TEST(ChannelFormat, PacksEveryUnpackedWordBackIntoItself) {
  for (const TChannelFormat& format : {TChannelFormat::Rgb555(), TChannelFormat::FromMasks(0xF800, 0x07E0, 0x001F),
                                       TChannelFormat::FromMasks(0x000F, 0x00F0, 0x0F00)}) {
    // Bits outside the masks, such as the top one in 5-5-5, are lost in unpacking and so are left
    // out of the comparison.
    const uint32_t channelBits = format.RedMask() | format.GreenMask() | format.BlueMask();
    for (uint32_t word = 0; word < 0x10000; ++word) {
      ASSERT_EQ(format.Pack(format.Unpack(word)), word & channelBits) << word;
    }
  }
}

TEST(ConversionPalette, SpreadsEachChannelEvenly) {
  EXPECT_EQ(ConversionPalette(1), (std::vector<uint32_t>{0xFF000000, 0xFFFFFFFF}));
  const std::vector<uint32_t> four = ConversionPalette(4);
  ASSERT_EQ(four.size(), 16u);
  EXPECT_EQ(four[0b0110], 0xFF00FF00u);  // red 0 of 1, green 3 of 3, blue 0 of 1
  EXPECT_EQ(four[0b0010], 0xFF005500u);
  EXPECT_EQ(four[0b1101], 0xFFFFAAFFu);
  const std::vector<uint32_t> eight = ConversionPalette(8);
  ASSERT_EQ(eight.size(), 256u);
  EXPECT_EQ(eight[0], 0xFF000000u);
  EXPECT_EQ(eight[255], 0xFFFFFFFFu);
  // Three bits each for red and green and two for blue. Level 1 of 7 is 255 / 7 = 36.4, rounded to
  // 36; 2 of 7 is 72.9, rounded to 73; 1 of 3 is 85.
  EXPECT_EQ(eight[0b001'010'01], 0xFF244955u);  // levels 36, 73 and 85
}

TEST(FullPalette, CutsOrPadsWithOpaqueBlack) {
  EXPECT_EQ(FullPalette(std::vector<uint32_t>{0xFF112233}, 1), (std::vector<uint32_t>{0xFF112233, 0xFF000000}));
  EXPECT_EQ(FullPalette(std::vector<uint32_t>{1, 2, 3, 4}, 1), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(FullPalette({}, 8).size(), 256u);
}

TEST(PaletteMatcher, FindsTheNearestEntryAndTheLowestOnTies) {
  // Entries 1 and 3 are equal on purpose, so that a match with either is a tie.
  const std::vector<uint32_t> palette = {0xFF000000, 0xFF808080, 0xFFFFFFFF, 0xFF808080, 0xFFFF0000};
  TPaletteMatcher matcher(palette);
  EXPECT_EQ(matcher.IndexOf(0xFF101010), 0);
  EXPECT_EQ(matcher.IndexOf(0xFF707070), 1);
  EXPECT_EQ(matcher.IndexOf(0x00808080), 1);  // alpha is not compared
  EXPECT_EQ(matcher.IndexOf(0xFFF0F0F0), 2);
  EXPECT_EQ(matcher.IndexOf(0xFFE01010), 4);
  EXPECT_EQ(matcher.IndexOf(0xFF101010), 0);  // again, from what it remembers
}

// Makes an image one row high, as wide as there are pixels. The size is read before the vector is
// moved from.
TDecodedImage ImageOf(int32_t bitCount, std::vector<uint32_t> pixels, std::vector<uint32_t> palette = {}) {
  TDecodedImage image;
  SizeImage(image, static_cast<int64_t>(pixels.size()), 1, 0);
  image.Pixels = std::move(pixels);
  image.BitCount = bitCount;
  image.Palette = std::move(palette);
  return image;
}

TEST(ConvertBitCount, ToOneBitTakesTheNearerOfBlackAndWhite) {
  TDecodedImage image = ImageOf(24, {0xFF202020, 0xFFA0A0A0, 0xFFFF0000, 0xFFFFFF00});
  ConvertBitCount(image, 1);
  EXPECT_EQ(image.BitCount, 1);
  EXPECT_EQ(image.Palette, ConversionPalette(1));
  // Red is nearer to black, at a squared distance of 65025 against 130050 to white; for yellow it
  // is the other way round.
  EXPECT_EQ(image.Pixels, (std::vector<uint32_t>{0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}));
}

TEST(ConvertBitCount, ToEightBitsTakesTheNearestEvenLevels) {
  TDecodedImage image = ImageOf(32, {0x80FF0000, 0xFF224A50});
  ConvertBitCount(image, 8);
  EXPECT_EQ(image.Palette, ConversionPalette(8));
  // 0x22 = 34 goes to level 36, 0x4A = 74 to 73 and 0x50 = 80 to 85. The half-transparent red
  // comes out opaque.
  EXPECT_EQ(image.Pixels, (std::vector<uint32_t>{0xFFFF0000, 0xFF244955}));
}

TEST(ConvertBitCount, BetweenIndexedDepthsKeepsTheIndicesAndTheTable) {
  std::vector<uint32_t> palette(256, 0xFF000000);
  palette[1] = 0xFF111111;
  palette[3] = 0xFF333333;
  palette[0x13] = 0xFF131313;
  TDecodedImage image = ImageOf(8, {palette[1], palette[3], palette[0x13]}, palette);
  ConvertBitCount(image, 4);
  EXPECT_EQ(image.Palette, FullPalette(palette, 4));
  // Matching by colour would have chosen 0xFF111111 for the last pixel, so the expected 0xFF333333
  // proves that the index is what is carried over.
  EXPECT_EQ(image.Pixels, (std::vector<uint32_t>{palette[1], palette[3], palette[3]}));  // index 0x13 cut to 3
}

TEST(ConvertBitCount, FromIndexedGivesTheTableColours) {
  TDecodedImage image = ImageOf(4, {0xFF123456, 0xFF000000}, {0xFF000000, 0xFF123456});
  ConvertBitCount(image, 32);
  EXPECT_EQ(image.BitCount, 32);
  EXPECT_TRUE(image.Palette.empty());
  EXPECT_EQ(image.Pixels, (std::vector<uint32_t>{0xFF123456, 0xFF000000}));
}

TEST(ConvertBitCount, BetweenTrueColourDepthsRepacksAndMakesOpaque) {
  TDecodedImage image = ImageOf(32, {0x40102030, 0x00FFFFFF});
  // Even with this flag off the channels are kept as they are and only alpha is replaced;
  // afterwards the flag is set.
  image.Premultiplied = false;
  ConvertBitCount(image, 24);
  EXPECT_EQ(image.Pixels, (std::vector<uint32_t>{0xFF102030, 0xFFFFFFFF}));
  EXPECT_TRUE(image.Premultiplied);
  ConvertBitCount(image, 16);
  EXPECT_EQ(image.Format, TChannelFormat::Rgb555());
  // 0x20 becomes the five-bit value 4, which widens back to (4 << 3) | (4 >> 2) = 33 = 0x21.
  EXPECT_EQ(image.Pixels, (std::vector<uint32_t>{0xFF102131, 0xFFFFFFFF}));
}

TEST(ConvertBitCount, ToTheSameDepthChangesNothing) {
  TDecodedImage image = ImageOf(32, {0x40102030});
  ConvertBitCount(image, 32);
  // The alpha of 0x40 survives, unlike in the conversions to another depth above.
  EXPECT_EQ(image.Pixels, std::vector<uint32_t>{0x40102030});
}

}  // namespace
