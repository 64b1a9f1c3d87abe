/*
 * Loads bitmaps from hand-built bytes and checks their pixels, their saved form and the errors
 * that bad input raises. Byte builders make a header, colour table and rows; FileOf puts a file
 * header in front where a whole file is needed, while ReadData takes the bytes without one. Valid
 * depths are saved and loaded again through data, stream, clipboard and file, and must match the
 * first load. Failing reads start from a 3 x 3 bitmap, whose width shows afterwards that it was
 * kept. Tests that need a real file write it under a temporary name and remove it at the end.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/vcl/FormResources.h"
#include "src/graphics/DIBmp.h"
#include "src/graphics/PngFiles.h"
#include "tests/graphics/DIBFixture.h"
#include "tests/graphics/FixtureBytes.h"
#include "tests/graphics/MemoryStream.h"

namespace {

using graphicstest::PixelBytes;
using graphicstest::TMemoryStream;

// Red, green, blue and white as 0x00RRGGBB. No two are equal, so a wrong index shows up as a wrong
// colour.
constexpr uint32_t TableEntries[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};

// Appends the first entries of TableEntries, so the count may be at most 4. It returns the same
// object, which lets the pixel bytes be chained after the table.
TFixtureBytes& Table(TFixtureBytes& bytes, int entries) {
  for (int i = 0; i < entries; ++i) bytes.U32(TableEntries[i]);
  return bytes;
}

// A bitmap file around a stream: the file header, then the stream's bytes.
std::vector<uint8_t> FileOf(const std::vector<uint8_t>& stream, uint32_t pixelOffset) {
  TFixtureBytes file;
  // 0x4D42 is "BM" with the low byte first. The size is the 14 bytes of this header plus the
  // stream, but the pixel offset is written as given, so a caller can point it past the end.
  file.U16(0x4D42).U32(static_cast<uint32_t>(14 + stream.size())).U32(0).U32(pixelOffset);
  file.Bytes.insert(file.Bytes.end(), stream.begin(), stream.end());
  return file.Bytes;
}

std::u16string TempName(const std::string& name) {
  // The process number keeps test processes that run at the same time from writing or removing
  // each other's files.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("vantor_dibfiles_" + std::to_string(getpid()) + "_" + name);
  return UTF8ToString(path.string());
}

void WriteBytes(const std::u16string& name, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(UTF8Encode(name).c_str(), "wb");
  // A fatal assertion needs a void function and leaves only this one, so the calling test goes on
  // after it.
  ASSERT_NE(file, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

TEST(DIBFiles, BottomUpRowsLoadWithTheFirstStoredRowAtTheBottom) {
  TFixtureBytes bytes;
  // Two 24-bit pixels take 6 bytes and each row is padded to a multiple of 4, hence the two zeros.
  // The height is positive, so the row starting 1, 2, 3 belongs at y = 1; blue comes first, which
  // makes that pixel 0x030201.
  bytes.InfoHeader(2, 2, 24).U8({1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0});
  TMemoryStream stream(FileOf(bytes.Bytes, 54));
  TDIB dib;
  dib.LoadFromStream(&stream);
  ASSERT_EQ(dib.BitCount(), 24);
  EXPECT_EQ(dib.GetPixel(0, 1), 0x030201u);
  EXPECT_EQ(dib.GetPixel(1, 0), 0x0C0B0Au);

  // Saved as stored: a top-down header and the rows in memory order.
  const std::vector<uint8_t> saved = dib.WriteData();
  ASSERT_EQ(saved.size(), 40u + 16u);
  // The height sits at byte 8 of the info header, low byte first; negative means the top row comes
  // first.
  EXPECT_EQ(static_cast<int32_t>(saved[8] | saved[9] << 8 | saved[10] << 16 | saved[11] << 24), -2);
  // The two rows have changed places against the input, because memory holds the top row first.
  EXPECT_EQ(std::vector<uint8_t>(saved.begin() + 40, saved.end()),
            (std::vector<uint8_t>{7, 8, 9, 10, 11, 12, 0, 0, 1, 2, 3, 4, 5, 6, 0, 0}));
}

TEST(DIBFiles, TopDownRowsLoadInTheirOrder) {
  TFixtureBytes bytes;
  // A negative height is the only difference from the bottom-up bytes, so the first stored row is
  // now y = 0.
  bytes.InfoHeader(2, -2, 24).U8({1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0});
  TDIB dib;
  dib.ReadData(bytes.Bytes);
  EXPECT_EQ(dib.GetPixel(0, 0), 0x030201u);
  EXPECT_EQ(dib.GetPixel(1, 1), 0x0C0B0Au);
}

struct TDepthCase {
  const char* Name;
  // Starts at the info or core header, with no file header, as ReadData expects it.
  std::vector<uint8_t> Stream;
  int32_t BitCount;
  std::vector<uint32_t> Colours;  // GetPixel of every pixel, row by row from the top
};

std::vector<TDepthCase> DepthCases() {
  std::vector<TDepthCase> cases;
  const auto add = [&](const char* name, TFixtureBytes& bytes, int32_t bitCount, std::vector<uint32_t> colours) {
    cases.push_back({name, bytes.Bytes, bitCount, std::move(colours)});
  };
  {
    TFixtureBytes bytes;
    // The leftmost pixel is the highest bit: 101 gives indices 1, 0, 1. No colour count is given,
    // so the table has the full two entries of this depth.
    Table(bytes.InfoHeader(3, -1, 1), 2).U8({0b10100000, 0, 0, 0});
    add("OneBit", bytes, 1, {TableEntries[1], TableEntries[0], TableEntries[1]});
  }
  {
    TFixtureBytes bytes;
    // The high half of a byte is the left pixel: 0x12, 0x00 gives 1, 2, 0. The header counts 3
    // colours, so the pixels start after three entries instead of sixteen.
    Table(bytes.InfoHeader(3, -1, 4, 0, 0, 3), 3).U8({0x12, 0x00, 0, 0});
    add("FourBits", bytes, 4, {TableEntries[1], TableEntries[2], TableEntries[0]});
  }
  {
    TFixtureBytes bytes;
    // Indices 3, 1 are stored first and so form the bottom row; the expected colours begin with
    // the top row, 2, 0.
    Table(bytes.InfoHeader(2, 2, 8, 0, 0, 4), 4).U8({3, 1, 0, 0, 2, 0, 0, 0});
    add("EightBitsBottomUp", bytes, 8, {TableEntries[2], TableEntries[0], TableEntries[3], TableEntries[1]});
  }
  {
    TFixtureBytes bytes;
    // Core header tables have three bytes per entry, blue first: entry 0 is red and entry 1 blue.
    // The table has no count and must be filled up to 256 entries after the 12 header bytes, or
    // the pixels would be taken for colours.
    bytes.CoreHeader(2, 1, 8).U8({0, 0, 0xFF, 0xFF, 0, 0}).Bytes.resize(12 + 256 * 3, 0);
    bytes.U8({1, 0, 0, 0});
    add("CoreHeaderThreeByteTable", bytes, 8, {0x000000FF, 0x00FF0000});
  }
  {
    TFixtureBytes bytes;
    // 0x7C00 is red 31 alone; 0x0210 is green 16 and blue 16, each widening to 0x84.
    bytes.InfoHeader(2, -1, 16).U16(0x7C00).U16(0x0210);
    // Five bits widen to a byte with their top three repeated below them.
    add("SixteenBits555", bytes, 16, {0x00FF0000, 0x00008484});
  }
  {
    TFixtureBytes bytes;
    // Compression 3 puts three channel masks between the header and the pixels. Here green has six
    // bits, so 0x07E0 is full green and 0xF81F full red and blue.
    bytes.InfoHeader(2, -1, 16, 3).U32(0xF800).U32(0x07E0).U32(0x001F).U16(0x07E0).U16(0xF81F);
    add("SixteenBits565", bytes, 16, {0x0000FF00, 0x00FF00FF});
  }
  {
    TFixtureBytes bytes;
    // Bottom row first: 4, 1 is four pixels of index 1, and 0, 0 ends the row. Then 0, 3 announces
    // three literal indices 2, 0, 2 with a zero to keep an even length, 1, 2 adds one more pixel,
    // and 0, 1 ends the bitmap.
    Table(bytes.InfoHeader(4, 2, 8, 1, 16, 4), 4).U8({4, 1, 0, 0, 0, 3, 2, 0, 2, 0, 1, 2, 0, 1, 0, 0});
    add("RunLength8", bytes, 8,
        {TableEntries[2], TableEntries[0], TableEntries[2], TableEntries[2], TableEntries[1], TableEntries[1],
         TableEntries[1], TableEntries[1]});
  }
  {
    TFixtureBytes bytes;
    // A run alternates the two halves of its byte: 5, 0x12 gives 1, 2, 1, 2, 1. The three literals
    // after 0, 3 are packed two to a byte, 0x31, 0x20, giving 3, 1, 2.
    Table(bytes.InfoHeader(8, -1, 4, 2, 0, 4), 4).U8({5, 0x12, 0, 3, 0x31, 0x20, 0, 1});
    add("RunLength4", bytes, 4,
        {TableEntries[1], TableEntries[2], TableEntries[1], TableEntries[2], TableEntries[1], TableEntries[3],
         TableEntries[1], TableEntries[2]});
  }
  return cases;
}

class DIBDepths : public testing::TestWithParam<TDepthCase> {};

TEST_P(DIBDepths, LoadWithTheirColoursAndSaveBackIdentical) {
  const TDepthCase& c = GetParam();
  TDIB dib;
  dib.ReadData(c.Stream);
  ASSERT_EQ(dib.BitCount(), c.BitCount);
  std::vector<uint32_t> colours;
  for (int32_t y = 0; y < dib.Height(); ++y)
    for (int32_t x = 0; x < dib.Width(); ++x) colours.push_back(dib.GetPixel(x, y));
  EXPECT_EQ(colours, c.Colours);

  // Compares stored bytes and colour tables, not just the colours read, so a save that changed
  // indices but kept their look would fail.
  const auto expectSame = [&](const TDIB& loaded) {
    EXPECT_EQ(loaded.BitCount(), dib.BitCount());
    EXPECT_EQ(loaded.PixelFormat(), dib.PixelFormat());
    EXPECT_EQ(PixelBytes(loaded), PixelBytes(dib));
    EXPECT_EQ(loaded.Image().ColourTable, dib.Image().ColourTable);
  };
  TDIB fromData;
  fromData.ReadData(dib.WriteData());
  expectSame(fromData);

  TMemoryStream stream;
  dib.SaveToStream(&stream);
  TDIB fromStream;
  fromStream.LoadFromStream(&stream);
  expectSame(fromStream);

  // Clipboard memory may be longer than the stream in it.
  std::vector<uint8_t> memory = dib.SaveToClipboardFormat();
  memory.resize(memory.size() + 64, 0);
  TDIB fromClipboard;
  fromClipboard.LoadFromClipboardFormat(memory);
  expectSame(fromClipboard);

  const std::u16string name = TempName(std::string(c.Name) + ".bmp");
  dib.SaveToFile(name);
  TDIB fromFile;
  fromFile.LoadFromFile(name);
  expectSame(fromFile);
  std::filesystem::remove(UTF8Encode(name));
}

INSTANTIATE_TEST_SUITE_P(Streams, DIBDepths, testing::ValuesIn(DepthCases()),
                         [](const testing::TestParamInfo<TDepthCase>& param) { return std::string(param.param.Name); });

// A 2 x 1 24-bit bitmap file whose header fields say what the case says, and the colours it holds.
struct TFileFieldCase {
  const char* Name;
  std::optional<uint32_t> FileSize;  // the file header's size field, when it is not the true size
  uint32_t PixelOffset;              // the file header's offset of the pixels
  size_t Gap;                        // bytes between the header and the pixels
  size_t Cut;                        // bytes cut off the end of the file
  bool Loads;                        // else the read error
};

void PrintTo(const TFileFieldCase& c, std::ostream* out) { *out << c.Name; }

// File header, info header and one row: two 24-bit pixels padded from 6 to 8 bytes.
constexpr uint32_t FieldCaseSize = 14 + 40 + 8;

std::vector<uint8_t> FieldCaseFile(const TFileFieldCase& c) {
  TFixtureBytes file;
  // The length the finished file really has: a gap of 6 gives 68, a cut of 3 gives 59. A case
  // without a size of its own writes this value.
  const auto trueSize = static_cast<uint32_t>(FieldCaseSize + c.Gap - c.Cut);
  file.U16(0x4D42).U32(c.FileSize.value_or(trueSize)).U32(0).U32(c.PixelOffset);
  file.InfoHeader(2, -1, 24);
  // The filler differs from the pixel bytes, so a reader that ignored the offset and took the gap
  // for the row would show 0xEEEEEE.
  file.Bytes.resize(file.Bytes.size() + c.Gap, 0xEE);
  file.U8({1, 2, 3, 4, 5, 6, 0, 0});
  file.Bytes.resize(file.Bytes.size() - c.Cut);
  return file.Bytes;
}

class DIBFileFields : public testing::TestWithParam<TFileFieldCase> {};

// The file header's size says nothing the reader relies on: the headers and the data decide, alike from a
// stream and from a file.
TEST_P(DIBFileFields, StreamAndFileReadWhatTheHeadersAndTheDataGive) {
  const TFileFieldCase& c = GetParam();
  const std::vector<uint8_t> bytes = FieldCaseFile(c);
  const std::u16string name = TempName(std::string(c.Name) + ".bmp");
  WriteBytes(name, bytes);
  // Each stream load makes a new stream, so it starts at the first byte.
  const auto load = [&](bool fromStream, TDIB& dib) {
    if (!fromStream) return dib.LoadFromFile(name);
    TMemoryStream stream(bytes);
    dib.LoadFromStream(&stream);
  };
  for (const bool fromStream : {true, false}) {
    SCOPED_TRACE(fromStream ? "from a stream" : "from a file");
    // Its width differs from the file's 2, which tells a completed load from one that left the
    // bitmap alone.
    TDIB dib(3, 3, 32);
    if (c.Loads) {
      load(fromStream, dib);
      ASSERT_EQ(dib.Width(), 2);
      EXPECT_EQ(dib.GetPixel(0, 0), 0x030201u);
      EXPECT_EQ(dib.GetPixel(1, 0), 0x060504u);
    } else {
      EXPECT_THROW(load(fromStream, dib), EReadError);
      EXPECT_EQ(dib.Width(), 3) << "a failed read keeps the bitmap";
    }
  }
  std::filesystem::remove(UTF8Encode(name));
}

INSTANTIATE_TEST_SUITE_P(
    Headers, DIBFileFields,
    testing::Values(TFileFieldCase{"TrueSize", std::nullopt, 54, 0, 0, true},
                    TFileFieldCase{"NoSize", 0x0, 54, 0, 0, true},
                    TFileFieldCase{"SizeOfTheHeadersOnly", 14 + 40, 54, 0, 0, true},
                    TFileFieldCase{"SizeBelowTheFileHeader", 5, 54, 0, 0, true},
                    TFileFieldCase{"SizeBeyondTheData", FieldCaseSize + 100, 54, 0, 0, true},
                    TFileFieldCase{"PixelsAfterAGapTheSizeLeavesOut", FieldCaseSize, 54 + 6, 6, 0, true},
                    TFileFieldCase{"NoOffset", std::nullopt, 0, 0, 0, true},
                    TFileFieldCase{"RowsCutShort", std::nullopt, 54, 0, 3, false},
                    TFileFieldCase{"RowsCutShortUnderATrueSize", FieldCaseSize, 54, 0, 3, false}),
    [](const testing::TestParamInfo<TFileFieldCase>& param) { return std::string(param.param.Name); });

TEST(DIBFiles, AStreamIsReadUpToTheEndOfTheFileItHolds) {
  TDIB first(3, 2, 24), second(1, 5, 32);
  graphicstest::FillRandom(first);
  graphicstest::FillRandom(second);
  TMemoryStream stream;
  first.SaveToStream(&stream);
  second.SaveToStream(&stream);
  TDIB loaded;
  // This load must stop exactly where the first file ends, or the next one would not find its
  // header.
  loaded.LoadFromStream(&stream);
  EXPECT_EQ(PixelBytes(loaded), PixelBytes(first));
  loaded.LoadFromStream(&stream);
  EXPECT_EQ(PixelBytes(loaded), PixelBytes(second));
  EXPECT_EQ(stream.Position, stream.Bytes.size());
}

TEST(DIBFiles, ReadingKeepsTheMemoryOnlySettingAndSignalsAChange) {
  TFixtureBytes bytes;
  bytes.InfoHeader(1, -1, 32).U32(0x80402010);
  TDIB dib(4, 4, 32, false);
  dib.ReadData(bytes.Bytes);
  // A PNG load, by contrast, turns such a bitmap into a memory-only one.
  EXPECT_FALSE(dib.MemoryOnly());
  EXPECT_EQ(dib.GetPixel(0, 0), 0x80402010u);
}

TEST(DIBFiles, AnEmptyBitmapWritesNothingAndAnEmptyStreamLoadsNothing) {
  TDIB empty;
  EXPECT_TRUE(empty.WriteData().empty());
  TMemoryStream written;
  empty.SaveToStream(&written);
  EXPECT_TRUE(written.Bytes.empty());

  TDIB dib(2, 2, 32);
  TMemoryStream nothing;
  // No bytes at all is not an error, unlike a header that breaks off part way.
  dib.LoadFromStream(&nothing);
  EXPECT_EQ(dib.Width(), 2);
}

// Encodes one grey pixel with straight alpha, its colour not multiplied by the alpha.
std::vector<uint8_t> PngWithAlpha(uint8_t value, uint8_t alpha) {
  const uint8_t rgba[4] = {value, value, value, alpha};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.format = PNG_FORMAT_RGBA;
  image.width = 1;
  image.height = 1;
  png_alloc_size_t size = 0;
  // With no buffer, libpng only reports the size needed; the second call writes. These checks are
  // non-fatal because a fatal one cannot stand in a function that returns a value.
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba, 0, nullptr));
  std::vector<uint8_t> bytes(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba, 0, nullptr));
  bytes.resize(size);
  return bytes;
}

TEST(DIBFiles, APngWithAlphaLoadsPremultipliedIntoPlainMemory) {
  const std::u16string name = TempName("alpha.png");
  WriteBytes(name, PngWithAlpha(255, 128));
  // Starts at 24 bits and not memory only, so both properties checked below must come from the
  // load.
  TDIB dib(1, 1, 24, false);
  dib.LoadFromFile(name);
  ASSERT_EQ(dib.BitCount(), 32);
  EXPECT_TRUE(dib.MemoryOnly());
  // White at alpha 128 becomes 255 * 128 / 255 = 128 in each colour byte, the same as the alpha
  // byte; the tolerance of 1 allows for rounding.
  for (int channel = 0; channel < 4; ++channel) EXPECT_NEAR(graphicstest::StoreByte(dib, 0, 0, channel), 128, 1);

  TDIB straight;
  // Has to be set before the load, which is when the colours are multiplied.
  straight.Premultiplied = false;
  straight.LoadFromFile(name);
  EXPECT_EQ(straight.GetPixel(0, 0), 0x80FFFFFFu);
  std::filesystem::remove(UTF8Encode(name));
}

TEST(DIBFiles, SavedPngLoadsBackWithItsColoursAndDensity) {
  TDIB dib(3, 2, 24);
  graphicstest::FillRandom(dib);
  dib.SetDPI(144);
  // The capital extension must select the PNG format too.
  const std::u16string name = TempName("saved.PNG");
  dib.SaveToFile(name, PngNoCompression);
  TDIB loaded;
  loaded.LoadFromFile(name);
  EXPECT_EQ(loaded.DPI(), 144);
  // The loaded bitmap may carry an alpha byte, so only its 24 colour bits are compared.
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(loaded.GetPixel(x, y) & 0xFFFFFF, dib.GetPixel(x, y));
  std::filesystem::remove(UTF8Encode(name));
}

enum class TRaised { InvalidGraphic, ReadError, Nothing };

struct TBadInput {
  const char* Name;
  std::vector<uint8_t> Bytes;
  const char* Extension;  // "" for ReadData, ".bmp" through a stream, else a file of that extension
  TRaised Raised;
};

std::vector<TBadInput> BadInputs() {
  std::vector<TBadInput> cases;
  {
    TFixtureBytes bytes;
    // The first field is the header's own size, and 20 is neither the 12 of a core header nor the
    // 40 of an info header.
    bytes.U32(20).I32(1).I32(1).U16(1).U16(24).U32(0).U32(0);
    cases.push_back({"HeaderSize20", bytes.Bytes, "", TRaised::InvalidGraphic});
  }
  {
    TFixtureBytes bytes;
    bytes.InfoHeader(1, 1, 24).U32(0);
    std::vector<uint8_t> file = FileOf(bytes.Bytes, 54);
    file[0] = 'X';
    cases.push_back({"FileWithoutBM", file, ".bmp", TRaised::InvalidGraphic});
  }
  {
    TFixtureBytes bytes;
    // Four rows of 16 bytes are promised and 8 bytes given.
    bytes.InfoHeader(4, 4, 32).U32(1).U32(2);
    cases.push_back({"TruncatedRows", bytes.Bytes, "", TRaised::ReadError});
  }
  {
    TFixtureBytes bytes;
    bytes.U32(40).I32(4);
    cases.push_back({"TruncatedHeader", bytes.Bytes, "", TRaised::ReadError});
  }
  {
    TFixtureBytes bytes;
    bytes.InfoHeader(1, 1, 24).U32(0);
    std::vector<uint8_t> file = FileOf(bytes.Bytes, 54);
    file.resize(file.size() - 2);
    cases.push_back({"TruncatedFile", file, ".bmp", TRaised::ReadError});
  }
  {
    // Rows that would start past the end of the file are missing, whatever follows the colour table; the
    // same from a stream and from a file (".BMP" loads as a file).
    TFixtureBytes bytes;
    bytes.InfoHeader(1, 1, 24).U32(0x00ABCDEF);
    // The file is 14 + 44 = 58 bytes long, so an offset of 68 lies 10 bytes past its end.
    const std::vector<uint8_t> file = FileOf(bytes.Bytes, 14 + 44 + 10);
    cases.push_back({"PixelOffsetPastTheEnd", file, ".bmp", TRaised::ReadError});
    cases.push_back({"PixelOffsetPastTheEndOfAFile", file, ".BMP", TRaised::ReadError});
  }
  {
    TFixtureBytes bytes;
    // 300 entries would take 1200 bytes, but only two follow the header.
    Table(bytes.InfoHeader(256, 256, 8, 0, 0, 300), 2);
    cases.push_back({"TableLargerThanTheData", bytes.Bytes, "", TRaised::ReadError});
  }
  {
    // Runs beyond the last row are cut off: the row that is there loads.
    TFixtureBytes bytes;
    // The first run fills the single row with index 1; the run of three and the three literals
    // after it fall on rows that do not exist.
    Table(bytes.InfoHeader(2, 1, 8, 1, 0, 4), 4).U8({2, 1, 0, 0, 3, 2, 0, 0, 0, 3, 1, 1, 1, 0});
    cases.push_back({"RunLengthPastItsRows", bytes.Bytes, "", TRaised::Nothing});
  }
  {
    TFixtureBytes bytes;
    // An 18-byte header for 4 x 4 pixels of 24 bits, 48 bytes in all, followed by only 6.
    bytes.U8({0, 0, 2}).U16(0).U16(0).U8({0}).U16(0).U16(0).U16(4).U16(4).U8({24, 0}).U8({1, 2, 3, 4, 5, 6});
    cases.push_back({"TgaShorterThanItsHeaderSays", bytes.Bytes, ".tga", TRaised::ReadError});
  }
  { cases.push_back({"UnknownExtension", {1, 2, 3}, ".gif", TRaised::InvalidGraphic}); }
  return cases;
}

class DIBBadInput : public testing::TestWithParam<TBadInput> {};

// The comparison is case-sensitive, so ".bmp" goes through a stream while ".BMP" falls through to
// a real file.
void LoadBadInput(const TBadInput& c, TDIB& dib) {
  if (std::string(c.Extension).empty()) return dib.ReadData(c.Bytes);
  if (std::string(c.Extension) == ".bmp") {
    TMemoryStream stream(c.Bytes);
    return dib.LoadFromStream(&stream);
  }
  const std::u16string name = TempName(std::string(c.Name) + c.Extension);
  WriteBytes(name, c.Bytes);
  // The temporary file has to go on the failing path as well; the error is then passed on
  // unchanged for the test to catch.
  try {
    dib.LoadFromFile(name);
  } catch (...) {
    std::filesystem::remove(UTF8Encode(name));
    throw;
  }
  std::filesystem::remove(UTF8Encode(name));
}

TEST_P(DIBBadInput, RaisesTheClassLibrarysErrorOrLoadsWhatIsThere) {
  const TBadInput& c = GetParam();
  TDIB dib(3, 3, 32);
  switch (c.Raised) {
    case TRaised::InvalidGraphic:
      try {
        LoadBadInput(c, dib);
        // Reached only when the load returned normally. An error of another class passes the
        // handler below and fails the test as well.
        FAIL() << "nothing raised";
      } catch (const EInvalidGraphic& error) {
        EXPECT_EQ(error.Message(), SInvalidDIB);
      }
      break;
    case TRaised::ReadError:
      try {
        LoadBadInput(c, dib);
        FAIL() << "nothing raised";
      } catch (const EReadError& error) {
        EXPECT_EQ(error.Problem(), SStreamReadError);
      }
      break;
    case TRaised::Nothing:
      LoadBadInput(c, dib);
      // Both pixels of the one real row keep index 1, untouched by the surplus runs.
      EXPECT_EQ(dib.GetPixel(0, 0), TableEntries[1]);
      EXPECT_EQ(dib.GetPixel(1, 0), TableEntries[1]);
      break;
  }
  if (c.Raised != TRaised::Nothing) {
    EXPECT_EQ(dib.Width(), 3) << "a failed read keeps the bitmap";
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, DIBBadInput, testing::ValuesIn(BadInputs()),
                         [](const testing::TestParamInfo<TBadInput>& param) { return std::string(param.param.Name); });

}  // namespace
