/*
 * Draws or measures text by handing a font a record whose coordinates are relative to the bitmap's
 * clip rectangle, then converting measured boxes back to the caller's frame. TextOutF does the
 * work in doubles and puts back any clip rectangle it narrowed; TextOut wraps it for integer
 * rectangles.
 */
#include <algorithm>
#include <cmath>

#include "src/graphics/DIBmp.h"
#include "src/graphics/QuickFont.h"

using Platform::TRect;

namespace {

// Rounded to nearest, ties to even; edges far outside any bitmap are held where integer sums stay exact.
int32_t RoundEdge(double value) {
  // NaN and huge values must be dealt with before the cast, which is undefined for them. In the
  // default rounding mode 2.5 gives 2 and 3.5 gives 4.
  constexpr double Limit = 1 << 30;
  if (std::isnan(value)) return 0;
  return static_cast<int32_t>(std::nearbyint(std::clamp(value, -Limit, Limit)));
}

TRect Rounded(const TRectD& rect) {
  return {RoundEdge(rect.Left), RoundEdge(rect.Top), RoundEdge(rect.Right), RoundEdge(rect.Bottom)};
}

}  // namespace

void TDIB::TextOutF(TQuickFont& font, const std::u16string& text, TRectD& rect, uint32_t flags, uint32_t colour,
                    int32_t alpha) {
  const uint32_t measuring = flags & qfMeasuring;
  // Measuring goes on even when nothing would be visible.
  if (alpha <= 0 && !measuring) return;
  const TRect saved = FClipRect;
  const bool narrowed = (flags & qfClipToRect) != 0;
  if (narrowed && !IntersectClipRect(Rounded(rect))) {
    SetClipRect(saved);
    if (measuring) rect = {};
    return;
  }

  TFontTextRecord record{};
  // For other depths or an empty clip the record keeps its initial pixel fields, but the font is
  // still run, so measuring works there too.
  if (FBitCount == 32 && !Empty() && !ClipIsEmpty()) {
    record.Pixels = PixelPtr(FClipRect.Left, FClipRect.Top);
    record.Stride = static_cast<int32_t>(FStride);
    record.ClipWidth = FClipRect.Right - FClipRect.Left;
    record.ClipHeight = FClipRect.Bottom - FClipRect.Top;
  }
  const double left = FClipRect.Left;
  // With the clip's top at 10, a YOffset of 2 and rect.Top 15, layoutTop is 8 and record.Top is 7.
  // A layout top of 7 goes back to 15, an ink top of 7 to 17.
  const double layoutTop = FClipRect.Top - font.YOffset();
  record.Left = rect.Left - left;
  record.Top = rect.Top - layoutTop;
  record.Right = rect.Right - left;
  record.Bottom = rect.Bottom - layoutTop;
  record.Colour = colour;
  record.Alpha = alpha;
  record.Flags = flags;
  const bool ran = font.RunTextRecord(record, text);

  if (measuring && !ran) {
    rect.Right = rect.Left;
    rect.Bottom = rect.Top;
  } else if (measuring) {
    // The pixels' box is where the text went; the layout box is given back in the caller's frame, before
    // the font's vertical shift.
    const double top = measuring == qfMeasureInk ? static_cast<double>(FClipRect.Top) : layoutTop;
    rect = {record.Left + left, record.Top + top, record.Right + left, record.Bottom + top};
  }
  // Comes last because the ink box above still reads the narrowed clip rectangle.
  if (narrowed) SetClipRect(saved);
}

void TDIB::TextOut(TQuickFont& font, const std::u16string& text, TRect& rect, uint32_t flags, uint32_t colour,
                   int32_t alpha) {
  TRectD exact{static_cast<double>(rect.Left), static_cast<double>(rect.Top), static_cast<double>(rect.Right),
               static_cast<double>(rect.Bottom)};
  TextOutF(font, text, exact, flags, colour, alpha);
  if (flags & qfMeasuring) rect = Rounded(exact);
}
