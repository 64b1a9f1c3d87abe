// The font-cache library as the editor uses it: its four texts drawn with a warm glyph cache, a
// 40-character caption measured, and, for scale, the same four texts with a font acquired cold each time.

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "hostlibs/fontcache/FontCache.h"

namespace {

struct TLibrary {
  TFontCacheAcquireFont AcquireFont;
};

// The library is loaded once, on the first call, and a failed load ends the program. The handle is
// never closed, so the function pointer stays usable until exit.
const TLibrary& Library() {
  static const TLibrary library = [] {
    void* handle = dlopen(FONTCACHE_BIN_DIR "/RuvadUvezEdeza_x64.so", RTLD_NOW | RTLD_LOCAL);
    if (!handle) abort();
    return TLibrary{reinterpret_cast<TFontCacheAcquireFont>(dlsym(handle, "FontCache_AcquireFont"))};
  }();
  return library;
}

const char* const OpenSans = "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf";
// The editor's caption font: 11 pixels, slightly thinned and narrowed.
constexpr TFontAttributes Caption{0, 11, 0.96f, -0.075f, 0, 0, 1, FontFilterDefault, FontHintingDefault, 0};

// The box is in pixels of the panel, and Flags go to the text call unchanged.
struct TText {
  const char16_t* Text;
  double Left, Top, Right, Bottom;
  uint32_t Flags;
};

// Two centred plates and two left-aligned read-outs, as the editor's 335 × 55 panel has them.
constexpr TText EditorTexts[] = {{u"FREQ", 59, 5, 165, 21, 0x8002 | FontAlignVCenter},
                                 {u"AMOUNT", 224, 5, 330, 21, 0x8002 | FontAlignVCenter},
                                 {u"60 Hz", 60, 31, 162, 45, 0x8000},
                                 {u"2.50", 225, 31, 327, 45, 0x8000}};

class TPanel {
 public:
  // One 32-bit value for each pixel of the 335 × 55 panel. Nothing resets them between draws, so
  // each draw goes over what earlier ones left and no clearing is timed.
  TPanel() : FPixels(335 * 55, 0xFF444D53) {}

  void Draw(TFontObject* font) {
    for (const TText& text : EditorTexts) {
      TFontTextRecord record{};
      record.Pixels = FPixels.data();
      // The stride counts bytes: 335 pixels of 4 bytes make 1340. It and the clip sizes must agree
      // with the size of FPixels.
      record.Stride = 335 * 4;
      record.ClipWidth = 335;
      record.ClipHeight = 55;
      record.Left = text.Left;
      record.Top = text.Top;
      record.Right = text.Right;
      record.Bottom = text.Bottom;
      record.Text = text.Text;
      record.Colour = 0xFFB7B0A2;
      record.Alpha = 272;
      record.Flags = text.Flags;
      record.YSpacing = 1;
      record.MaxXSpacing = 8;
      font->Operations->Text(font, &record);
    }
    benchmark::DoNotOptimize(FPixels.data());
  }

 private:
  std::vector<uint32_t> FPixels;
};

void DrawEditorTexts(benchmark::State& state) {
  TFontObject* font = Library().AcquireFont(OpenSans, &Caption);
  TPanel panel;
  // This untimed draw fills the glyph cache, so that the loop meets only glyphs drawn before.
  panel.Draw(font);
  for (auto _ : state) panel.Draw(font);
  // One iteration draws the four entries of EditorTexts, so this factor must follow the table's
  // length.
  state.SetItemsProcessed(state.iterations() * 4);
  font->Operations->Release(font);
}
BENCHMARK(DrawEditorTexts);

void DrawEditorTextsCold(benchmark::State& state) {
  TPanel panel;
  for (auto _ : state) {
    // Acquiring and releasing stay inside the timed loop, so their cost counts with the drawing.
    TFontObject* font = Library().AcquireFont(OpenSans, &Caption);
    panel.Draw(font);
    font->Operations->Release(font);
  }
  state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(DrawEditorTextsCold);

void MeasureCaption(benchmark::State& state) {
  TFontObject* font = Library().AcquireFont(OpenSans, &Caption);
  const std::u16string caption = u"Low end boost: frequency and amount 60Hz";
  for (auto _ : state) {
    // Right goes in as the limit of the box and is read after the call as a result, so each pass
    // starts from a new record.
    TFontTextRecord record{};
    // The box is far larger than the caption needs, so its edges don't limit the measurement. No
    // pixels are set, because the flags ask for measuring only.
    record.Right = 1048576;
    record.Bottom = 1048576;
    record.Text = caption.c_str();
    record.Alpha = 256;
    record.Flags = 0x8000 | FontMeasureLayout | FontMeasureInk | FontMeasureOnly;
    record.YSpacing = 1;
    record.MaxXSpacing = 8;
    font->Operations->Text(font, &record);
    benchmark::DoNotOptimize(record.Right);
  }
  font->Operations->Release(font);
}
BENCHMARK(MeasureCaption);

}  // namespace

BENCHMARK_MAIN();
