/*
 * Checks the reading of TGA files built in memory. A helper writes the 18-byte header, a table of
 * cases adds the data and the expected pixels, and each case is read whole and then cut short,
 * where it must raise the read error. A last test gives headers that promise more than follows,
 * and image types that are refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "src/graphics/TgaFiles.h"
#include "tests/graphics/FixtureBytes.h"

namespace {

TFixtureBytes TgaHeader(uint8_t imageType, uint16_t width, uint16_t height, uint8_t depth, uint8_t descriptor = 0,
                        uint8_t idLength = 0, uint16_t colourMapLength = 0) {
  TFixtureBytes bytes;
  bytes.U8({idLength, colourMapLength > 0 ? uint8_t{1} : uint8_t{0}, imageType});
  // A colour map, when there is one, has entries of 24 bits, so a length of 2 stands for 6 bytes
  // after the header.
  bytes.U16(0).U16(colourMapLength).U8({colourMapLength > 0 ? uint8_t{24} : uint8_t{0}});
  bytes.U16(0).U16(0).U16(width).U16(height).U8({depth, descriptor});
  return bytes;
}

struct TTgaCase {
  std::string Name;
  std::vector<uint8_t> File;
  int32_t BitCount;
  bool Premultiplied;
  std::vector<uint32_t> Pixels;
};

std::vector<TTgaCase> TgaCases() {
  std::vector<TTgaCase> cases;
  auto add = [&](std::string name, TFixtureBytes bytes, int32_t bitCount, bool premultiplied,
                 std::vector<uint32_t> pixels) {
    cases.push_back({std::move(name), std::move(bytes.Bytes), bitCount, premultiplied, std::move(pixels)});
  };
  // Without the top-left bit the first stored row is the bottom one, so bytes 1 to 6 end up last.
  // Pixels are stored blue, green, red: 1, 2, 3 gives 0xFF030201.
  add("BottomUp24", TgaHeader(2, 2, 2, 24).U8({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), 24, true,
      {0xFF090807, 0xFF0C0B0A, 0xFF030201, 0xFF060504});
  add("TopLeftOrigin24", TgaHeader(2, 2, 2, 24, 0x20).U8({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), 24, true,
      {0xFF030201, 0xFF060504, 0xFF090807, 0xFF0C0B0A});
  add("ThirtyTwoBitsKeepStraightAlpha", TgaHeader(2, 1, 1, 32).U32(0x80FF4020), 32, false, {0x80FF4020});
  // Five bits a channel, widened so that 31 becomes 255. The top bit is clear in the first pixel
  // and set in the second, and both come out opaque.
  add("SixteenBits", TgaHeader(2, 2, 1, 16).U16(0x7C00).U16(0x801F), 16, true, {0xFFFF0000, 0xFF0000FF});
  add("FifteenBits", TgaHeader(2, 1, 1, 15).U16(0x03E0), 16, true, {0xFF00FF00});
  add("OneBytePixelsAreGrey", TgaHeader(2, 2, 1, 8).U8({0x40, 0xFF}), 8, true, {0xFF404040, 0xFFFFFFFF});
  add("IdentificationAndColourMapSkipped",
      TgaHeader(2, 1, 1, 24, 0, 3, 2).U8({'a', 'b', 'c', 9, 9, 9, 9, 9, 9}).U8({1, 2, 3}), 24, true, {0xFF030201});
  add("NoImageData", TgaHeader(0, 4, 4, 24), 0, true, {});
  return cases;
}

class TgaLoad : public testing::TestWithParam<TTgaCase> {};

TEST_P(TgaLoad, GivesTheStoredPixelsTopDown) {
  const TTgaCase& c = GetParam();
  const TDecodedImage image = ReadTga(c.File);
  EXPECT_EQ(image.BitCount, c.BitCount);
  EXPECT_EQ(image.Premultiplied, c.Premultiplied);
  EXPECT_EQ(image.Pixels, c.Pixels);
}

TEST_P(TgaLoad, EveryShorterPrefixRaisesTheReadError) {
  const TTgaCase& c = GetParam();
  for (size_t length = 0; length < c.File.size(); ++length) {
    if (length >= 18 && c.Pixels.empty()) break;
    EXPECT_THROW(ReadTga(std::vector<uint8_t>(c.File.begin(), c.File.begin() + static_cast<ptrdiff_t>(length))),
                 EDIBReadError)
        << length;
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, TgaLoad, testing::ValuesIn(TgaCases()),
                         [](const testing::TestParamInfo<TTgaCase>& test) { return test.param.Name; });

TEST(TgaRead, BadInputRaisesItsError) {
  // 65535 × 65535 pixels of 4 bytes are over 17 GB, more than 32 bits can count, and only 4 bytes
  // follow.
  EXPECT_THROW(ReadTga(TgaHeader(2, 0xFFFF, 0xFFFF, 32).U32(0).Bytes), EDIBReadError);
  EXPECT_THROW(ReadTga(TgaHeader(2, 1, 1, 24, 0, 200).U8({1, 2, 3}).Bytes), EDIBReadError);
  EXPECT_THROW(ReadTga(TgaHeader(2, 1, 1, 24, 0, 0, 0xFFFF).U8({1, 2, 3}).Bytes), EDIBReadError);
  for (uint8_t imageType : std::initializer_list<uint8_t>{1, 3, 9, 10, 11, 200}) {
    try {
      // The data would do for type 2, so the type is the only thing wrong.
      ReadTga(TgaHeader(imageType, 1, 1, 24).U8({1, 2, 3}).Bytes);
      ADD_FAILURE() << "no error for type " << int{imageType};
    } catch (const EInvalidDIB& error) {
      EXPECT_STREQ(error.what(), "DIB is invalid");
    }
  }
}

}  // namespace
