/*
 * Checks ReadPng and WritePng against each other and against files that libpng encodes itself.
 * EncodeFixture supplies inputs with alpha, a palette, 16-bit samples or no stored resolution,
 * while OpaqueImage supplies pixels that WritePng encodes and the error tests then damage.
 * Expected pixels are 32-bit values with alpha in the top byte, then red, green and blue. The
 * damage is done at fixed offsets, counted from the start for the header and from the end for the
 * image data.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "src/graphics/PngFiles.h"

namespace {

// Fixture files through libpng's simplified writer: rows of the given format, top-down.
std::vector<uint8_t> EncodeFixture(uint32_t format, uint32_t width, uint32_t height, const void* rows,
                                   const void* colourMap = nullptr, uint32_t colourMapEntries = 0) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.format = format;
  image.width = width;
  image.height = height;
  image.colormap_entries = colourMapEntries;
  png_alloc_size_t size = 0;
  // With a null buffer libpng just reports the byte count in size, which the vector for the second
  // call is sized from. A row stride of 0 means tightly packed rows.
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rows, 0, colourMap));
  std::vector<uint8_t> bytes(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, rows, 0, colourMap));
  bytes.resize(size);
  return bytes;
}

TDecodedImage OpaqueImage(int32_t width, int32_t height) {
  TDecodedImage image;
  SizeImage(image, width, height, 0);
  // The factor gives each pixel its own colour: pixel 1 is 0xFF030507, pixel 2 is 0xFF060A0E. The
  // product stays clear of the alpha byte up to index 84, enough for the 64 pixels of an 8 x 8
  // image.
  for (size_t i = 0; i < image.Pixels.size(); ++i) image.Pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x030507);
  image.BitCount = 24;
  return image;
}

TEST(PngRead, AlphaImageLoadsPremultipliedWhenAsked) {
  const uint8_t rgba[] = {255, 255, 255, 128, 10, 20, 30, 255, 200, 100, 50, 0};
  const std::vector<uint8_t> file = EncodeFixture(PNG_FORMAT_RGBA, 3, 1, rgba);
  const TDecodedImage premultiplied = ReadPng(file, true);
  EXPECT_EQ(premultiplied.BitCount, 32);
  EXPECT_TRUE(premultiplied.Premultiplied);
  // White at alpha 128 becomes 255 * 128 / 255 = 0x80 in each channel, the opaque pixel is
  // unchanged, and alpha 0 clears the colour that the straight load below still returns as
  // 0x00C86432.
  EXPECT_EQ(premultiplied.Pixels, (std::vector<uint32_t>{0x80808080, 0xFF0A141E, 0x00000000}));
  const TDecodedImage straight = ReadPng(file, false);
  EXPECT_FALSE(straight.Premultiplied);
  EXPECT_EQ(straight.Pixels, (std::vector<uint32_t>{0x80FFFFFF, 0xFF0A141E, 0x00C86432}));
}

TEST(PngRead, OtherImagesLoseTheirTransparencyAndLoadAs24Bits) {
  const uint8_t colourMap[] = {255, 0, 0, 0, 0, 0, 255, 255};
  const uint8_t indices[] = {0, 1};
  const uint8_t greyAlpha[] = {90, 0, 200, 255};
  // Linear 16-bit samples go through a gamma conversion when reduced to 8 bits; 0 and 65535 map
  // exactly to 0 and 255, so no rounding enters the expected pixels.
  const uint16_t wideRgba[] = {65535, 0, 0, 65535, 0, 65535, 0, 65535};
  const struct {
    const char* Name;
    std::vector<uint8_t> File;
    std::vector<uint32_t> Pixels;
  } cases[] = {
      {"PaletteWithTransparency",
       EncodeFixture(PNG_FORMAT_RGBA_COLORMAP, 2, 1, indices, colourMap, 2),
       {0xFFFF0000, 0xFF0000FF}},
      {"GreyWithAlpha", EncodeFixture(PNG_FORMAT_GA, 2, 1, greyAlpha), {0xFF5A5A5A, 0xFFC8C8C8}},
      {"SixteenBitAlpha", EncodeFixture(PNG_FORMAT_LINEAR_RGB_ALPHA, 2, 1, wideRgba), {0xFFFF0000, 0xFF00FF00}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TDecodedImage image = ReadPng(c.File, true);
    EXPECT_EQ(image.BitCount, 24);
    EXPECT_TRUE(image.Premultiplied);
    EXPECT_EQ(image.Pixels, c.Pixels);
  }
}

TEST(PngRead, WithoutPhysicalSizeIs96Dpi) {
  const uint8_t rgb[] = {1, 2, 3};
  EXPECT_EQ(ReadPng(EncodeFixture(PNG_FORMAT_RGB, 1, 1, rgb), true).DPI, 96);
}

TEST(PngWrite, ColoursLoadBackWithTheDpiAtLeast96) {
  // PNG stores whole pixels per metre: 144 dpi is about 5669, which converts back to 143.99, so
  // equality depends on rounding. The last pair shows a lower value being raised on loading.
  for (const auto& [dpi, loadedDpi] : {std::pair{144, 144}, std::pair{96, 96}, std::pair{50, 96}}) {
    SCOPED_TRACE(dpi);
    TDecodedImage image = OpaqueImage(5, 3);
    image.DPI = dpi;
    const TDecodedImage loaded = ReadPng(WritePng(image, 0), true);
    EXPECT_EQ(loaded.Width, 5);
    EXPECT_EQ(loaded.Height, 3);
    EXPECT_EQ(loaded.Pixels, image.Pixels);
    EXPECT_EQ(loaded.DPI, loadedDpi);
  }
}

TEST(PngWrite, DropsAlphaAndKeepsTheColourBytes) {
  TDecodedImage image;
  SizeImage(image, 1, 1, 0x80402010);
  EXPECT_EQ(ReadPng(WritePng(image, 0), true).Pixels, std::vector<uint32_t>{0xFF402010});
}

TEST(PngWrite, WithoutCompressionOptionStoresTheRowsAsTheyAre) {
  TDecodedImage image;
  SizeImage(image, 64, 64, 0xFF808080);
  const std::vector<uint8_t> stored = WritePng(image, PngNoCompression);
  // The rows alone take 64 * 64 * 3 = 12288 bytes, and filter bytes and chunk framing come on top.
  EXPECT_GT(stored.size(), 64u * 64u * 3u);
  EXPECT_LT(WritePng(image, 0).size(), stored.size() / 10);
  EXPECT_EQ(ReadPng(stored, true).Pixels, image.Pixels);
}

TEST(PngWrite, WritesNothingForAnEmptyImage) { EXPECT_TRUE(WritePng(TDecodedImage{}, 0).empty()); }

uint32_t Crc32(const uint8_t* bytes, size_t count) {
  uint32_t crc = 0xFFFFFFFF;
  for (size_t i = 0; i < count; ++i) {
    crc ^= bytes[i];
    // The subtraction yields all ones when the lowest bit is set and zero otherwise, so the
    // polynomial is applied only when a 1 is shifted out.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

void PutBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// The header chunk starts after the 8-byte signature: length, "IHDR", 13 bytes of fields, CRC.
std::vector<uint8_t> WithHeaderSize(std::vector<uint8_t> file, uint32_t width, uint32_t height) {
  PutBigEndian(file, 16, width);
  PutBigEndian(file, 20, height);
  // The checksum covers the chunk type and its fields, 4 + 13 = 17 bytes from offset 12. Without a
  // new one the file would fail on its checksum and the size would go untested.
  PutBigEndian(file, 29, Crc32(file.data() + 12, 17));
  return file;
}

template <class Error>
void ExpectError(const std::vector<uint8_t>& file, const char* message) {
  try {
    ReadPng(file, true);
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), message);
  }
}

TEST(PngRead, BadInputRaisesItsError) {
  const std::vector<uint8_t> valid = WritePng(OpaqueImage(8, 8), 0);
  std::vector<uint8_t> badCrc = valid;
  badCrc[29] ^= 0xFF;
  std::vector<uint8_t> badData = valid;
  // The end chunk takes 12 bytes and the preceding chunk's checksum 4, so this byte lies in the
  // last four bytes of that chunk's data.
  badData[valid.size() - 20] ^= 0x55;
  {
    SCOPED_TRACE("not a PNG");
    ExpectError<EInvalidDIB>({'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "DIB is invalid");
  }
  {
    SCOPED_TRACE("header checksum");
    ExpectError<EInvalidDIB>(badCrc, "DIB is invalid");
  }
  {
    SCOPED_TRACE("damaged image data");
    ExpectError<EInvalidDIB>(badData, "DIB is invalid");
  }
  {
    SCOPED_TRACE("size beyond what the data holds");
    ExpectError<EInvalidDIB>(WithHeaderSize(valid, 100000, 100000), "DIB is invalid");
  }
  {
    SCOPED_TRACE("image data cut off");
    ExpectError<EDIBReadError>(std::vector<uint8_t>(valid.begin(), valid.end() - 30), "Stream read error");
  }
  {
    SCOPED_TRACE("empty");
    ExpectError<EDIBReadError>({}, "Stream read error");
  }
}

TEST(PngRead, EveryShorterPrefixRaisesAnError) {
  const std::vector<uint8_t> valid = WritePng(OpaqueImage(8, 8), 0);
  // The longest prefix tried has size - 13 bytes, so it also lacks a byte before the 12-byte end
  // chunk. A file missing just the end chunk is not covered.
  for (size_t length = 0; length + 12 < valid.size(); ++length) {
    EXPECT_THROW(ReadPng(std::vector<uint8_t>(valid.begin(), valid.begin() + static_cast<ptrdiff_t>(length)), true),
                 EImageFileError)
        << length;
  }
}

}  // namespace
