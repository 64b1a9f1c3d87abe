/*
 * Draws filled, gradient-filled and framed rectangles whose corners can be rounded one by one. A
 * shape is cut into straight strips and four corner squares, where a rounded corner is a disc or
 * ring from RingF and a square one is filled. CornerRadius limits the radius first, because the
 * strips and CornersOf rely on squares that do not overlap. Alpha counts to 256 for the fills and
 * is divided by 256 for RingF.
 */
#include <algorithm>
#include <cmath>

#include "src/graphics/DIBmp.h"

using Platform::TRect;

namespace {

// The four corners of a round rectangle: the r x r square each covers and the centre of its arc.
struct TCorner {
  TRect Square;
  float CX, CY;
  bool Round;
  bool Top;
  bool Left;
};

struct TCornerSquares {
  TCorner Item[4];
};

// Pixels are measured at whole coordinates, so the right and bottom centres sit one further in.
// For columns 0 to 99 and r 10 the centres are 10 and 89, and the outermost pixels 0 and 99 are
// both 10 away.
TCornerSquares CornersOf(const TRect& rect, int32_t r, TCorners rounded) {
  const auto [left, top, right, bottom] = rect;
  const auto f = [](int32_t value) { return static_cast<float>(value); };
  const auto round = [&](TCorners corner) { return rounded.Contains(corner); };
  return {
      {{{left, top, left + r, top + r}, f(left + r), f(top + r), round(TCorners::TopLeft), true, true},
       {{right - r, top, right, top + r}, f(right - r - 1), f(top + r), round(TCorners::TopRight), true, false},
       {{left, bottom - r, left + r, bottom}, f(left + r), f(bottom - r - 1), round(TCorners::BottomLeft), false, true},
       {{right - r, bottom - r, right, bottom},
        f(right - r - 1),
        f(bottom - r - 1),
        round(TCorners::BottomRight),
        false,
        false}}};
}

int32_t CornerRadius(const TRect& rect, int32_t radius) {
  // Half the smaller side is the most that two squares can share: a 20 x 9 rectangle limits radius
  // 8 to 4, and a negative radius becomes 0.
  return std::max(0, std::min(radius, std::min(rect.Width(), rect.Height()) / 2));
}

// The colour a vertical gradient from `top` to `bottom` over `rect` (spread one row beyond each end) has at
// row y, each channel rounded and limited to a byte.
uint32_t GradientColourAt(const TRect& rect, uint32_t top, uint32_t bottom, int32_t y) {
  // The end colours belong to the rows just outside. From 0 to 200 over three rows gives 50, 100
  // and 150; y equal to Bottom gives the end colour itself.
  const float position = static_cast<float>(y - rect.Top + 1);
  const float length = static_cast<float>(std::max(1, rect.Bottom - rect.Top + 1));
  uint32_t colour = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const auto from = static_cast<float>((top >> shift) & 0xFF);
    const auto to = static_cast<float>((bottom >> shift) & 0xFF);
    const float value = std::nearbyint(from + (to - from) * position / length);
    colour |= static_cast<uint32_t>(std::clamp(value, 0.0f, 255.0f)) << shift;
  }
  return colour;
}

}  // namespace

void TDIB::FillRoundRect(const TRect& rect, int32_t radius, uint32_t colour, int32_t alpha, TCorners rounded) {
  const int32_t r = CornerRadius(rect, radius);
  const auto [left, top, right, bottom] = rect;
  // The three strips do not overlap, which matters below full alpha, where a pixel drawn twice
  // would come out too strong.
  FillRect({left, top + r, right, bottom - r}, colour, alpha);
  FillRect({left + r, top, right - r, top + r}, colour, alpha);
  FillRect({left + r, bottom - r, right - r, bottom}, colour, alpha);
  const float opacity = static_cast<float>(alpha) / 256.0f;
  for (const TCorner& corner : CornersOf(rect, r, rounded).Item) {
    WithinCorner(corner.Square, [&] {
      if (corner.Round)
        RingF(corner.CX, corner.CY, 0.0f, static_cast<float>(r + 1), colour, opacity);
      else
        FillRect(corner.Square, colour, alpha);
    });
  }
}

void TDIB::FillRoundRectGradient(const TRect& rect, int32_t radius, uint32_t topColour, uint32_t bottomColour,
                                 int32_t alpha, TCorners rounded) {
  const int32_t r = CornerRadius(rect, radius);
  const auto [left, top, right, bottom] = rect;
  // RingF takes a single colour, so a rounded corner gets the gradient's colour at the inner end
  // of its square instead of a gradient.
  const uint32_t upper = GradientColourAt(rect, topColour, bottomColour, top + r);
  const uint32_t lower = GradientColourAt(rect, topColour, bottomColour, bottom - r);
  FillGradient({left + r, top, right - r, bottom}, topColour, bottomColour, alpha, fgBeyondEnds);
  FillGradient({left, top + r, right, bottom - r}, upper, lower, alpha, fgBeyondEnds);
  const float opacity = static_cast<float>(alpha) / 256.0f;
  for (const TCorner& corner : CornersOf(rect, r, rounded).Item) {
    WithinCorner(corner.Square, [&] {
      if (corner.Round)
        RingF(corner.CX, corner.CY, 0.0f, static_cast<float>(r + 1), corner.Top ? upper : lower, opacity);
      else if (corner.Top)
        FillGradient(corner.Square, topColour, upper, alpha, fgBeyondEnds);
      else
        FillGradient(corner.Square, lower, bottomColour, alpha, fgBeyondEnds);
    });
  }
}

void TDIB::FrameRoundRect(const TRect& rect, int32_t radius, int32_t thickness, uint32_t colour, int32_t alpha,
                          TCorners rounded) {
  const int32_t smaller = std::min(rect.Width(), rect.Height());
  if (smaller <= 0) return;
  if (smaller == 1) return FillRect(rect, colour, alpha);
  const int32_t r = CornerRadius(rect, radius);
  const int32_t t = std::clamp(thickness, 0, std::max(rect.Width(), rect.Height()));
  // The sides start below whichever is larger, radius or thickness. With r 4 and t 10 the top
  // strip covers rows 0 to 3 between the corners, the full-width fill covers rows 4 to 9, and the
  // sides begin at row 10.
  const int32_t a = std::min(r, t), m = std::max(r, t);
  const auto [left, top, right, bottom] = rect;
  FillRect({left, top + m, std::min(right, left + t), bottom - m}, colour, alpha);
  FillRect({std::max(left, right - t), top + m, right, bottom - m}, colour, alpha);
  FillRect({left + r, top, right - r, std::min(bottom, top + a)}, colour, alpha);
  FillRect({left + r, std::max(top, bottom - a), right - r, bottom}, colour, alpha);
  if (a < t) {
    FillRect({left, top + a, right, std::min(bottom, top + t)}, colour, alpha);
    FillRect({left, std::max(top, bottom - t), right, bottom - a}, colour, alpha);
  }
  const float opacity = static_cast<float>(alpha) / 256.0f;
  for (const TCorner& corner : CornersOf(rect, r, rounded).Item) {
    WithinCorner(corner.Square, [&] {
      if (corner.Round) {
        // With r 10 and t 2 the ring runs from 9 to 11. Thickness r + 1 gives inner radius 0, a
        // disc, and a larger one a negative radius, which RingF draws without a hole.
        RingF(corner.CX, corner.CY, static_cast<float>(r + 1 - t), static_cast<float>(r + 1), colour, opacity);
        return;
      }
      // An L of the frame's thickness along the rectangle's two outer edges.
      const TRect& s = corner.Square;
      FillRect(corner.Top ? TRect{s.Left, s.Top, s.Right, s.Top + t} : TRect{s.Left, s.Bottom - t, s.Right, s.Bottom},
               colour, alpha);
      // Only the rows of arm are used; they leave out those of the horizontal leg so that no pixel
      // is blended twice.
      const TRect arm = corner.Top ? TRect{0, s.Top + t, 0, s.Bottom} : TRect{0, s.Top, 0, s.Bottom - t};
      FillRect(corner.Left ? TRect{s.Left, arm.Top, s.Left + t, arm.Bottom}
                           : TRect{s.Right - t, arm.Top, s.Right, arm.Bottom},
               colour, alpha);
    });
  }
}
