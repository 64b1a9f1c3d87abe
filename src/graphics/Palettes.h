#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "src/graphics/DecodedImage.h"

// The depths a stored bitmap may have, and the ones whose pixels are colour-table indices.
bool IsBitmapDepth(int32_t bitCount);
bool IsIndexedDepth(int32_t bitCount);

// Index x of a row of 1-, 4- or 8-bit pixels, the leftmost pixel in the highest bits of its byte.
uint8_t GetIndex(const uint8_t* row, int32_t x, int32_t bitCount);
void PutIndex(uint8_t* row, int32_t x, int32_t bitCount, uint8_t index);

// Bytes of one stored row: rows are padded to whole 32-bit words.
uint64_t RowStride(int64_t width, int32_t bitCount);

// The colour table an indexed depth addresses: the given entries, cut to 2^bitCount or padded with opaque
// black, so that every index a row can hold has a colour.
std::vector<uint32_t> FullPalette(std::span<const uint32_t> palette, int32_t bitCount);

// The colour table a conversion to an indexed depth gives: black and white for 1 bit; for 4 and 8 bits the
// bits are shared out among the channels (red 1, green 2, blue 1; red 3, green 3, blue 2) and each channel's
// levels are spread evenly over 0..255.
std::vector<uint32_t> ConversionPalette(int32_t bitCount);

// The channel layout a true-colour depth is stored with: the given one when it fits the depth, else the
// depth's default (5-5-5 for 16 bits, 8-8-8 otherwise).
TChannelFormat StoredFormat(const TChannelFormat& format, int32_t bitCount);

// Finds the entry of a colour table nearest to a colour: the smallest sum of squared red, green and blue
// differences, the lowest index on ties. Alpha is not compared. Recent answers are remembered, so images with
// few colours match quickly.
class TPaletteMatcher {
 public:
  explicit TPaletteMatcher(std::span<const uint32_t> palette);
  uint8_t IndexOf(uint32_t colour);

 private:
  uint8_t Search(uint32_t colour) const;

  std::vector<uint32_t> FPalette;
  std::array<uint32_t, 4096> FCachedKeys{};
  std::array<uint8_t, 4096> FCachedIndices{};
};

// Turns one stored row of any depth into DIB colours. Indexed and 16-/24-bit pixels become opaque colours;
// 32-bit pixels in the plain 8-8-8 layout keep their alpha byte as stored.
class TRowUnpacker {
 public:
  TRowUnpacker(int32_t bitCount, const TChannelFormat& format, std::span<const uint32_t> palette);
  void Unpack(const uint8_t* row, uint32_t* out, int32_t width) const;
  uint32_t ColourOfIndex(uint8_t index) const { return FLookup[index]; }

 private:
  int32_t FBitCount;
  TChannelFormat FFormat;
  std::array<uint32_t, 256> FLookup{};
};

// Turns DIB colours into one stored row of any depth; indexed depths store the nearest palette entry.
class TRowPacker {
 public:
  TRowPacker(int32_t bitCount, const TChannelFormat& format, std::span<const uint32_t> palette);
  void Pack(const uint32_t* pixels, uint8_t* row, int32_t width);

 private:
  int32_t FBitCount;
  TChannelFormat FFormat;
  TPaletteMatcher FMatcher;
};

// Converts the image to another depth, changing its colours as storing them at that depth would. Between
// indexed depths the indices are kept (cut to the new depth) with the old colour table; to an indexed depth
// from a true-colour one each pixel takes the nearest colour of ConversionPalette; to 16 bits the colours are
// reduced to 5-5-5; every true-colour result is opaque.
void ConvertBitCount(TDecodedImage& image, int32_t bitCount);
