#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "src/graphics/DIBmp.h"

namespace graphicstest {

// Every randomised test draws from this, seeded, so a failure repeats.
inline std::mt19937& Random() {
  static std::mt19937 generator(20261222);
  return generator;
}

inline int32_t RandomInt(int32_t low, int32_t high) {
  return std::uniform_int_distribution<int32_t>(low, high)(Random());
}

inline void FillRandom(TDIB& dib) {
  for (int32_t y = 0; y < dib.Height(); ++y) {
    uint8_t* row = dib.StoreBits() + y * dib.Stride();
    for (int64_t i = 0; i < dib.Stride(); ++i) row[i] = static_cast<uint8_t>(RandomInt(0, 255));
  }
}

// Every byte of the pixels, row padding left out.
inline std::vector<uint8_t> PixelBytes(const TDIB& dib) {
  std::vector<uint8_t> bytes;
  const int64_t used = int64_t{dib.Width()} * dib.BitCount() / 8;
  for (int32_t y = 0; y < dib.Height(); ++y) {
    const uint8_t* row = dib.StoreBits() + y * dib.Stride();
    bytes.insert(bytes.end(), row, row + used);
  }
  return bytes;
}

// A byte of the pixel at store position (x, y).
inline uint8_t& StoreByte(const TDIB& dib, int32_t x, int32_t y, int32_t channel) {
  return dib.StoreBits()[y * dib.Stride() + x * dib.BytesPerPixel() + channel];
}

inline int32_t ColourByte(uint32_t colour, int32_t channel) { return (colour >> (8 * channel)) & 0xFF; }

}  // namespace graphicstest
