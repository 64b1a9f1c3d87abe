#pragma once

#include <cstdint>

#include "platform/vcl/Colors.h"

// Arithmetic on platform colours 0x00BBGGRR (red in the low byte). The top byte rides along unchanged
// unless a function says otherwise, so colours that carry an alpha there keep it.

// 65536 times the colour's 0..255 luminance: R * 19595 + G * 38470 + B * 7471.
int32_t Luminance(TColor color);
// k / 256 of the 0..255 luminance, truncated toward zero (k may be negative): Luminance * k / 2^24.
int32_t Lum(TColor color, int32_t k);
// Each of red, green and blue plus delta, limited to 0..255; the top byte unchanged.
TColor AddToChannels(TColor color, int32_t delta);
// a darkened until its luminance is at most (256 - b) / 256 of its own and at most (256 - c) / 256 of
// x's (luminance weights 4899, 9617, 1868 of 16384); the result is opaque (top byte 0xFF).
TColor DarkenBelow(TColor a, TColor x, int32_t b, int32_t c);
// t / 256 of the way from b to a (t limited to 0..256) in each of red, green and blue, the quotient
// truncated toward zero; the top byte is b's.
TColor MixColors(TColor a, TColor b, int32_t t);

// Hue (a fraction of the turn, 0 at red, 1/3 at green, 2/3 at blue), saturation and value, each 0..1.
struct THSV {
  float H = 0, S = 0, V = 0;
};
// The hue of a grey is 0; the top byte is ignored.
THSV RGBToHSV(TColor color);
// Each channel Round(255 * x); hues outside 0..1 wrap round, saturation and value are limited to 0..1.
// The top byte is 0.
TColor HSVToRGB(const THSV& hsv);
