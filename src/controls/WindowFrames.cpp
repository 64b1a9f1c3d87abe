/*
 * Paints window frames and does the arithmetic on their widths. Both painters save the context's
 * state, cut the client area out of the clip and then draw over the whole window, so only the
 * frame receives pixels.
 */
#include "src/controls/WindowFrames.h"

#include <algorithm>

#include "src/controls/NineSliceTiling.h"

using Platform::TRect;
using Platform::TSize;

namespace {

TColor MoveChannels(TColor rgb, int32_t by) {
  TColor result = 0;
  // Clamping each channel by itself keeps it from spilling into its neighbour: 240 moved by 86
  // would be 326 and stops at 255.
  for (int32_t shift = 0; shift < 24; shift += 8) result |= std::clamp(((rgb >> shift) & 0xFF) + by, 0, 255) << shift;
  return result;
}

}  // namespace

TFrameShades FrameShadesOf(TColor color, int32_t strength) {
  // A system colour is an index without channels, so it is resolved before the shades are
  // computed.
  const TColor rgb = ColorToRGB(color);
  return {MoveChannels(rgb, strength), MoveChannels(rgb, -strength)};
}

void PaintPlainWindowFrame(Platform::TDeviceContext& dc, TSize window, const TRect& client, TColor color) {
  const Platform::TDCStateSaver saver(dc);
  dc.ExcludeClipRect(client);
  TRect rect{0, 0, window.Width, window.Height};
  dc.FrameSolidRect(rect, clBlack);
  rect = Platform::InflateRect(rect, -1, -1);
  // A window of 2 by 2 pixels or less is all black line.
  if (Platform::IsRectEmpty(rect)) return;
  const TFrameShades shades = FrameShadesOf(color, WindowFrameShadeStrength);
  dc.FillSolidRect({rect.Left, rect.Top, rect.Right, rect.Top + 1}, shades.Light);
  dc.FillSolidRect({rect.Left, rect.Top, rect.Left + 1, rect.Bottom}, shades.Light);
  // Drawn after the light edges, so the top-right and bottom-left corner pixels end up dark.
  dc.FillSolidRect({rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom}, shades.Dark);
  dc.FillSolidRect({rect.Right - 1, rect.Top, rect.Right, rect.Bottom}, shades.Dark);
  dc.FillSolidRect(Platform::InflateRect(rect, -1, -1), ColorToRGB(color));
}

void PaintWallpaperWindowFrame(Platform::TDeviceContext& dc, TSize window, const TRect& client, const TDIB& wallpaper,
                               const TRect& margins) {
  const Platform::TDCStateSaver saver(dc);
  dc.ExcludeClipRect(client);
  TileNineSlice(wallpaper, margins, dc, window);
}

TRect ClientInsideFrame(const TRect& bounds, const TRect& frame) {
  return {bounds.Left + frame.Left, bounds.Top + frame.Top, bounds.Right - frame.Right, bounds.Bottom - frame.Bottom};
}

void RemakeWindowForFrame(TWinControl& control) {
  if (!control.HandleAllocated()) return;
  control.DestroyHandle();
  control.HandleNeeded();
  control.Realign();
}

// The product is formed in 64 bits and then divided: 5 at 144/96 is 720 / 96 = 7. d must not be 0.
int32_t ScaleWidth(int32_t width, int32_t m, int32_t d) { return Platform::SaturateToInt32(int64_t{width} * m / d); }

TRect ScaleWidths(const TRect& widths, int32_t m, int32_t d) {
  return {ScaleWidth(widths.Left, m, d), ScaleWidth(widths.Top, m, d), ScaleWidth(widths.Right, m, d),
          ScaleWidth(widths.Bottom, m, d)};
}
