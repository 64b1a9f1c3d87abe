#pragma once

#include <cstdint>

#include "hostlibs/fontcache/Coverage.h"

// The pixels a text record lets the library write: ClipWidth × ClipHeight premultiplied 0xAARRGGBB pixels,
// rows Stride bytes apart.
struct TPixelTarget {
  uint8_t* Pixels = nullptr;
  int64_t Stride = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};

// A premultiplied colour at an opacity where 256 is opaque; coverage times opacity is limited to full.
struct TPaint {
  uint32_t Colour = 0;
  int32_t Opacity = 256;
};

// Composites the coverage, its origin at (x, y), over the target, source over destination; every pixel
// outside the target is left alone. Four pixels at a time where the processor allows.
void BlendCoverage(const TPixelTarget& target, const TCoverage& coverage, int64_t x, int64_t y, const TPaint& paint);
// The same, one pixel at a time: the reference the faster one matches byte for byte.
void BlendCoverageScalar(const TPixelTarget& target, const TCoverage& coverage, int64_t x, int64_t y,
                         const TPaint& paint);
