#include "src/graphics/ImageBytes.h"

#include "src/graphics/DecodedImage.h"

uint8_t TByteReader::U8() { return Take(1)[0]; }

uint16_t TByteReader::U16() {
  const std::span<const uint8_t> bytes = Take(2);
  return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

uint32_t TByteReader::U32() {
  const std::span<const uint8_t> bytes = Take(4);
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

std::span<const uint8_t> TByteReader::Take(uint64_t count) {
  if (count > Remaining()) throw EDIBReadError();
  const std::span<const uint8_t> bytes = FData.subspan(FPosition, static_cast<size_t>(count));
  FPosition += static_cast<size_t>(count);
  return bytes;
}

void TByteReader::SeekTo(size_t position) {
  if (position > FData.size()) throw EDIBReadError();
  FPosition = position;
}

void TByteWriter::U16(uint16_t value) {
  FOut.push_back(static_cast<uint8_t>(value));
  FOut.push_back(static_cast<uint8_t>(value >> 8));
}

void TByteWriter::U32(uint32_t value) {
  U16(static_cast<uint16_t>(value));
  U16(static_cast<uint16_t>(value >> 16));
}
