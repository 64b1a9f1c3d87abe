#pragma once

#include <atomic>
#include <cstdint>

#include "hostlibs/fontcache/FontCache.h"

// The library's counters, shared by every font object of the process.
struct TCacheCounters {
  std::atomic<uint64_t> GlyphHits{0};
  std::atomic<uint64_t> GlyphMisses{0};
  std::atomic<int64_t> GlyphsCached{0};
  std::atomic<int64_t> GlyphBytes{0};
  std::atomic<int32_t> FontObjects{0};
};

TCacheCounters& CacheCounters();
TFontCacheStats CurrentStats();
