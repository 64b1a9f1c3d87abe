#pragma once

#include <cstdint>

// The signal and image primitives of the DSP library: C functions under their documented names, each
// returning a status, looked up by name by whoever uses them. The types below are their binary interface.
namespace DspPrimitives {

// Status results: 0 is success, positive values are warnings (the work is done), negative ones errors
// (nothing is done).
enum TStatus : int32_t {
  StsNoErr = 0,
  StsSqrtNegArg = 3,
  StsBadArgErr = -5,
  StsSizeErr = -6,
  StsNullPtrErr = -8,
  StsDivByZeroErr = -10,
  StsStepErr = -14,
  StsInterpolationErr = -22,
  StsResizeFactorErr = -23,
  StsRoundModeNotSupportedErr = -213,
};

// Rounding of the float to integer conversions.
enum TRoundMode : int32_t { RndZero = 0, RndNear = 1, RndFinancial = 2 };

// Resampling filters of the resize.
enum TInterpolation : int32_t { InterNearest = 1, InterSuper = 8, InterLanczos = 16 };

extern "C" {

struct TIppiSize {
  int32_t Width, Height;
};

struct TIppiRect {
  int32_t X, Y, Width, Height;
};

}  // extern "C"

static_assert(sizeof(TIppiSize) == 8 && sizeof(TIppiRect) == 16);

// Row functions: a source row (or two), a destination row and the length; "in place" forms (names ending
// in _I) work on the destination row.
using TUnary = int32_t(const float* src, float* dst, int32_t length);
using TUnaryInPlace = int32_t(float* srcDst, int32_t length);
using TBinary = int32_t(const float* src1, const float* src2, float* dst, int32_t length);
using TBinaryInPlace = int32_t(const float* src, float* srcDst, int32_t length);
using TWithConstant = int32_t(const float* src, float value, float* dst, int32_t length);
using TWithConstantInPlace = int32_t(float value, float* srcDst, int32_t length);
using TThreshold = int32_t(const float* src, float* dst, int32_t length, float level);
using TThresholdInPlace = int32_t(float* srcDst, int32_t length, float level);
using TSlope = int32_t(float* dst, int32_t length, float offset, float slope);
using TConvertTo32s = int32_t(const float* src, int32_t* dst, int32_t length, int32_t roundMode, int32_t scaleFactor);
using TConvertTo16s = int32_t(const float* src, int16_t* dst, int32_t length, int32_t roundMode, int32_t scaleFactor);

// Images: steps are the bytes from one row to the next; the resize's regions are in the coordinates of
// the images that `src` and `dst` point to, its mapping is dst x = xFactor · src x + xShift (likewise y)
// with pixels as squares, and `buffer` holds the bytes ippiResizeGetBufSize gives.
using TResizeGetBufSize = int32_t(TIppiRect srcRoi, TIppiRect dstRoi, int32_t channels, int32_t interpolation,
                                  int32_t* bufferSize);
using TResizeSqrPixel = int32_t(const uint8_t* src, TIppiSize srcSize, int32_t srcStep, TIppiRect srcRoi, uint8_t* dst,
                                int32_t dstStep, TIppiRect dstRoi, double xFactor, double yFactor, double xShift,
                                double yShift, int32_t interpolation, uint8_t* buffer);
// The source image goes to (left, top) of the destination; the rest is the border.
using TCopyConstBorderC1 = int32_t(const uint8_t* src, int32_t srcStep, TIppiSize srcRoiSize, uint8_t* dst,
                                   int32_t dstStep, TIppiSize dstRoiSize, int32_t top, int32_t left, uint8_t value);
using TCopyConstBorder = int32_t(const uint8_t* src, int32_t srcStep, TIppiSize srcRoiSize, uint8_t* dst,
                                 int32_t dstStep, TIppiSize dstRoiSize, int32_t top, int32_t left,
                                 const uint8_t* value);
using TCopyReplicateBorder = int32_t(const uint8_t* src, int32_t srcStep, TIppiSize srcRoiSize, uint8_t* dst,
                                     int32_t dstStep, TIppiSize dstRoiSize, int32_t top, int32_t left);

}  // namespace DspPrimitives
