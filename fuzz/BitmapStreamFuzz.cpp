// Feeds arbitrary bytes to the bitmap stream and bitmap file readers. Whatever loads must save and load
// back as the same pixels, also after a conversion to the depth the first byte picks.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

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
  return 0;
}
