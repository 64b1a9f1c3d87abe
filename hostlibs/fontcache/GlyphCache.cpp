#include "hostlibs/fontcache/GlyphCache.h"

#include "hostlibs/fontcache/CacheCounters.h"

namespace {

int64_t BytesOf(const TGlyph& glyph) {
  return static_cast<int64_t>(glyph.Body.Values.size() + glyph.Halo.Values.size());
}

}  // namespace

TGlyphCache::TGlyphCache(TGlyphRasterizer& rasterizer, const TGlyphFilter& filter)
    : FRasterizer(rasterizer), FFilter(filter) {}

TGlyphCache::~TGlyphCache() { Clear(); }

void TGlyphCache::BeginText() { FTransient.clear(); }

const TGlyph& TGlyphCache::Find(char32_t codePoint) {
  TCacheCounters& counters = CacheCounters();
  const TGlyph* known = nullptr;
  if (codePoint < FAscii.size()) {
    known = FAscii[codePoint];
  } else if (auto found = FCharacters.find(codePoint); found != FCharacters.end()) {
    known = found->second;
  }
  const uint32_t index = known ? 0 : FRasterizer.GlyphIndex(codePoint);
  if (!known) {
    if (auto found = FGlyphs.find(index); found != FGlyphs.end()) {
      known = &found->second;
      File(codePoint, known);
    }
  }
  if (known) {
    counters.GlyphHits.fetch_add(1, std::memory_order_relaxed);
    return *known;
  }
  counters.GlyphMisses.fetch_add(1, std::memory_order_relaxed);
  return Store(codePoint, Rasterize(index));
}

TGlyph TGlyphCache::Rasterize(uint32_t index) const {
  TGlyph glyph;
  glyph.Index = index;
  TRasterGlyph raster = FRasterizer.Rasterize(index);
  glyph.Advance = raster.Advance;
  TFilteredGlyph filtered = FFilter.Apply(std::move(raster.Coverage));
  glyph.Body = std::move(filtered.Body);
  glyph.Halo = std::move(filtered.Halo);
  return glyph;
}

const TGlyph& TGlyphCache::Store(char32_t codePoint, TGlyph glyph) {
  const int64_t bytes = BytesOf(glyph);
  if (FBytes + bytes > GlyphCacheBudget) return FTransient.emplace_back(std::move(glyph));
  const uint32_t index = glyph.Index;
  const TGlyph& stored = FGlyphs.emplace(index, std::move(glyph)).first->second;
  File(codePoint, &stored);
  FBytes += bytes;
  TCacheCounters& counters = CacheCounters();
  counters.GlyphsCached.fetch_add(1, std::memory_order_relaxed);
  counters.GlyphBytes.fetch_add(bytes, std::memory_order_relaxed);
  return stored;
}

void TGlyphCache::File(char32_t codePoint, const TGlyph* glyph) {
  if (codePoint < FAscii.size())
    FAscii[codePoint] = glyph;
  else
    FCharacters[codePoint] = glyph;
}

void TGlyphCache::Clear() {
  TCacheCounters& counters = CacheCounters();
  counters.GlyphsCached.fetch_sub(static_cast<int64_t>(FGlyphs.size()), std::memory_order_relaxed);
  counters.GlyphBytes.fetch_sub(FBytes, std::memory_order_relaxed);
  FGlyphs.clear();
  FCharacters.clear();
  FAscii.fill(nullptr);
  FTransient.clear();
  FBytes = 0;
}
