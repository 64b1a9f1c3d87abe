#pragma once

#include "platform/core/DeviceContexts.h"
#include "platform/core/Geometry.h"
#include "src/graphics/DIBmp.h"

// Nine-slice tiling: a picture framed by margins (left, top, right and bottom widths in `margins`) covers an
// area of any size. Its left margin shows once at the area's left edge and its right margin once at the
// right edge, with the picture's middle column repeated between them; rows likewise with the top and
// bottom margins. So corners appear once, edges stretch by repetition and nothing is scaled.
//
// Pieces are copied (no blending) and clipped to (0, 0, area width, area height) within what the target's
// clip already allows. Where the margins overlap in an area too small for both, the right and bottom
// margins are drawn last and win. A picture whose margins leave no middle repeats nothing between them.
void TileNineSlice(const TDIB& picture, const Platform::TRect& margins, TDIB& dest, Platform::TSize area);
void TileNineSlice(const TDIB& picture, const Platform::TRect& margins, Platform::TDeviceContext& dc,
                   Platform::TSize area);
