/*
 * Reads and builds little-endian data in byte buffers. The field reads go through Take, which has
 * Reach pull missing bytes from the source, checks that the count is there, and then moves the
 * position. A reader over plain memory has no source, so Reach does nothing and the same check
 * applies.
 */
#include "src/graphics/ImageBytes.h"

#include <algorithm>
#include <limits>

#include "src/graphics/DecodedImage.h"

namespace {

// A source is asked for at most this much at a time, so that a size no data backs is not allocated at once.
constexpr uint64_t PullChunk = uint64_t{1} << 16;

}  // namespace

bool TByteReader::AtEnd() {
  Reach(1);
  return Remaining() == 0;
}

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
  Reach(count);
  if (count > Remaining()) throw EDIBReadError();
  const std::span<const uint8_t> bytes = FData.subspan(FPosition, static_cast<size_t>(count));
  FPosition += static_cast<size_t>(count);
  return bytes;
}

std::span<const uint8_t> TByteReader::TakeRest() {
  // The largest possible count makes Reach drain the source, after which Remaining is the true
  // rest.
  Reach(std::numeric_limits<uint64_t>::max());
  return Take(Remaining());
}

void TByteReader::SeekTo(uint64_t position) {
  if (position > FPosition) Reach(position - FPosition);
  if (position > FData.size()) throw EDIBReadError();
  FPosition = static_cast<size_t>(position);
}

// FData is pointed at FPulled again after each pull, since growing the vector may move its
// storage. A short answer is not the end: the loop asks again until the count is met or the source
// gives 0. For 100000 bytes with none buffered, it asks for 65536 and then 34464.
void TByteReader::Reach(uint64_t count) {
  while (FSource && count > Remaining()) {
    const auto chunk = static_cast<size_t>(std::min(count - Remaining(), PullChunk));
    const size_t start = FPulled.size();
    FPulled.resize(start + chunk);
    const size_t given = std::min(FSource(FPulled.data() + start, chunk), chunk);
    FPulled.resize(start + given);
    FData = FPulled;
    if (given == 0) FSource = nullptr;  // dry: not asked again
  }
}

void TByteWriter::U16(uint16_t value) {
  FOut.push_back(static_cast<uint8_t>(value));
  FOut.push_back(static_cast<uint8_t>(value >> 8));
}

void TByteWriter::U32(uint32_t value) {
  U16(static_cast<uint16_t>(value));
  U16(static_cast<uint16_t>(value >> 16));
}
