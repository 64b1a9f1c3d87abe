#pragma once

#include <mutex>
#include <string>

#include "hostlibs/fontcache/FontCache.h"
#include "hostlibs/fontcache/GlyphCache.h"
#include "hostlibs/fontcache/GlyphFilter.h"
#include "hostlibs/fontcache/GlyphRasterizer.h"
#include "hostlibs/fontcache/TextLayout.h"

// A font object as callers hold it: the public first word, then a face at the object's style and its glyph
// cache. Its operations may be called from any thread; they take turns.
class TFontInstance final : public TFontObject {
 public:
  TFontInstance(const std::string& path, const TFontStyle& style);
  ~TFontInstance();

  int32_t Text(TFontTextRecord& record);
  void Metrics(TFontMetrics& metrics);
  void ClearGlyphs();

 private:
  std::mutex FLock;
  const TFontStyle FStyle;
  TGlyphRasterizer FRasterizer;
  TGlyphFilter FFilter;
  TGlyphCache FCache;
  TTextLayouter FLayouter;
  std::u32string FText;
};

// A new font object, registered so that FontCache_CleanUp reaches it; null when out of memory.
TFontObject* CreateFontObject(const char* path, const TFontAttributes* attributes) noexcept;
// Empties the glyph cache of every live font object.
void ClearAllGlyphs() noexcept;
