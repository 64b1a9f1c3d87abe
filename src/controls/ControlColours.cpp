/*
 * Turns a colour with red in its low byte into opaque 0xAARRGGBB: 0x00112233 becomes 0xFF332211.
 */
#include "src/controls/ControlColours.h"

uint32_t ColorToDIB(TColor color) { return PlainColorToDIB(ColorToRGB(color)); }

uint32_t PlainColorToDIB(TColor color) {
  const auto rgb = static_cast<uint32_t>(color);
  return 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}
