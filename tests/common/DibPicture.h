#pragma once

#include <cstdint>

#include "src/graphics/DIBmp.h"
#include "src/graphics/DecodedImage.h"

namespace testcommon {

// Every pixel of the bitmap in a 24-bit picture (opaque), to write for review or to hold to a reviewed one.
inline TDecodedImage OpaquePictureOf(const TDIB& dib) {
  TDecodedImage picture;
  picture.Width = dib.Width();
  picture.Height = dib.Height();
  picture.BitCount = 24;
  picture.Pixels.reserve(static_cast<size_t>(dib.Width()) * static_cast<size_t>(dib.Height()));
  for (int32_t y = 0; y < dib.Height(); ++y)
    for (int32_t x = 0; x < dib.Width(); ++x) picture.Pixels.push_back(dib.GetPixel(x, y) | 0xFF000000u);
  return picture;
}

}  // namespace testcommon
