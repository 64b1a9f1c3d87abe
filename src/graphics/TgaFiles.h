#pragma once

#include <cstdint>
#include <span>

#include "src/graphics/DecodedImage.h"

// Reads an uncompressed true-colour TGA file (image type 2): 2 bytes per pixel for depths 15 and 16 (5-5-5),
// 3 for 24, 4 for 32 (alpha as stored, not premultiplied), 1 for anything else (grey levels). Rows run from
// the bottom up unless the descriptor marks the origin as top-left; the identification field and a colour
// map before the pixels are skipped. An image of type 0 (no image data) reads as empty.
//
// Raises EDIBReadError when the data ends before the header, the skipped fields or the rows do, and
// EInvalidDIB for every other image type.
TDecodedImage ReadTga(std::span<const uint8_t> data);
