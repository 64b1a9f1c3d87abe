// The image primitives of the DSP library: the square-pixel resize of 8-bit images and the border copies,
// each the checked entry to its ImageResize function.

#include <climits>

#include "hostlibs/dsp/DspPrimitives.h"
#include "src/support/ImageResize.h"

// C linkage keeps the name unmangled and default visibility keeps it in the library's symbol
// table, so that a lookup by name finds it even in a build that hides symbols.
#define DSP_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace DspPrimitives;

// Translates the caller's number into a filter. For any number but the three listed it returns
// false and leaves `filter` untouched, so the result has to be tested before the filter is used.
bool Filter(int32_t interpolation, ImageResize::TFilter& filter) {
  switch (interpolation) {
    case InterNearest:
      filter = ImageResize::TFilter::Nearest;
      return true;
    case InterSuper:
      filter = ImageResize::TFilter::SuperSampling;
      return true;
    case InterLanczos:
      filter = ImageResize::TFilter::Lanczos;
      return true;
  }
  return false;
}

// Maps each listed outcome of ImageResize to the status of the C interface; a result without a
// case of its own ends as StsBadArgErr after the switch, never as success.
int32_t Status(ImageResize::TResult result) {
  switch (result) {
    case ImageResize::TResult::Done:
      return StsNoErr;
    case ImageResize::TResult::NullPointer:
      return StsNullPtrErr;
    case ImageResize::TResult::BadSize:
      return StsSizeErr;
    case ImageResize::TResult::BadStride:
      return StsStepErr;
    case ImageResize::TResult::BadFactor:
      return StsResizeFactorErr;
  }
  return StsBadArgErr;
}

ImageResize::TRect Rect(TIppiRect r) { return {r.X, r.Y, r.Width, r.Height}; }

// The common body of the three resizes, which differ only in the channel count. The interpolation
// is judged first, so an unknown one gives StsInterpolationErr even when a pointer or size is bad
// too; the other arguments go to Resize, whose verdict Status translates.
int32_t ResizeImage(const uint8_t* src, TIppiSize srcSize, int32_t srcStep, TIppiRect srcRoi, uint8_t* dst,
                    int32_t dstStep, TIppiRect dstRoi, const ImageResize::TMapping& mapping, int32_t interpolation,
                    uint8_t* buffer, int32_t channels) {
  ImageResize::TFilter filter{};
  if (!Filter(interpolation, filter)) return StsInterpolationErr;
  const ImageResize::TSource source{src, srcSize.Width, srcSize.Height, srcStep, Rect(srcRoi)};
  const ImageResize::TTarget target{dst, dstStep, Rect(dstRoi)};
  return Status(ImageResize::Resize(source, target, mapping, channels, filter, buffer));
}

// The common body of the constant and replicated borders. The replicating entries pass a null
// `value`, as they have no border colour to give.
int32_t CopyBorder(const uint8_t* src, int32_t srcStep, TIppiSize srcRoiSize, uint8_t* dst, int32_t dstStep,
                   TIppiSize dstRoiSize, int32_t top, int32_t left, int32_t channels, ImageResize::TBorder border,
                   const uint8_t* value) {
  // The initialisers go by position: width comes before height, but top before left, as in the
  // exported signatures.
  const ImageResize::TBorderCopy copy{
      src, srcStep, srcRoiSize.Width, srcRoiSize.Height, dst, dstStep, dstRoiSize.Width, dstRoiSize.Height, top, left};
  return Status(ImageResize::CopyWithBorder(copy, channels, border, value));
}

}  // namespace

// To be called before the resize, with the same regions, channels and interpolation, because the
// size is worked out from all of them. `*bufferSize` is written only on success; after an error it
// keeps its old value.
DSP_EXPORT int32_t ippiResizeGetBufSize(TIppiRect srcRoi, TIppiRect dstRoi, int32_t channels, int32_t interpolation,
                                        int32_t* bufferSize) {
  if (!bufferSize) return StsNullPtrErr;
  ImageResize::TFilter filter{};
  if (!Filter(interpolation, filter)) return StsInterpolationErr;
  const size_t bytes = ImageResize::WorkSize(Rect(srcRoi), Rect(dstRoi), channels, filter);
  // Zero bytes counts as a failure, and a size above 2147483647 would not fit the 32-bit result.
  if (bytes == 0 || bytes > size_t(INT_MAX)) return StsSizeErr;
  *bufferSize = static_cast<int32_t>(bytes);
  return StsNoErr;
}

// Defines one exported resize per channel count. The four loose doubles become the mapping in the
// order x factor, y factor, x shift, y shift.
#define DSP_RESIZE(Name, Channels)                                                                                \
  DSP_EXPORT int32_t Name(const uint8_t* src, TIppiSize srcSize, int32_t srcStep, TIppiRect srcRoi, uint8_t* dst, \
                          int32_t dstStep, TIppiRect dstRoi, double xFactor, double yFactor, double xShift,       \
                          double yShift, int32_t interpolation, uint8_t* buffer) {                                \
    return ResizeImage(src, srcSize, srcStep, srcRoi, dst, dstStep, dstRoi, {xFactor, yFactor, xShift, yShift},   \
                       interpolation, buffer, Channels);                                                          \
  }

// The number here has to agree with the C1, C3 or C4 in the name, since nothing else tells the
// resize how many bytes make a pixel.
DSP_RESIZE(ippiResizeSqrPixel_8u_C1R, 1)
DSP_RESIZE(ippiResizeSqrPixel_8u_C3R, 3)
DSP_RESIZE(ippiResizeSqrPixel_8u_C4R, 4)

DSP_EXPORT int32_t ippiCopyConstBorder_8u_C1R(const uint8_t* src, int32_t srcStep, TIppiSize srcRoiSize, uint8_t* dst,
                                              int32_t dstStep, TIppiSize dstRoiSize, int32_t top, int32_t left,
                                              uint8_t value) {
  // One channel takes its border byte by value; the address of the parameter is good until
  // CopyBorder returns.
  return CopyBorder(src, srcStep, srcRoiSize, dst, dstStep, dstRoiSize, top, left, 1, ImageResize::TBorder::Constant,
                    &value);
}

// With several channels the caller passes a pointer to the border colour, which goes on unchanged,
// unlike the single byte of the C1 form.
#define DSP_CONST_BORDER(Name, Channels)                                                                            \
  DSP_EXPORT int32_t Name(const uint8_t* src, int32_t srcStep, TIppiSize srcRoiSize, uint8_t* dst, int32_t dstStep, \
                          TIppiSize dstRoiSize, int32_t top, int32_t left, const uint8_t* value) {                  \
    return CopyBorder(src, srcStep, srcRoiSize, dst, dstStep, dstRoiSize, top, left, Channels,                      \
                      ImageResize::TBorder::Constant, value);                                                       \
  }

DSP_CONST_BORDER(ippiCopyConstBorder_8u_C3R, 3)
DSP_CONST_BORDER(ippiCopyConstBorder_8u_C4R, 4)

#define DSP_REPLICATE_BORDER(Name, Channels)                                                                        \
  DSP_EXPORT int32_t Name(const uint8_t* src, int32_t srcStep, TIppiSize srcRoiSize, uint8_t* dst, int32_t dstStep, \
                          TIppiSize dstRoiSize, int32_t top, int32_t left) {                                        \
    return CopyBorder(src, srcStep, srcRoiSize, dst, dstStep, dstRoiSize, top, left, Channels,                      \
                      ImageResize::TBorder::Replicate, nullptr);                                                    \
  }

DSP_REPLICATE_BORDER(ippiCopyReplicateBorder_8u_C1R, 1)
DSP_REPLICATE_BORDER(ippiCopyReplicateBorder_8u_C3R, 3)
DSP_REPLICATE_BORDER(ippiCopyReplicateBorder_8u_C4R, 4)
