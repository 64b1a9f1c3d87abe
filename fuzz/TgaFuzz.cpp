// Feeds arbitrary bytes to the TGA reader; a loaded image must have exactly its width × height pixels.

#include <cstddef>
#include <cstdint>
#include <span>

#include "src/graphics/TgaFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const TDecodedImage image = ReadTga(std::span<const uint8_t>(data, size));
    if (!image.IsWellFormed()) __builtin_trap();
  } catch (const EImageFileError&) {
  }
  return 0;
}
