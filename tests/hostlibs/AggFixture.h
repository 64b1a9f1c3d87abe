#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "hostlibs/dsp/AggRenderer.h"

namespace aggtest {

// The DSP library as the plug-in binds it: by file name from the build's output folder, then by name of
// its export. Loaded once for the whole test program.
std::string DspLibraryPath();
TAggCreateInstance CreateInstance();

// A premultiplied 32-bit bitmap whose every pixel starts as the sentinel, so any change shows.
class TBitmap {
 public:
  TBitmap(int32_t width, int32_t height, uint32_t sentinel);
  uint32_t At(int32_t x, int32_t y) const { return Pixels[static_cast<size_t>(y * Width + x)]; }
  void* Bits() { return Pixels.data(); }
  int32_t Stride() const { return Width * 4; }
  const int32_t Width;
  const int32_t Height;
  const uint32_t Sentinel;
  // Pixels that differ from the sentinel, as (x, y).
  std::vector<std::pair<int32_t, int32_t>> Changed() const;
  bool AllPremultiplied() const;

 private:
  std::vector<uint32_t> Pixels;
};

uint8_t Channel(uint32_t pixel, int shift);
inline uint8_t Alpha(uint32_t pixel) { return Channel(pixel, 24); }
bool IsPremultiplied(uint32_t pixel);

// A renderer from the factory, attached to a bitmap and released at the end of the test. Operations are
// called through the table: renderer(&TAggRendererOperations::Rectangle, 1.0, 2.0, 3.0, 4.0).
class TRenderer {
 public:
  explicit TRenderer(TBitmap& bitmap);
  ~TRenderer();
  TRenderer(const TRenderer&) = delete;
  TRenderer& operator=(const TRenderer&) = delete;

  template <class Slot, class... Arguments>
  auto operator()(Slot TAggRendererOperations::*slot, Arguments... arguments) {
    return (Renderer->Operations->*slot)(Renderer, arguments...);
  }

  // Fills table `kind` with entry i = the opaque colour whose blue is i and whose green is 255 - i.
  void FillRampTable(int32_t kind);
  void FillTable(int32_t kind, uint32_t colour);

 private:
  TAggRenderer* Renderer;
};

// The ramp table's entry index shown by a pixel painted from it.
int32_t RampEntry(uint32_t pixel);

}  // namespace aggtest
