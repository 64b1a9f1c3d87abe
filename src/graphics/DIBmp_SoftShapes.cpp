#include <algorithm>
#include <cmath>
#include <vector>

#include "src/graphics/DIBmp.h"
#include "src/graphics/ShapeMath.h"

using namespace ShapeMath;

namespace {

bool AllBytesEqual(uint32_t colour) { return colour == (colour & 0xFF) * 0x01010101u; }

// Calls pixel(x, y, d) for every pixel of the box, d its distance from the centre.
template <typename TPixel>
void ForEachDistance(const TRect& box, float cx, float cy, TPixel pixel) {
  const std::vector<float> dxSquared = ColumnSquares(box, cx);
  for (int32_t y = box.Top; y < box.Bottom; ++y) {
    const float dy = static_cast<float>(y) - cy;
    const float dySquared = dy * dy;
    for (int32_t x = box.Left; x < box.Right; ++x)
      pixel(x, y, std::sqrt(dxSquared[static_cast<size_t>(x - box.Left)] + dySquared));
  }
}

}  // namespace

void TDIB::AddToPixel(int32_t x, int32_t y, int32_t coverage) {
  const int32_t amount = std::min(255, coverage);
  uint8_t* p = PixelPtr(x, y);
  for (int32_t i = 0; i < FBytesPerPixel; ++i) p[i] = static_cast<uint8_t>(std::clamp(p[i] + amount, 0, 255));
}

void TDIB::AngularRingF(float cx, float cy, float innerR, float outerR, uint32_t colour, float opacity, int32_t lobes,
                        uint32_t flags, float angle, float rippleFreq, float rippleDepth, float bias) {
  const TRect box = ShapeBox(cx - outerR, cy - outerR, cx + outerR, cy + outerR);
  if (Platform::IsRectEmpty(box)) return;
  const float s = opacity * 256.0f;
  const bool ring = innerR > 0.0f;
  const int32_t middle = std::min(box.Right, std::max(box.Left, RoundToInt(cx)));
  const bool fixedPattern = flags & 32;
  if (!fixedPattern) angle += 3.0f * Pi / 2.0f;
  const bool addBrightness = FPixelMode == 1 && AllBytesEqual(colour);
  const std::vector<float> dxSquared = ColumnSquares(box, cx);
  const float outerSquared = outerR * outerR;
  const float q = std::max(SmallestRadius, innerR - 1.0f);

  for (int32_t y = box.Top; y < box.Bottom; ++y) {
    const float dy = static_cast<float>(y) - cy;
    const float dySquared = dy * dy;
    if (outerSquared < dySquared) continue;
    const float k = std::fabs(dy) < 1.0f / 65536.0f ? 65536.0f : 1.0f / dy;
    const float quadrant = dy >= 0.0f ? Pi / 2.0f : 3.0f * Pi / 2.0f;
    const auto span = [&](int32_t from, int32_t to) {
      for (int32_t x = from; x < to; ++x) {
        const float dx = static_cast<float>(x) - cx;
        const float d = std::sqrt(dxSquared[static_cast<size_t>(x - box.Left)] + dySquared);
        float a;
        if (fixedPattern) {
          const float slope = dx * k;
          a = (2.0f / Pi) * std::atan(slope * slope);
        } else {
          const float phi = std::atan(dx * k) + quadrant + angle;
          const float u = phi * static_cast<float>(lobes) / (2.0f * Pi);
          a = std::fabs(2.0f * (u - std::trunc(u)) - 1.0f);
          if (!(flags & 1)) a = a * a;
        }
        if (std::signbit(bias)) a = std::max(0.0f, a + bias) / (1.0f + bias);
        if (flags & 2) a = a * a;
        if (flags & 4) a = (a - 2.0f) * (a - 2.0f) * a * a;
        if (!std::signbit(bias)) a = a + bias;
        if (flags & 8) {
          const float fade = 1.0f - d / outerR;
          a = a * (1.0f - fade * fade);
        }
        if (flags & 16) {
          const float w = d * rippleFreq / 2.0f;
          const float v = std::fabs(2.0f * (w - std::trunc(w)) - 1.0f) * rippleDepth;
          a = a - a * v;
        }
        float r =
            ring ? std::min(1.0f, outerR - d) * std::min(1.0f, d - innerR + 1.0f) * s : std::min(s, s * (outerR - d));
        r = std::max(0.0f, r);
        const int32_t coverage = std::min(256, RoundToInt(r * a));
        if (addBrightness)
          AddToPixel(x, y, coverage);
        else
          BlendPixel(x, y, colour, coverage);
      }
    };
    const float o = std::sqrt(outerSquared - dySquared) + 0.5f;
    if (!ring) {
      span(std::max(box.Left, RoundToInt(cx - o)), std::min(box.Right, RoundToIntPlusOne(cx + o)));
      continue;
    }
    const float i = std::sqrt(std::max(0.0f, q * q - dySquared)) - 0.5f;
    span(std::max(box.Left, RoundToInt(cx - o)), std::min(middle, RoundToIntPlusOne(cx - i)));
    span(std::max(middle, RoundToInt(cx + i)), std::min(box.Right, RoundToIntPlusOne(cx + o)));
  }
}

void TDIB::GlowRingF(float cx, float cy, float innerR, float outerR, uint32_t colour, float opacity, float falloff) {
  const TRect box = ShapeBox(cx - outerR, cy - outerR, cx + outerR, cy + outerR);
  const float h = outerR - innerR;
  if (Platform::IsRectEmpty(box) || h <= 0.0f) return;
  const float b = std::log(falloff + 1.0f);
  const float scale = opacity * 256.0f;
  ForEachDistance(box, cx, cy, [&](int32_t x, int32_t y, float d) {
    const float e = std::min(1.0f, d - innerR + 1.0f);
    const float f = std::min(1.0f, (std::exp(b - (b / h) * (d - innerR)) - 1.0f) / falloff);
    const int32_t coverage = RoundToInt(e * f * scale);
    if (coverage > 0) BlendPixel(x, y, colour, coverage);
  });
}

// Inside the inner radius nothing is drawn, steep or not.
void TDIB::VignetteF(float cx, float cy, float innerR, float outerR, uint32_t colour, float opacity, bool steep) {
  const TRect box = ShapeBox(cx - outerR, cy - outerR, cx + outerR, cy + outerR);
  const float h = outerR - innerR;
  if (Platform::IsRectEmpty(box) || h <= 0.0f) return;
  const float scale = opacity * 256.0f;
  ForEachDistance(box, cx, cy, [&](int32_t x, int32_t y, float d) {
    float t = (d - innerR) / h;
    if (t <= 0.0f) return;
    if (steep) {
      t = t * t;
      t = t * t;
    }
    const int32_t coverage = RoundToInt(t * std::min(1.0f, outerR - d) * scale);
    if (coverage >= 256)
      SetPixel(x, y, colour);
    else if (coverage > 0)
      BlendPixel(x, y, colour, coverage);
  });
}

void TDIB::SoftEllipseF(float cx, float cy, float radius, float aspect, uint32_t colour, float opacity, float falloff) {
  if (!(radius > 0.0f)) return;
  const float height = radius * aspect;
  const TRect box = ShapeBox(cx - radius, cy - height, cx + radius, cy + height);
  if (Platform::IsRectEmpty(box)) return;
  const std::vector<float> dxSquared = ColumnSquares(box, cx);
  const float base = falloff + 1.0f;
  const bool addBrightness = FPixelMode == 1 && FBitCount == 32 && AllBytesEqual(colour);
  const float amount = static_cast<float>(colour & 0xFF) * opacity * 256.0f;
  const float scale = opacity * 256.0f;
  for (int32_t y = box.Top; y < box.Bottom; ++y) {
    const float dy = (static_cast<float>(y) - cy) / aspect;
    const float dySquared = dy * dy;
    for (int32_t x = box.Left; x < box.Right; ++x) {
      const float d = std::sqrt(dxSquared[static_cast<size_t>(x - box.Left)] + dySquared);
      const float f = falloff != 0.0f ? std::min(1.0f, (std::pow(base, 1.0f - d / radius) - 1.0f) / falloff)
                                      : std::min(1.0f, 1.0f - d / radius);
      // Outside the ellipse f is negative: nothing is drawn there in either way of writing.
      if (addBrightness) {
        const int32_t coverage = RoundToInt(f * amount / 256.0f);
        if (coverage > 0) AddToPixel(x, y, coverage);
      } else {
        const int32_t coverage = RoundToInt(f * scale);
        if (coverage > 0) BlendPixel(x, y, colour, coverage);
      }
    }
  }
}
