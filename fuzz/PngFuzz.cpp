// Feeds arbitrary bytes to the PNG reader, premultiplying or not as the last byte says. Whatever loads must
// save and load back with the same colour bytes (a saved PNG has no alpha).

#include <cstddef>
#include <cstdint>
#include <span>

#include "src/graphics/PngFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const bool premultiply = size > 0 && (data[size - 1] & 1) != 0;
  try {
    const TDecodedImage image = ReadPng(std::span<const uint8_t>(data, size), premultiply);
    if (image.Empty()) return 0;
    const TDecodedImage loaded = ReadPng(WritePng(image, 0), premultiply);
    if (loaded.Pixels.size() != image.Pixels.size()) __builtin_trap();
    for (size_t i = 0; i < image.Pixels.size(); ++i) {
      if (loaded.Pixels[i] != (image.Pixels[i] | 0xFF000000u)) __builtin_trap();
    }
  } catch (const EImageFileError&) {
  }
  return 0;
}
