// Speed of the float row primitives and of the strip resize, beside the plain per-value library calls.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "src/support/FloatRows.h"
#include "src/support/ImageResize.h"

namespace {

// The seed is fixed, so the same length and range give the same values on each call, and a
// primitive and its library counterpart work on identical input.
std::vector<float> Row(size_t length, float low, float high) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> value(low, high);
  std::vector<float> row(length);
  for (float& v : row) v = value(random);
  return row;
}

// The rows are built before the loop, so the timing covers just the operation and the two
// barriers. The operation gets the input, a separate output and the count; items are values, which
// makes the rates at different lengths comparable.
template <class Operation>
void RowBench(benchmark::State& state, float low, float high, Operation operation) {
  const std::vector<float> in = Row(size_t(state.range(0)), low, high);
  std::vector<float> out(in.size());
  for (auto _ : state) {
    operation(in.data(), out.data(), int(in.size()));
    // Without these barriers the compiler could drop an inlined loop whose results are not read.
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

// The range starts at zero, so no root is NaN.
void Sqrt(benchmark::State& state) {
  RowBench(state, 0.0f, 1e4f, [](const float* s, float* d, int n) { FloatRows::Sqrt(s, d, n); });
}
// From exp(-20), about 2e-9, to exp(5), about 148, the results stay normal floats, clear of
// overflow and denormals.
void Exp(benchmark::State& state) { RowBench(state, -20.0f, 5.0f, FloatRows::Exp); }
void Atan(benchmark::State& state) { RowBench(state, -50.0f, 50.0f, FloatRows::Atan); }

void LibmSqrt(benchmark::State& state) {
  RowBench(state, 0.0f, 1e4f, [](const float* s, float* d, int n) {
    for (int i = 0; i < n; ++i) d[i] = std::sqrt(s[i]);
  });
}
void LibmExp(benchmark::State& state) {
  RowBench(state, -20.0f, 5.0f, [](const float* s, float* d, int n) {
    for (int i = 0; i < n; ++i) d[i] = std::exp(s[i]);
  });
}
void LibmAtan(benchmark::State& state) {
  RowBench(state, -50.0f, 50.0f, [](const float* s, float* d, int n) {
    for (int i = 0; i < n; ++i) d[i] = std::atan(s[i]);
  });
}

// RowBench writes floats, so the integer output needs a loop of its own. Inputs within ±300 fit an
// int32_t in any rounding.
void ConvertNearest(benchmark::State& state) {
  const std::vector<float> in = Row(size_t(state.range(0)), -300.0f, 300.0f);
  std::vector<int32_t> out(in.size());
  for (auto _ : state) {
    FloatRows::ToInt32(in.data(), out.data(), int(in.size()), FloatRows::TRounding::NearestEven, 0);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

// A 335 × 55 strip of 4-channel pixels to twice its size, as a display at 192 pixels per inch asks.
void ResizeStrip(benchmark::State& state, ImageResize::TFilter filter) {
  constexpr int Width = 335, Height = 55;
  // The target takes 16 bytes per source pixel, 4 channels times 2 × 2 pixels: 294,800 bytes
  // against 73,700.
  std::vector<uint8_t> source(size_t(Width * Height * 4)), target(size_t(Width * Height * 16));
  std::mt19937 random(9);
  for (uint8_t& b : source) b = uint8_t(random());
  const ImageResize::TRect from{0, 0, Width, Height}, to{0, 0, 2 * Width, 2 * Height};
  // Sized for this pair of rectangles and this filter, and reused by each pass, so its allocation
  // is not timed.
  std::vector<uint8_t> work(ImageResize::WorkSize(from, to, 4, filter));
  for (auto _ : state) {
    ImageResize::Resize({source.data(), Width, Height, Width * 4, from}, {target.data(), 2 * Width * 4, to},
                        {2.0, 2.0, 0.0, 0.0}, 4, filter, work.data());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  // Items are target pixels, 4 × 335 × 55 = 73,700 per iteration; the cast comes first to keep the
  // product in 64 bits.
  state.SetItemsProcessed(int64_t(state.iterations()) * 4 * Width * Height);
}

void ResizeStripLanczos(benchmark::State& state) { ResizeStrip(state, ImageResize::TFilter::Lanczos); }
void ResizeStripSuperSampling(benchmark::State& state) { ResizeStrip(state, ImageResize::TFilter::SuperSampling); }
void ResizeStripNearest(benchmark::State& state) { ResizeStrip(state, ImageResize::TFilter::Nearest); }

}  // namespace

BENCHMARK(Sqrt)->Arg(64)->Arg(1024);
BENCHMARK(LibmSqrt)->Arg(64)->Arg(1024);
BENCHMARK(Exp)->Arg(64)->Arg(1024);
BENCHMARK(LibmExp)->Arg(64)->Arg(1024);
BENCHMARK(Atan)->Arg(64)->Arg(1024);
BENCHMARK(LibmAtan)->Arg(64)->Arg(1024);
BENCHMARK(ConvertNearest)->Arg(64)->Arg(1024);
BENCHMARK(ResizeStripLanczos);
BENCHMARK(ResizeStripSuperSampling);
BENCHMARK(ResizeStripNearest);

BENCHMARK_MAIN();
