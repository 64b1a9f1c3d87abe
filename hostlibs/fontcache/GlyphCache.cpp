/*
 * Keeps one font object's glyphs, so that an image within the byte budget is rasterised and
 * filtered once per phase. Find leads from a character to its glyph, and Image from that glyph and
 * a phase to its coverage, made on a miss by the rasteriser and then the filter. Each text starts
 * with BeginText, which drops the images that did not fit, and ends with EndText, which reports
 * its hits and misses.
 */
#include "hostlibs/fontcache/GlyphCache.h"

#include "hostlibs/fontcache/CacheCounters.h"

namespace {

int64_t BytesOf(const TGlyphImage& image) {
  return static_cast<int64_t>(image.Body.Values.size() + image.Halo.Values.size());
}

}  // namespace

TGlyphCache::TGlyphCache(TGlyphRasterizer& rasterizer, const TGlyphFilter& filter)
    : FRasterizer(rasterizer), FFilter(filter) {}

TGlyphCache::~TGlyphCache() { Clear(); }

void TGlyphCache::BeginText() { FTransient.clear(); }

void TGlyphCache::EndText() {
  TCacheCounters& counters = CacheCounters();
  if (FHits > 0) counters.GlyphHits.fetch_add(FHits, std::memory_order_relaxed);
  if (FMisses > 0) counters.GlyphMisses.fetch_add(FMisses, std::memory_order_relaxed);
  FHits = FMisses = 0;
}

TGlyph& TGlyphCache::Find(char32_t codePoint) {
  if (codePoint < FAscii.size()) {
    if (TGlyph* known = FAscii[codePoint]) return *known;
  } else if (auto found = FCharacters.find(codePoint); found != FCharacters.end()) {
    return *found->second;
  }
  return Add(codePoint);
}

TGlyph& TGlyphCache::Add(char32_t codePoint) {
  const uint32_t index = FRasterizer.GlyphIndex(codePoint);
  // Several characters may share an index, so the glyph may exist already. Growing the map does
  // not move its elements, which keeps the filed pointers valid.
  auto [entry, made] = FGlyphs.try_emplace(index);
  TGlyph& glyph = entry->second;
  if (made) {
    glyph.Index = index;
    glyph.Advance = FRasterizer.Advance(index);
  }
  File(codePoint, &glyph);
  return glyph;
}

void TGlyphCache::File(char32_t codePoint, TGlyph* glyph) {
  if (codePoint < FAscii.size())
    FAscii[codePoint] = glyph;
  else
    FCharacters[codePoint] = glyph;
}

const TGlyphImage& TGlyphCache::Image(TGlyph& glyph, int32_t phase) {
  const auto slot = static_cast<size_t>(phase);
  if (glyph.Cached[slot]) {
    ++FHits;
    return glyph.Images[slot];
  }
  ++FMisses;
  TFilteredGlyph filtered = FFilter.Apply(FRasterizer.Rasterize(glyph.Index, phase));
  TGlyphImage image{std::move(filtered.Body), std::move(filtered.Halo)};
  const int64_t bytes = BytesOf(image);
  // Not marked as cached: asking again in the same text rasterises it again, as another miss.
  // Growth at a deque's end keeps references to earlier elements valid.
  if (FBytes + bytes > GlyphCacheBudget) return FTransient.emplace_back(std::move(image));
  glyph.Images[slot] = std::move(image);
  glyph.Cached[slot] = true;
  FBytes += bytes;
  ++FImages;
  TCacheCounters& counters = CacheCounters();
  counters.GlyphsCached.fetch_add(1, std::memory_order_relaxed);
  counters.GlyphBytes.fetch_add(bytes, std::memory_order_relaxed);
  return glyph.Images[slot];
}

void TGlyphCache::Clear() {
  TCacheCounters& counters = CacheCounters();
  // Takes back only this cache's share of the common totals, so it must come before FImages and
  // FBytes are reset.
  counters.GlyphsCached.fetch_sub(FImages, std::memory_order_relaxed);
  counters.GlyphBytes.fetch_sub(FBytes, std::memory_order_relaxed);
  FGlyphs.clear();
  FCharacters.clear();
  // Like FCharacters, this table points into FGlyphs and must be emptied with it.
  FAscii.fill(nullptr);
  FTransient.clear();
  FBytes = 0;
  FImages = 0;
}
