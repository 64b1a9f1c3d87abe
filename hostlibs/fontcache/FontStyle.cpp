/*
 * Turns a caller's font attributes into a TFontStyle, limiting each number to a range and leaving
 * an out-of-range filter or hinting at its default.
 */
#include "hostlibs/fontcache/FontStyle.h"

#include <algorithm>
#include <cmath>

namespace {

float Limited(float value, float low, float high, float fallback) {
  // NaN compares false with both bounds, so clamp alone would let it through.
  return std::isnan(value) ? fallback : std::clamp(value, low, high);
}

}  // namespace

TFontStyle StyleFromAttributes(const TFontAttributes* attributes) {
  TFontStyle style;
  if (!attributes) return style;
  style.Height = Limited(attributes->Height, 1, 1000, style.Height);
  style.Aspect = Limited(attributes->Aspect, 0.05f, 20, 1);
  // Uses the Height limited above: at 16 pixels the weight runs from -1.6 to 4.
  style.Weight = Limited(attributes->Weight, -style.Height / 10, style.Height / 4, 0);
  style.WeightAspect = Limited(attributes->WeightAspect, 0, 10, 0);
  style.Italic = Limited(attributes->Italic, -2.5f, 2.5f, 0);
  style.Sharpness = Limited(attributes->Sharpness, 0.25f, 8, 1);
  if (attributes->Filter <= FontFilterOutGlow) style.Filter = static_cast<TFontFilter>(attributes->Filter);
  if (attributes->Hinting <= FontHintingLCD) style.Hinting = static_cast<TFontHinting>(attributes->Hinting);
  return style;
}
