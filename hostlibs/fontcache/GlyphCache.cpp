#include "hostlibs/fontcache/GlyphCache.h"

#include "hostlibs/fontcache/CacheCounters.h"

TGlyphCache::TGlyphCache(TGlyphRasterizer& rasterizer, const TGlyphFilter& filter)
    : FRasterizer(rasterizer), FFilter(filter) {}

TGlyphCache::~TGlyphCache() { Clear(); }

const TGlyph& TGlyphCache::Find(char32_t codePoint) {
  TCacheCounters& counters = CacheCounters();
  const TGlyph* known = nullptr;
  if (codePoint < FAscii.size()) {
    known = FAscii[codePoint];
  } else if (auto found = FGlyphs.find(codePoint); found != FGlyphs.end()) {
    known = &found->second;
  }
  if (known) {
    counters.GlyphHits.fetch_add(1, std::memory_order_relaxed);
    return *known;
  }
  counters.GlyphMisses.fetch_add(1, std::memory_order_relaxed);
  return Rasterize(codePoint);
}

const TGlyph& TGlyphCache::Rasterize(char32_t codePoint) {
  TGlyph glyph;
  glyph.Index = FRasterizer.GlyphIndex(codePoint);
  TRasterGlyph raster = FRasterizer.Rasterize(glyph.Index);
  glyph.Advance = raster.Advance;
  TFilteredGlyph filtered = FFilter.Apply(std::move(raster.Coverage));
  glyph.Body = std::move(filtered.Body);
  glyph.Halo = std::move(filtered.Halo);
  const auto bytes = static_cast<int64_t>(glyph.Body.Values.size() + glyph.Halo.Values.size());
  const TGlyph& stored = FGlyphs.emplace(codePoint, std::move(glyph)).first->second;
  if (codePoint < FAscii.size()) FAscii[codePoint] = &stored;
  FBytes += bytes;
  TCacheCounters& counters = CacheCounters();
  counters.GlyphsCached.fetch_add(1, std::memory_order_relaxed);
  counters.GlyphBytes.fetch_add(bytes, std::memory_order_relaxed);
  return stored;
}

void TGlyphCache::Clear() {
  TCacheCounters& counters = CacheCounters();
  counters.GlyphsCached.fetch_sub(static_cast<int64_t>(FGlyphs.size()), std::memory_order_relaxed);
  counters.GlyphBytes.fetch_sub(FBytes, std::memory_order_relaxed);
  FGlyphs.clear();
  FAscii.fill(nullptr);
  FBytes = 0;
}
