/*
 * Turns a caller's blend-mode number and packed colour into the operator and the premultiplied
 * colour that AGG blends with; the two functions share no state.
 */
#include "hostlibs/dsp/AggCompositing.h"

#include <algorithm>

namespace AggCompositing {

agg::comp_op_e OperatorForMode(int32_t mode) {
  switch (mode) {
    case BlendScreen:
      return agg::comp_op_screen;
    case BlendOverlay:
      return agg::comp_op_overlay;
    case BlendHardLight:
      return agg::comp_op_hard_light;
    default:
      return agg::comp_op_src_over;
  }
}

agg::rgba8 PremultipliedColour(uint32_t colour) {
  const auto alpha = static_cast<uint8_t>(colour >> 24);
  // For 0x80FF4020 alpha is 0x80, so red 0xFF drops to 0x80.
  const auto channel = [alpha](uint32_t value) { return std::min(static_cast<uint8_t>(value & 0xFF), alpha); };
  return agg::rgba8(channel(colour >> 16), channel(colour >> 8), channel(colour), alpha);
}

}  // namespace AggCompositing
