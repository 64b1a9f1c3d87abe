#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hostlibs/fontcache/GlyphCache.h"
#include "hostlibs/fontcache/GlyphRasterizer.h"

struct TBox {
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;
};

struct TLayoutRequest {
  TBox Box;
  uint32_t Flags = 0;
  double Extra = 0;  // added between neighbouring characters
  double YSpacing = 1;
};

// A glyph at its place: the origin on the baseline, in whole pixels of the record.
struct TPlacedGlyph {
  const TGlyph* Glyph;
  int64_t X;
  int64_t Y;
};

struct TTextLayout {
  std::vector<TPlacedGlyph> Glyphs;  // only glyphs with pixels
  TBox LayoutBox;
  TBox InkBox;  // meaningful when HasInk
  bool HasInk = false;
  int32_t Lines = 0;
};

// At most FontTextMaxLength code units of a zero-terminated UTF-16 text, as code points; null is empty.
std::u32string DecodeText(const char16_t* text);

// Breaks a text into lines, shortens lines with an ellipsis and places them in the box by the layout flags
// (FontCache.h has their meanings). Glyph references point into the cache.
class TTextLayouter {
 public:
  TTextLayouter(TGlyphCache& cache, const TGlyphRasterizer& rasterizer);

  TTextLayout LayOut(std::u32string_view text, const TLayoutRequest& request);

 private:
  struct TLine {
    std::vector<const TGlyph*> Glyphs;
    std::vector<double> Pens;  // each glyph's origin from the line's start
    double Width = 0;
  };
  struct TParagraph {
    std::vector<char32_t> Chars;
    std::vector<const TGlyph*> Glyphs;
    std::vector<double> Pens;
    double Width(size_t begin, size_t end) const;
  };

  TParagraph Shape(std::u32string_view text);
  void AddLines(const TParagraph& paragraph, std::vector<TLine>& lines);
  TLine LineOf(const TParagraph& paragraph, size_t begin, size_t end);
  TLine WithEndEllipsis(const TParagraph& paragraph, size_t begin, size_t end);
  TLine WithPathEllipsis(const TParagraph& paragraph, size_t begin, size_t end);
  TLine Joined(const TParagraph& paragraph, size_t begin, size_t headEnd, size_t tailBegin, size_t end);
  std::vector<double> PensOf(const std::vector<const TGlyph*>& glyphs) const;
  const std::vector<const TGlyph*>& Ellipsis();
  double EllipsisWidth();
  void Place(const std::vector<TLine>& lines, TTextLayout& layout) const;

  TGlyphCache& FCache;
  const TGlyphRasterizer& FRasterizer;
  TLayoutRequest FRequest;
  std::vector<const TGlyph*> FEllipsis;
};
