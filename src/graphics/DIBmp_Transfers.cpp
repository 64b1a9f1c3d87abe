/*
 * Copies and blends parts of one bitmap to another or to a device context. The methods first clip
 * the request, moving the source and destination corners together, so that later loops can address
 * pixels without further checks; Draw instead limits only the pixels it reads. Between bitmaps,
 * rows are then handled according to the two colour depths. Device contexts read through a
 * TPixelSource, which supplies 32-bit pixels whatever the bitmap's own depth.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "src/graphics/DIBRows.h"
#include "src/graphics/DIBmp.h"
#include "src/graphics/Palettes.h"

using Platform::TPoint;
using Platform::TRect;

namespace {

// Narrows `source` to `bounds`, moving the destination point along with its top-left corner.
bool ClipSource(const TRect& bounds, TRect& source, TPoint& destination) {
  // A source starting at -5 with bounds from 0 moves the destination from 10 to 15. The sums are
  // taken in 64 bits and saturated so that extreme coordinates cannot wrap. On false both
  // arguments are unchanged.
  const TRect clipped = Platform::IntersectRect(source, bounds);
  if (Platform::IsRectEmpty(clipped)) return false;
  destination.X = Platform::SaturateToInt32(int64_t{destination.X} + clipped.Left - source.Left);
  destination.Y = Platform::SaturateToInt32(int64_t{destination.Y} + clipped.Top - source.Top);
  source = clipped;
  return true;
}

// Fits a transfer of `source` (source coordinates) to `destination` into both the source's pixels and the
// destination's clip rectangle; what is cut off one side is cut off the other.
bool ClipTransfer(const TRect& sourceBounds, const TRect& destinationClip, TRect& source, TPoint& destination) {
  if (!ClipSource(sourceBounds, source, destination)) return false;
  // The second pass swaps the roles: the target is clipped and the source's corner moves along.
  // Ten pixels sent to x = 95 under a clip ending at 100 leave a target of 95 to 100 and a source
  // five wide. On false the arguments may already be changed, so callers must give up.
  TRect target = TRect::FromSize(destination, {source.Width(), source.Height()});
  TPoint sourceCorner = source.TopLeft();
  if (!ClipSource(destinationClip, target, sourceCorner)) return false;
  source = TRect::FromSize(sourceCorner, {target.Width(), target.Height()});
  destination = target.TopLeft();
  return true;
}

// All the pixels, in logical coordinates.
TRect LogicalBounds(const TDIB& dib) {
  return {-dib.OriginX(), -dib.OriginY(), dib.Width() - dib.OriginX(), dib.Height() - dib.OriginY()};
}

// What a device context reads the bitmap through: the pixels themselves when they are 32-bit, otherwise a
// 32-bit copy of the part that is read.
struct TPixelSource {
  // Pixels may point into Buffer, so the two must travel together: moving the struct keeps the
  // pointer good, while a copy's view would still refer to the first one's buffer. For a 32-bit
  // bitmap the view points into the bitmap, which has to outlive it.
  std::vector<uint32_t> Buffer;
  Platform::TPixelView Pixels;
  TPoint Corner;  // the part's top-left corner in the pixels
  std::unique_ptr<Platform::TDeviceContext> MakeDC() const { return Platform::TDeviceContext::ForPixels(Pixels); }
};

// storeRect counts from the first stored pixel, not from the origin; GetPixel takes logical
// coordinates, hence the subtraction of the origin in the copy. Copied pixels are made opaque.
TPixelSource MakePixelSource(const TDIB& dib, const TRect& storeRect) {
  TPixelSource source;
  if (dib.BitCount() == 32) {
    source.Pixels = {reinterpret_cast<uint32_t*>(dib.StoreBits()), dib.Width(), dib.Height(), dib.Stride()};
    source.Corner = storeRect.TopLeft();
    return source;
  }
  const int32_t width = storeRect.Width(), height = storeRect.Height();
  source.Buffer.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      source.Buffer[static_cast<size_t>(y) * static_cast<size_t>(width) + x] =
          dib.GetPixel(storeRect.Left + x - dib.OriginX(), storeRect.Top + y - dib.OriginY()) | 0xFF000000u;
  source.Pixels = {source.Buffer.data(), width, height, int64_t{width} * 4};
  return source;
}

}  // namespace

void TDIB::CopyTo(TDIB& dest, int32_t x, int32_t y, const TRect& sourceRect) const {
  TRect source = sourceRect;
  TPoint at{x, y};
  if (Empty() || dest.Empty() || !ClipTransfer(LogicalBounds(*this), dest.FClipRect, source, at)) return;
  const int32_t width = source.Width();
  const int32_t rows = source.Height();
  // Within one memory the rows go in the order that reads each before it is overwritten.
  const bool upwards = StoreBits() == dest.StoreBits() && at.Y + dest.FOriginY > source.Top + FOriginY;
  const auto forEachRow = [&](auto copyRow) {
    for (int32_t j = 0; j < rows; ++j) {
      const int32_t row = upwards ? rows - 1 - j : j;
      copyRow(source.Top + row, at.Y + row);
    }
  };
  const int32_t from = FBitCount, to = dest.FBitCount;
  // Whole-byte pixels of equal depth are copied raw, so 8-bit indices keep their values whatever
  // the colour tables hold. The memmove allows for overlap within a row.
  if (from == to && from >= 8) {
    const auto bytes = static_cast<size_t>(width * FBytesPerPixel);
    forEachRow(
        [&](int32_t sy, int32_t dy) { std::memmove(dest.PixelPtr(at.X, dy), PixelPtr(source.Left, sy), bytes); });
  } else if (from >= 24 && to >= 24) {
    // A 24-bit source has no fourth byte to copy, so a 32-bit destination gets full alpha.
    const bool opaque = to == 32;
    forEachRow([&](int32_t sy, int32_t dy) {
      const uint8_t* s = PixelPtr(source.Left, sy);
      uint8_t* d = dest.PixelPtr(at.X, dy);
      for (int32_t i = 0; i < width; ++i, s += FBytesPerPixel, d += to / 8) {
        std::memcpy(d, s, 3);
        if (opaque) d[3] = 0xFF;
      }
    });
  } else if (from == to) {
    // Only depths below 8 bits get here, where pixels share bytes and have to be moved one at a
    // time.
    forEachRow([&](int32_t sy, int32_t dy) {
      for (int32_t i = 0; i < width; ++i) dest.WriteIndex(at.X + i, dy, ReadIndex(source.Left + i, sy));
    });
  } else if (to >= 24) {
    // Indexed and packed pixels become colours through their colour table or channel masks.
    forEachRow([&](int32_t sy, int32_t dy) {
      uint8_t* d = dest.PixelPtr(at.X, dy);
      for (int32_t i = 0; i < width; ++i, d += to / 8) {
        const uint32_t colour = GetPixel(source.Left + i, sy) | 0xFF000000u;
        std::memcpy(d, &colour, static_cast<size_t>(to / 8));
      }
    });
  }
}

void TDIB::CopyToXYWH(TDIB& dest, int32_t x, int32_t y, const TRect& leftTopWidthHeight) const {
  // The rectangle's last two members are read as width and height: {5, 5, 10, 10} means 5 to 15
  // both ways.
  const auto [left, top, width, height] = leftTopWidthHeight;
  CopyTo(dest, x, y, TRect::FromSize({left, top}, {width, height}));
}

// Places the source inside a frame whose four widths are the members of `border`. The frame either
// repeats the nearest edge pixel or is zeroed. Both bitmaps need the same depth, of at least one
// byte a pixel.
void TDIB::CopyBorderedTo(TDIB& dest, int32_t x, int32_t y, const TRect& sourceRect, const TRect& border,
                          bool replicate) const {
  TRect source = sourceRect;
  TPoint inner{Platform::SaturateToInt32(int64_t{x} + border.Left), Platform::SaturateToInt32(int64_t{y} + border.Top)};
  if (Empty() || dest.Empty() || FBitCount != dest.FBitCount || FBytesPerPixel < 1 ||
      !ClipSource(LogicalBounds(*this), source, inner))
    return;
  // The frame is laid around the clipped source, so it hugs the pixels that are really there. With
  // x = 0 and a left border of 3, the source starts at 3 and columns 0 to 2 are border.
  const TRect area =
      Platform::IntersectRect({Platform::SaturateToInt32(int64_t{inner.X} - border.Left),
                               Platform::SaturateToInt32(int64_t{inner.Y} - border.Top),
                               Platform::SaturateToInt32(int64_t{inner.X} + source.Width() + border.Right),
                               Platform::SaturateToInt32(int64_t{inner.Y} + source.Height() + border.Bottom)},
                              dest.FClipRect);
  const auto bytes = static_cast<size_t>(FBytesPerPixel);
  for (int32_t dy = area.Top; dy < area.Bottom; ++dy) {
    // Maps the destination row back to the source; in the border it lies outside, and clamping
    // picks the nearest edge row. In the corners both clamps act, which repeats the corner pixel.
    const int64_t sy = int64_t{dy} - inner.Y + source.Top;
    const bool rowInside = sy >= source.Top && sy < source.Bottom;
    const auto clampedY = static_cast<int32_t>(std::clamp<int64_t>(sy, source.Top, source.Bottom - 1));
    for (int32_t dx = area.Left; dx < area.Right; ++dx) {
      const int64_t sx = int64_t{dx} - inner.X + source.Left;
      uint8_t* d = dest.PixelPtr(dx, dy);
      if (rowInside && sx >= source.Left && sx < source.Right) {
        std::memcpy(d, PixelPtr(static_cast<int32_t>(sx), clampedY), bytes);
      } else if (replicate) {
        const auto clampedX = static_cast<int32_t>(std::clamp<int64_t>(sx, source.Left, source.Right - 1));
        std::memcpy(d, PixelPtr(clampedX, clampedY), bytes);
      } else {
        std::memset(d, 0, bytes);
      }
    }
  }
}

// The sign of alpha selects the method: positive goes to AlphaDraw32, negative to StraightBlend32
// with its magnitude. Both bitmaps must be 32-bit.
void TDIB::AlphaDrawTo(TDIB& dest, int32_t x, int32_t y, const TRect& sourceRect, int32_t alpha) const {
  TRect source = sourceRect;
  TPoint at{x, y};
  if (alpha == 0 || FBitCount != 32 || dest.FBitCount != 32 ||
      !ClipTransfer(LogicalBounds(*this), dest.FClipRect, source, at))
    return;
  // Whole rows of both bitmaps, without padding, composite as one run.
  const bool oneRun = SpansWholeRows(source) && dest.SpansWholeRows(TRect::FromSize(at, {source.Width(), 1}));
  const int32_t runs = oneRun ? 1 : source.Height();
  const auto width = static_cast<size_t>(source.Width()) * (oneRun ? static_cast<size_t>(source.Height()) : 1);
  for (int32_t j = 0; j < runs; ++j) {
    auto* d = reinterpret_cast<uint32_t*>(dest.PixelPtr(at.X, at.Y + j));
    const auto* s = reinterpret_cast<const uint32_t*>(PixelPtr(source.Left, source.Top + j));
    // The limit also avoids negating the lowest int32_t, which would overflow.
    if (alpha > 0)
      DIBRows::AlphaDraw32(d, s, width, alpha);
    else  // beyond 65536 every changed byte saturates alike
      DIBRows::StraightBlend32(d, s, width, alpha < -65536 ? 65536 : -alpha);
  }
}

void TDIB::BlendTo(TDIB& dest, int32_t x, int32_t y, const TRect& sourceRect, int32_t alpha) const {
  TRect source = sourceRect;
  TPoint at{x, y};
  const auto a = static_cast<uint8_t>(std::min(alpha, 255));
  if (alpha <= 0 || FBitCount < 24 || !ClipTransfer(LogicalBounds(*this), dest.FClipRect, source, at)) return;
  // With equal depths the rows are blended below as plain bytes, so the length there counts bytes,
  // not pixels.
  if (FBitCount != dest.FBitCount) return BlendAcrossDepths(dest, at, source, a);
  for (int32_t j = 0; j < source.Height(); ++j)
    DIBRows::ConstantBlend(dest.PixelPtr(at.X, at.Y + j), PixelPtr(source.Left, source.Top + j),
                           static_cast<size_t>(source.Width() * FBytesPerPixel), a);
}

// The destination's part as 32-bit colours goes through the platform's alpha blend, with this bitmap as
// the source as a device context sees it, and is stored back at the destination's depth: indexed pixels
// take the nearest entry of their colour table.
void TDIB::BlendAcrossDepths(TDIB& dest, TPoint at, const TRect& source, uint8_t alpha) const {
  // The caller has already clipped, so `at` and `source` lie within both bitmaps.
  const int32_t width = source.Width(), height = source.Height();
  std::vector<uint32_t> colours(static_cast<size_t>(width) * static_cast<size_t>(height));
  const auto colourAt = [&](int32_t i, int32_t j) -> uint32_t& {
    return colours[static_cast<size_t>(j) * static_cast<size_t>(width) + static_cast<size_t>(i)];
  };
  for (int32_t j = 0; j < height; ++j)
    for (int32_t i = 0; i < width; ++i) colourAt(i, j) = dest.GetPixel(at.X + i, at.Y + j);

  // The canvas works directly on `colours`, so the blended result is read from there afterwards.
  const auto canvas = Platform::TDeviceContext::ForPixels({colours.data(), width, height, int64_t{width} * 4});
  const TPixelSource from = MakePixelSource(*this, Platform::OffsetRect(source, FOriginX, FOriginY));
  canvas->TransferBlended({0, 0, width, height}, *from.MakeDC(), TRect::FromSize(from.Corner, {width, height}), alpha,
                          FBitCount == 32);

  std::optional<TPaletteMatcher> palette;
  // Only the entries the depth can address are offered, 16 for 4 bits, so an index found always
  // fits the pixel. The matcher is built once for all pixels.
  if (IsIndexedDepth(dest.FBitCount))
    palette.emplace(std::span(dest.FImage->ColourTable).first(size_t{1} << dest.FBitCount));
  for (int32_t j = 0; j < height; ++j) {
    for (int32_t i = 0; i < width; ++i) {
      const uint32_t colour = colourAt(i, j);
      if (dest.FBitCount >= 24)
        std::memcpy(dest.PixelPtr(at.X + i, at.Y + j), &colour, static_cast<size_t>(dest.FBytesPerPixel));
      else
        dest.SetPixel(at.X + i, at.Y + j, palette ? palette->IndexOf(colour) : colour);
    }
  }
}

void TDIB::DrawToDC(Platform::TDeviceContext& dc, int32_t x, int32_t y, const TRect& sourceRect) const {
  TRect source = sourceRect;
  TPoint at{x, y};
  if (Empty() || !ClipSource(LogicalBounds(*this), source, at)) return;
  // Logical coordinates become stored ones by adding the origin: with an origin of 8, column -8 is
  // stored column 0.
  const TPixelSource from = MakePixelSource(*this, Platform::OffsetRect(source, FOriginX, FOriginY));
  dc.TransferBlock(at, {source.Width(), source.Height()}, from.Pixels, from.Corner);
}

void TDIB::AlphaBlendToDC(Platform::TDeviceContext& dc, int32_t x, int32_t y, const TRect& sourceRect,
                          int32_t alpha) const {
  TRect source = sourceRect;
  TPoint at{x, y};
  if (alpha == 0 || Empty() || !ClipSource(LogicalBounds(*this), source, at)) return;
  // Widened first because the absolute value of the lowest int32_t does not fit. Both 300 and -300
  // give 255; the sign only affects the last argument of the transfer.
  const auto constantAlpha = static_cast<uint8_t>(std::min<int64_t>(255, std::abs(int64_t{alpha})));
  const TSize size{source.Width(), source.Height()};
  const TPixelSource from = MakePixelSource(*this, Platform::OffsetRect(source, FOriginX, FOriginY));
  dc.TransferBlended(TRect::FromSize(at, size), *from.MakeDC(), TRect::FromSize(from.Corner, size), constantAlpha,
                     FBitCount == 32 && alpha >= 0);
}

void TDIB::Draw(Platform::TDeviceContext& dc, const TRect& rect) const {
  if (Empty() || Platform::IsRectEmpty(rect)) return;
  // The part has the rectangle's own size, so the transfer does not scale. It starts at the first
  // stored pixel, ignoring the origin, and may reach past the bitmap, so only the overlap is used
  // to make the pixel source.
  const TRect part{0, 0, rect.Width(), rect.Height()};
  const TPixelSource from = MakePixelSource(*this, Platform::IntersectRect(part, {0, 0, FWidth, FHeight}));
  dc.TransferStretched(rect, *from.MakeDC(), part);
}
