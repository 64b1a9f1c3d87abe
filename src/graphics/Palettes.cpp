/*
 * Packs and unpacks bitmap rows of each depth and changes the depth of whole images. TRowUnpacker
 * turns stored pixels into 32-bit colours through a lookup table or a channel format; TRowPacker
 * goes the other way and has TPaletteMatcher choose the indices. ConvertBitCount builds no rows:
 * it rewrites the image's 32-bit pixels to the colours the new depth can hold. The row functions
 * check no sizes, so both buffers must cover the full width.
 */
#include "src/graphics/Palettes.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr uint32_t OpaqueBlack = 0xFF000000u;

uint32_t OpaqueColour(uint32_t red, uint32_t green, uint32_t blue) {
  return OpaqueBlack | red << 16 | green << 8 | blue;
}

// Maps step 0..levels-1 onto 0..255, rounded to nearest: with 4 levels, step 1 gives (255 + 1) / 3
// = 85. At least 2 levels are needed, or the division is by zero.
uint32_t Level(uint32_t step, uint32_t levels) { return (step * 255 + (levels - 1) / 2) / (levels - 1); }

// The sum is at most 3 * 255 * 255 = 195075, well inside 32 bits. The top byte does not count.
int32_t ColourDistance(uint32_t a, uint32_t b) {
  int32_t sum = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int32_t difference = static_cast<int32_t>((a >> shift) & 0xFF) - static_cast<int32_t>((b >> shift) & 0xFF);
    sum += difference * difference;
  }
  return sum;
}

// The table slot of a colour: red, green and blue folded into twelve bits.
size_t CacheSlot(uint32_t colour) {
  const uint32_t rgb = colour & 0xFFFFFF;
  // The product wraps at 32 bits and its top twelve bits choose one of 4096 slots, the size of the
  // matcher's arrays. Different colours can share a slot, so the stored key has to be checked.
  return ((rgb * 0x9E3779B1u) >> 20) & 0xFFF;
}

// Cached keys carry this bit, so a zeroed slot never matches.
constexpr uint32_t CacheValid = 0x01000000u;

uint32_t LoadWord(const uint8_t* bytes) {
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

void StoreWord(uint8_t* bytes, uint32_t word) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(word >> (8 * i));
}

// The pixels are colours, so an indexed source first needs its indices back: the matcher searches
// the old table, and the mask cuts the result to the new depth. Going from 8 to 4 bits, a pixel
// that matches entry 18 becomes 18 & 15 = 2 and takes colour 2. If the old table repeats a colour,
// the lowest of its indices counts. From true colour the matcher searches the new palette itself,
// and the mask changes nothing.
void ConvertToIndexed(TDecodedImage& image, int32_t bitCount) {
  const bool fromIndexed = IsIndexedDepth(image.BitCount);
  std::vector<uint32_t> palette = fromIndexed ? FullPalette(image.Palette, bitCount) : ConversionPalette(bitCount);
  const uint32_t indexMask = (1u << bitCount) - 1;
  TPaletteMatcher matcher(fromIndexed ? FullPalette(image.Palette, image.BitCount) : palette);
  for (uint32_t& pixel : image.Pixels) pixel = palette[matcher.IndexOf(pixel) & indexMask];
  image.Palette = std::move(palette);
  image.Format = TChannelFormat::Rgb888();
}

void ConvertToTrueColour(TDecodedImage& image, int32_t bitCount) {
  const TChannelFormat format = bitCount == 16 ? TChannelFormat::Rgb555() : TChannelFormat::Rgb888();
  // Packing and unpacking at 16 bits drops the colour detail that 5-5-5 cannot hold; the deeper
  // depths need just a full top byte.
  for (uint32_t& pixel : image.Pixels)
    pixel = bitCount == 16 ? format.Unpack(format.Pack(pixel)) : pixel | OpaqueBlack;
  image.Palette.clear();
  image.Format = format;
}

}  // namespace

bool IsBitmapDepth(int32_t bitCount) {
  return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
}

bool IsIndexedDepth(int32_t bitCount) { return bitCount == 1 || bitCount == 4 || bitCount == 8; }

void PutIndex(uint8_t* row, int32_t x, int32_t bitCount, uint8_t index) {
  if (bitCount == 8) {
    row[x] = index;
  } else if (bitCount == 4) {
    // Even pixels use the high half of the byte. The old bits are cleared before the new ones go
    // in, so the neighbouring pixel survives.
    const int shift = (x & 1) ? 0 : 4;
    row[x / 2] = static_cast<uint8_t>((row[x / 2] & ~(0xF << shift)) | (index & 0xF) << shift);
  } else {
    // Pixel 10 lies in byte 1 at shift 7 - 2 = 5.
    const int shift = 7 - (x & 7);
    row[x / 8] = static_cast<uint8_t>((row[x / 8] & ~(1 << shift)) | (index & 1) << shift);
  }
}

uint8_t GetIndex(const uint8_t* row, int32_t x, int32_t bitCount) {
  if (bitCount == 8) return row[x];
  if (bitCount == 4) return static_cast<uint8_t>((x & 1) ? row[x / 2] & 0xF : row[x / 2] >> 4);
  return static_cast<uint8_t>((row[x / 8] >> (7 - (x & 7))) & 1);
}

TChannelFormat StoredFormat(const TChannelFormat& format, int32_t bitCount) {
  // 24-bit rows are stored as plain blue, green and red bytes without a channel layout, so a given
  // format is not used for them even if it fits.
  if (bitCount != 24 && format.FitsIn(bitCount)) return format;
  return bitCount == 16 ? TChannelFormat::Rgb555() : TChannelFormat::Rgb888();
}

uint64_t RowStride(int64_t width, int32_t bitCount) {
  // Five pixels of 24 bits are 120 bits: (120 + 31) / 32 = 4 words, so 16 bytes. The product is
  // taken in 64 bits to keep wide rows from overflowing; the width must not be negative.
  return (static_cast<uint64_t>(width) * static_cast<uint64_t>(bitCount) + 31) / 32 * 4;
}

std::vector<uint32_t> FullPalette(std::span<const uint32_t> palette, int32_t bitCount) {
  const size_t size = size_t{1} << bitCount;
  std::vector<uint32_t> full(palette.begin(), palette.begin() + static_cast<ptrdiff_t>(std::min(size, palette.size())));
  full.resize(size, OpaqueBlack);
  return full;
}

std::vector<uint32_t> ConversionPalette(int32_t bitCount) {
  if (bitCount == 1) return {OpaqueBlack, 0xFFFFFFFFu};
  const uint32_t redBits = bitCount == 8 ? 3 : 1;
  const uint32_t greenBits = bitCount == 8 ? 3 : 2;
  const uint32_t blueBits = bitCount == 8 ? 2 : 1;
  std::vector<uint32_t> palette;
  // Blue varies fastest, so the index reads as red, green, blue bits from high to low. At 4 bits,
  // index 11 is binary 1 01 1: red 255, green 85, blue 255.
  for (uint32_t red = 0; red < 1u << redBits; ++red) {
    for (uint32_t green = 0; green < 1u << greenBits; ++green) {
      for (uint32_t blue = 0; blue < 1u << blueBits; ++blue) {
        palette.push_back(
            OpaqueColour(Level(red, 1u << redBits), Level(green, 1u << greenBits), Level(blue, 1u << blueBits)));
      }
    }
  }
  return palette;
}

TPaletteMatcher::TPaletteMatcher(std::span<const uint32_t> palette)
    : FPalette(palette.begin(), palette.begin() + static_cast<ptrdiff_t>(std::min<size_t>(palette.size(), 256))) {
  // Search reads entry 0 without a check, so the table must not be empty. The cut to 256 above
  // keeps each index within a byte.
  if (FPalette.empty()) FPalette.push_back(OpaqueBlack);
}

uint8_t TPaletteMatcher::IndexOf(uint32_t colour) {
  const size_t slot = CacheSlot(colour);
  // Colours that differ just in alpha share a key, as they have the same nearest entry. A colour
  // that lands in a taken slot replaces the older one, which costs a new search later but does not
  // change the answer.
  const uint32_t key = (colour & 0xFFFFFF) | CacheValid;
  if (FCachedKeys[slot] != key) {
    FCachedKeys[slot] = key;
    FCachedIndices[slot] = Search(colour);
  }
  return FCachedIndices[slot];
}

uint8_t TPaletteMatcher::Search(uint32_t colour) const {
  size_t best = 0;
  int32_t bestDistance = ColourDistance(colour, FPalette[0]);
  // An exact match ends the search early, and the strict comparison below keeps the lower index on
  // a tie.
  for (size_t i = 1; i < FPalette.size() && bestDistance > 0; ++i) {
    const int32_t distance = ColourDistance(colour, FPalette[i]);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return static_cast<uint8_t>(best);
}

TRowUnpacker::TRowUnpacker(int32_t bitCount, const TChannelFormat& format, std::span<const uint32_t> palette)
    : FBitCount(bitCount), FFormat(format) {
  // Entries beyond the palette stay opaque black, so Unpack can look up any index a row holds
  // without a range check.
  FLookup.fill(OpaqueBlack);
  std::copy_n(palette.begin(), std::min<size_t>(palette.size(), FLookup.size()), FLookup.begin());
}

void TRowUnpacker::Unpack(const uint8_t* row, uint32_t* out, int32_t width) const {
  switch (FBitCount) {
    case 1:
    case 4:
    case 8:
      for (int32_t x = 0; x < width; ++x) out[x] = FLookup[GetIndex(row, x, FBitCount)];
      break;
    case 16:
      for (int32_t x = 0; x < width; ++x) out[x] = FFormat.Unpack(uint32_t{row[2 * x]} | uint32_t{row[2 * x + 1]} << 8);
      break;
    case 24:
      for (int32_t x = 0; x < width; ++x) out[x] = OpaqueColour(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
      break;
    default:
      // In the plain layout the whole word is taken over, top byte included; other layouts go
      // through the channel format.
      if (FFormat == TChannelFormat::Rgb888()) {
        for (int32_t x = 0; x < width; ++x) out[x] = LoadWord(row + 4 * x);
      } else {
        for (int32_t x = 0; x < width; ++x) out[x] = FFormat.Unpack(LoadWord(row + 4 * x));
      }
  }
}

TRowPacker::TRowPacker(int32_t bitCount, const TChannelFormat& format, std::span<const uint32_t> palette)
    : FBitCount(bitCount), FFormat(StoredFormat(format, bitCount)), FMatcher(palette) {}

void TRowPacker::Pack(const uint32_t* pixels, uint8_t* row, int32_t width) {
  switch (FBitCount) {
    case 1:
    case 4:
    case 8:
      // PutIndex changes just the bits of its own pixel, so unused bits at the end of the row keep
      // what the caller's buffer held.
      for (int32_t x = 0; x < width; ++x) PutIndex(row, x, FBitCount, FMatcher.IndexOf(pixels[x]));
      break;
    case 16:
      for (int32_t x = 0; x < width; ++x) {
        const uint32_t word = FFormat.Pack(pixels[x]);
        row[2 * x] = static_cast<uint8_t>(word);
        row[2 * x + 1] = static_cast<uint8_t>(word >> 8);
      }
      break;
    case 24:
      for (int32_t x = 0; x < width; ++x) {
        row[3 * x] = static_cast<uint8_t>(pixels[x]);
        row[3 * x + 1] = static_cast<uint8_t>(pixels[x] >> 8);
        row[3 * x + 2] = static_cast<uint8_t>(pixels[x] >> 16);
      }
      break;
    default:
      for (int32_t x = 0; x < width; ++x) {
        StoreWord(row + 4 * x, FFormat == TChannelFormat::Rgb888() ? pixels[x] : FFormat.Pack(pixels[x]));
      }
  }
}

void ConvertBitCount(TDecodedImage& image, int32_t bitCount) {
  if (!IsBitmapDepth(bitCount)) throw std::invalid_argument("bit count must be 1, 4, 8, 16, 24 or 32");
  // An image already at this depth returns untouched, with its format, alpha and Premultiplied
  // flag as they were.
  if (bitCount == image.BitCount) return;
  if (IsIndexedDepth(bitCount)) {
    ConvertToIndexed(image, bitCount);
  } else {
    ConvertToTrueColour(image, bitCount);
  }
  // Set after the conversion, because ConvertToIndexed still reads the old depth to rebuild the
  // source's table.
  image.BitCount = bitCount;
  image.Premultiplied = true;
}
