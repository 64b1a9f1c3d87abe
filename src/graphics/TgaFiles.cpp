/*
 * Decodes an uncompressed TGA file held in memory into a TDecodedImage. The header is read field
 * by field, the optional blocks after it are skipped, and the reader then stands at the first
 * pixel. The depth settles the bit count, channel format and palette, with which one unpacker
 * converts each stored row into its place in the image.
 */
#include "src/graphics/TgaFiles.h"

#include "src/graphics/ImageBytes.h"
#include "src/graphics/Palettes.h"

namespace {

constexpr uint8_t NoImage = 0;
constexpr uint8_t TrueColour = 2;
constexpr uint8_t TopLeftOrigin = 0x20;

struct TTgaHeader {
  uint8_t IdLength = 0;
  uint8_t ColourMapType = 0;
  uint8_t ImageType = 0;
  uint16_t ColourMapLength = 0;
  uint8_t ColourMapEntryBits = 0;
  uint16_t Width = 0;
  uint16_t Height = 0;
  uint8_t Depth = 0;
  uint8_t Descriptor = 0;
};

TTgaHeader ReadHeader(TByteReader& in) {
  TTgaHeader header;
  header.IdLength = in.U8();
  header.ColourMapType = in.U8();
  header.ImageType = in.U8();
  // Every read moves the reader on, so values that are not kept must still be consumed here.
  in.U16();  // first colour-map entry
  header.ColourMapLength = in.U16();
  header.ColourMapEntryBits = in.U8();
  in.Skip(4);  // origin
  header.Width = in.U16();
  header.Height = in.U16();
  header.Depth = in.U8();
  header.Descriptor = in.U8();
  return header;
}

int32_t BytesPerPixel(uint8_t depth) {
  switch (depth) {
    case 15:
    case 16:
      return 2;
    case 24:
      return 3;
    case 32:
      return 4;
    default:
      return 1;
  }
}

std::vector<uint32_t> GreyLevels() {
  std::vector<uint32_t> levels(256);
  // Opaque grey: level 0x80 becomes 0xFF808080.
  for (uint32_t i = 0; i < 256; ++i) levels[i] = 0xFF000000u | i * 0x010101u;
  return levels;
}

}  // namespace

TDecodedImage ReadTga(std::span<const uint8_t> data) {
  TByteReader in(data);
  const TTgaHeader header = ReadHeader(in);
  if (header.ImageType == NoImage) return {};
  if (header.ImageType != TrueColour) throw EInvalidDIB();
  in.Skip(header.IdLength);
  // Entry sizes round up to whole bytes: 256 entries of 15 bits take 256 * 2 = 512 bytes.
  if (header.ColourMapType != 0) in.Skip(uint64_t{header.ColourMapLength} * ((header.ColourMapEntryBits + 7u) / 8));

  const int32_t bytesPerPixel = BytesPerPixel(header.Depth);
  TDecodedImage image;
  image.BitCount = bytesPerPixel == 1 ? 8 : 8 * bytesPerPixel;
  image.Format = bytesPerPixel == 2 ? TChannelFormat::Rgb555() : TChannelFormat::Rgb888();
  if (bytesPerPixel == 1) image.Palette = GreyLevels();
  image.Premultiplied = bytesPerPixel != 4;
  const uint64_t stride = uint64_t{header.Width} * static_cast<uint64_t>(bytesPerPixel);
  // Taken before the image is sized, so a header promising more rows than the data holds raises
  // first.
  const std::span<const uint8_t> pixels = in.Take(stride * header.Height);
  SizeImage(image, header.Width, header.Height, 0);
  const TRowUnpacker colours(image.BitCount, image.Format, image.Palette);
  const bool topDown = (header.Descriptor & TopLeftOrigin) != 0;
  for (int32_t row = 0; row < image.Height; ++row) {
    // Bottom-up with height 3, stored rows 0, 1, 2 go to image rows 2, 1, 0.
    const int32_t y = topDown ? row : image.Height - 1 - row;
    colours.Unpack(pixels.data() + static_cast<uint64_t>(row) * stride, image.Row(y), image.Width);
  }
  return image;
}
