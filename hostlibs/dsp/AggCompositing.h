#pragma once

#include <cstdint>

#include "hostlibs/dsp/AggInclude.h"

// The attached pixels: premultiplied blue, green, red, alpha bytes, blended with one of the composition
// operators chosen at run time.
using TAggPixelFormat =
    agg::pixfmt_custom_blend_rgba<agg::comp_op_adaptor_rgba_pre<agg::rgba8, agg::order_bgra>, agg::rendering_buffer>;

namespace AggCompositing {

// The callers number the modes as the composition operators were numbered when a "minus" operator still
// sat between plus and multiply; the renderer goes by the operators' names, not by those positions.
enum : int32_t {
  BlendScreen = 15,
  BlendOverlay = 16,
  BlendHardLight = 21,
  BlendSourceOver = 28,
};

agg::comp_op_e OperatorForMode(int32_t mode);

// A DIB colour 0xAARRGGBB as a premultiplied colour; channels above alpha are limited to it, so that no
// blend can carry a channel past 255.
agg::rgba8 PremultipliedColour(uint32_t colour);

}  // namespace AggCompositing
