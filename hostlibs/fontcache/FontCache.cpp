// The library's exports: fonts, the cache's housekeeping and the two shared services.

#include "hostlibs/fontcache/FontCache.h"

#include "hostlibs/fontcache/CacheCounters.h"
#include "hostlibs/fontcache/FontFile.h"
#include "hostlibs/fontcache/FontInstance.h"
#include "hostlibs/fontcache/ThreadBank.h"
#include "src/support/AnimTimer.h"
#include "src/support/BoundaryGuard.h"

#define FONTCACHE_EXPORT extern "C" __attribute__((visibility("default")))

FONTCACHE_EXPORT TFontObject* FontCache_AcquireFont(const char* path, const TFontAttributes* attributes) {
  // CreateFontObject catches its own exceptions and takes a null path as an empty one, so it needs
  // no guard here.
  return CreateFontObject(path, attributes);
}

FONTCACHE_EXPORT void FontCache_CleanUp() {
  ClearAllGlyphs();
  // Forgetting files locks a mutex, which can throw, and no exception may cross the C interface.
  // ClearAllGlyphs is noexcept and stands outside the guard.
  GuardBoundary("FontCache_CleanUp", [] { ForgetUnusedFontFiles(); });
}

FONTCACHE_EXPORT void FontCache_GetStats(TFontCacheStats* stats) {
  // Counting the files held also takes that lock, hence the guard.
  if (stats) *stats = GuardBoundary("FontCache_GetStats", TFontCacheStats{}, [] { return CurrentStats(); });
}

FONTCACHE_EXPORT TThreadBank* AcquireSharedThreadBank() { return SharedThreadBank(); }

FONTCACHE_EXPORT TAnimTimer* AcquireSharedAnimTimer() { return &TSharedAnimTimer::Instance(); }
