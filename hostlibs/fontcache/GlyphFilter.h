#pragma once

#include <array>
#include <cstdint>

#include "hostlibs/fontcache/Coverage.h"
#include "hostlibs/fontcache/FontStyle.h"

// How a glyph's halo (shadow or glow) is painted: at a share of the text's opacity (256 = all of it),
// in the text colour or in black.
struct THaloPaint {
  int32_t Opacity = 0;  // 0: the filter makes no halo
  bool TextColour = false;
};

struct TFilteredGlyph {
  TCoverage Body;
  TCoverage Halo;
};

// The sharpness curve and the post-filter of a style, applied to each glyph once, before it is cached.
class TGlyphFilter {
 public:
  explicit TGlyphFilter(const TFontStyle& style);

  TFilteredGlyph Apply(TCoverage raw) const;
  const THaloPaint& Halo() const { return FHalo; }

 private:
  TCoverage Halo(const TCoverage& body) const;

  TFontFilter FFilter;
  std::array<uint8_t, 256> FCurve;  // sharpness, then the filter's own level mapping
  THaloPaint FHalo;
};
