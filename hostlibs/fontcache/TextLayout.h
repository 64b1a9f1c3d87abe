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
  bool Ink = false;  // the glyphs' pixels are wanted: drawn or measured
};

// A glyph image at its place: the origin on the baseline, in whole pixels of the record.
struct TPlacedGlyph {
  const TGlyphImage* Image;
  int64_t X;
  int64_t Y;
};

struct TTextLayout {
  std::vector<TPlacedGlyph> Glyphs;  // only images with pixels, and only when the ink is asked for
  TBox LayoutBox;
  TBox InkBox;  // meaningful when HasInk
  bool HasInk = false;
  int32_t Lines = 0;
};

// At most FontTextMaxLength code units of a zero-terminated UTF-16 text, as code points, into `decoded`;
// null is empty.
void DecodeText(const char16_t* text, std::u32string& decoded);

// Breaks a text into lines, shortens lines with an ellipsis and places them in the box by the layout flags
// (FontCache.h has their meanings). Each run of characters (a line, or the head and the tail an ellipsis
// keeps) takes the width its layout advances give it and is drawn at the glyphs' drawn advances, the
// difference shared evenly between its characters: the spacing follows the font's own advances and the text
// fills its measured box. A run is drawn the same wherever it stands, so the start an ellipsis keeps looks
// as it does alone. Glyph references point into the cache. The buffers stay from one text to the next, so
// that a warm cache lays out without allocating.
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
    std::vector<TGlyph*> Glyphs;
    std::vector<TAdvance> Pens;
    double Width(size_t begin, size_t end) const;
  };

  void Shape(std::u32string_view text);
  void AddLines();
  void AddLine(size_t begin, size_t end);
  void AddLineWithEndEllipsis(size_t begin, size_t end);
  void AddLineWithPathEllipsis(size_t begin, size_t end);
  void AddJoinedLine(size_t begin, size_t headEnd, size_t tailBegin, size_t end);
  TAdvance StepAfter(const TGlyph& previous, const TGlyph& next) const;
  void SpreadRun(size_t first, size_t count);
  const std::vector<TGlyph*>& Ellipsis();
  double EllipsisWidth();
  void FindImages();
  void Place();

  TGlyphCache& FCache;
  const TGlyphRasterizer& FRasterizer;
  TLayoutRequest FRequest;
  std::vector<TGlyph*> FEllipsis;
  TParagraph FParagraph;
  std::vector<TLine> FLines;
  std::vector<TGlyph*> FGlyphs;
  std::vector<TAdvance> FPens;              // each glyph's origin from its line's start, in the steps of either kind
  std::vector<double> FDrawnPens;           // where it is drawn, from its line's start
  std::vector<int64_t> FOffsets;            // the drawn origin in whole pixels, the rest in the image's phase
  std::vector<const TGlyphImage*> FImages;  // when the ink is asked for
  std::vector<int64_t> FBaselines;
  TTextLayout FLayout;
};
