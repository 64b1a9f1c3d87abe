#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Backend.h"
#include "platform/core/Geometry.h"
#include "platform/core/Messages.h"
#include "platform/core/PlatformApi.h"
#include "platform/core/Regions.h"

// A device context draws into a surface: the screen, at a window's place, or caller-owned pixel memory
// (a 32-bit bitmap). Three coordinate spaces meet in it:
//   logical: what drawing calls take; logical = device + window origin;
//   device: (0, 0) is the top-left of the window's client area (or of the bitmap);
//   surface: the screen (or the bitmap); surface = device + device origin.
// Drawing reaches the system region (surface coordinates: what of the window can be seen, or the whole
// bitmap), further limited by the clip region when one is selected (device coordinates).
//
// A window's pixels are those of its native window's surface (Backend.h), which lies on the screen where
// the native window is; what a context draws there is presented by the message loop's next pass.
//
// A window's context takes the window's place and visible region when it is made; it is meant to live
// for one drawing step (a paint), not across moves of the window.
namespace Platform {

class PLATFORM_API TDeviceContext {
 public:
  // Over the window's client area, or over its whole window rectangle (the non-client frame included).
  // Null for a handle that is not a window.
  static std::unique_ptr<TDeviceContext> ForWindow(TWindowHandle window, bool wholeWindow = false);
  // Over a paint's area: the window's client area, reaching only `systemRegion` (surface coordinates).
  static std::unique_ptr<TDeviceContext> ForWindowArea(TWindowHandle window, TRegion systemRegion);
  // Over pixel memory that the caller owns and keeps alive as long as the context.
  static std::unique_ptr<TDeviceContext> ForPixels(const TPixelView& pixels);

  // Handles travel in message parameters; FromHandle answers nullptr for anything but a live context.
  static TDeviceContext* FromHandle(intptr_t handle);
  intptr_t Handle() const { return reinterpret_cast<intptr_t>(this); }

  TDeviceContext(const TDeviceContext&) = delete;
  TDeviceContext& operator=(const TDeviceContext&) = delete;
  ~TDeviceContext();

  TWindowHandle Window() const { return FWindow; }

  TPoint WindowOrigin() const { return FWindowOrigin; }
  // Returns the previous origin.
  TPoint SetWindowOrigin(TPoint origin);
  TPoint DeviceOrigin() const { return FDeviceOrigin; }

  // Selects a copy of the region (device coordinates) as the clip region; null removes it.
  TRegionKind SelectClipRegion(const TRegion* region);
  // Narrow the clip region by a logical rectangle; without a clip region they start from the system
  // region (in device coordinates).
  TRegionKind IntersectClipRect(const TRect& rect);
  TRegionKind ExcludeClipRect(const TRect& rect);
  // Copies the clip region (device coordinates); false, with `region` emptied, when none is selected.
  bool ReadClipRegion(TRegion& region) const;
  // Copies the system region (surface coordinates).
  void ReadSystemRegion(TRegion& region) const;
  // The bounding box of what drawing can reach, in logical coordinates.
  TRect ClipBox() const;

  // Colours here are platform colours (0x00BBGGRR) and land as opaque pixels.
  void FillSolidRect(const TRect& rect, int32_t color);
  // A one-pixel frame just inside the rectangle.
  void FrameSolidRect(const TRect& rect, int32_t color);

  // Block transfer: copies `size` pixels from the source's logical point to this context's logical
  // point. Only pixels that exist in the source's surface are copied; the source's clip plays no part.
  // The source may be this context (overlapping areas are copied as if through a buffer).
  void TransferBlock(TPoint destination, TSize size, const TDeviceContext& source, TPoint sourcePoint);
  // The same from pixel memory, `sourcePoint` in its own coordinates: as from a context over it.
  void TransferBlock(TPoint destination, TSize size, const TPixelView& source, TPoint sourcePoint);
  // Stretches the source rectangle over the destination rectangle, each destination pixel taking the
  // source pixel under its centre.
  void TransferStretched(const TRect& destination, const TDeviceContext& source, const TRect& sourceRect);
  // Source-over compositing of premultiplied pixels, stretched as TransferStretched does: with per-pixel
  // alpha each source pixel, scaled by the constant alpha, covers the destination by its own alpha;
  // without, the source covers by the constant alpha alone.
  void TransferBlended(const TRect& destination, const TDeviceContext& source, const TRect& sourceRect,
                       uint8_t constantAlpha, bool perPixelAlpha);

 private:
  TDeviceContext(TWindowHandle window, const TPixelView& pixels, TPoint deviceOrigin, TRegion systemRegion);

  // The pixels drawn on as they are now, where their (0, 0) lies in surface coordinates, and the native
  // window whose surface they are (0 for pixel memory): a window's are its native window's surface, asked
  // for again each time, since it may have changed size.
  struct TSurface {
    TPixelView Pixels;
    TPoint Origin;
    TWindowHandle Native = 0;
    uint32_t* At(int32_t x, int32_t y) const { return Pixels.Row(y - Origin.Y) + (x - Origin.X); }
    TRect Bounds() const { return OffsetRect(Pixels.Bounds(), Origin.X, Origin.Y); }
  };
  TSurface Surface() const;
  // Where drawing reaches on the surface, in surface coordinates: worked out again only after the clip
  // changed or when the surface's bounds are not those it was worked out for.
  const TRegion& DrawableRegion(const TSurface& surface) const;
  TRegionKind DrawableKind() const { return DrawableRegion(Surface()).Kind(); }
  void ClipChanged() { FDrawable = nullptr; }
  // Without a clip region the clip starts as the system region (device coordinates), to be narrowed.
  void StartClipFromSystemRegion();
  TPoint LogicalToSurface(TPoint point) const;
  TRect LogicalToSurface(const TRect& rect) const;
  // The part of the surface (surface coordinates) that drawing changed is to be presented.
  static void Present(const TSurface& surface, const TRect& surfaceRect);

  // The block transfer onto `to` (surface coordinates) from `from`'s pixels at `corner` (its surface
  // coordinates).
  void CopyBlock(const TRect& to, const TSurface& from, TPoint corner);
  // Each rectangle (surface coordinates of `target`) takes the pixels `shift` away from it in `from`.
  static void CopyRows(const TSurface& target, const TSurface& from, std::span<const TRect> rects, TPoint shift);
  template <typename TPixelRule>
  void TransferPixels(const TRect& destination, const TDeviceContext& source, const TRect& sourceRect, TPixelRule rule);

  TWindowHandle FWindow = 0;  // 0 for a context over pixel memory
  TPixelView FPixels;         // pixel memory; unused for a window's context
  TPoint FDeviceOrigin;
  TPoint FWindowOrigin;
  TRegion FSystemRegion;
  TRegion FClipRegion;
  bool FHasClipRegion = false;
  // What DrawableRegion answered (the system region, the clip region or the store), for the surface
  // bounds it answered for; null after the clip changed.
  mutable const TRegion* FDrawable = nullptr;
  mutable TRect FDrawableBounds;
  mutable TRegion FDrawableStore;
};

// Keeps a context's window origin and clip region as they were when it was made and puts them back when
// it goes, so that no early return leaves a narrowed clip or a moved origin behind.
class PLATFORM_API TDCStateSaver {
 public:
  explicit TDCStateSaver(TDeviceContext& dc);
  TDCStateSaver(const TDCStateSaver&) = delete;
  TDCStateSaver& operator=(const TDCStateSaver&) = delete;
  ~TDCStateSaver();

 private:
  TDeviceContext& FDC;
  TPoint FWindowOrigin;
  TRegion FClipRegion;
  bool FHadClipRegion;
};

}  // namespace Platform
