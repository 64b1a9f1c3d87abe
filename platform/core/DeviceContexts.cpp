/*
 * Draws fills, frames, copies, stretches and blends into the pixels of a native window or into
 * memory the caller supplies. A drawing call shifts logical coordinates to surface coordinates
 * (screen coordinates for windows), asks Surface for the pixels, cuts the target to DrawableRegion
 * and marks the touched rectangle for presenting. Surfaces are fetched anew for each call because
 * a resize may replace them, while the drawable region is kept between calls. A static list shared
 * by the contexts tells which of them are alive.
 */
#include "platform/core/DeviceContexts.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/core/PlatformState.h"

namespace Platform {
namespace {

// Contexts that exist, so that a handle read from a message parameter can be checked before use: kept
// sorted, so that making and dropping contexts allocates nothing once the list has grown to its size.
std::vector<const TDeviceContext*>& LiveContexts() {
  static std::vector<const TDeviceContext*> contexts;
  return contexts;
}

// Colours arrive as 0x00BBGGRR and leave as 0xFFRRGGBB: 0x00FF8000 becomes 0xFF0080FF. The input's
// top byte is dropped.
uint32_t OpaquePixel(int32_t color) {
  const auto bgr = static_cast<uint32_t>(color);
  return 0xFF000000u | ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

uint32_t DivideBy255(uint32_t value) { return (value + 127) / 255; }

// Alpha is scaled along with the colours, so a premultiplied pixel stays premultiplied: 0x80800000
// scaled by 128 gives 0x40400000.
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
    // Source 200 over destination 255 at coverage 100 gives 200 + 155 = 355; without the limit it
    // would spill into the next channel.
    result |= std::min(channel, 255u) << shift;
  }
  return result;
}

// Where the view's rows lie in memory, as addresses: [first, last).
std::pair<uintptr_t, uintptr_t> AddressRange(const TPixelView& view) {
  if (!view.Bits || view.Width <= 0 || view.Height <= 0) return {0, 0};
  // With a negative stride row 0 has the highest address, so the ends are put in order before the
  // last row's length is added.
  const auto top = reinterpret_cast<uintptr_t>(view.Row(0));
  const auto bottom = reinterpret_cast<uintptr_t>(view.Row(view.Height - 1));
  return {std::min(top, bottom), std::max(top, bottom) + size_t(view.Width) * 4};
}

// Compares whole address ranges, so two side-by-side parts of one bitmap count as shared although
// they have no pixel in common; that costs only a buffer. Empty views share nothing.
bool MayShareMemory(const TPixelView& a, const TPixelView& b) {
  const auto [aFirst, aLast] = AddressRange(a);
  const auto [bFirst, bLast] = AddressRange(b);
  return aFirst < aLast && bFirst < bLast && aFirst < bLast && bFirst < aLast;
}

// The source pixel under the centre of destination pixel `index` when `sourceLength` pixels are spread
// over `destinationLength`.
int32_t SourceIndex(int32_t index, int32_t destinationLength, int32_t sourceLength) {
  // Spreading 2 pixels over 4 gives 0, 0, 1, 1; squeezing 4 into 2 picks 1 and 3. Doubling keeps
  // the half-pixel centre in whole numbers, and 64 bits keep the product from overflowing.
  return static_cast<int32_t>((int64_t{2} * index + 1) * sourceLength / (int64_t{2} * destinationLength));
}

}  // namespace

TDeviceContext::TDeviceContext(TWindowHandle window, const TPixelView& pixels, TPoint deviceOrigin,
                               TRegion systemRegion)
    : FWindow(window), FPixels(pixels), FDeviceOrigin(deviceOrigin), FSystemRegion(std::move(systemRegion)) {
  std::vector<const TDeviceContext*>& live = LiveContexts();
  live.insert(std::lower_bound(live.begin(), live.end(), this), this);
}

TDeviceContext::~TDeviceContext() {
  std::vector<const TDeviceContext*>& live = LiveContexts();
  live.erase(std::lower_bound(live.begin(), live.end(), this));
}

// No pixels are stored: Surface looks them up by the window handle at drawing time. The visible
// region, in contrast, is a snapshot taken here.
std::unique_ptr<TDeviceContext> TDeviceContext::ForWindow(TWindowHandle window, bool wholeWindow) {
  const TWindowRecord* record = FindWindowRecord(window);
  if (!record) return nullptr;
  const TPoint origin = wholeWindow ? ScreenRectOf(*record).TopLeft() : ClientOriginOnScreen(*record);
  return std::unique_ptr<TDeviceContext>(
      new TDeviceContext(window, {}, origin, VisibleScreenRegion(*record, wholeWindow)));
}

std::unique_ptr<TDeviceContext> TDeviceContext::ForWindowArea(TWindowHandle window, TRegion systemRegion) {
  const TWindowRecord* record = FindWindowRecord(window);
  if (!record) return nullptr;
  return std::unique_ptr<TDeviceContext>(
      new TDeviceContext(window, {}, ClientOriginOnScreen(*record), std::move(systemRegion)));
}

std::unique_ptr<TDeviceContext> TDeviceContext::ForPixels(const TPixelView& pixels) {
  // Window 0 marks pixel memory, for which Surface hands back FPixels and Present does nothing.
  return std::unique_ptr<TDeviceContext>(new TDeviceContext(0, pixels, {}, TRegion(pixels.Bounds())));
}

// Compares addresses and doesn't read through the handle, so a value that names no live context
// gives null. An address reused by a newer context names that one.
TDeviceContext* TDeviceContext::FromHandle(intptr_t handle) {
  auto* context = reinterpret_cast<TDeviceContext*>(handle);
  const std::vector<const TDeviceContext*>& live = LiveContexts();
  return std::binary_search(live.begin(), live.end(), context) ? context : nullptr;
}

// The clip region is stored without the window origin, so a clip set earlier stays where it is
// when the origin moves.
TPoint TDeviceContext::SetWindowOrigin(TPoint origin) { return std::exchange(FWindowOrigin, origin); }

// Removing a clip that is not there changes nothing, and what drawing reaches stays known.
TRegionKind TDeviceContext::SelectClipRegion(const TRegion* region) {
  if (region || FHasClipRegion) {
    FHasClipRegion = region != nullptr;
    FClipRegion = region ? *region : TRegion();
    ClipChanged();
  }
  return DrawableKind();
}

// A first cut by rectangle needs something to cut from. The system region is shifted back by the
// device origin, because the clip region is relative to it: with origin (100, 50) a left edge at
// 120 becomes 20. A clip region already there is kept.
void TDeviceContext::StartClipFromSystemRegion() {
  if (FHasClipRegion) return;
  FClipRegion = FSystemRegion;
  FClipRegion.Offset(-FDeviceOrigin.X, -FDeviceOrigin.Y);
  FHasClipRegion = true;
}

TRegionKind TDeviceContext::IntersectClipRect(const TRect& rect) {
  StartClipFromSystemRegion();
  FClipRegion.Combine(FClipRegion, TRegion(OffsetRect(rect, -FWindowOrigin.X, -FWindowOrigin.Y)), cmAnd);
  ClipChanged();
  return DrawableKind();
}

TRegionKind TDeviceContext::ExcludeClipRect(const TRect& rect) {
  StartClipFromSystemRegion();
  FClipRegion.Combine(FClipRegion, TRegion(OffsetRect(rect, -FWindowOrigin.X, -FWindowOrigin.Y)), cmDiff);
  ClipChanged();
  return DrawableKind();
}

bool TDeviceContext::ReadClipRegion(TRegion& region) const {
  region = FHasClipRegion ? FClipRegion : TRegion();
  return FHasClipRegion;
}

void TDeviceContext::ReadSystemRegion(TRegion& region) const { region = FSystemRegion; }

TRect TDeviceContext::ClipBox() const {
  const TRect box = DrawableRegion(Surface()).BoundingBox();
  if (IsRectEmpty(box)) return {};
  return OffsetRect(box, FWindowOrigin.X - FDeviceOrigin.X, FWindowOrigin.Y - FDeviceOrigin.Y);
}

TDeviceContext::TSurface TDeviceContext::Surface() const {
  if (!FWindow) return {FPixels, {}};
  TPlatformState* state = RunningState();
  const TWindowRecord* window = FindWindowRecord(FWindow);
  const TWindowRecord* native = window ? NativeAncestor(*window) : nullptr;
  if (!state || !native) return {};
  return {state->Backend->NativeSurface(native->Handle), SurfaceOrigin(*native), native->Handle};
}

// The system region, the clip region and the surface's bounds overlap. Mostly one of the two regions lies
// within the others and is the answer itself; only when none does is the overlap worked out.
const TRegion& TDeviceContext::DrawableRegion(const TSurface& surface) const {
  // The cached region depends on the surface's bounds too, since a resized window changes them
  // without a call on this context.
  const TRect bounds = surface.Bounds();
  if (FDrawable && bounds == FDrawableBounds) return *FDrawable;
  FDrawableBounds = bounds;
  // The pointer ends at FSystemRegion, FClipRegion or FDrawableStore, so a region is copied only
  // where a shift or an overlap demands it. The returned reference is into this context and must
  // not outlive it.
  const TRegion* drawable = &FSystemRegion;
  if (FHasClipRegion) {
    drawable = &FClipRegion;
    if (FDeviceOrigin != TPoint{}) {
      FDrawableStore = FClipRegion;
      FDrawableStore.Offset(FDeviceOrigin.X, FDeviceOrigin.Y);
      drawable = &FDrawableStore;
    }
    // Pixel memory's system region is its bounds, which the last step takes care of.
    if (FWindow && !FSystemRegion.ContainsRect(drawable->BoundingBox())) {
      // Reached when the clip's bounding box isn't wholly inside the system region. The first
      // operand may be FDrawableStore itself, so Combine has to allow its result as an operand.
      FDrawableStore.Combine(*drawable, FSystemRegion, cmAnd);
      drawable = &FDrawableStore;
    }
  }
  if (!ContainsRect(bounds, drawable->BoundingBox())) {
    FDrawableStore.Combine(*drawable, TRegion(bounds), cmAnd);
    drawable = &FDrawableStore;
  }
  FDrawable = drawable;
  return *drawable;
}

// With window origin (10, 0) and device origin (100, 50), the point (12, 3) lands at (102, 53).
TPoint TDeviceContext::LogicalToSurface(TPoint point) const {
  return {point.X - FWindowOrigin.X + FDeviceOrigin.X, point.Y - FWindowOrigin.Y + FDeviceOrigin.Y};
}

TRect TDeviceContext::LogicalToSurface(const TRect& rect) const {
  const TPoint shift = LogicalToSurface(TPoint{});
  return OffsetRect(rect, shift.X, shift.Y);
}

void TDeviceContext::Present(const TSurface& surface, const TRect& surfaceRect) {
  TPlatformState* state = RunningState();
  if (!state || !surface.Native) return;
  // MarkForPresent gets coordinates of the native window's own surface, so the surface's origin is
  // taken off again.
  MarkForPresent(*state, surface.Native, OffsetRect(surfaceRect, -surface.Origin.X, -surface.Origin.Y));
}

void TDeviceContext::FillSolidRect(const TRect& rect, int32_t color) {
  const TSurface surface = Surface();
  const uint32_t pixel = OpaquePixel(color);
  TRegion area(LogicalToSurface(rect));
  area.Combine(area, DrawableRegion(surface), cmAnd);
  for (const TRect& piece : area.Rects())
    for (int32_t y = piece.Top; y < piece.Bottom; ++y) std::fill_n(surface.At(piece.Left, y), piece.Width(), pixel);
  Present(surface, area.BoundingBox());
}

void TDeviceContext::FrameSolidRect(const TRect& rect, int32_t color) {
  if (IsRectEmpty(rect)) return;
  // Keeps the sides clear of the top and bottom rows. For a top of 5 and a bottom of 9 they cover
  // rows 6 and 7; for a height of 1 the limit makes them empty instead of upside down.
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
  area.Combine(area, DrawableRegion(target), cmAnd);
  struct TWrite {
    uint32_t* Pixel;
    uint32_t Value;
  };
  const bool gather = MayShareMemory(target.Pixels, from.Pixels);
  std::vector<TWrite> writes;
  for (const TRect& piece : area.Rects()) {
    for (int32_t y = piece.Top; y < piece.Bottom; ++y) {
      // Sampling counts from the full destination, not from the clipped piece, so clipping hides
      // pixels without shifting the picture. The source row is the same for the whole line and is
      // worked out once.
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
  Present(target, area.BoundingBox());
}

// When the two may share memory every source row is read into a buffer before the first write.
void TDeviceContext::CopyRows(const TSurface& target, const TSurface& from, std::span<const TRect> rects,
                              TPoint shift) {
  auto sourceRow = [&](const TRect& rect, int32_t y) { return from.At(rect.Left + shift.X, y + shift.Y); };
  if (!MayShareMemory(target.Pixels, from.Pixels)) {
    for (const TRect& rect : rects) {
      // An empty rectangle may lie outside the surface, so no row address is formed for it.
      if (IsRectEmpty(rect)) continue;
      auto* row = reinterpret_cast<uint8_t*>(target.At(rect.Left, rect.Top));
      const auto* source = reinterpret_cast<const uint8_t*>(sourceRow(rect, rect.Top));
      for (int32_t y = rect.Top; y < rect.Bottom; ++y, row += target.Pixels.Stride, source += from.Pixels.Stride)
        std::memcpy(row, source, size_t(rect.Width()) * 4);
    }
    return;
  }
  // One buffer takes the rows of all rectangles, because writing one rectangle may overwrite the
  // source of another. The second loop must visit them in the same order for `next` to stay in
  // step.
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
// the region, one copy per row. Those whose source exists form a rectangle, which is copied as it is when
// drawing reaches all of it.
void TDeviceContext::CopyBlock(const TRect& to, const TSurface& from, TPoint corner) {
  const TSurface target = Surface();
  // A source position is the destination position plus the shift. With to.Left 100 and corner.X 20
  // the shift is -80, and a source spanning 0 to 50 reaches 100 to 130 of the destination. The
  // difference is taken in 64 bits because two distant 32-bit values could overflow.
  const TPoint shift{SaturateToInt32(int64_t{corner.X} - to.Left), SaturateToInt32(int64_t{corner.Y} - to.Top)};
  const TRect reachable = IntersectRect(to, OffsetRect(from.Bounds(), -shift.X, -shift.Y));
  const TRegion& drawable = DrawableRegion(target);
  if (drawable.ContainsRect(reachable)) {
    CopyRows(target, from, std::span(&reachable, 1), shift);
    Present(target, reachable);
    return;
  }
  TRegion pieces(reachable);
  pieces.Combine(pieces, drawable, cmAnd);
  CopyRows(target, from, pieces.Rects(), shift);
  Present(target, pieces.BoundingBox());
}

void TDeviceContext::TransferBlock(TPoint destination, TSize size, const TDeviceContext& source, TPoint sourcePoint) {
  if (size.Width <= 0 || size.Height <= 0) return;
  CopyBlock(LogicalToSurface(TRect::FromSize(destination, size)), source.Surface(),
            source.LogicalToSurface(sourcePoint));
}

void TDeviceContext::TransferBlock(TPoint destination, TSize size, const TPixelView& source, TPoint sourcePoint) {
  if (size.Width <= 0 || size.Height <= 0) return;
  CopyBlock(LogicalToSurface(TRect::FromSize(destination, size)), {source, {}}, sourcePoint);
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
    // The constant alpha is applied first and coverage is measured afterwards: source alpha 128
    // with constant 128 leaves coverage 64, so 191/255 of the destination stays. Without per-pixel
    // alpha, constantAlpha alone decides how much of the destination stays.
    const uint32_t scaled = ScaleChannels(from, constantAlpha);
    return Over(scaled, to, perPixelAlpha ? scaled >> 24 : constantAlpha);
  });
}

// FClipRegion has to be declared before FHadClipRegion: members are initialised in declaration
// order, and ReadClipRegion writes into it.
TDCStateSaver::TDCStateSaver(TDeviceContext& dc)
    : FDC(dc), FWindowOrigin(dc.WindowOrigin()), FHadClipRegion(dc.ReadClipRegion(FClipRegion)) {}

TDCStateSaver::~TDCStateSaver() {
  FDC.SetWindowOrigin(FWindowOrigin);
  // Null, not an empty region, restores the unclipped state: an empty clip would stop drawing
  // altogether.
  FDC.SelectClipRegion(FHadClipRegion ? &FClipRegion : nullptr);
}

}  // namespace Platform
