/*
 * Loads the DSP library, wraps its renderer for the tests and examines the bitmaps it paints. A
 * TRenderer gets its object from the factory, attaches the bitmap's own pixel memory and releases
 * the object when destroyed, so the bitmap has to outlive the drawing.
 */
#include "tests/hostlibs/AggFixture.h"

#include <dlfcn.h>

#include <algorithm>
#include <stdexcept>

namespace aggtest {

std::string DspLibraryPath() { return std::string(DSP_BIN_DIR) + "/dsp_ippv2_x64.so"; }

// The static runs the loader once. If dlopen fails, the exception leaves it uninitialised and the
// next call tries again. The library is not closed, so the factory pointer stays valid.
TAggCreateInstance CreateInstance() {
  static const TAggCreateInstance factory = [] {
    void* library = dlopen(DspLibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) throw std::runtime_error(dlerror());
    return reinterpret_cast<TAggCreateInstance>(dlsym(library, "AggCreateInstance"));
  }();
  return factory;
}

TBitmap::TBitmap(int32_t width, int32_t height, uint32_t sentinel)
    : Width(width), Height(height), Sentinel(sentinel), Pixels(static_cast<size_t>(width * height), sentinel) {}

// A pixel painted in exactly the sentinel's value goes unnoticed, so callers pick one their
// drawing can't produce.
std::vector<std::pair<int32_t, int32_t>> TBitmap::Changed() const {
  std::vector<std::pair<int32_t, int32_t>> changed;
  for (int32_t y = 0; y < Height; ++y) {
    for (int32_t x = 0; x < Width; ++x) {
      if (At(x, y) != Sentinel) changed.emplace_back(x, y);
    }
  }
  return changed;
}

bool TBitmap::AllPremultiplied() const { return std::all_of(Pixels.begin(), Pixels.end(), IsPremultiplied); }

uint8_t Channel(uint32_t pixel, int shift) { return static_cast<uint8_t>(pixel >> shift); }

bool IsPremultiplied(uint32_t pixel) {
  return Channel(pixel, 16) <= Alpha(pixel) && Channel(pixel, 8) <= Alpha(pixel) && Channel(pixel, 0) <= Alpha(pixel);
}

TRenderer::TRenderer(TBitmap& bitmap) : Renderer(CreateInstance()(&bitmap)) {
  if (!Renderer) throw std::runtime_error("AggCreateInstance gave no renderer");
  (*this)(&TAggRendererOperations::Attach, bitmap.Bits(), bitmap.Width, bitmap.Height, bitmap.Stride());
}

TRenderer::~TRenderer() { Renderer->Operations->Release(Renderer); }

void TRenderer::FillRampTable(int32_t kind) {
  TAggGradientEntry* table = (*this)(&TAggRendererOperations::GradientTable, kind);
  // Entries hold blue, green, red and alpha as bytes times 128. The largest, 255 * 128 = 32640,
  // still fits an int16_t.
  for (int16_t i = 0; i < static_cast<int16_t>(AggGradientTableSize); ++i) {
    table[i] = {static_cast<int16_t>(i * 128), static_cast<int16_t>((255 - i) * 128), 0, 255 * 128};
  }
}

void TRenderer::FillTable(int32_t kind, uint32_t colour) {
  TAggGradientEntry* table = (*this)(&TAggRendererOperations::GradientTable, kind);
  const auto scaled = [colour](int shift) { return static_cast<int16_t>(Channel(colour, shift) * 128); };
  std::fill_n(table, AggGradientTableSize, TAggGradientEntry{scaled(0), scaled(8), scaled(16), scaled(24)});
}

// Blue carries the index in the ramp; an unpainted pixel of a zeroed bitmap reads as 0 too.
int32_t RampEntry(uint32_t pixel) { return Channel(pixel, 0); }

}  // namespace aggtest
