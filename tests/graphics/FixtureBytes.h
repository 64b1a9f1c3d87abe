/*
 * Appends fields to one byte vector through chained calls, the wider ones built from the narrower
 * so that the low byte comes first on any host: U16(0x1234) adds 34 12.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

// Builds little-endian fixture files field by field.
class TFixtureBytes {
 public:
  TFixtureBytes& U8(std::initializer_list<uint8_t> values) {
    Bytes.insert(Bytes.end(), values);
    return *this;
  }
  TFixtureBytes& U16(uint16_t value) { return U8({static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)}); }
  TFixtureBytes& U32(uint32_t value) {
    U16(static_cast<uint16_t>(value));
    return U16(static_cast<uint16_t>(value >> 16));
  }
  // The conversion keeps the two's complement pattern, so -1, for example as a height, becomes FF
  // FF FF FF.
  TFixtureBytes& I32(int32_t value) { return U32(static_cast<uint32_t>(value)); }

  // A 40-byte bitmap header.
  TFixtureBytes& InfoHeader(int32_t width, int32_t height, uint16_t bitCount, uint32_t compression = 0,
                            uint32_t imageSize = 0, uint32_t coloursUsed = 0) {
    // The 1 is the plane count.
    U32(40).I32(width).I32(height).U16(1).U16(bitCount).U32(compression).U32(imageSize);
    return U32(0).U32(0).U32(coloursUsed).U32(0);
  }
  // A 12-byte bitmap header.
  TFixtureBytes& CoreHeader(uint16_t width, uint16_t height, uint16_t bitCount) {
    return U32(12).U16(width).U16(height).U16(1).U16(bitCount);
  }

  std::vector<uint8_t> Bytes;
};
