// Feeds arbitrary bytes to the bitmap stream and bitmap file readers. Whatever loads must save and load
// back as the same pixels, also after a conversion to the depth the last byte picks. A file pulled from a
// source a few bytes at a time, as from a stream, must come out as it does from memory.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "src/graphics/BmpStreams.h"
#include "src/graphics/Palettes.h"

namespace {

void ExpectRoundTrip(const TDecodedImage& image) {
  const TDecodedImage loaded = ReadBitmapStream(WriteBitmapStream(image));
  if (loaded.Pixels != image.Pixels || loaded.Width != image.Width || loaded.Height != image.Height) {
    __builtin_trap();
  }
}

void Check(TDecodedImage image, uint8_t depthChoice) {
  if (image.Empty()) return;
  ExpectRoundTrip(image);
  constexpr int32_t Depths[] = {1, 4, 8, 16, 24, 32};
  ConvertBitCount(image, Depths[depthChoice % 6]);
  ExpectRoundTrip(image);
}

// The pixels read, or what was raised, or nothing.
template <class TRead>
std::pair<std::string, std::vector<uint32_t>> Outcome(TRead read) {
  try {
    const std::optional<TDecodedImage> image = read();
    if (!image) return {"nothing", {}};
    return {"image", image->Pixels};
  } catch (const EImageFileError& error) {
    return {error.what(), {}};
  }
}

void ExpectPulledAsInMemory(std::span<const uint8_t> bytes, size_t chunk) {
  size_t given = 0;
  TByteReader pulled([&](uint8_t* buffer, size_t count) {
    const size_t n = std::min({count, chunk, bytes.size() - given});
    std::memcpy(buffer, bytes.data() + given, n);
    given += n;
    return n;
  });
  if (Outcome([&] { return ReadBitmapFile(pulled); }) != Outcome([&] { return ReadBitmapFile(bytes); }))
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const uint8_t depthChoice = size > 0 ? data[size - 1] : 0;
  try {
    Check(ReadBitmapStream(bytes), depthChoice);
  } catch (const EImageFileError&) {
  }
  try {
    if (std::optional<TDecodedImage> image = ReadBitmapFile(bytes)) Check(std::move(*image), depthChoice);
  } catch (const EImageFileError&) {
  }
  ExpectPulledAsInMemory(bytes, 1 + depthChoice % 7);
  return 0;
}
