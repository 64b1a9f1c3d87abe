#pragma once

#include <array>
#include <cstdint>

#include "hostlibs/dsp/DspPrimitives.h"
#include "src/support/ImageResize.h"

// Resampling of one rectangle of a bitmap's pixels into a rectangle of another's, through the DSP library's
// square-pixel resize when it is bound and through ImageResize otherwise: both give the same bytes.
namespace DIBResample {

// The resize and border copies of the DSP library, by channel count (1, 3 and 4 bytes per pixel). Entries
// that are null are done by ImageResize.
struct TPrimitives {
  DspPrimitives::TResizeGetBufSize* GetBufSize = nullptr;
  std::array<DspPrimitives::TResizeSqrPixel*, 5> Resize{};
  DspPrimitives::TCopyConstBorderC1* ConstantBorderC1 = nullptr;
  std::array<DspPrimitives::TCopyConstBorder*, 5> ConstantBorder{};
  std::array<DspPrimitives::TCopyReplicateBorder*, 5> ReplicateBorder{};
};

// Looks the primitives up in the DSP library (all null without it).
TPrimitives BindPrimitives();

// Pixels of a store: rows of Width pixels of BytesPerPixel bytes, Stride bytes apart.
struct TPixels {
  uint8_t* Bits;
  int64_t Stride;
  int32_t Width, Height, BytesPerPixel;
};

struct TArea {
  int32_t Left, Top, Width, Height;
};

// Before resampling, the source rectangle may be extended by 3 pixels on every side: with zero bytes
// (Constant) or its edge pixels (Replicate). Without it the resize repeats the edge pixels itself.
enum class TBorder { None, Constant, Replicate };

// Resamples `from` of the source onto `to` of the target with target x = Left of `to` + xFactor · (source x
// − Left of `from`), likewise for y. Only `from` is read and every pixel of `to` is written.
void Resample(const TPixels& source, TArea from, const TPixels& target, TArea to, double xFactor, double yFactor,
              ImageResize::TFilter filter, TBorder border, const TPrimitives& primitives);

}  // namespace DIBResample
