#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Little-endian fields of an image file in memory. Every read is checked against the end of the data: a
// field that is not all there raises EDIBReadError.
class TByteReader {
 public:
  explicit TByteReader(std::span<const uint8_t> data) : FData(data) {}

  size_t Position() const { return FPosition; }
  size_t Remaining() const { return FData.size() - FPosition; }

  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  int32_t I32() { return static_cast<int32_t>(U32()); }
  std::span<const uint8_t> Take(uint64_t count);
  void Skip(uint64_t count) { Take(count); }
  // Moves to an absolute position inside the data (or its end).
  void SeekTo(size_t position);

 private:
  std::span<const uint8_t> FData;
  size_t FPosition = 0;
};

// Appends little-endian fields to a byte buffer.
class TByteWriter {
 public:
  explicit TByteWriter(std::vector<uint8_t>& out) : FOut(out) {}

  void U8(uint8_t value) { FOut.push_back(value); }
  void U16(uint16_t value);
  void U32(uint32_t value);
  void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }

 private:
  std::vector<uint8_t>& FOut;
};
