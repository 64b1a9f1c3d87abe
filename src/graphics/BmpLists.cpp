/*
 * Works out where the images of a strip lie, draws them by draw mode and resamples them to new
 * sizes. The geometry is in free functions of width, height and count, so Rescale can apply them
 * to the new strip while the bitmap still holds the old one. ScaleToDPI turns a change of density
 * into a factor for Rescale, which builds a separate pixel store and swaps it in at the end.
 * TDIBmpList follows its glyph through the change event.
 */
#include "src/graphics/BmpLists.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/vcl/TypInfo.h"
#include "platform/vcl/UnitLifetime.h"

using Platform::TRect;

namespace {

// Image edges round up unless they fall on a whole pixel.
constexpr double RoundUp = 0.49999997;

// Sizes beyond the integer range saturate; no store can be made of them anyway.
int32_t RoundToInt(double value) {
  // The clamp has to come before the cast, since converting a double outside the integer range is
  // undefined.
  return static_cast<int32_t>(std::clamp(std::nearbyint(value), double(INT32_MIN), double(INT32_MAX)));
}

// The strip formulas, for a bitmap of `width` pixels with that ILCount.
int32_t ImageCountOf(int32_t width, int32_t ilCount) {
  // A positive count holds whatever the width. With -16, a width of 100 gives 6 images, and the
  // last 4 pixels belong to none.
  if (ilCount > 0) return ilCount;
  // A width of 0 would divide by zero: such a strip has no images.
  return ilCount == 0 ? 0 : width / -ilCount;
}

int32_t ImageWidthOf(int32_t width, int32_t ilCount) {
  return ilCount > 0 ? RoundToInt(double(width) / ilCount + RoundUp) : -ilCount;
}

TRect ImageRectOf(int32_t width, int32_t height, int32_t ilCount, int32_t index) {
  // The pitch stays fractional so that rounding errors do not add up. Three images across 100
  // pixels start at 0, 34 and 67 and are each 34 wide, so neighbours can share a column and the
  // last ends at 101, one past the bitmap.
  const double pitch = ilCount > 0 ? double(width) / ilCount : -double(ilCount);
  const int32_t left = index <= 0 ? -index : RoundToInt(index * pitch + RoundUp);
  return {left, 0, left + ImageWidthOf(width, ilCount), height};
}

ImageResize::TFilter FilterFor(double sx, double sy, uint32_t flags) {
  if (flags & rsNearest) return ImageResize::TFilter::Nearest;
  // One shrinking direction is enough: factors of 0.5 and 2 use super-sampling for both.
  if (std::min(sx, sy) < 1 && !(flags & rsNoSuperSampling)) return ImageResize::TFilter::SuperSampling;
  return ImageResize::TFilter::Lanczos;
}

DIBResample::TBorder BorderFor(uint32_t flags) {
  // Nearest overrides the border flags, and a constant border wins when both border bits are set.
  if (flags & rsNearest) return DIBResample::TBorder::None;
  if (flags & rsConstantBorder) return DIBResample::TBorder::Constant;
  if (flags & rsReplicateBorder) return DIBResample::TBorder::Replicate;
  return DIBResample::TBorder::None;
}

DIBResample::TPixels PixelsOf(const TDIB& dib) {
  return {dib.StoreBits(), dib.Stride(), dib.Width(), dib.Height(), dib.BytesPerPixel()};
}

DIBResample::TPixels PixelsOf(TDIBSharedImage& store) {
  // Counts whole bytes, which would be 0 below 8 bits; Rescale raises such depths before it gets
  // here.
  return {store.Bits, store.Stride, store.Width, store.Height, store.BitCount / 8};
}

DIBResample::TArea AreaOf(const TRect& rect) { return {rect.Left, rect.Top, rect.Width(), rect.Height()}; }

DIBResample::TPrimitives& BoundPrimitives() {
  // Made on first use, so it is there, without bound functions, even before Initialization.
  static DIBResample::TPrimitives primitives;
  return primitives;
}

}  // namespace

// ---- TDIBmp ----

void TDIBmp::SetILCount(int32_t count) {
  if (count == FILCount) return;
  FILCount = count;
  Changed();
}

void TDIBmp::Assign(const TPersistent* source) {
  if (const auto* strip = dynamic_cast<const TDIBmp*>(source)) {
    // Set directly and before the pixels, so that whatever the base's Assign sets off already sees
    // the new count. A source that is not a strip leaves both fields alone.
    FILCount = strip->FILCount;
    FDrawMode = strip->FDrawMode;
  }
  TDIB::Assign(source);
}

int32_t TDIBmp::ImageCount() const { return ImageCountOf(Width(), FILCount); }

int32_t TDIBmp::ImageWidth() const { return ImageWidthOf(Width(), FILCount); }

TRect TDIBmp::GetImageRect(int32_t index) const { return ImageRectOf(Width(), Height(), FILCount, index); }

void TDIBmp::DrawTo(TDIB& dest, int32_t x, int32_t y, const TRect& sourceRect) const {
  if (FDrawMode != dmAlphaBlend || BitCount() != 32) return CopyTo(dest, x, y, sourceRect);
  if (dest.BitCount() == 32) return AlphaDrawTo(dest, x, y, sourceRect, 256);
  // Onto other depths the platform's blend with per-pixel alpha.
  BlendTo(dest, x, y, sourceRect, 255);
}

void TDIBmp::DrawToDC(Platform::TDeviceContext& dc, int32_t x, int32_t y, const TRect& leftTopWidthHeight) const {
  // The last two fields are read as sizes: {10, 0, 16, 16} means columns 10 to 25, not 10 to 15.
  const auto [left, top, width, height] = leftTopWidthHeight;
  const TRect source = TRect::FromSize({left, top}, {width, height});
  if (FDrawMode == dmAlphaBlend && BitCount() == 32) return AlphaBlendToDC(dc, x, y, source, 255);
  TDIB::DrawToDC(dc, x, y, source);
}

void TDIBmp::ScaleToDPI(int32_t newDPI, uint32_t flags) {
  if (newDPI == DPI()) return;
  const int32_t oldDPI = std::max(96, DPI());
  SetDPI(newDPI);
  // Uses the density as stored after SetDPI, not as asked for; going from 96 to 144 gives 1.5.
  const double factor = double(DPI()) / oldDPI;
  Rescale(factor, factor, flags);
}

void TDIBmp::Rescale(double sx, double sy, uint32_t flags) {
  if (Empty() || !(std::isfinite(sx) && std::isfinite(sy) && sx > 0 && sy > 0)) return;
  const ImageResize::TFilter filter = FilterFor(sx, sy, flags);
  const bool nearest = filter == ImageResize::TFilter::Nearest;
  // Nearest only copies pixels, so 8-bit palette indices survive it; the other filters mix
  // neighbours and need real colour channels.
  if (BitCount() < (nearest ? 8 : 24)) SetBitCount(24);

  TDIB source;
  // Copied after the depth change, so that source and new store have the same pixel layout.
  source.Assign(this);
  const int32_t count = ImageCount();
  const int32_t imageWidth = ImageWidth();
  // The strip's width follows from the rounded image width, so that the new images are whole
  // pixels wide: three across 100 pixels are 34 wide, become 51 at 1.5, and the strip 153 rather
  // than 150.
  const int32_t newImageWidth = std::max(1, RoundToInt(imageWidth * sx));
  const int32_t newWidth =
      count > 0 ? RoundToInt(double(newImageWidth) * count) : std::max(1, RoundToInt(Width() * sx));
  const int32_t newHeight = std::max(1, RoundToInt(Height() * sy));
  const int32_t newILCount = FILCount > 0 ? FILCount : -newImageWidth;
  const bool strip = count > 1 && !nearest;
  if (!(flags & rsKeepFactors)) {
    // Rounding shifts the real ratio: 15 pixels at 1.25 become 19, so the filter works with 19 /
    // 15.
    sx = strip ? double(newImageWidth) / imageWidth : double(newWidth) / Width();
    sy = double(newHeight) / Height();
  }

  auto store = TDIBSharedImage::Make(newWidth, newHeight, BitCount(), MemoryOnly(), PixelFormat());
  // Pixels that no resampled area covers stay zero.
  std::memset(store->Bits, 0, static_cast<size_t>(store->ImageSize));
  store->Header = source.Image().Header;
  store->Header.Width = newWidth;
  // A negative height marks the rows as top-down.
  store->Header.Height = -newHeight;
  store->Header.ImageSize = static_cast<uint32_t>(store->ImageSize);
  store->BitFields = source.Image().BitFields;
  store->HeaderSize = source.Image().HeaderSize;
  store->ColourTable = source.Image().ColourTable;

  const DIBResample::TBorder border = BorderFor(flags);
  const TRect bounds{0, 0, Width(), Height()};
  const auto resample = [&](const TRect& from, const TRect& to) {
    // The last image may reach past the bitmap, as rounded image widths can add up to more than
    // its width.
    const TRect clipped = Platform::IntersectRect(from, bounds);
    if (Platform::IsRectEmpty(clipped)) return;
    DIBResample::Resample(PixelsOf(source), AreaOf(clipped), PixelsOf(*store), AreaOf(to), sx, sy, filter, border,
                          BmpLists::ResizePrimitives());
  };
  if (strip) {
    // Image by image, so that no image's pixels reach into its neighbour's.
    for (int32_t i = 0; i < count; ++i) {
      // The source rectangle comes from the old count and width, which is why both stay unchanged
      // until the loop is over.
      resample(GetImageRect(i), ImageRectOf(newWidth, newHeight, newILCount, i));
    }
  } else {
    resample(bounds, {0, 0, newWidth, newHeight});
  }
  // The count goes first, so that anything TakeImage triggers sees it together with the new
  // pixels.
  FILCount = newILCount;
  TakeImage(std::move(store));
}

// ---- TDIBmpList ----

TDIBmpList::TDIBmpList(TComponent* owner) : TComponent(owner), FGlyph(std::make_unique<TDIBmp>()) {
  FGlyph->OnChange = TNotifyEvent::Of<&TDIBmpList::GlyphChanged>(this);
}

void TDIBmpList::GlyphChanged(TObject*) {
  if (FGlyph->Empty()) return;
  DefaultWidth = FGlyph->ImageWidth();
  DefaultHeight = FGlyph->Height();
}

// ---- unit ----

namespace BmpLists {
namespace {

TUnitLifetime Lifetime;

void RegisterClasses() {
  // The registrations outlast Finalization, so a second start-up must not repeat them.
  if (IsClassRegistered<TDIB>()) return;
  TDIB::DefineProperties(RegisterClassInfo(u"TDIB", typeid(TDIB), nullptr));
  RegisterClass<TDIBmp, TDIB>(u"TDIBmp")
      .Property(u"ILCount", &TDIBmp::ILCount, &TDIBmp::SetILCount, 1)
      .Enum(u"DrawMode", &TDIBmp::DrawMode, &TDIBmp::SetDrawMode,
            {u"dmNormal", u"dmTransparent", u"dmBlend", u"dmAlphaBlend"}, dmNormal);
  RegisterClass<TDIBmpList, TComponent>(u"TDIBmpList")
      .Object(u"Glyph", &TDIBmpList::Glyph)
      .Member<&TDIBmpList::DefaultWidth>(u"DefaultWidth")
      .Member<&TDIBmpList::DefaultHeight>(u"DefaultHeight");
}

}  // namespace

void Initialization() {
  if (!Lifetime.Enter()) return;
  DIBmp::Initialization();
  RegisterClasses();
  BoundPrimitives() = DIBResample::BindPrimitives();
}

void Finalization() {
  if (!Lifetime.Leave()) return;
  // Dropped before DIBmp shuts down, in the reverse order of the start-up.
  BoundPrimitives() = {};
  DIBmp::Finalization();
}

const DIBResample::TPrimitives& ResizePrimitives() { return BoundPrimitives(); }

}  // namespace BmpLists
