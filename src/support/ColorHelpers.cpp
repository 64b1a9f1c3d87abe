/*
 * Does colour arithmetic on packed TColor values: weighted brightness, shifting, darkening, mixing
 * and conversion to and from HSV. The functions split a colour into integer channels, compute on
 * those and pack the result again, clamping where a channel could leave 0 to 255. The top byte
 * takes no part in the arithmetic, and each function that returns a colour decides separately what
 * goes there.
 */
#include "src/support/ColorHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

struct TChannels {
  int32_t R, G, B;
};

// Red sits in the lowest byte: 0xFF8040 gives R 0x40, G 0x80 and B 0xFF.
TChannels ChannelsOf(TColor color) {
  const auto c = static_cast<uint32_t>(color);
  return {static_cast<int32_t>(c & 0xFF), static_cast<int32_t>((c >> 8) & 0xFF),
          static_cast<int32_t>((c >> 16) & 0xFF)};
}

TColor WithChannels(uint32_t topByte, TChannels c) {
  return static_cast<TColor>(topByte | static_cast<uint32_t>(c.B) << 16 | static_cast<uint32_t>(c.G) << 8 |
                             static_cast<uint32_t>(c.R));
}

uint32_t TopByteOf(TColor color) { return static_cast<uint32_t>(color) & 0xFF000000u; }

// Takes 64 bits so that a channel plus an extreme delta cannot overflow before it is clamped.
int32_t ClampByte(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, 0, 255)); }

// The luminance on the scale 16384 that DarkenBelow compares.
int64_t DarkeningLuminance(TColor color) {
  const TChannels c = ChannelsOf(color);
  return int64_t{c.R} * 4899 + int64_t{c.G} * 9617 + int64_t{c.B} * 1868;
}

int32_t ByteOfUnit(float x) {
  return ClampByte(static_cast<int64_t>(std::nearbyint(std::clamp(x, 0.0f, 1.0f) * 255.0f)));
}

}  // namespace

// The weights add up to 65536, so white gives 255 * 65536 = 16711680, which fits 32 bits.
int32_t Luminance(TColor color) {
  const TChannels c = ChannelsOf(color);
  return c.R * 19595 + c.G * 38470 + c.B * 7471;
}

// The divisor is 65536 * 256, so k = 256 returns the plain brightness from 0 to 255. White with k
// = 128 gives 127, and with k = -128 gives -127.
int32_t Lum(TColor color, int32_t k) {
  // Integer division truncates toward zero, as the dimming of a colour by a negative k wants.
  return static_cast<int32_t>(int64_t{Luminance(color)} * k / 16777216);
}

TColor AddToChannels(TColor color, int32_t delta) {
  const TChannels c = ChannelsOf(color);
  return WithChannels(TopByteOf(color), {ClampByte(int64_t{c.R} + delta), ClampByte(int64_t{c.G} + delta),
                                         ClampByte(int64_t{c.B} + delta)});
}

TColor DarkenBelow(TColor a, TColor x, int32_t b, int32_t c) {
  const int64_t la = DarkeningLuminance(a);
  const int64_t lx = DarkeningLuminance(x);
  const int64_t limit = std::min(la * 256 - la * b, lx * 256 - lx * c);
  // A limit above a's own luminance asks for no darkening at all.
  const int64_t excess = std::max<int64_t>(0, la * 256 - limit);
  // The weights' scale of 16384 times 256 is 2 to the 22nd, so the shift yields whole channel
  // levels. With a and x white, b = 64 and c = 0, the excess is 63.75 levels and each channel
  // drops by 63 to 192.
  const auto shade = static_cast<int32_t>(std::min<int64_t>(excess >> 22, 255));
  return static_cast<TColor>(static_cast<uint32_t>(AddToChannels(a, -shade)) | 0xFF000000u);
}

// A weight of 256 gives a's channels and 0 gives b's; the top byte comes from b either way.
TColor MixColors(TColor a, TColor b, int32_t t) {
  const int32_t weight = std::clamp(t, 0, 256);
  const TChannels ca = ChannelsOf(a);
  const TChannels cb = ChannelsOf(b);
  const auto mix = [weight](int32_t from, int32_t to) { return from + (to - from) * weight / 256; };
  return WithChannels(TopByteOf(b), {mix(cb.R, ca.R), mix(cb.G, ca.G), mix(cb.B, ca.B)});
}

THSV RGBToHSV(TColor color) {
  const TChannels c = ChannelsOf(color);
  const int32_t high = std::max({c.R, c.G, c.B});
  const int32_t low = std::min({c.R, c.G, c.B});
  THSV hsv;
  hsv.V = static_cast<float>(high) / 255.0f;
  // Black returns before the division by high, and greys return below before the division by
  // delta.
  if (high == 0) return hsv;
  const auto delta = static_cast<float>(high - low);
  hsv.S = delta / static_cast<float>(high);
  if (high == low) return hsv;
  float sector;
  if (high == c.R) {
    sector = static_cast<float>(c.G - c.B) / delta;
  } else if (high == c.G) {
    sector = 2.0f + static_cast<float>(c.B - c.R) / delta;
  } else {
    sector = 4.0f + static_cast<float>(c.R - c.G) / delta;
  }
  float hue = sector / 6.0f;
  // A red maximum with more blue than green gives a negative hue: (255, 0, 128) yields about
  // -0.084, which wraps to 0.916 of a turn.
  if (hue < 0.0f) hue += 1.0f;
  hsv.H = hue;
  return hsv;
}

TColor HSVToRGB(const THSV& hsv) {
  const float s = std::clamp(hsv.S, 0.0f, 1.0f);
  const float v = std::clamp(hsv.V, 0.0f, 1.0f);
  float turn = std::isfinite(hsv.H) ? hsv.H - std::floor(hsv.H) : 0.0f;
  // For a tiny negative hue the subtraction can round up to exactly 1, which is the same angle as
  // 0.
  if (turn >= 1.0f) turn = 0.0f;
  const float h6 = turn * 6.0f;
  // The sector picks which channels get v, p and the ramp q or t. A hue of 0.5 with full s and v
  // gives sector 3 and f = 0, hence (0, 255, 255).
  const auto sector = std::min(static_cast<int32_t>(h6), 5);
  const float f = h6 - static_cast<float>(sector);
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  float r = v, g = t, b = p;
  switch (sector) {
    case 1:
      r = q, g = v, b = p;
      break;
    case 2:
      r = p, g = v, b = t;
      break;
    case 3:
      r = p, g = q, b = v;
      break;
    case 4:
      r = t, g = p, b = v;
      break;
    case 5:
      r = v, g = p, b = q;
      break;
    default:
      break;
  }
  return WithChannels(0, {ByteOfUnit(r), ByteOfUnit(g), ByteOfUnit(b)});
}
