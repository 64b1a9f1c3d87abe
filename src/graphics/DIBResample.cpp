/*
 * Resizes a rectangle of one pixel store into a rectangle of another, trying the DSP library at
 * each stage and turning to ImageResize when a primitive is null or reports an error. Resample
 * crops the source by moving its pixel pointer, copies it into a larger buffer if a border is
 * wanted, then resizes whichever image results. The primitives come from BindPrimitives through
 * the caller, so nothing here keeps state between calls.
 */
#include "src/graphics/DIBResample.h"

#include <string>
#include <vector>

#include "src/support/DspLibrary.h"

namespace DIBResample {
namespace {

using namespace DspPrimitives;

// The extra pixels a border adds on every side, and the bytes of a constant one.
constexpr int32_t BorderWidth = 3;
// One zero for each byte of the widest pixel, so the same array serves every channel count.
constexpr uint8_t Zeros[4] = {};

int32_t InterpolationOf(ImageResize::TFilter filter) {
  switch (filter) {
    case ImageResize::TFilter::Nearest:
      return InterNearest;
    case ImageResize::TFilter::SuperSampling:
      return InterSuper;
    // Leaves the switch so that the final return covers Lanczos and also values outside the
    // enumerators.
    case ImageResize::TFilter::Lanczos:
      break;
  }
  return InterLanczos;
}

// Completes the entry name with the channel count and R: ippiResizeSqrPixel_8u_C with 3 becomes
// ippiResizeSqrPixel_8u_C3R. The temporary string lives until Bind returns.
template <class TFunction>
TFunction* BindFor(const char* stem, int channels) {
  return DspLibrary::Bind<TFunction>((std::string(stem) + std::to_string(channels) + "R").c_str());
}

// The source rectangle as an image of its own.
struct TImage {
  const uint8_t* Bits;
  int32_t Stride, Width, Height;
};

// False means a primitive was null or failed; Resample then has OwnResize do the whole area.
bool DspResize(const TImage& image, const TPixels& target, TArea to, const ImageResize::TMapping& mapping, int channels,
               ImageResize::TFilter filter, const TPrimitives& primitives) {
  TResizeSqrPixel* resize = primitives.Resize[static_cast<size_t>(channels)];
  if (!resize || !primitives.GetBufSize) return false;
  // The source region starts at 0, 0 because Bits already points at the rectangle's first pixel;
  // the target is passed whole and placed by its region.
  const TIppiRect sourceRoi{0, 0, image.Width, image.Height};
  const TIppiRect targetRoi{to.Left, to.Top, to.Width, to.Height};
  int32_t bufferSize = 0;
  // Only StsNoErr will do here, as the buffer is allocated from the answer. The resize itself also
  // accepts statuses above it.
  if (primitives.GetBufSize(sourceRoi, targetRoi, channels, InterpolationOf(filter), &bufferSize) != StsNoErr)
    return false;
  std::vector<uint8_t> buffer(static_cast<size_t>(bufferSize));
  return resize(image.Bits, {image.Width, image.Height}, image.Stride, sourceRoi, target.Bits,
                static_cast<int32_t>(target.Stride), targetRoi, mapping.XFactor, mapping.YFactor, mapping.XShift,
                mapping.YShift, InterpolationOf(filter), buffer.data()) >= StsNoErr;
}

void OwnResize(const TImage& image, const TPixels& target, TArea to, const ImageResize::TMapping& mapping, int channels,
               ImageResize::TFilter filter) {
  const ImageResize::TSource source{
      image.Bits, image.Width, image.Height, image.Stride, {0, 0, image.Width, image.Height}};
  const ImageResize::TTarget into{
      target.Bits, static_cast<int32_t>(target.Stride), {to.Left, to.Top, to.Width, to.Height}};
  // The scratch size depends on both areas, the channel count and the filter, so these must be the
  // ones Resize gets.
  std::vector<uint8_t> work(ImageResize::WorkSize(source.Area, into.Area, channels, filter));
  ImageResize::Resize(source, into, mapping, channels, filter, work.data());
}

// Only the stride and size of into are used, since its Bits are null; the pixels go to extended,
// which must already have its full size.
bool DspBorder(const TImage& image, std::vector<uint8_t>& extended, const TImage& into, int channels, TBorder border,
               const TPrimitives& primitives) {
  const TIppiSize size{image.Width, image.Height};
  const TIppiSize extendedSize{into.Width, into.Height};
  const auto c = static_cast<size_t>(channels);
  if (border == TBorder::Replicate) {
    return primitives.ReplicateBorder[c] &&
           primitives.ReplicateBorder[c](image.Bits, image.Stride, size, extended.data(), into.Stride, extendedSize,
                                         BorderWidth, BorderWidth) >= StsNoErr;
  }
  // The single-channel primitive takes the border value itself, not a pointer to it, so it has its
  // own field and ConstantBorder[1] stays null.
  if (channels == 1) {
    return primitives.ConstantBorderC1 &&
           primitives.ConstantBorderC1(image.Bits, image.Stride, size, extended.data(), into.Stride, extendedSize,
                                       BorderWidth, BorderWidth, 0) >= StsNoErr;
  }
  return primitives.ConstantBorder[c] &&
         primitives.ConstantBorder[c](image.Bits, image.Stride, size, extended.data(), into.Stride, extendedSize,
                                      BorderWidth, BorderWidth, Zeros) >= StsNoErr;
}

// The source rectangle with its border, in `extended`.
TImage Extend(const TImage& image, std::vector<uint8_t>& extended, int channels, TBorder border,
              const TPrimitives& primitives) {
  const int32_t width = image.Width + 2 * BorderWidth;
  const int32_t height = image.Height + 2 * BorderWidth;
  const TImage into{nullptr, width * channels, width, height};
  // Rows are packed without padding: a 10 by 5 source with 3 channels becomes 16 by 11, with a
  // stride of 48 and 528 bytes.
  extended.assign(static_cast<size_t>(into.Stride) * static_cast<size_t>(height), 0);
  if (!DspBorder(image, extended, into, channels, border, primitives)) {
    const ImageResize::TBorderCopy copy{image.Bits,  image.Stride, image.Width, image.Height, extended.data(),
                                        into.Stride, width,        height,      BorderWidth, BorderWidth};
    ImageResize::CopyWithBorder(
        copy, channels, border == TBorder::Replicate ? ImageResize::TBorder::Replicate : ImageResize::TBorder::Constant,
        Zeros);
  }
  return {extended.data(), into.Stride, width, height};
}

}  // namespace

TPrimitives BindPrimitives() {
  TPrimitives primitives;
  if (!DspLibrary::Loaded()) return primitives;
  primitives.GetBufSize = DspLibrary::Bind<TResizeGetBufSize>("ippiResizeGetBufSize");
  primitives.ConstantBorderC1 = DspLibrary::Bind<TCopyConstBorderC1>("ippiCopyConstBorder_8u_C1R");
  // The channel count is the index, so entries 0 and 2 stay null.
  for (int channels : {1, 3, 4}) {
    const auto c = static_cast<size_t>(channels);
    primitives.Resize[c] = BindFor<TResizeSqrPixel>("ippiResizeSqrPixel_8u_C", channels);
    primitives.ReplicateBorder[c] = BindFor<TCopyReplicateBorder>("ippiCopyReplicateBorder_8u_C", channels);
    if (channels > 1) primitives.ConstantBorder[c] = BindFor<TCopyConstBorder>("ippiCopyConstBorder_8u_C", channels);
  }
  return primitives;
}

void Resample(const TPixels& source, TArea from, const TPixels& target, TArea to, double xFactor, double yFactor,
              ImageResize::TFilter filter, TBorder border, const TPrimitives& primitives) {
  const int channels = source.BytesPerPixel;
  // The stride is narrowed to 32 bits, so it must fit in them.
  TImage image{source.Bits + from.Top * source.Stride + from.Left * channels, static_cast<int32_t>(source.Stride),
               from.Width, from.Height};
  // Source coordinates count from the cropped corner, so source 0, 0 lands on to.Left, to.Top
  // without from entering the mapping.
  ImageResize::TMapping mapping{xFactor, yFactor, double(to.Left), double(to.Top)};
  // Declared out here because image points into it after Extend and it must outlive the resize.
  std::vector<uint8_t> extended;
  if (border != TBorder::None) {
    image = Extend(image, extended, channels, border, primitives);
    // Source pixel 0 now sits at index 3 of the extended image. Without this adjustment a factor
    // of 2 would displace the result by 6 target pixels.
    mapping = ImageResize::ForExtendedSource(mapping, BorderWidth);
  }
  if (!DspResize(image, target, to, mapping, channels, filter, primitives))
    OwnResize(image, target, to, mapping, channels, filter);
}

}  // namespace DIBResample
