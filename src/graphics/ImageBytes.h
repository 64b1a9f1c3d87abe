#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// Where a reader gets its bytes when they do not lie in memory already: up to `count` more into `buffer`,
// answering how many it gave; 0 means there are no more.
using TByteSource = std::function<size_t(uint8_t* buffer, size_t count)>;

// Little-endian fields of an image file, in memory or pulled from a source as the reads reach them (never
// more than they reach, so a source holding more than one file is left just after the first). Every read is
// checked against the end of the data: a field that is not all there raises EDIBReadError.
class TByteReader {
 public:
  explicit TByteReader(std::span<const uint8_t> data) : FData(data) {}
  explicit TByteReader(TByteSource source) : FSource(std::move(source)) {}

  size_t Position() const { return FPosition; }
  // True when not a single byte more is there.
  bool AtEnd();

  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  int32_t I32() { return static_cast<int32_t>(U32()); }
  // The bytes stay valid until the next read.
  std::span<const uint8_t> Take(uint64_t count);
  // Everything up to the end of the data.
  std::span<const uint8_t> TakeRest();
  void Skip(uint64_t count) { Take(count); }
  // Moves to an absolute position inside the data (or its end).
  void SeekTo(uint64_t position);

 private:
  uint64_t Remaining() const { return FData.size() - FPosition; }
  // Makes `count` bytes beyond the position there, as far as the source has them.
  void Reach(uint64_t count);

  std::span<const uint8_t> FData;
  size_t FPosition = 0;
  TByteSource FSource;
  std::vector<uint8_t> FPulled;  // what the source gave, which FData then spans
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
