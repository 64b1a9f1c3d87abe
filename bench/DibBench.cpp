// The bitmap's row loops beside memcpy of the same bytes: a fill at opacity 128 and a premultiplied
// composite should each reach at least half of the copy's bytes per second. Beside them the time of one
// call of the knob's typical shapes: an anti-aliased disc, rings, a pointer line, a lobed highlight and the
// renderer's ring.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "src/graphics/DIBRows.h"
#include "src/graphics/DIBmp.h"

namespace {

int64_t BitmapBytes(const benchmark::State& state) { return state.range(0) * state.range(1) * 4; }

// Premultiplied pixels of every opacity, as a composited layer holds them.
void FillLayer(TDIB& dib) {
  std::mt19937 random(1);
  for (int32_t y = 0; y < dib.Height(); ++y) {
    for (int32_t x = 0; x < dib.Width(); ++x) {
      const auto alpha = static_cast<uint32_t>(random() & 0xFF);
      const auto channel = [&] { return alpha ? static_cast<uint32_t>(random() % (alpha + 1)) : 0u; };
      dib.SetPixel(x, y, alpha << 24 | channel() << 16 | channel() << 8 | channel());
    }
  }
}

void MemcpyOfTheBitmap(benchmark::State& state) {
  std::vector<uint8_t> from(static_cast<size_t>(BitmapBytes(state)), 1), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * BitmapBytes(state));
}

void FillRectAtOpacity128(benchmark::State& state) {
  const auto width = static_cast<int32_t>(state.range(0)), height = static_cast<int32_t>(state.range(1));
  TDIB dib(width, height, 32);
  for (auto _ : state) {
    dib.FillRect({0, 0, width, height}, 0xFF3080C0, 128);
    benchmark::DoNotOptimize(dib.Bits());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * BitmapBytes(state));
}

void AlphaDrawToAtOpacity256(benchmark::State& state) {
  const auto width = static_cast<int32_t>(state.range(0)), height = static_cast<int32_t>(state.range(1));
  TDIB layer(width, height, 32), dest(width, height, 32);
  FillLayer(layer);
  dest.FillRect({0, 0, width, height}, 0xFF204060, 256);
  for (auto _ : state) {
    layer.AlphaDrawTo(dest, 0, 0, {0, 0, width, height}, 256);
    benchmark::DoNotOptimize(dest.Bits());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * BitmapBytes(state));
}

// The same two loops as processors without AVX2 run them, over the bitmap's pixels as one run.
void Sse2FillAtOpacity128(benchmark::State& state) {
  std::vector<uint32_t> pixels(static_cast<size_t>(state.range(0) * state.range(1)), 0xFF204060);
  for (auto _ : state) {
    DIBRows::Sse2::MixColour32(pixels.data(), pixels.size(), 0xFF3080C0, 128);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * BitmapBytes(state));
}

void Sse2AlphaDrawAtOpacity256(benchmark::State& state) {
  const auto width = static_cast<int32_t>(state.range(0)), height = static_cast<int32_t>(state.range(1));
  TDIB layer(width, height, 32);
  FillLayer(layer);
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF204060);
  const auto* source = reinterpret_cast<const uint32_t*>(layer.Bits());
  for (auto _ : state) {
    DIBRows::Sse2::AlphaDraw32(pixels.data(), source, pixels.size(), 256);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * BitmapBytes(state));
}

void EditorAndScreenSizes(benchmark::internal::Benchmark* benchmark) { benchmark->Args({335, 55})->Args({1920, 1080}); }

// The graphics unit started for a benchmark's time, so the shapes use the DSP library beside the program.
class TGraphicsUnit {
 public:
  TGraphicsUnit() { DIBmp::Initialization(); }
  ~TGraphicsUnit() { DIBmp::Finalization(); }
  TGraphicsUnit(const TGraphicsUnit&) = delete;
  TGraphicsUnit& operator=(const TGraphicsUnit&) = delete;
};

// A disc of radius 20 on a knob-sized bitmap: the span method, two edge bands and a fill per row.
void RingFDiscOfRadius20(benchmark::State& state) {
  const TGraphicsUnit unit;
  TDIB dib(46, 46, 32);
  for (auto _ : state) {
    dib.RingF(22.5f, 22.5f, 0.0f, 20.0f, 0xFF3080C0, 0.75f);
    benchmark::DoNotOptimize(dib.Bits());
    benchmark::ClobberMemory();
  }
}

// A knob's rings: a wide one pixel by pixel and a thin one through its two edge bands per row.
void RingFWideRing(benchmark::State& state) {
  const TGraphicsUnit unit;
  TDIB dib(46, 46, 32);
  for (auto _ : state) {
    dib.RingF(22.5f, 22.5f, 10.0f, 20.0f, 0xFF3080C0, 0.75f);
    benchmark::DoNotOptimize(dib.Bits());
    benchmark::ClobberMemory();
  }
}

void RingFThinRing(benchmark::State& state) {
  const TGraphicsUnit unit;
  TDIB dib(46, 46, 32);
  for (auto _ : state) {
    dib.RingF(22.5f, 22.5f, 17.0f, 20.0f, 0xFF3080C0, 0.75f);
    benchmark::DoNotOptimize(dib.Bits());
    benchmark::ClobberMemory();
  }
}

// A knob's pointer: a slanted capsule 16 pixels long.
void LineFPointer(benchmark::State& state) {
  const TGraphicsUnit unit;
  TDIB dib(46, 46, 32);
  for (auto _ : state) {
    dib.LineF(22.5f, 22.5f, 33.8f, 11.2f, 1.5f, 0xFFE0E0E0, 0, 1.0f);
    benchmark::DoNotOptimize(dib.Bits());
    benchmark::ClobberMemory();
  }
}

// A knob's lobed highlight: a ring of radius 20 with four lobes, squared, fading to the centre.
void AngularRingFHighlight(benchmark::State& state) {
  const TGraphicsUnit unit;
  TDIB dib(46, 46, 32);
  for (auto _ : state) {
    dib.AngularRingF(22.5f, 22.5f, 4.0f, 20.0f, 0xFFFFFFFF, 0.5f, 4, arSquared | arFadeToCentre, 0.3f, 0.0f, 0.0f,
                     -0.2f);
    benchmark::DoNotOptimize(dib.Bits());
    benchmark::ClobberMemory();
  }
}

// The knob's face and rim through the DSP library's renderer (skipped without it).
void AggRingOfTheKnob(benchmark::State& state) {
  DIBmp::Initialization();
  TDIB dib(46, 40, 32);
  if (!dib.Agg()) {
    state.SkipWithError("the DSP library was not found");
  } else {
    dib.AggSetGradient(0xFF505050, 0xFF202020, 0.5f, 0, 1);
    dib.Agg()->Operations->LinearGradient(dib.Agg(), 0, 0, 0, 40, 1);
    dib.Agg()->Operations->NoLine(dib.Agg());
    for (auto _ : state) {
      dib.AggRing(23, 20, 12.558, 1.4);
      benchmark::DoNotOptimize(dib.Bits());
      benchmark::ClobberMemory();
    }
  }
  dib.FreeAgg();
  DIBmp::Finalization();
}

BENCHMARK(MemcpyOfTheBitmap)->Apply(EditorAndScreenSizes);
BENCHMARK(FillRectAtOpacity128)->Apply(EditorAndScreenSizes);
BENCHMARK(AlphaDrawToAtOpacity256)->Apply(EditorAndScreenSizes);
BENCHMARK(Sse2FillAtOpacity128)->Apply(EditorAndScreenSizes);
BENCHMARK(Sse2AlphaDrawAtOpacity256)->Apply(EditorAndScreenSizes);
BENCHMARK(RingFDiscOfRadius20);
BENCHMARK(RingFWideRing);
BENCHMARK(RingFThinRing);
BENCHMARK(LineFPointer);
BENCHMARK(AngularRingFHighlight);
BENCHMARK(AggRingOfTheKnob);

}  // namespace

BENCHMARK_MAIN();
