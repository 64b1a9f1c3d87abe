#include "platform/core/DeviceContexts.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/core/PlatformState.h"

namespace Platform {
namespace {

// Contexts that exist, so that a handle read from a message parameter can be checked before use.
std::unordered_set<const TDeviceContext*>& LiveContexts() {
  static std::unordered_set<const TDeviceContext*> contexts;
  return contexts;
}

uint32_t OpaquePixel(int32_t color) {
  const auto bgr = static_cast<uint32_t>(color);
  return 0xFF000000u | ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

uint32_t DivideBy255(uint32_t value) { return (value + 127) / 255; }

uint32_t ScaleChannels(uint32_t pixel, uint32_t alpha) {
  uint32_t scaled = 0;
  for (int shift = 0; shift < 32; shift += 8) scaled |= DivideBy255(((pixel >> shift) & 0xFF) * alpha) << shift;
  return scaled;
}

// Premultiplied source over destination: d = s + d * (255 - coverage) / 255, per byte.
uint32_t Over(uint32_t source, uint32_t destination, uint32_t coverage) {
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t channel =
        ((source >> shift) & 0xFF) + DivideBy255(((destination >> shift) & 0xFF) * (255 - coverage));
    result |= std::min(channel, 255u) << shift;
  }
  return result;
}

// Where the view's rows lie in memory, as addresses: [first, last).
std::pair<uintptr_t, uintptr_t> AddressRange(const TPixelView& view) {
  if (!view.Bits || view.Width <= 0 || view.Height <= 0) return {0, 0};
  const auto top = reinterpret_cast<uintptr_t>(view.Row(0));
  const auto bottom = reinterpret_cast<uintptr_t>(view.Row(view.Height - 1));
  return {std::min(top, bottom), std::max(top, bottom) + size_t(view.Width) * 4};
}

bool MayShareMemory(const TPixelView& a, const TPixelView& b) {
  const auto [aFirst, aLast] = AddressRange(a);
  const auto [bFirst, bLast] = AddressRange(b);
  return aFirst < aLast && bFirst < bLast && aFirst < bLast && bFirst < aLast;
}

// The source pixel under the centre of destination pixel `index` when `sourceLength` pixels are spread
// over `destinationLength`.
int32_t SourceIndex(int32_t index, int32_t destinationLength, int32_t sourceLength) {
  return static_cast<int32_t>((int64_t{2} * index + 1) * sourceLength / (int64_t{2} * destinationLength));
}

}  // namespace

TDeviceContext::TDeviceContext(TWindowHandle window, const TPixelView& pixels, TPoint deviceOrigin,
                               TRegion systemRegion)
    : FWindow(window), FPixels(pixels), FDeviceOrigin(deviceOrigin), FSystemRegion(std::move(systemRegion)) {
  LiveContexts().insert(this);
}

TDeviceContext::~TDeviceContext() { LiveContexts().erase(this); }

std::unique_ptr<TDeviceContext> TDeviceContext::ForWindow(TWindowHandle window, bool wholeWindow) {
  const TWindowRecord* record = FindWindowRecord(window);
  if (!record) return nullptr;
  const TPoint origin = wholeWindow ? ScreenRectOf(*record).TopLeft() : ClientOriginOnScreen(*record);
  return std::unique_ptr<TDeviceContext>(
      new TDeviceContext(window, {}, origin, VisibleScreenRegion(*record, wholeWindow)));
}

std::unique_ptr<TDeviceContext> TDeviceContext::ForWindowArea(TWindowHandle window, const TRegion& systemRegion) {
  const TWindowRecord* record = FindWindowRecord(window);
  if (!record) return nullptr;
  return std::unique_ptr<TDeviceContext>(new TDeviceContext(window, {}, ClientOriginOnScreen(*record), systemRegion));
}

std::unique_ptr<TDeviceContext> TDeviceContext::ForPixels(const TPixelView& pixels) {
  return std::unique_ptr<TDeviceContext>(new TDeviceContext(0, pixels, {}, TRegion(pixels.Bounds())));
}

TDeviceContext* TDeviceContext::FromHandle(intptr_t handle) {
  auto* context = reinterpret_cast<TDeviceContext*>(handle);
  return LiveContexts().contains(context) ? context : nullptr;
}

TPoint TDeviceContext::SetWindowOrigin(TPoint origin) { return std::exchange(FWindowOrigin, origin); }

TRegionKind TDeviceContext::SelectClipRegion(const TRegion* region) {
  FHasClipRegion = region != nullptr;
  FClipRegion = region ? *region : TRegion();
  return DrawableRegion().Kind();
}

TRegion TDeviceContext::ClipBase() const {
  if (FHasClipRegion) return FClipRegion;
  TRegion base = FSystemRegion;
  base.Offset(-FDeviceOrigin.X, -FDeviceOrigin.Y);
  return base;
}

TRegionKind TDeviceContext::IntersectClipRect(const TRect& rect) {
  FClipRegion.Combine(ClipBase(), TRegion(OffsetRect(rect, -FWindowOrigin.X, -FWindowOrigin.Y)), cmAnd);
  FHasClipRegion = true;
  return DrawableRegion().Kind();
}

TRegionKind TDeviceContext::ExcludeClipRect(const TRect& rect) {
  FClipRegion.Combine(ClipBase(), TRegion(OffsetRect(rect, -FWindowOrigin.X, -FWindowOrigin.Y)), cmDiff);
  FHasClipRegion = true;
  return DrawableRegion().Kind();
}

bool TDeviceContext::ReadClipRegion(TRegion& region) const {
  region = FHasClipRegion ? FClipRegion : TRegion();
  return FHasClipRegion;
}

void TDeviceContext::ReadSystemRegion(TRegion& region) const { region = FSystemRegion; }

TRect TDeviceContext::ClipBox() const {
  const TRect box = DrawableRegion().BoundingBox();
  if (IsRectEmpty(box)) return {};
  return OffsetRect(box, FWindowOrigin.X - FDeviceOrigin.X, FWindowOrigin.Y - FDeviceOrigin.Y);
}

TDeviceContext::TSurface TDeviceContext::Surface() const {
  if (!FWindow) return {FPixels, {}};
  TPlatformState* state = RunningState();
  const TWindowRecord* window = FindWindowRecord(FWindow);
  const TWindowRecord* native = window ? NativeAncestor(*window) : nullptr;
  if (!state || !native) return {};
  return {state->Backend->NativeSurface(native->Handle), SurfaceOrigin(*native)};
}

TRegion TDeviceContext::DrawableRegion() const {
  TRegion region = FSystemRegion;
  if (FHasClipRegion) {
    TRegion clip = FClipRegion;
    clip.Offset(FDeviceOrigin.X, FDeviceOrigin.Y);
    region.Combine(region, clip, cmAnd);
  }
  region.Combine(region, TRegion(Surface().Bounds()), cmAnd);
  return region;
}

TPoint TDeviceContext::LogicalToSurface(TPoint point) const {
  return {point.X - FWindowOrigin.X + FDeviceOrigin.X, point.Y - FWindowOrigin.Y + FDeviceOrigin.Y};
}

TRect TDeviceContext::LogicalToSurface(const TRect& rect) const {
  const TPoint shift = LogicalToSurface(TPoint{});
  return OffsetRect(rect, shift.X, shift.Y);
}

void TDeviceContext::Present(const TRect& surfaceRect) const {
  TPlatformState* state = RunningState();
  const TWindowRecord* window = FindWindowRecord(FWindow);
  const TWindowRecord* native = window ? NativeAncestor(*window) : nullptr;
  if (!state || !native) return;
  const TPoint origin = SurfaceOrigin(*native);
  MarkForPresent(*state, *native, OffsetRect(surfaceRect, -origin.X, -origin.Y));
}

void TDeviceContext::FillSolidRect(const TRect& rect, int32_t color) {
  const TSurface surface = Surface();
  const uint32_t pixel = OpaquePixel(color);
  TRegion area(LogicalToSurface(rect));
  area.Combine(area, DrawableRegion(), cmAnd);
  for (const TRect& piece : area.Rects())
    for (int32_t y = piece.Top; y < piece.Bottom; ++y) std::fill_n(surface.At(piece.Left, y), piece.Width(), pixel);
  Present(area.BoundingBox());
}

void TDeviceContext::FrameSolidRect(const TRect& rect, int32_t color) {
  if (IsRectEmpty(rect)) return;
  const int32_t inner = std::min(rect.Bottom - 1, rect.Top + 1);
  FillSolidRect({rect.Left, rect.Top, rect.Right, rect.Top + 1}, color);
  FillSolidRect({rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom}, color);
  FillSolidRect({rect.Left, inner, rect.Left + 1, rect.Bottom - 1}, color);
  FillSolidRect({rect.Right - 1, inner, rect.Right, rect.Bottom - 1}, color);
}

// Stretching and blending come here: each destination pixel inside the drawable region, whose source
// pixel (by centre sampling) lies in the source surface, becomes rule(source pixel, destination pixel).
// When the two surfaces share memory the results are gathered first and written after, so a context
// may transfer onto itself.
template <typename TPixelRule>
void TDeviceContext::TransferPixels(const TRect& destination, const TDeviceContext& source, const TRect& sourceRect,
                                    TPixelRule rule) {
  if (IsRectEmpty(destination) || IsRectEmpty(sourceRect)) return;
  const TSurface target = Surface();
  const TSurface from = source.Surface();
  const TRect fromBounds = from.Bounds();
  const TRect surfaceDestination = LogicalToSurface(destination);
  const TRect surfaceSource = source.LogicalToSurface(sourceRect);
  TRegion area(surfaceDestination);
  area.Combine(area, DrawableRegion(), cmAnd);
  struct TWrite {
    uint32_t* Pixel;
    uint32_t Value;
  };
  const bool gather = MayShareMemory(target.Pixels, from.Pixels);
  std::vector<TWrite> writes;
  for (const TRect& piece : area.Rects()) {
    for (int32_t y = piece.Top; y < piece.Bottom; ++y) {
      const int32_t sy =
          surfaceSource.Top + SourceIndex(y - surfaceDestination.Top, destination.Height(), sourceRect.Height());
      if (sy < fromBounds.Top || sy >= fromBounds.Bottom) continue;
      for (int32_t x = piece.Left; x < piece.Right; ++x) {
        const int32_t sx =
            surfaceSource.Left + SourceIndex(x - surfaceDestination.Left, destination.Width(), sourceRect.Width());
        if (sx < fromBounds.Left || sx >= fromBounds.Right) continue;
        uint32_t* pixel = target.At(x, y);
        const uint32_t value = rule(*from.At(sx, sy), *pixel);
        if (gather) {
          writes.push_back({pixel, value});
        } else {
          *pixel = value;
        }
      }
    }
  }
  for (const TWrite& write : writes) *write.Pixel = write.Value;
  Present(area.BoundingBox());
}

// When the two may share memory every source row is read into a buffer before the first write.
void TDeviceContext::CopyRows(const TSurface& target, const TSurface& from, const std::vector<TRect>& rects,
                              TPoint shift) {
  auto sourceRow = [&](const TRect& rect, int32_t y) { return from.At(rect.Left + shift.X, y + shift.Y); };
  if (!MayShareMemory(target.Pixels, from.Pixels)) {
    for (const TRect& rect : rects)
      for (int32_t y = rect.Top; y < rect.Bottom; ++y)
        std::memcpy(target.At(rect.Left, y), sourceRow(rect, y), size_t(rect.Width()) * 4);
    return;
  }
  std::vector<uint32_t> buffer;
  for (const TRect& rect : rects)
    for (int32_t y = rect.Top; y < rect.Bottom; ++y)
      buffer.insert(buffer.end(), sourceRow(rect, y), sourceRow(rect, y) + rect.Width());
  const uint32_t* next = buffer.data();
  for (const TRect& rect : rects) {
    for (int32_t y = rect.Top; y < rect.Bottom; ++y) {
      std::memcpy(target.At(rect.Left, y), next, size_t(rect.Width()) * 4);
      next += rect.Width();
    }
  }
}

// Row copies: the destination pixels that drawing reaches and whose source pixels exist, piece by piece of
// the region, one copy per row.
void TDeviceContext::TransferBlock(TPoint destination, TSize size, const TDeviceContext& source, TPoint sourcePoint) {
  if (size.Width <= 0 || size.Height <= 0) return;
  const TSurface target = Surface();
  const TSurface from = source.Surface();
  const TRect to = LogicalToSurface(TRect::FromSize(destination, size));
  const TPoint corner = source.LogicalToSurface(sourcePoint);
  const TPoint shift{SaturateToInt32(int64_t{corner.X} - to.Left), SaturateToInt32(int64_t{corner.Y} - to.Top)};
  TRegion area(to);
  area.Combine(area, DrawableRegion(), cmAnd);
  area.Combine(area, TRegion(OffsetRect(from.Bounds(), -shift.X, -shift.Y)), cmAnd);
  CopyRows(target, from, area.Rects(), shift);
  Present(area.BoundingBox());
}

void TDeviceContext::TransferStretched(const TRect& destination, const TDeviceContext& source,
                                       const TRect& sourceRect) {
  if (destination.Width() == sourceRect.Width() && destination.Height() == sourceRect.Height()) {
    TransferBlock(destination.TopLeft(), {destination.Width(), destination.Height()}, source, sourceRect.TopLeft());
    return;
  }
  TransferPixels(destination, source, sourceRect, [](uint32_t from, uint32_t) { return from; });
}

void TDeviceContext::TransferBlended(const TRect& destination, const TDeviceContext& source, const TRect& sourceRect,
                                     uint8_t constantAlpha, bool perPixelAlpha) {
  if (constantAlpha == 0) return;
  TransferPixels(destination, source, sourceRect, [=](uint32_t from, uint32_t to) {
    const uint32_t scaled = ScaleChannels(from, constantAlpha);
    return Over(scaled, to, perPixelAlpha ? scaled >> 24 : constantAlpha);
  });
}

TDCStateSaver::TDCStateSaver(TDeviceContext& dc)
    : FDC(dc), FWindowOrigin(dc.WindowOrigin()), FHadClipRegion(dc.ReadClipRegion(FClipRegion)) {}

TDCStateSaver::~TDCStateSaver() {
  FDC.SetWindowOrigin(FWindowOrigin);
  FDC.SelectClipRegion(FHadClipRegion ? &FClipRegion : nullptr);
}

}  // namespace Platform
