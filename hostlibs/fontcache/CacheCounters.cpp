/*
 * Gathers the process-wide counters into one plain statistics record. Each counter is loaded on
 * its own, so figures taken while other threads are working may not belong to the same moment.
 */
#include "hostlibs/fontcache/CacheCounters.h"

#include "hostlibs/fontcache/FontFile.h"

TCacheCounters& CacheCounters() {
  static TCacheCounters counters;
  return counters;
}

TFontCacheStats CurrentStats() {
  const TCacheCounters& counters = CacheCounters();
  TFontCacheStats stats{};
  stats.GlyphHits = counters.GlyphHits.load();
  stats.GlyphMisses = counters.GlyphMisses.load();
  stats.GlyphsCached = static_cast<uint64_t>(counters.GlyphsCached.load());
  stats.GlyphBytes = static_cast<uint64_t>(counters.GlyphBytes.load());
  stats.FontObjects = static_cast<uint32_t>(counters.FontObjects.load());
  stats.FontFiles = FontFilesHeld();
  return stats;
}
