/*
 * Times drawing four short labels into one off-screen bitmap, and measuring the width of a longer
 * caption. Each benchmark brings the font unit up first, then sets up its fonts, and enters the
 * timed loop after that. The bitmap is not cleared between passes, so the labels are drawn over
 * their earlier selves.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "src/graphics/DIBmp.h"
#include "src/graphics/QuickFont.h"

using Platform::TRect;

// Text through the vector font and the font-cache library beside the program, with the glyphs cached: what
// an editor repaint costs in text.
namespace {

// Declare it before any font: locals are destroyed in reverse order, so the fonts go before
// Finalization runs.
struct TFontUnit {
  TFontUnit() { QuickFont::Initialization(); }
  ~TFontUnit() { QuickFont::Finalization(); }
};

struct TEditorText {
  std::u16string Text;
  TQuickFont* Font;
  TRect Rect;
  uint32_t Flags;
  int32_t Alpha;
};

void BM_EditorTexts(benchmark::State& state) {
  TFontUnit unit;
  TQuickFont caption;
  caption.SetName(u"Arial");
  caption.SetHeight(9);
  caption.SetWeight(0.5f);
  caption.SetXSpacing(0.65);
  TQuickFont readOut;
  readOut.SetName(u"P_Normal");
  const TEditorText texts[] = {{u"FREQ", &caption, {59, 5, 165, 21}, 0x1A, 256},
                               {u"AMOUNT", &caption, {224, 5, 330, 21}, 0x1A, 256},
                               {u"60 Hz", &readOut, {60, 31, 162, 45}, 0, 256},
                               {u"Reset", &readOut, {8, 2, 120, 20}, 0x18, 272}};
  TDIB dib(335, 55);
  for (auto _ : state) {
    for (const TEditorText& text : texts) {
      // A fresh copy per call keeps the table's rectangle the same in each pass.
      TRect rect = text.Rect;
      dib.TextOut(*text.Font, text.Text, rect, text.Flags, 0xFFB7B0A2, text.Alpha);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_EditorTexts);

void BM_MeasureCaption(benchmark::State& state) {
  TFontUnit unit;
  TQuickFont font;
  font.SetName(u"P_Normal");
  const std::u16string caption = u"Low-end boost: frequency and amount (Hz)";
  for (auto _ : state) benchmark::DoNotOptimize(font.MeasureText(caption, 0));
  state.SetLabel(std::to_string(caption.size()) + " characters");
}
BENCHMARK(BM_MeasureCaption);

}  // namespace

BENCHMARK_MAIN();
