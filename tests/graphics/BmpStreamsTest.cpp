/*
 * Checks reading and writing of Windows bitmaps, both as bare streams that begin with the info
 * header and as files with the 14-byte file header in front. Fixtures are assembled byte by byte
 * and paired with the pixels they should load as, top row first. The same load cases then run
 * through several tests: loading, saving and reloading, cutting at each length, zero padding and
 * wrapping as a file. Generated images test saving at the supported depths, and malformed input is
 * sorted by which of two errors it must raise.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "src/graphics/BmpStreams.h"
#include "src/graphics/Palettes.h"
#include "tests/graphics/FixtureBytes.h"

namespace {

// Colour-table entries of the fixtures, as the table stores them (blue, green, red, 0) and as they load.
constexpr uint8_t TableBytes[4][4] = {
    {0, 0, 0, 0}, {0x10, 0x20, 0x30, 0}, {0x40, 0x50, 0x60, 0}, {0x70, 0x80, 0x90, 0}};
// Entry 1 is stored as 0x10, 0x20, 0x30 and loads as 0xFF302010: the byte order turns round, and
// the colour is opaque although the fourth byte is 0.
constexpr uint32_t TableColour[4] = {0xFF000000, 0xFF302010, 0xFF605040, 0xFF908070};

// Appends a colour table and returns the same fixture, so that pixel data can be chained on.
// Entries from the fifth on are zeros, as only four are defined; entrySize is 3 for the core
// header's table.
TFixtureBytes& Table(TFixtureBytes& bytes, int entries, int entrySize = 4) {
  for (int i = 0; i < entries; ++i) {
    for (int b = 0; b < entrySize; ++b) bytes.U8({i < 4 ? TableBytes[i][b] : uint8_t{0}});
  }
  return bytes;
}

// Stream starts at the header size field, without a file header. Pixels run from left to right,
// top row first, whatever order the stream stores them in.
struct TLoadCase {
  std::string Name;
  std::vector<uint8_t> Stream;
  int32_t Width;
  int32_t Height;
  int32_t BitCount;
  std::vector<uint32_t> Pixels;
};

std::vector<TLoadCase> LoadCases() {
  std::vector<TLoadCase> cases;
  auto add = [&](std::string name, TFixtureBytes bytes, int32_t width, int32_t height, int32_t bitCount,
                 std::vector<uint32_t> pixels) {
    cases.push_back({std::move(name), std::move(bytes.Bytes), width, height, bitCount, std::move(pixels)});
  };
  {
    // Two stored rows of two pixels, each row padded from 6 to 8 bytes.
    TFixtureBytes bytes;
    bytes.InfoHeader(2, 2, 24).U8({1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0});
    add("BottomUp24", bytes, 2, 2, 24, {0xFF090807, 0xFF0C0B0A, 0xFF030201, 0xFF060504});
  }
  {
    TFixtureBytes bytes;
    // The bytes are those of the case before, but the negative height says that the first stored
    // row is the top one, so the expected rows change places.
    bytes.InfoHeader(2, -2, 24).U8({1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0});
    add("TopDown24", bytes, 2, 2, 24, {0xFF030201, 0xFF060504, 0xFF090807, 0xFF0C0B0A});
  }
  {
    TFixtureBytes bytes;
    // The highest bit is the leftmost pixel, so 101 gives entries 1, 0, 1. The colour count is
    // left at 0, which means the full table of two entries for this depth, and the row is padded
    // to four bytes.
    Table(bytes.InfoHeader(3, -1, 1), 2).U8({0b10100000, 0, 0, 0});
    add("OneBit", bytes, 3, 1, 1, {TableColour[1], TableColour[0], TableColour[1]});
  }
  {
    // Only three table entries are stored; index 5 addresses none and loads black.
    TFixtureBytes bytes;
    // The high nibble comes first: 0x12, 0x05 are the indices 1, 2, 0, 5.
    Table(bytes.InfoHeader(4, -1, 4, 0, 0, 3), 3).U8({0x12, 0x05, 0, 0});
    add("FourBitShortTable", bytes, 4, 1, 4, {TableColour[1], TableColour[2], TableColour[0], 0xFF000000});
  }
  {
    TFixtureBytes bytes;
    // Each row of two indices is padded to four bytes. The row stored last, 2 and 0, is the top
    // one.
    Table(bytes.InfoHeader(2, 2, 8, 0, 0, 4), 4).U8({3, 1, 0, 0, 2, 0, 0, 0});
    add("EightBit", bytes, 2, 2, 8, {TableColour[2], TableColour[0], TableColour[3], TableColour[1]});
  }
  {
    // 5-5-5: red 31; green 16 and blue 16 widen to 0x84.
    TFixtureBytes bytes;
    bytes.InfoHeader(2, -1, 16).U16(0x7C00).U16(0x0210);
    add("SixteenBit555", bytes, 2, 1, 16, {0xFFFF0000, 0xFF008484});
  }
  {
    TFixtureBytes bytes;
    // With compression 3, three 32-bit masks for red, green and blue follow the header, before the
    // pixels. 0x07E0 fills the green mask alone, and 0xF81F fills red and blue.
    bytes.InfoHeader(2, -1, 16, 3).U32(0xF800).U32(0x07E0).U32(0x001F).U16(0x07E0).U16(0xF81F);
    add("SixteenBit565", bytes, 2, 1, 16, {0xFF00FF00, 0xFFFF00FF});
  }
  {
    // A mask above the 16 bits of the pixel addresses nothing: that channel is 0.
    TFixtureBytes bytes;
    bytes.InfoHeader(1, -1, 16, 3).U32(0x7C00).U32(0x03E0).U32(0xF8000000).U16(0xFFFF).U16(0);
    add("SixteenBitMaskBeyondThePixel", bytes, 1, 1, 16, {0xFFFFFF00});
  }
  {
    TFixtureBytes bytes;
    bytes.InfoHeader(1, -1, 32).U32(0x80402010);
    add("ThirtyTwoBitKeepsAlpha", bytes, 1, 1, 32, {0x80402010});
  }
  {
    TFixtureBytes bytes;
    // Ten bits are reduced to eight: red 0x3FF becomes 0xFF and blue 0x200 becomes 0x80. With
    // masks the pixel loads opaque, unlike the plain 32-bit case above.
    bytes.InfoHeader(1, -1, 32, 3).U32(0x3FF00000).U32(0x000FFC00).U32(0x000003FF).U32(0x3FF00200);
    add("ThirtyTwoBit101010", bytes, 1, 1, 32, {0xFFFF0080});
  }
  {
    TFixtureBytes bytes;
    // The core header has no field for a colour count, so an 8-bit bitmap carries all 256 entries,
    // of three bytes each.
    Table(bytes.CoreHeader(2, 1, 8), 256, 3).U8({2, 3, 0, 0});
    add("CoreHeaderThreeByteTable", bytes, 2, 1, 8, {TableColour[2], TableColour[3]});
  }
  {
    TFixtureBytes bytes;
    bytes.CoreHeader(1, 2, 24).U8({1, 2, 3, 0, 4, 5, 6, 0});
    add("CoreHeader24", bytes, 1, 2, 24, {0xFF060504, 0xFF030201});
  }
  {
    // Stored first (bottom): a run of four; then a padded literal of three and a run of one.
    TFixtureBytes bytes;
    // 4 1 is the run; 0 0 ends the row; 0 3 announces the literal 2 0 2 with one byte of padding
    // to an even length; 1 2 adds the last pixel; 0 1 ends the bitmap. The final two zeros only
    // fill up the 16 bytes the header declares.
    Table(bytes.InfoHeader(4, 2, 8, 1, 16, 4), 4).U8({4, 1, 0, 0, 0, 3, 2, 0, 2, 0, 1, 2, 0, 1, 0, 0});
    add("RunLength8", bytes, 4, 2, 8,
        {TableColour[2], TableColour[0], TableColour[2], TableColour[2], TableColour[1], TableColour[1], TableColour[1], TableColour[1]});
  }
  {
    // A run of five nibbles alternating 1 and 2, then a literal of three nibbles in two bytes.
    TFixtureBytes bytes;
    // 5 0x12 gives 1 2 1 2 1. The literal 0x31 0x20 supplies 3, 1, 2, and its last nibble is
    // unused. Two bytes are already an even length, so no padding follows.
    Table(bytes.InfoHeader(8, -1, 4, 2, 0, 4), 4).U8({5, 0x12, 0, 3, 0x31, 0x20, 0, 1});
    add("RunLength4", bytes, 8, 1, 4,
        {TableColour[1], TableColour[2], TableColour[1], TableColour[2], TableColour[1], TableColour[3], TableColour[1], TableColour[2]});
  }
  {
    // A delta to column 1 of the second stored row; the pixels it skips keep entry 0.
    TFixtureBytes bytes;
    // 0 2 1 1 moves one column right and one row on, and 2 3 then paints two pixels. Rows are
    // stored bottom-up, so the painted row is the top one in the expected pixels.
    Table(bytes.InfoHeader(3, 2, 8, 1, 0, 4), 4).U8({0, 2, 1, 1, 2, 3, 0, 1});
    add("RunLengthDelta", bytes, 3, 2, 8, {TableColour[0], TableColour[3], TableColour[3], TableColour[0], TableColour[0], TableColour[0]});
  }
  {
    // A run past the right edge is cut; rows past the last one are ignored.
    TFixtureBytes bytes;
    // The image has one row. After the first 0 0, the run of three and the padded literal both
    // fall outside it; they still have to be parsed, but must not write anything.
    Table(bytes.InfoHeader(2, 1, 8, 1, 0, 4), 4).U8({5, 1, 0, 0, 3, 2, 0, 0, 0, 3, 1, 1, 1, 0});
    add("RunLengthPastItsRows", bytes, 2, 1, 8, {TableColour[1], TableColour[1]});
  }
  {
    // Data that stops without an end: what it reached is there.
    TFixtureBytes bytes;
    // The last 0 begins an escape whose second byte is absent. The two pixels not reached keep
    // entry 0.
    Table(bytes.InfoHeader(3, -1, 8, 1, 0, 4), 4).U8({1, 3, 0});
    add("RunLengthWithoutEnd", bytes, 3, 1, 8, {TableColour[3], TableColour[0], TableColour[0]});
  }
  return cases;
}

class BitmapStreamLoad : public testing::TestWithParam<TLoadCase> {};

TEST_P(BitmapStreamLoad, GivesTheStoredPixelsTopDown) {
  const TLoadCase& c = GetParam();
  const TDecodedImage image = ReadBitmapStream(c.Stream);
  EXPECT_EQ(image.Width, c.Width);
  EXPECT_EQ(image.Height, c.Height);
  EXPECT_EQ(image.BitCount, c.BitCount);
  EXPECT_EQ(image.Pixels, c.Pixels);
}

TEST_P(BitmapStreamLoad, SavesAndLoadsBackAsTheSamePixels) {
  const TDecodedImage image = ReadBitmapStream(GetParam().Stream);
  const TDecodedImage loaded = ReadBitmapStream(WriteBitmapStream(image));
  EXPECT_EQ(loaded.BitCount, image.BitCount);
  EXPECT_EQ(loaded.Pixels, image.Pixels);
}

// Cut anywhere, a stream either raises the read error or, in run-length data, loads at its full size.
TEST_P(BitmapStreamLoad, EveryShorterPrefixRaisesTheReadErrorOrLoadsWhatIsThere) {
  const TLoadCase& c = GetParam();
  // Byte 16 is the low byte of the compression field in a 40-byte header, where 1 and 2 are the
  // run-length kinds. In the core-header cases it falls into the table or pixels and is 0x20 or 4,
  // so they are not mistaken for run-length data; a changed fixture must keep it so.
  const bool runLength = c.Stream[16] == 1 || c.Stream[16] == 2;
  for (size_t length = 0; length < c.Stream.size(); ++length) {
    SCOPED_TRACE(length);
    const std::vector<uint8_t> prefix(c.Stream.begin(), c.Stream.begin() + static_cast<ptrdiff_t>(length));
    try {
      const TDecodedImage image = ReadBitmapStream(prefix);
      // Only run-length data may load when cut, since its uncovered pixels have a defined value;
      // plain rows must be complete. Any exception other than the read error escapes the handler
      // and fails the test.
      EXPECT_TRUE(runLength);
      EXPECT_EQ(image.Pixels.size(), c.Pixels.size());
    } catch (const EDIBReadError&) {
    }
  }
}

// As in the clipboard's memory blocks, which are rounded up and zero-filled: zeros after run-length data
// without a size are ends of rows, which paint nothing.
TEST_P(BitmapStreamLoad, IgnoresZerosAfterTheStream) {
  const TLoadCase& c = GetParam();
  std::vector<uint8_t> padded = c.Stream;
  padded.resize(padded.size() + 37, 0);
  EXPECT_EQ(ReadBitmapStream(padded).Pixels, c.Pixels);
}

TEST_P(BitmapStreamLoad, LoadsAsAFileAfterTheFileHeader) {
  const TLoadCase& c = GetParam();
  TFixtureBytes file;
  // The magic number is written little-endian and so gives the letters B and M. The pixel offset
  // at the end is 0, and the pixels are then found directly after the header and table.
  file.U16(0x4D42).U32(static_cast<uint32_t>(14 + c.Stream.size())).U32(0).U32(0);
  file.Bytes.insert(file.Bytes.end(), c.Stream.begin(), c.Stream.end());
  const std::optional<TDecodedImage> image = ReadBitmapFile(file.Bytes);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Pixels, c.Pixels);
}

INSTANTIATE_TEST_SUITE_P(Depths, BitmapStreamLoad, testing::ValuesIn(LoadCases()),
                         [](const testing::TestParamInfo<TLoadCase>& test) { return test.param.Name; });

TEST(BitmapFile, StartsThePixelsAtTheOffsetTheHeaderGives) {
  TFixtureBytes file;
  // The offset is 60, past six filler bytes. Reading directly after the header would give
  // 0xFFEEEEEE. The file size field is 0 and does not stop the load.
  file.U16(0x4D42).U32(0).U32(0).U32(14 + 40 + 6);
  file.InfoHeader(1, 1, 24).U8({0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}).U8({1, 2, 3, 0});
  const std::optional<TDecodedImage> image = ReadBitmapFile(file.Bytes);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Pixels, std::vector<uint32_t>{0xFF030201});
}

// No bytes at all give an empty result instead of an error. A single byte already raises the read
// error, as the bad cases below show, and so does an empty bare stream.
TEST(BitmapFile, WithoutBytesLoadsNothing) { EXPECT_FALSE(ReadBitmapFile({})); }

TEST(BitmapStreamSave, WritesTopDownRowsOfABottomUpSource) {
  const TLoadCase source = LoadCases()[0];
  const std::vector<uint8_t> saved = WriteBitmapStream(ReadBitmapStream(source.Stream));
  ASSERT_EQ(saved.size(), source.Stream.size());
  // Bytes 8 to 11 are the height, here -2 in little-endian two's complement, which marks the rows
  // as top-down.
  EXPECT_EQ(std::vector<uint8_t>(saved.begin() + 8, saved.begin() + 12),
            (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF}));
  // The pixels begin after the 40 header bytes, in rows of eight. The second row of the source has
  // to come first in the saved stream, and the first one second.
  const auto sourceRows = source.Stream.begin() + 40;
  EXPECT_TRUE(std::equal(sourceRows + 8, sourceRows + 16, saved.begin() + 40));
  EXPECT_TRUE(std::equal(sourceRows, sourceRows + 8, saved.begin() + 48));
}

TEST(BitmapStreamSave, WritesNothingForAnEmptyImage) {
  EXPECT_TRUE(WriteBitmapStream(TDecodedImage{}).empty());
  EXPECT_TRUE(WriteBitmapFile(TDecodedImage{}).empty());
}

TEST(BitmapStreamSave, FileHeaderCountsHeaderTableAndRows) {
  TDecodedImage image;
  SizeImage(image, 3, 2, 0xFF102030);
  image.BitCount = 8;
  image.Palette = {0xFF102030};
  const std::vector<uint8_t> file = WriteBitmapFile(image);
  // The table is written with all 256 entries although the palette holds one. Three 8-bit pixels
  // pad to four bytes a row, so the file takes 14 + 1064 + 8 = 1086 bytes.
  const uint32_t headerAndTable = 40 + 256 * 4;
  const uint32_t rows = 2 * 4;
  ASSERT_EQ(file.size(), 14 + headerAndTable + rows);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  // The size is a little-endian field at byte 2; its top byte is left out, as 1086 needs no more
  // than two. The pixel offset is at byte 10.
  EXPECT_EQ(file[2] | file[3] << 8 | file[4] << 16, 14 + headerAndTable + rows);
  EXPECT_EQ(file[10] | file[11] << 8, 14 + headerAndTable);
}

struct TRoundTrip {
  int32_t BitCount;
  TChannelFormat Format;
};

class BitmapStreamRoundTrip : public testing::TestWithParam<TRoundTrip> {};

// Random colours as they come out of a stored bitmap of the depth; an odd width exercises the row padding.
TDecodedImage ImageAtDepth(const TRoundTrip& depth) {
  // A fixed seed gives the same picture in each run, so a failure can be repeated.
  std::mt19937 random(7);
  TDecodedImage image;
  SizeImage(image, 7, 5, 0);
  for (uint32_t& pixel : image.Pixels) pixel = static_cast<uint32_t>(random());
  image.BitCount = 32;
  if (IsIndexedDepth(depth.BitCount)) {
    ConvertBitCount(image, depth.BitCount);
    return image;
  }
  image.BitCount = depth.BitCount;
  image.Format = depth.Format;
  // Only plain 32-bit pixels keep a fourth byte as alpha. In other formats, packing and unpacking
  // first reduces the random colours to values the format can hold; without that, saving would
  // round them and the exact comparison would fail.
  const bool keepsAlpha = depth.BitCount == 32 && depth.Format == TChannelFormat::Rgb888();
  if (!keepsAlpha) {
    for (uint32_t& pixel : image.Pixels) pixel = depth.Format.Unpack(depth.Format.Pack(pixel));
  }
  return image;
}

TEST_P(BitmapStreamRoundTrip, WhatIsSavedLoadsBackIdentical) {
  const TDecodedImage image = ImageAtDepth(GetParam());
  for (bool asFile : {false, true}) {
    SCOPED_TRACE(asFile ? "file" : "stream");
    const TDecodedImage loaded =
        asFile ? ReadBitmapFile(WriteBitmapFile(image)).value() : ReadBitmapStream(WriteBitmapStream(image));
    EXPECT_EQ(loaded.Width, image.Width);
    EXPECT_EQ(loaded.Height, image.Height);
    EXPECT_EQ(loaded.BitCount, image.BitCount);
    // The expected format goes through StoredFormat, because what is reported after loading
    // depends on the depth as well as on the image's own format.
    EXPECT_EQ(loaded.Format, StoredFormat(image.Format, image.BitCount));
    EXPECT_EQ(loaded.Palette, image.Palette);
    EXPECT_EQ(loaded.Pixels, image.Pixels);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Depths, BitmapStreamRoundTrip,
    testing::Values(TRoundTrip{1, TChannelFormat::Rgb888()}, TRoundTrip{4, TChannelFormat::Rgb888()},
                    TRoundTrip{8, TChannelFormat::Rgb888()}, TRoundTrip{16, TChannelFormat::Rgb555()},
                    TRoundTrip{16, TChannelFormat::FromMasks(0xF800, 0x07E0, 0x001F)},
                    TRoundTrip{24, TChannelFormat::Rgb888()}, TRoundTrip{32, TChannelFormat::Rgb888()},
                    TRoundTrip{32, TChannelFormat::FromMasks(0x3FF00000, 0x000FFC00, 0x000003FF)}),
    [](const auto& test) {
      // The channel widths keep the names unique where a depth occurs twice, as Depth16Rgb555 and
      // Depth16Rgb565 do.
      const TChannelFormat& f = test.param.Format;
      return "Depth" + std::to_string(test.param.BitCount) + "Rgb" + std::to_string(f.RedBits) +
             std::to_string(f.GreenBits) + std::to_string(f.BlueBits);
    });

// Invalid stands for a header whose values are refused, ReadError for data that ends before what
// the header announces.
enum class TFailure { Invalid, ReadError };

struct TBadCase {
  std::string Name;
  std::vector<uint8_t> Bytes;
  bool IsFile;
  TFailure Expected;
};

std::vector<TBadCase> BadCases() {
  std::vector<TBadCase> cases;
  auto stream = [&](std::string name, TFixtureBytes bytes, TFailure expected) {
    cases.push_back({std::move(name), std::move(bytes.Bytes), false, expected});
  };
  auto file = [&](std::string name, TFixtureBytes bytes, TFailure expected) {
    cases.push_back({std::move(name), std::move(bytes.Bytes), true, expected});
  };
  TFixtureBytes wrongSize;
  // The zeros after the size field make the stream long enough, so the refusal is due to the
  // header size and not to missing data.
  wrongSize.U32(108).Bytes.resize(200, 0);
  stream("HeaderSize108", wrongSize, TFailure::Invalid);
  TFixtureBytes zeroSize;
  zeroSize.U32(0).Bytes.resize(64, 0);
  stream("HeaderSize0", zeroSize, TFailure::Invalid);
  TFixtureBytes notBM;
  // Apart from its second letter this is a complete file with one pixel, so the signature alone
  // decides.
  notBM.U8({'B', 'A'}).U32(100).U32(0).U32(54).InfoHeader(1, 1, 24).U32(0);
  file("FileWithoutBM", notBM, TFailure::Invalid);
  TFixtureBytes oneByteFile;
  oneByteFile.U8({'B'});
  file("FileOfOneByte", oneByteFile, TFailure::ReadError);
  TFixtureBytes cutFileHeader;
  cutFileHeader.U16(0x4D42).U32(0);
  file("FileHeaderCut", cutFileHeader, TFailure::ReadError);
  stream("EmptyStream", {}, TFailure::ReadError);
  TFixtureBytes cutHeader;
  cutHeader.U32(40).I32(1).I32(1);
  stream("HeaderCut", cutHeader, TFailure::ReadError);
  TFixtureBytes cutMasks;
  cutMasks.InfoHeader(1, 1, 16, 3).U32(0xF800);
  stream("MasksCut", cutMasks, TFailure::ReadError);
  TFixtureBytes longTable;
  Table(longTable.InfoHeader(1, 1, 8, 0, 0, 1000), 16).U32(0);
  stream("ColourTableCountBeyondData", longTable, TFailure::ReadError);
  TFixtureBytes hugeTable;
  // At four bytes an entry this count no longer fits a 32-bit byte size, so a wrapped product must
  // not pass for a small table.
  hugeTable.InfoHeader(1, 1, 8, 0, 0, 0xFFFFFFFF).U32(0);
  stream("ColourTableCountMaximal", hugeTable, TFailure::ReadError);
  TFixtureBytes missingRow;
  missingRow.InfoHeader(2, 2, 24).U8({1, 2, 3, 4, 5, 6, 0, 0});
  stream("RowMissing", missingRow, TFailure::ReadError);
  TFixtureBytes hugeImage;
  // The rows would take just under 2^64 bytes, beyond a signed 64-bit number. The expected error
  // is the one for missing data, not a failed allocation.
  hugeImage.InfoHeader(0x7FFFFFFF, -0x7FFFFFFF, 32).U32(0);
  stream("DimensionsBeyondData", hugeImage, TFailure::ReadError);
  TFixtureBytes hugeCore;
  hugeCore.CoreHeader(0xFFFF, 0xFFFF, 1).U8({0, 0, 0, 0, 0, 0}).U32(0);
  stream("CoreDimensionsBeyondData", hugeCore, TFailure::ReadError);
  for (uint16_t bitCount : std::initializer_list<uint16_t>{0, 2, 12, 64}) {
    TFixtureBytes bytes;
    bytes.InfoHeader(1, 1, bitCount).U32(0).U32(0);
    stream("BitCount" + std::to_string(bitCount), bytes, TFailure::Invalid);
  }
  // Compression 1 belongs to 8 bits, 2 to 4 bits and 3 to 16 or 32 bits; 4 is accepted for none of
  // them here.
  const struct {
    const char* Name;
    uint16_t BitCount;
    uint32_t Compression;
  } wrongCompressions[] = {{"RunLength8On4Bits", 4, 1},
                           {"RunLength4On8Bits", 8, 2},
                           {"BitFieldsOn24Bits", 24, 3},
                           {"UnknownCompression", 8, 4}};
  for (const auto& wrong : wrongCompressions) {
    TFixtureBytes bytes;
    Table(bytes.InfoHeader(1, 1, wrong.BitCount, wrong.Compression), 16).U32(0).U32(0).U32(0);
    stream(wrong.Name, bytes, TFailure::Invalid);
  }
  TFixtureBytes negativeWidth;
  negativeWidth.InfoHeader(-1, 1, 24).U32(0);
  stream("NegativeWidth", negativeWidth, TFailure::Invalid);
  TFixtureBytes minimalHeight;
  // The smallest 32-bit integer has no positive counterpart, so negating it to get the number of
  // rows would overflow. Other negative heights are valid; a negative width is not.
  minimalHeight.InfoHeader(1, std::numeric_limits<int32_t>::min(), 24).U32(0);
  stream("HeightWithoutMagnitude", minimalHeight, TFailure::Invalid);
  TFixtureBytes runLengthSize;
  // A declared size of 100 must be present in full, while a size of 0 takes whatever follows, as
  // in RunLengthWithoutEnd.
  Table(runLengthSize.InfoHeader(2, 1, 8, 1, 100), 256).U8({2, 1, 0, 1});
  stream("RunLengthSizeBeyondData", runLengthSize, TFailure::ReadError);
  TFixtureBytes runLengthHuge;
  // Run-length data may be far shorter than its image, so its length alone proves nothing missing.
  // These 3.6 billion pixels from two bytes are refused as invalid dimensions instead.
  Table(runLengthHuge.InfoHeader(60000, 60000, 8, 1), 256).U8({0, 1});
  stream("RunLengthDimensionsBeyondData", runLengthHuge, TFailure::Invalid);
  return cases;
}

class BitmapStreamBadInput : public testing::TestWithParam<TBadCase> {};

TEST_P(BitmapStreamBadInput, RaisesItsError) {
  const TBadCase& c = GetParam();
  const auto read = [&] {
    if (c.IsFile) {
      ReadBitmapFile(c.Bytes);
    } else {
      ReadBitmapStream(c.Bytes);
    }
  };
  // Each branch catches only its own exception type; another type leaves the test body, and
  // GoogleTest reports it as a failure. FAIL returns from the test without throwing, so the
  // handler cannot swallow it.
  if (c.Expected == TFailure::Invalid) {
    try {
      read();
      FAIL() << "no error";
    } catch (const EInvalidDIB& error) {
      EXPECT_STREQ(error.what(), "DIB is invalid");
    }
  } else {
    try {
      read();
      FAIL() << "no error";
    } catch (const EDIBReadError& error) {
      EXPECT_STREQ(error.what(), "Stream read error");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BitmapStreamBadInput, testing::ValuesIn(BadCases()),
                         [](const testing::TestParamInfo<TBadCase>& test) { return test.param.Name; });

}  // namespace
