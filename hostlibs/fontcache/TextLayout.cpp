/*
 * Turns UTF-16 text into code points and lays them out as glyph images at whole-pixel positions.
 * LayOut cuts the text at line ends and runs Shape, then AddLines, on each piece; Shape overwrites
 * the one shared paragraph, so its lines must be added before the next piece is shaped. The lines
 * of the whole text gather in FLines, FGlyphs, FPens and FDrawnPens, the last three indexed alike.
 * FindImages then rounds the drawn pens to offsets and phases, and Place, which reads those
 * results, aligns the block and its lines in the box.
 */
#include "hostlibs/fontcache/TextLayout.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "hostlibs/fontcache/FontCache.h"

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool IsLeadSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsTrailSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool IsSeparator(char32_t c) { return c == U'/' || c == U'\\'; }

// The pixel rows or columns a glyph's coverage takes, from its origin.
struct TExtent {
  // The limits start crossed, so the first Add sets both of them. Ranges are half-open: High is
  // one past the last pixel.
  int64_t Low = std::numeric_limits<int64_t>::max();
  int64_t High = std::numeric_limits<int64_t>::min();
  void Add(int64_t low, int64_t high) {
    Low = std::min(Low, low);
    High = std::max(High, high);
  }
  // True only before the first Add; even a range of no width, such as (0, 0), makes the extent
  // non-empty.
  bool Empty() const { return Low > High; }
};

// Body and halo may reach different distances, so both count. An empty part is skipped, since its
// position would stretch the extent without any pixels.
void AddColumns(TExtent& extent, const TGlyphImage& image, int64_t x) {
  for (const TCoverage* part : {&image.Body, &image.Halo})
    if (!part->Empty()) extent.Add(x + part->Left, x + part->Left + part->Width);
}

void AddRows(TExtent& extent, const TGlyphImage& image, int64_t y) {
  for (const TCoverage* part : {&image.Body, &image.Halo})
    if (!part->Empty()) extent.Add(y + part->Top, y + part->Top + part->Height);
}

TAdvance operator+(const TAdvance& a, const TAdvance& b) { return {a.Layout + b.Layout, a.Drawn + b.Drawn}; }
TAdvance operator-(const TAdvance& a, const TAdvance& b) { return {a.Layout - b.Layout, a.Drawn - b.Drawn}; }

// A start position that keeps [start + low, start + high) inside [first, last], the first edge winning.
int64_t KeptInside(int64_t start, int64_t low, int64_t high, double first, double last) {
  // With low 0, high 10 and last 100, a start of 95 would end at 105 and becomes 90. Rounding down
  // here and up below keeps a fractional edge from being crossed by part of a pixel.
  if (static_cast<double>(start + high) > last)
    start = static_cast<int64_t>(std::floor(last - static_cast<double>(high)));
  // Tested second so that it wins when the span is wider than the box: high 10 in [0, 8] first
  // gives -2, then 0.
  if (static_cast<double>(start + low) < first)
    start = static_cast<int64_t>(std::ceil(first - static_cast<double>(low)));
  return start;
}

}  // namespace

void DecodeText(const char16_t* text, std::u32string& decoded) {
  decoded.clear();
  if (!text) return;
  // The limit is tested before the unit is read, so a text without a terminator is not read past
  // FontTextMaxLength units.
  size_t length = 0;
  while (length < FontTextMaxLength && text[length] != 0) ++length;
  decoded.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    const char32_t unit = text[i];
    // The second half must lie within the counted length; a pair cut by the limit leaves a lone
    // lead surrogate, which becomes Replacement.
    if (IsLeadSurrogate(unit) && i + 1 < length && IsTrailSurrogate(text[i + 1])) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      decoded.push_back(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      decoded.push_back(IsLeadSurrogate(unit) || IsTrailSurrogate(unit) ? Replacement : unit);
    }
  }
}

// The pens are running sums, so any range is measured without a loop. The last glyph adds only its
// own advance, not the spacing or kerning after it: advances of 10 with Extra 2 and no kerning
// give pens 0, 12, 24 and a width of 34 for all three.
double TTextLayouter::TParagraph::Width(size_t begin, size_t end) const {
  return end > begin ? Pens[end - 1].Layout - Pens[begin].Layout + Glyphs[end - 1]->Advance.Layout : 0;
}

TTextLayouter::TTextLayouter(TGlyphCache& cache, const TGlyphRasterizer& rasterizer)
    : FCache(cache), FRasterizer(rasterizer) {}

const TTextLayout& TTextLayouter::LayOut(std::u32string_view text, const TLayoutRequest& request) {
  FRequest = request;
  // The layout's Find and Image calls all fall between BeginText and EndText. Place runs
  // afterwards and only reads the images already found.
  FCache.BeginText();
  FEllipsis.clear();
  FLines.clear();
  FGlyphs.clear();
  FPens.clear();
  FDrawnPens.clear();
  size_t start = 0;
  // The body runs at least once, so an empty text still gives one line, and "a\n" gives two. Place
  // relies on this when it computes lineCount - 1.
  while (true) {
    size_t stop = start;
    while (stop < text.size() && text[stop] != U'\n' && text[stop] != U'\r') ++stop;
    Shape(text.substr(start, stop - start));
    AddLines();
    if (stop == text.size()) break;
    // A carriage return with a line feed after it is one break, so "a\r\nb" continues at index 3;
    // either of them alone is also a break.
    start = stop + (text[stop] == U'\r' && stop + 1 < text.size() && text[stop + 1] == U'\n' ? 2 : 1);
  }
  FindImages();
  FCache.EndText();
  Place();
  return FLayout;
}

void TTextLayouter::Shape(std::u32string_view text) {
  TParagraph& paragraph = FParagraph;
  paragraph.Chars.clear();
  paragraph.Glyphs.clear();
  paragraph.Pens.clear();
  for (char32_t c : text) {
    // This must come before the control character test, which would otherwise drop the tab. As a
    // space it can also end a wrapped line.
    if (c == U'\t') c = U' ';
    if (c < 0x20 || c == 0x7F) continue;
    TGlyph& glyph = FCache.Find(c);
    // The pen is pushed before the glyph, while Glyphs.back() is still the previous one. Skipped
    // characters push nothing, so Chars, Glyphs and Pens keep matching indices.
    paragraph.Pens.push_back(
        paragraph.Glyphs.empty() ? TAdvance{} : paragraph.Pens.back() + StepAfter(*paragraph.Glyphs.back(), glyph));
    paragraph.Chars.push_back(c);
    paragraph.Glyphs.push_back(&glyph);
  }
}

// The step from one glyph's origin to the next one's.
TAdvance TTextLayouter::StepAfter(const TGlyph& previous, const TGlyph& next) const {
  const TAdvance kerning = FRasterizer.Kerning(previous.Index, next.Index);
  // Extra goes into both kinds of step, so it cancels out of the width difference that SpreadRun
  // shares.
  return {previous.Advance.Layout + FRequest.Extra + kerning.Layout,
          previous.Advance.Drawn + FRequest.Extra + kerning.Drawn};
}

// Each glyph at its drawn steps from where the run starts in the layout, with an equal share of the
// difference between the run's two widths before and after it.
void TTextLayouter::SpreadRun(size_t first, size_t count) {
  // An empty head or tail of a shortened line arrives here with count 0, for which `last` would be
  // wrong or wrap around.
  if (count == 0) return;
  const size_t last = first + count - 1;
  const TAdvance width = FPens[last] - FPens[first] + FGlyphs[last]->Advance;
  // For three glyphs with a layout width of 30 and a drawn width of 27 the share is 1: the glyphs
  // move by 0.5, 1.5 and 2.5, and 0.5 is left at the end. A negative share draws them closer
  // together.
  const double share = (width.Layout - width.Drawn) / static_cast<double>(count);
  for (size_t g = first; g <= last; ++g)
    FDrawnPens[g] =
        FPens[first].Layout + (FPens[g].Drawn - FPens[first].Drawn) + (static_cast<double>(g - first) + 0.5) * share;
}

void TTextLayouter::AddLines() {
  const TParagraph& paragraph = FParagraph;
  const double width = FRequest.Box.Right - FRequest.Box.Left;
  const bool pathEllipsis = (FRequest.Flags & FontPathEllipsis) != 0;
  const bool endEllipsis = (FRequest.Flags & FontEndEllipsis) != 0;
  // A piece that fits is added unchanged. For one too wide the path ellipsis takes precedence over
  // the end ellipsis, and with neither flag it runs past the box.
  auto add = [&](size_t begin, size_t end) {
    if (paragraph.Width(begin, end) <= width)
      AddLine(begin, end);
    else if (pathEllipsis)
      AddLineWithPathEllipsis(begin, end);
    else if (endEllipsis)
      AddLineWithEndEllipsis(begin, end);
    else
      AddLine(begin, end);
  };
  const size_t count = paragraph.Chars.size();
  if (!(FRequest.Flags & FontWordWrap)) return add(0, count);

  const auto& chars = paragraph.Chars;
  size_t begin = 0;
  do {
    // Equal to `begin` means no usable space was found; a space at `begin` itself counts as none,
    // since breaking there would give an empty line.
    size_t lastSpace = begin;
    size_t next = begin;
    // The first character is taken whatever its width, so each line advances and the loop ends
    // even in a box narrower than one glyph.
    while (next < count && (next == begin || paragraph.Width(begin, next + 1) <= width)) {
      if (chars[next] == U' ') lastSpace = next;
      ++next;
    }
    if (next == count) return add(begin, count);
    size_t end = next;
    // The character that no longer fits is itself a space, so the word before it is whole and the
    // line ends there.
    if (chars[next] == U' ') {
      ++next;
    } else if (lastSpace > begin) {
      // With room for four characters, "ab cd" stops at index 4 with lastSpace 2: this line is
      // "ab" and the next starts at index 3.
      end = lastSpace;
      next = lastSpace + 1;
    } else if (pathEllipsis || endEllipsis) {
      // The word is cut by the ellipsis, not broken.
      while (next < count && chars[next] != U' ') ++next;
      // The range now covers the whole word, so `add` finds it too wide and shortens it. Without
      // an ellipsis flag `end` stays at `next` and the word is broken there.
      end = next;
    }
    add(begin, end);
    while (next < count && chars[next] == U' ') ++next;
    // Spaces after a break belong to neither line. If they reach the end of the paragraph the loop
    // stops, so they add no empty line.
    begin = next;
  } while (begin < count);
}

void TTextLayouter::AddLine(size_t begin, size_t end) {
  const TParagraph& paragraph = FParagraph;
  const size_t first = FGlyphs.size();
  FLines.push_back({first, end - begin, paragraph.Width(begin, end)});
  for (size_t i = begin; i < end; ++i) {
    FGlyphs.push_back(paragraph.Glyphs[i]);
    // Pens are rebased so that the line's first glyph stands at 0, wherever in the paragraph the
    // line began.
    FPens.push_back(paragraph.Pens[i] - paragraph.Pens[begin]);
  }
  FDrawnPens.resize(FGlyphs.size());
  SpreadRun(first, end - begin);
}

void TTextLayouter::AddLineWithEndEllipsis(size_t begin, size_t end) {
  const TParagraph& paragraph = FParagraph;
  const double room = FRequest.Box.Right - FRequest.Box.Left - EllipsisWidth();
  // Extra is counted for the gap before the ellipsis. Trailing spaces are dropped next, so that
  // the ellipsis follows a visible character. When the room is too small or negative everything
  // goes and the ellipsis stands alone.
  size_t kept = end;
  while (kept > begin && paragraph.Width(begin, kept) + FRequest.Extra > room) --kept;
  while (kept > begin && paragraph.Chars[kept - 1] == U' ') --kept;
  AddJoinedLine(begin, kept, end, end);
}

void TTextLayouter::AddLineWithPathEllipsis(size_t begin, size_t end) {
  const TParagraph& paragraph = FParagraph;
  const double room = FRequest.Box.Right - FRequest.Box.Left - EllipsisWidth();
  // `end` stands for no separator; otherwise the last one found wins.
  size_t separator = end;
  for (size_t i = begin; i < end; ++i)
    if (IsSeparator(paragraph.Chars[i])) separator = i;
  const bool hasSeparator = separator != end;
  // The separator itself goes to the tail: "a/b/c.txt" splits into "a/b" and "/c.txt". Without one
  // the split is in the middle, and nothing is missing until the loop below removes characters on
  // either side of it.
  size_t headEnd = hasSeparator ? separator : begin + (end - begin) / 2;
  size_t tailBegin = headEnd;
  auto fits = [&] {
    // Each side that still has characters also pays for one gap to the ellipsis; an empty side
    // costs nothing.
    const double head = headEnd > begin ? paragraph.Width(begin, headEnd) + FRequest.Extra : 0;
    const double tail = tailBegin < end ? paragraph.Width(tailBegin, end) + FRequest.Extra : 0;
    return head + tail <= room;
  };
  // With a separator the head goes first and the file name last; without one both ends shrink evenly.
  while (!fits() && (headEnd > begin || tailBegin < end)) {
    // Without a separator, seven characters start as 3 and 4 and shrink to 3 and 3, 2 and 3, then
    // 2 and 2. When this is false the tail still has a character, because the loop condition
    // requires one side to be non-empty.
    const bool shrinkHead = headEnd > begin && (hasSeparator || headEnd - begin >= end - tailBegin || tailBegin == end);
    if (shrinkHead)
      --headEnd;
    else
      ++tailBegin;
  }
  AddJoinedLine(begin, headEnd, tailBegin, end);
}

void TTextLayouter::AddJoinedLine(size_t begin, size_t headEnd, size_t tailBegin, size_t end) {
  const TParagraph& paragraph = FParagraph;
  const size_t first = FGlyphs.size();
  // Pens are computed anew rather than copied, because the glyphs at the joins have new neighbours
  // and so other kerning.
  auto append = [&](TGlyph* glyph) {
    FPens.push_back(FGlyphs.size() == first ? TAdvance{} : FPens.back() + StepAfter(*FGlyphs.back(), *glyph));
    FGlyphs.push_back(glyph);
  };
  for (size_t i = begin; i < headEnd; ++i) append(paragraph.Glyphs[i]);
  const size_t ellipsis = FGlyphs.size();
  for (TGlyph* glyph : Ellipsis()) append(glyph);
  const size_t tail = FGlyphs.size();
  for (size_t i = tailBegin; i < end; ++i) append(paragraph.Glyphs[i]);
  // Ellipsis() gives at least one glyph, so back() is valid even when head and tail are both
  // empty.
  FLines.push_back({first, FGlyphs.size() - first, FPens.back().Layout + FGlyphs.back()->Advance.Layout});
  FDrawnPens.resize(FGlyphs.size());
  // The runs are spread separately, so the head's spacing does not depend on the ellipsis or the
  // tail.
  SpreadRun(first, ellipsis - first);
  SpreadRun(ellipsis, tail - ellipsis);
  SpreadRun(tail, FGlyphs.size() - tail);
}

const std::vector<TGlyph*>& TTextLayouter::Ellipsis() {
  // Looked up at most once for each text, and only when a line is shortened, as LayOut clears the
  // list. A font without the single character gets three full stops.
  if (FEllipsis.empty()) {
    if (FRasterizer.HasGlyph(U'\u2026'))
      FEllipsis.push_back(&FCache.Find(U'\u2026'));
    else
      FEllipsis.assign(3, &FCache.Find(U'.'));
  }
  return FEllipsis;
}

double TTextLayouter::EllipsisWidth() {
  const std::vector<TGlyph*>& ellipsis = Ellipsis();
  double pen = 0;
  // Three dots of advance 4 with Extra 1 and no kerning measure 5 + 5 + 4 = 14.
  for (size_t i = 1; i < ellipsis.size(); ++i) pen += StepAfter(*ellipsis[i - 1], *ellipsis[i]).Layout;
  return pen + ellipsis.back()->Advance.Layout;
}

// Each glyph's drawn origin, to the nearest phase: lines start on whole pixels, so the phase is the pen's.
// The images only where the pixels are wanted, or needed to keep the text inside its box.
// Phases are a power of two: the shift floors, and the phase is the remainder's never negative bits.
void TTextLayouter::FindImages() {
  const bool images = FRequest.Ink || (FRequest.Flags & FontKeepInside) != 0;
  const int32_t phases = FRasterizer.Phases();
  const int32_t shift = std::countr_zero(static_cast<uint32_t>(phases));
  FOffsets.resize(FGlyphs.size());
  // Left empty when no images are wanted, which Place tests before it indexes the list.
  FImages.assign(images ? FGlyphs.size() : 0, nullptr);
  for (size_t g = 0; g < FGlyphs.size(); ++g) {
    // With 4 phases a pen of 2.3 rounds to position 9: offset 2, phase 1. A pen of -0.3 gives -1:
    // offset -1, phase 3, which is -0.25.
    const int64_t position = std::llround(FDrawnPens[g] * phases);
    FOffsets[g] = position >> shift;
    if (images) FImages[g] = &FCache.Image(*FGlyphs[g], static_cast<int32_t>(position & (phases - 1)));
  }
}

void TTextLayouter::Place() {
  const TFaceMetrics& metrics = FRasterizer.Metrics();
  const TBox& box = FRequest.Box;
  const uint32_t flags = FRequest.Flags;
  const double lineHeight = metrics.LineHeight();
  const double pitch = lineHeight * FRequest.YSpacing;
  const size_t lineCount = FLines.size();
  // The spacing factor applies between lines only: three lines of height 20 at spacing 1.5 take 2
  // * 30 + 20 = 80.
  const double height = static_cast<double>(lineCount - 1) * pitch + lineHeight;
  const double middle = (box.Top + box.Bottom) / 2;
  // From the text's top to the middle of the span from the first line's `letterHeight` to the last baseline.
  auto centredSpan = [&](double letterHeight) {
    // With ascender 16, letter height 12 and one line this is 10, so the baseline lands 6 below
    // the middle and the letters' tops 6 above it.
    return (2 * metrics.Ascender - letterHeight + static_cast<double>(lineCount - 1) * pitch) / 2;
  };

  double top = box.Top;
  switch (flags & FontAlignVertical) {
    case FontAlignBottom:
      top = box.Bottom - height;
      break;
    case FontAlignVCenter:
      top = middle - centredSpan(metrics.CapHeight);
      break;
    case FontAlignVCenterUpper:
      top = middle - centredSpan(metrics.XHeight);
      break;
    default:
      break;
  }

  const bool keepInside = (flags & FontKeepInside) != 0;
  FBaselines.resize(lineCount);
  TExtent rows;
  // The nominal height counts besides the pixels, so the text's own rows are kept inside even
  // where its glyphs have no coverage.
  rows.Add(0, static_cast<int64_t>(std::ceil(height)));
  for (size_t i = 0; i < lineCount; ++i) {
    // Each baseline is rounded from the text's top, so errors do not add up: ascender 16 and pitch
    // 20.4 give 16, 36 and 57.
    FBaselines[i] = std::llround(metrics.Ascender + static_cast<double>(i) * pitch);
    if (!keepInside) continue;
    const TLine& line = FLines[i];
    for (size_t g = line.First; g < line.First + line.Count; ++g) AddRows(rows, *FImages[g], FBaselines[i]);
  }
  auto blockTop = std::llround(top);
  // The block moves as a whole, which keeps the distances between its lines; columns are corrected
  // line by line further down.
  if (keepInside) blockTop = KeptInside(blockTop, rows.Low, rows.High, box.Top, box.Bottom);

  TTextLayout& layout = FLayout;
  layout.Glyphs.clear();
  layout.Lines = static_cast<int32_t>(lineCount);
  // Left and Right start crossed, so the first line sets both and later ones widen them.
  layout.LayoutBox = {std::numeric_limits<double>::max(), static_cast<double>(blockTop),
                      std::numeric_limits<double>::lowest(), static_cast<double>(blockTop) + height};
  TExtent inkColumns, inkRows;
  for (size_t i = 0; i < lineCount; ++i) {
    const TLine& line = FLines[i];
    const size_t last = line.First + line.Count;
    double start = box.Left;
    // A line wider than the box gets a start left of it here, and when centred overhangs both
    // sides equally, until FontKeepInside moves it.
    if ((flags & FontAlignHorizontal) == FontAlignRight) start = box.Right - line.Width;
    if ((flags & FontAlignHorizontal) == FontAlignHCenter) start = box.Left + (box.Right - box.Left - line.Width) / 2;
    auto lineStart = std::llround(start);
    if (keepInside) {
      TExtent columns;
      columns.Add(0, static_cast<int64_t>(std::ceil(line.Width)));
      for (size_t g = line.First; g < last; ++g) AddColumns(columns, *FImages[g], FOffsets[g]);
      lineStart = KeptInside(lineStart, columns.Low, columns.High, box.Left, box.Right);
    }
    layout.LayoutBox.Left = std::min(layout.LayoutBox.Left, static_cast<double>(lineStart));
    layout.LayoutBox.Right = std::max(layout.LayoutBox.Right, static_cast<double>(lineStart) + line.Width);
    if (FImages.empty()) continue;
    const int64_t y = blockTop + FBaselines[i];
    for (size_t g = line.First; g < last; ++g) {
      const TGlyphImage& image = *FImages[g];
      if (!image.Drawable()) continue;
      const int64_t x = lineStart + FOffsets[g];
      // The placed glyph points to the cache's image and does not copy it.
      layout.Glyphs.push_back({&image, x, y});
      AddColumns(inkColumns, image, x);
      AddRows(inkRows, image, y);
    }
  }
  // Set on every call because FLayout is reused. Rows and columns are added from the same coverage
  // parts, so testing the columns answers for both.
  layout.HasInk = !inkColumns.Empty();
  if (layout.HasInk)
    layout.InkBox = {static_cast<double>(inkColumns.Low), static_cast<double>(inkRows.Low),
                     static_cast<double>(inkColumns.High), static_cast<double>(inkRows.High)};
}
