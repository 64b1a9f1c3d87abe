#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A coverage bitmap (0 = empty, 255 = full) placed relative to a glyph's origin on the baseline: its
// top-left pixel lies Left pixels right of and Top pixels below the origin (Top is negative above it).
struct TCoverage {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Values;  // Width × Height, row by row from the top

  bool Empty() const { return Width <= 0 || Height <= 0; }
  const uint8_t& At(int32_t x, int32_t y) const {
    return Values[static_cast<size_t>(y) * static_cast<size_t>(Width) + x];
  }
  uint8_t& At(int32_t x, int32_t y) { return Values[static_cast<size_t>(y) * static_cast<size_t>(Width) + x]; }
};
