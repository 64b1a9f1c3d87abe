#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <unordered_map>

#include "hostlibs/fontcache/FontCache.h"
#include "hostlibs/fontcache/GlyphFilter.h"
#include "hostlibs/fontcache/GlyphRasterizer.h"

// A glyph's coverage at one sub-pixel phase, rasterised and filtered once.
struct TGlyphImage {
  TCoverage Body;
  TCoverage Halo;
  bool Drawable() const { return !Body.Empty() || !Halo.Empty(); }
};

// A glyph of the face: its advances, read once, and its images at the phases drawn so far.
struct TGlyph {
  TAdvance Advance;
  uint32_t Index = 0;  // in the face; 0 for a character the face lacks
  std::array<TGlyphImage, FontSubpixelPhases> Images;
  std::array<bool, FontSubpixelPhases> Cached{};
};

constexpr auto GlyphCacheBudget = static_cast<int64_t>(FontGlyphBudget);

// The glyphs of one font object, by glyph of the face: characters the face lacks share its "missing" glyph.
// Each phase of a glyph is an image of its own, for the budget and the counters alike. The cache keeps at
// most GlyphCacheBudget bytes of coverage; images beyond it (huge sizes, texts of thousands of different
// characters) are made for the text at hand only and dropped at the next BeginText. References stay valid
// until the next BeginText or Clear.
class TGlyphCache {
 public:
  TGlyphCache(TGlyphRasterizer& rasterizer, const TGlyphFilter& filter);
  ~TGlyphCache();
  TGlyphCache(const TGlyphCache&) = delete;
  TGlyphCache& operator=(const TGlyphCache&) = delete;

  void BeginText();
  // Adds the text's lookups to the library's counters: once a text, as the counters are shared by every
  // thread.
  void EndText();
  // The glyph of a character, its advances read the first time; not a lookup of the counters, as the
  // advances of every glyph are kept.
  TGlyph& Find(char32_t codePoint);
  // The glyph's image at a phase below the rasteriser's Phases(): a hit, or a miss that rasterises it.
  const TGlyphImage& Image(TGlyph& glyph, int32_t phase);
  void Clear();

 private:
  TGlyph& Add(char32_t codePoint);
  void File(char32_t codePoint, TGlyph* glyph);

  TGlyphRasterizer& FRasterizer;
  const TGlyphFilter& FFilter;
  std::unordered_map<uint32_t, TGlyph> FGlyphs;  // by glyph index
  std::unordered_map<char32_t, TGlyph*> FCharacters;
  std::array<TGlyph*, 128> FAscii{};   // the common case without hashing
  std::deque<TGlyphImage> FTransient;  // beyond the budget, for one text
  int64_t FBytes = 0;
  int64_t FImages = 0;  // kept, over every glyph and phase
  uint64_t FHits = 0;   // of the text at hand
  uint64_t FMisses = 0;
};
