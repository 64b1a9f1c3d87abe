/*
 * Builds pixel stores from decoded pictures or from bitmaps of another depth, and reads bitmaps
 * back as rows of 32-bit colours. Conversions meet at 0xAARRGGBB values: a TRowUnpacker turns
 * stored rows into them and a TRowPacker turns them into stored rows, except between two indexed
 * depths, where indices are carried over directly. Both are built from a depth, a channel layout
 * and a colour table, so these have to be settled before a row loop starts.
 */
#include "src/graphics/DIBStores.h"

#include <cstring>
#include <vector>

#include "src/graphics/Palettes.h"

namespace DIBStores {
namespace {

constexpr uint32_t Opaque = 0xFF000000u;

// Row padding and every byte the rows leave alone start as zeros, so nothing uninitialised is ever saved.
std::shared_ptr<TDIBSharedImage> ClearedStore(int32_t width, int32_t height, int32_t bitCount, bool memoryOnly,
                                              const TDIBPixelFormat& format) {
  auto store = TDIBSharedImage::Make(width, height, bitCount, memoryOnly, format);
  std::memset(store->Bits, 0, static_cast<size_t>(store->ImageSize));
  // The header of a 32-bit store says bit fields when its channels are not the plain 8-8-8.
  if (bitCount == 32 && !(format == DefaultPixelFormat(32))) {
    // The size grows by 12 bytes for the three 4-byte masks that follow the 40-byte header.
    // TDIBSharedImage::Make does this for 16 bits only, so a 32-bit store needs it here.
    store->Header.Compression = bcBitFields;
    store->BitFields = {format.RedMask, format.GreenMask, format.BlueMask};
    store->HeaderSize = 40 + 12;
  }
  return store;
}

// The colour table as the row unpackers and packers take it: opaque colours, one per index of the depth.
std::vector<uint32_t> TableColours(const std::array<uint32_t, 256>& table, int32_t bitCount) {
  std::vector<uint32_t> colours;
  // SetTable stores entries without alpha, so it is put back here. A depth of 4 takes the first 16
  // of the 256 entries; a depth above 8 would read past the table.
  for (size_t i = 0; i < (size_t{1} << bitCount); ++i) colours.push_back(table[i] | Opaque);
  return colours;
}

void SetTable(TDIBSharedImage& store, std::span<const uint32_t> colours) {
  for (size_t i = 0; i < colours.size() && i < store.ColourTable.size(); ++i)
    store.ColourTable[i] = colours[i] & 0xFFFFFF;
}

const uint8_t* StoreRow(const TDIB& dib, int32_t y) { return dib.StoreBits() + y * dib.Stride(); }

}  // namespace

TDIBPixelFormat PixelFormatOf(const TChannelFormat& format, int32_t bitCount) {
  const auto fits = [](uint8_t bits) { return bits >= 1 && bits <= 8; };
  // TDIBPixelFormat::Make derives its masks from the three widths alone, so a layout is kept only
  // when blue starts at bit 0 with green directly above it and red directly above green. 5-6-5
  // passes with green at bit 5 and red at bit 11; a layout with red lowest gets the depth's
  // default format.
  const bool packedRedHighest = format.BlueShift == 0 && format.GreenShift == format.BlueBits &&
                                format.RedShift == format.GreenBits + format.BlueBits;
  if ((bitCount == 16 || bitCount == 32) && packedRedHighest && fits(format.RedBits) && fits(format.GreenBits) &&
      fits(format.BlueBits) && format.FitsIn(bitCount)) {
    return TDIBPixelFormat::Make(format.RedBits, format.GreenBits, format.BlueBits);
  }
  return DefaultPixelFormat(bitCount);
}

TChannelFormat ChannelFormatOf(const TDIBPixelFormat& format) {
  return {static_cast<uint8_t>(format.RedBits),  static_cast<uint8_t>(format.GreenBits),
          static_cast<uint8_t>(format.BlueBits), static_cast<uint8_t>(format.GreenBits + format.BlueBits),
          static_cast<uint8_t>(format.BlueBits), 0};
}

std::shared_ptr<TDIBSharedImage> StoreOf(const TDecodedImage& image, bool memoryOnly) {
  if (image.Empty()) return TDIBSharedImage::Empty();
  const int32_t bitCount = IsBitmapDepth(image.BitCount) ? image.BitCount : 32;
  const TDIBPixelFormat format = PixelFormatOf(StoredFormat(image.Format, bitCount), bitCount);
  auto store = ClearedStore(image.Width, image.Height, bitCount, memoryOnly, format);
  std::vector<uint32_t> palette;
  if (IsIndexedDepth(bitCount)) {
    // The same palette goes into the store's table and into the packer, so an index the packer
    // writes names the colour it was matched with.
    palette = FullPalette(image.Palette.empty() ? ConversionPalette(bitCount) : image.Palette, bitCount);
    SetTable(*store, palette);
  }
  TRowPacker packer(bitCount, ChannelFormatOf(format), palette);
  for (int32_t y = 0; y < image.Height; ++y) packer.Pack(image.Row(y), store->Bits + y * store->Stride, image.Width);
  return store;
}

TDecodedImage PictureOf(const TDIB& dib) {
  TDecodedImage picture;
  if (dib.Empty()) return picture;
  SizeImage(picture, dib.Width(), dib.Height(), 0);
  picture.BitCount = dib.BitCount();
  picture.Format = ChannelFormatOf(dib.PixelFormat());
  if (IsIndexedDepth(dib.BitCount())) picture.Palette = TableColours(dib.Image().ColourTable, dib.BitCount());
  picture.DPI = dib.DPI();
  const TRowUnpacker unpacker(picture.BitCount, picture.Format, picture.Palette);
  for (int32_t y = 0; y < picture.Height; ++y) unpacker.Unpack(StoreRow(dib, y), picture.Row(y), picture.Width);
  return picture;
}

std::shared_ptr<TDIBSharedImage> ConvertedStore(const TDIB& dib, int32_t bitCount) {
  const int32_t from = dib.BitCount();
  const int32_t width = dib.Width();
  // The bitmap must not be empty, since Make throws EInvalidGraphic for a side below 1;
  // SetBitCount deals with that case before calling.
  auto store = ClearedStore(width, dib.Height(), bitCount, dib.MemoryOnly(), DefaultPixelFormat(bitCount));
  store->ColourTable = dib.Image().ColourTable;
  if (IsIndexedDepth(from) && IsIndexedDepth(bitCount)) {
    // Indices are cut to the low bits of the new depth, not matched by colour: from 8 to 4 bits,
    // index 200 (0xC8) becomes 8 and shows that entry's colour.
    const auto indexMask = static_cast<uint8_t>((1u << bitCount) - 1);
    for (int32_t y = 0; y < dib.Height(); ++y) {
      uint8_t* row = store->Bits + y * store->Stride;
      for (int32_t x = 0; x < width; ++x) PutIndex(row, x, bitCount, GetIndex(StoreRow(dib, y), x, from) & indexMask);
    }
    return store;
  }
  std::vector<uint32_t> palette;
  if (IsIndexedDepth(bitCount)) {
    palette = ConversionPalette(bitCount);
    SetTable(*store, palette);
  }
  const std::vector<uint32_t> sourceTable =
      IsIndexedDepth(from) ? TableColours(dib.Image().ColourTable, from) : std::vector<uint32_t>{};
  const TRowUnpacker unpacker(from, ChannelFormatOf(dib.PixelFormat()), sourceTable);
  TRowPacker packer(bitCount, ChannelFormatOf(store->PixelFormat), palette);
  std::vector<uint32_t> colours(static_cast<size_t>(width));
  for (int32_t y = 0; y < dib.Height(); ++y) {
    // Only 32-bit pixels keep their alpha through the unpacker: a result at another depth is opaque.
    unpacker.Unpack(StoreRow(dib, y), colours.data(), width);
    packer.Pack(colours.data(), store->Bits + y * store->Stride, width);
  }
  return store;
}

std::shared_ptr<TDIBSharedImage> CloneStore(const TDIBSharedImage& store) {
  if (store.Width < 1 || store.Height < 1) return TDIBSharedImage::Empty();
  auto clone = TDIBSharedImage::Make(store.Width, store.Height, store.BitCount, store.MemoryOnly, store.PixelFormat);
  // The byte count is the source's, so it must not exceed what Make allocates for the same width,
  // height and depth.
  std::memcpy(clone->Bits, store.Bits, static_cast<size_t>(store.ImageSize));
  // Make has filled in a header of its own, so the source's is copied over it; otherwise a 32-bit
  // store with special channel masks would lose its bit-field marking.
  clone->Header = store.Header;
  clone->BitFields = store.BitFields;
  clone->HeaderSize = store.HeaderSize;
  clone->ColourTable = store.ColourTable;
  return clone;
}

}  // namespace DIBStores
