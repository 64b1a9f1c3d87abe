#pragma once

#include <cstdint>

#include "hostlibs/fontcache/FontCache.h"

// The attributes of a font object as the rasteriser uses them: every value in its workable range, whatever
// the caller passed.
struct TFontStyle {
  float Height = 16;
  float Aspect = 1;
  float Weight = 0;
  float WeightAspect = 0;
  float Italic = 0;
  float Sharpness = 1;
  TFontFilter Filter = FontFilterDefault;
  TFontHinting Hinting = FontHintingDefault;
};

// Null gives the defaults.
TFontStyle StyleFromAttributes(const TFontAttributes* attributes);
