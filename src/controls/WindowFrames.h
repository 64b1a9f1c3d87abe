#pragma once

#include <cstdint>

#include "platform/core/DeviceContexts.h"
#include "platform/core/Geometry.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/WinControl.h"
#include "src/graphics/DIBmp.h"

// A raised pair of shades of a colour: `Light` for the edges facing the light (top and left), `Dark` for
// the others, each channel `strength` away from the colour's and limited to 0..255.
struct TFrameShades {
  TColor Light = clBlack;
  TColor Dark = clBlack;
};
TFrameShades FrameShadesOf(TColor color, int32_t strength);

// The strength of the edge a plain window frame shows inside its black line.
constexpr int32_t WindowFrameShadeStrength = 86;

// The non-client frame of a window, drawn on a context over the whole window (device (0, 0) is the window's
// top-left) and only outside `client` (window coordinates); the context's clip and origin are left as
// they were.
//
// Plain: a one-pixel black line around the window; inside it, when there is room, a one-pixel edge in the
// colour's shades (light top and left, dark bottom and right); the rest of the frame in the colour.
void PaintPlainWindowFrame(Platform::TDeviceContext& dc, Platform::TSize window, const Platform::TRect& client,
                           TColor color);
// With a wallpaper: the wallpaper tiled over the whole window by its margins, seen only in the frame.
void PaintWallpaperWindowFrame(Platform::TDeviceContext& dc, Platform::TSize window, const Platform::TRect& client,
                               const TDIB& wallpaper, const Platform::TRect& margins);

// The client area a frame of the given widths leaves of a window's bounds (the platform keeps what of it
// lies inside the window: nothing, for a frame wider than the window).
Platform::TRect ClientInsideFrame(const Platform::TRect& bounds, const Platform::TRect& frame);
// The platform asks a window for its client area only when it is made or sized: a control whose frame
// changed gets its window made anew (when it has one) and aligns its children to the new client area.
void RemakeWindowForFrame(TWinControl& control);
// Widths scaled by m/d in integer arithmetic (the quotient truncated), as margins and frames scale.
int32_t ScaleWidth(int32_t width, int32_t m, int32_t d);
Platform::TRect ScaleWidths(const Platform::TRect& widths, int32_t m, int32_t d);
