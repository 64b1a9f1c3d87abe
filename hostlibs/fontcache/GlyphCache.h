#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <unordered_map>

#include "hostlibs/fontcache/FontCache.h"
#include "hostlibs/fontcache/GlyphFilter.h"
#include "hostlibs/fontcache/GlyphRasterizer.h"

// A glyph as the text operation draws it, rasterised and filtered once.
struct TGlyph {
  TCoverage Body;
  TCoverage Halo;
  double Advance = 0;
  uint32_t Index = 0;  // in the face; 0 for a character the face lacks
  bool Drawable() const { return !Body.Empty() || !Halo.Empty(); }
};

constexpr auto GlyphCacheBudget = static_cast<int64_t>(FontGlyphBudget);

// The glyphs of one font object, by glyph of the face: characters the face lacks share its "missing" glyph.
// The cache keeps at most GlyphCacheBudget bytes of coverage; glyphs beyond it (huge sizes, texts of
// thousands of different characters) are made for the text at hand only and dropped at the next BeginText.
// References stay valid until the next BeginText or Clear.
class TGlyphCache {
 public:
  TGlyphCache(TGlyphRasterizer& rasterizer, const TGlyphFilter& filter);
  ~TGlyphCache();
  TGlyphCache(const TGlyphCache&) = delete;
  TGlyphCache& operator=(const TGlyphCache&) = delete;

  void BeginText();
  // Counts a hit, or a miss that rasterises the glyph.
  const TGlyph& Find(char32_t codePoint);
  void Clear();

 private:
  TGlyph Rasterize(uint32_t index) const;
  const TGlyph& Store(char32_t codePoint, TGlyph glyph);
  void File(char32_t codePoint, const TGlyph* glyph);

  TGlyphRasterizer& FRasterizer;
  const TGlyphFilter& FFilter;
  std::unordered_map<uint32_t, TGlyph> FGlyphs;  // by glyph index
  std::unordered_map<char32_t, const TGlyph*> FCharacters;
  std::array<const TGlyph*, 128> FAscii{};  // the common case without hashing
  std::deque<TGlyph> FTransient;            // beyond the budget, for one text
  int64_t FBytes = 0;
};
