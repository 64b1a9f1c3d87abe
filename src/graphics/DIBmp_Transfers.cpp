#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "src/graphics/DIBRows.h"
#include "src/graphics/DIBmp.h"

namespace {

// Narrows `source` to `bounds`, moving the destination point along with its top-left corner.
bool ClipSource(const TRect& bounds, TRect& source, TPoint& destination) {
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
  TRect target = TRect::FromSize(destination, {source.Width(), source.Height()});
  TPoint sourceCorner = source.TopLeft();
  if (!ClipSource(destinationClip, target, sourceCorner)) return false;
  source = TRect::FromSize(sourceCorner, {target.Width(), target.Height()});
  destination = target.TopLeft();
  return true;
}

uint32_t DivideBy255(uint32_t value) { return (value + 127) / 255; }

// The platform's compositing of a pixel onto one of another depth: the source scaled by the constant
// alpha covers the destination by its own alpha (with per-pixel alpha) or by the constant alpha.
uint32_t BlendOver(uint32_t source, uint32_t destination, uint32_t alpha, bool perPixelAlpha) {
  uint32_t scaled = 0;
  for (int shift = 0; shift < 32; shift += 8) scaled |= DivideBy255(((source >> shift) & 0xFF) * alpha) << shift;
  const uint32_t coverage = perPixelAlpha ? scaled >> 24 : alpha;
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t channel =
        ((scaled >> shift) & 0xFF) + DivideBy255(((destination >> shift) & 0xFF) * (255 - coverage));
    result |= std::min(channel, 255u) << shift;
  }
  return result;
}

uint32_t ReadPixelBytes(const uint8_t* p, int32_t bytes) {
  uint32_t value = 0;
  std::memcpy(&value, p, static_cast<size_t>(bytes));
  return value;
}

// All the pixels, in logical coordinates.
TRect LogicalBounds(const TDIB& dib) {
  return {-dib.OriginX(), -dib.OriginY(), dib.Width() - dib.OriginX(), dib.Height() - dib.OriginY()};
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
  if (from == to && from >= 8) {
    const auto bytes = static_cast<size_t>(width * FBytesPerPixel);
    forEachRow(
        [&](int32_t sy, int32_t dy) { std::memmove(dest.PixelPtr(at.X, dy), PixelPtr(source.Left, sy), bytes); });
  } else if (from >= 24 && to >= 24) {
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
  const auto [left, top, width, height] = leftTopWidthHeight;
  CopyTo(dest, x, y, TRect::FromSize({left, top}, {width, height}));
}

void TDIB::CopyBorderedTo(TDIB& dest, int32_t x, int32_t y, const TRect& sourceRect, const TRect& border,
                          bool replicate) const {
  TRect source = sourceRect;
  TPoint inner{Platform::SaturateToInt32(int64_t{x} + border.Left), Platform::SaturateToInt32(int64_t{y} + border.Top)};
  if (Empty() || dest.Empty() || FBitCount != dest.FBitCount || FBytesPerPixel < 1 ||
      !ClipSource(LogicalBounds(*this), source, inner))
    return;
  const TRect area =
      Platform::IntersectRect({Platform::SaturateToInt32(int64_t{inner.X} - border.Left),
                               Platform::SaturateToInt32(int64_t{inner.Y} - border.Top),
                               Platform::SaturateToInt32(int64_t{inner.X} + source.Width() + border.Right),
                               Platform::SaturateToInt32(int64_t{inner.Y} + source.Height() + border.Bottom)},
                              dest.FClipRect);
  const auto bytes = static_cast<size_t>(FBytesPerPixel);
  for (int32_t dy = area.Top; dy < area.Bottom; ++dy) {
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

void TDIB::AlphaDrawTo(TDIB& dest, int32_t x, int32_t y, const TRect& sourceRect, int32_t alpha) const {
  TRect source = sourceRect;
  TPoint at{x, y};
  if (alpha == 0 || FBitCount != 32 || dest.FBitCount != 32 ||
      !ClipTransfer(LogicalBounds(*this), dest.FClipRect, source, at))
    return;
  const auto width = static_cast<size_t>(source.Width());
  for (int32_t j = 0; j < source.Height(); ++j) {
    auto* d = reinterpret_cast<uint32_t*>(dest.PixelPtr(at.X, at.Y + j));
    const auto* s = reinterpret_cast<const uint32_t*>(PixelPtr(source.Left, source.Top + j));
    if (alpha > 0)
      DIBRows::AlphaDraw32(d, s, width, alpha);
    else  // beyond 65536 every changed byte saturates alike
      DIBRows::StraightBlend32(d, s, width, alpha < -65536 ? 65536 : -alpha);
  }
}

void TDIB::BlendTo(TDIB& dest, int32_t x, int32_t y, const TRect& sourceRect, int32_t alpha) const {
  TRect source = sourceRect;
  TPoint at{x, y};
  const auto a = static_cast<uint32_t>(std::min(alpha, 255));
  if (alpha <= 0 || FBitCount < 24 || dest.FBitCount < 24 ||
      !ClipTransfer(LogicalBounds(*this), dest.FClipRect, source, at))
    return;
  const int32_t width = source.Width();
  for (int32_t j = 0; j < source.Height(); ++j) {
    uint8_t* d = dest.PixelPtr(at.X, at.Y + j);
    const uint8_t* s = PixelPtr(source.Left, source.Top + j);
    if (FBitCount == dest.FBitCount) {
      const auto bytes = static_cast<size_t>(width * FBytesPerPixel);
      for (size_t i = 0; i < bytes; ++i) d[i] = static_cast<uint8_t>(DivideBy255(s[i] * a + d[i] * (255 - a)));
      continue;
    }
    const bool perPixelAlpha = FBitCount == 32;
    for (int32_t i = 0; i < width; ++i, s += FBytesPerPixel, d += dest.FBytesPerPixel) {
      const uint32_t from = perPixelAlpha ? ReadPixelBytes(s, 4) : ReadPixelBytes(s, 3) | 0xFF000000u;
      const uint32_t to = ReadPixelBytes(d, dest.FBytesPerPixel);
      const uint32_t result = BlendOver(from, to, a, perPixelAlpha);
      std::memcpy(d, &result, static_cast<size_t>(dest.FBytesPerPixel));
    }
  }
}

namespace {

// What a device context reads the bitmap through: the pixels themselves when they are 32-bit, otherwise a
// 32-bit copy of the part that is read.
struct TDCSource {
  std::vector<uint32_t> Buffer;
  std::unique_ptr<Platform::TDeviceContext> DC;
  TPoint Corner;  // the part's top-left corner in the context
};

TDCSource MakeDCSource(const TDIB& dib, const TRect& storeRect) {
  TDCSource source;
  if (dib.BitCount() == 32) {
    source.DC = Platform::TDeviceContext::ForPixels(
        {reinterpret_cast<uint32_t*>(dib.StoreBits()), dib.Width(), dib.Height(), dib.Stride()});
    source.Corner = storeRect.TopLeft();
    return source;
  }
  const int32_t width = storeRect.Width(), height = storeRect.Height();
  source.Buffer.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      source.Buffer[static_cast<size_t>(y) * static_cast<size_t>(width) + x] =
          dib.GetPixel(storeRect.Left + x - dib.OriginX(), storeRect.Top + y - dib.OriginY()) | 0xFF000000u;
  source.DC = Platform::TDeviceContext::ForPixels({source.Buffer.data(), width, height, int64_t{width} * 4});
  return source;
}

}  // namespace

void TDIB::DrawToDC(Platform::TDeviceContext& dc, int32_t x, int32_t y, const TRect& sourceRect) const {
  TRect source = sourceRect;
  TPoint at{x, y};
  if (Empty() || !ClipSource(LogicalBounds(*this), source, at)) return;
  const TDCSource from = MakeDCSource(*this, Platform::OffsetRect(source, FOriginX, FOriginY));
  dc.TransferBlock(at, {source.Width(), source.Height()}, *from.DC, from.Corner);
}

void TDIB::AlphaBlendToDC(Platform::TDeviceContext& dc, int32_t x, int32_t y, const TRect& sourceRect,
                          int32_t alpha) const {
  TRect source = sourceRect;
  TPoint at{x, y};
  if (alpha == 0 || Empty() || !ClipSource(LogicalBounds(*this), source, at)) return;
  const auto constantAlpha = static_cast<uint8_t>(std::min<int64_t>(255, std::abs(int64_t{alpha})));
  const TSize size{source.Width(), source.Height()};
  const TDCSource from = MakeDCSource(*this, Platform::OffsetRect(source, FOriginX, FOriginY));
  dc.TransferBlended(TRect::FromSize(at, size), *from.DC, TRect::FromSize(from.Corner, size), constantAlpha,
                     FBitCount == 32 && alpha >= 0);
}

void TDIB::Draw(Platform::TDeviceContext& dc, const TRect& rect) const {
  if (Empty() || Platform::IsRectEmpty(rect)) return;
  const TRect part{0, 0, rect.Width(), rect.Height()};
  const TDCSource from = MakeDCSource(*this, Platform::IntersectRect(part, {0, 0, FWidth, FHeight}));
  dc.TransferStretched(rect, *from.DC, part);
}
