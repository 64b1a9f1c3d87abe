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

// At most FontTextMaxLength code units of a zero-terminated UTF-16 text, as code points, into `decoded`;
// null is empty.
void DecodeText(const char16_t* text, std::u32string& decoded);

// Breaks a text into lines, shortens lines with an ellipsis and places them in the box by the layout flags
// (FontCache.h has their meanings). Glyph references point into the cache. The buffers stay from one text
// to the next, so that a warm cache lays out without allocating.
class TTextLayouter {
 public:
  TTextLayouter(TGlyphCache& cache, const TGlyphRasterizer& rasterizer);

  // Valid until the next call.
  const TTextLayout& LayOut(std::u32string_view text, const TLayoutRequest& request);

 private:
  // A run of FGlyphs and FPens.
  struct TLine {
    size_t First = 0;
    size_t Count = 0;
    double Width = 0;
  };
  struct TParagraph {
    std::vector<char32_t> Chars;
    std::vector<const TGlyph*> Glyphs;
    std::vector<double> Pens;
    double Width(size_t begin, size_t end) const;
  };

  void Shape(std::u32string_view text);
  void AddLines();
  void AddLine(size_t begin, size_t end);
  void AddLineWithEndEllipsis(size_t begin, size_t end);
  void AddLineWithPathEllipsis(size_t begin, size_t end);
  void AddJoinedLine(size_t begin, size_t headEnd, size_t tailBegin, size_t end);
  double PenAfter(const TGlyph& previous, const TGlyph& next) const;
  const std::vector<const TGlyph*>& Ellipsis();
  double EllipsisWidth();
  void Place();

  TGlyphCache& FCache;
  const TGlyphRasterizer& FRasterizer;
  TLayoutRequest FRequest;
  std::vector<const TGlyph*> FEllipsis;
  TParagraph FParagraph;
  std::vector<TLine> FLines;
  std::vector<const TGlyph*> FGlyphs;
  std::vector<double> FPens;  // each glyph's origin from its line's start
  std::vector<int64_t> FBaselines;
  TTextLayout FLayout;
};
