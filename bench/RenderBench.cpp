// RenderEffect through the real library, beside the two floors it cannot beat: a plain copy of the same
// buffers (memory) and the filter's recurrence alone, with no loads or stores (the dependency chain of
// subtract, multiply, add, add in double per sample; the two channels run side by side).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "host/HostObject.h"
#include "host/PlugInstance.h"
#include "host/PlugModule.h"

namespace {

zorir::TPlugModule& Module() {
  static zorir::TPlugModule module(std::string(ZORIR_BIN_DIR) + "/VantorPlug_x64.so");
  return module;
}

std::vector<float> Noise(size_t frames) {
  std::mt19937 random(1);
  std::uniform_real_distribution<float> sample(-0.5f, 0.5f);
  std::vector<float> buffer(2 * frames);
  for (float& value : buffer) value = sample(random);
  return buffer;
}

void CountFrames(benchmark::State& state, int64_t framesPerIteration) {
  const auto frames = static_cast<double>(state.iterations() * framesPerIteration);
  state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["ns/frame"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                  benchmark::Counter::kIs1000);
  state.SetBytesProcessed(state.iterations() * framesPerIteration * 8);
}

void RenderEffect(benchmark::State& state, bool inPlace) {
  const auto frames = static_cast<uint32_t>(state.range(0));
  zorir::THostObject host;
  zorir::TPlugInstance plug(Module(), host, 1);
  const std::vector<float> source = Noise(frames);
  std::vector<float> dest(source.size());
  std::vector<float> buffer = source;
  for (auto _ : state) {
    if (inPlace)
      plug.Render(buffer.data(), buffer.data(), frames);
    else
      plug.Render(source.data(), dest.data(), frames);
    benchmark::ClobberMemory();
  }
  CountFrames(state, frames);
}

void BM_RenderEffectSeparate(benchmark::State& state) { RenderEffect(state, false); }
void BM_RenderEffectInPlace(benchmark::State& state) { RenderEffect(state, true); }

void BM_CopyFloor(benchmark::State& state) {
  const auto frames = static_cast<size_t>(state.range(0));
  const std::vector<float> source = Noise(frames);
  std::vector<float> dest(source.size());
  for (auto _ : state) {
    std::memcpy(dest.data(), source.data(), source.size() * sizeof(float));
    benchmark::ClobberMemory();
  }
  CountFrames(state, state.range(0));
}

// The same copy as a plain loop: on some processors the C library's memcpy takes a string-move path above
// a few kilobytes that is slower than a vector loop, so both floors are shown.
__attribute__((optimize("no-tree-loop-distribute-patterns"))) void CopyLoop(const float* source, float* dest,
                                                                            size_t count) {
  for (size_t i = 0; i < count; ++i) dest[i] = source[i];
}

void BM_CopyLoopFloor(benchmark::State& state) {
  const auto frames = static_cast<size_t>(state.range(0));
  const std::vector<float> source = Noise(frames);
  std::vector<float> dest(source.size());
  for (auto _ : state) {
    CopyLoop(source.data(), dest.data(), source.size());
    benchmark::ClobberMemory();
  }
  CountFrames(state, state.range(0));
}

// The recurrence the filter cannot shorten without changing its results: per channel and sample,
// d = c1 (s - p), v = v + d, p = p + v, with v = c2 v beside the chain.
void BM_DependencyChainBound(benchmark::State& state) {
  const int64_t frames = state.range(0);
  double c1 = 7.30753e-05, c2 = 0.98290318, left = 0.25, right = -0.25;
  benchmark::DoNotOptimize(c1);
  benchmark::DoNotOptimize(c2);
  benchmark::DoNotOptimize(left);
  benchmark::DoNotOptimize(right);
  double leftPos = 0, leftVel = 0, rightPos = 0, rightVel = 0;
  for (auto _ : state) {
    for (int64_t frame = 0; frame < frames; ++frame) {
      leftVel += c1 * (left - leftPos);
      leftPos += leftVel;
      rightVel += c1 * (right - rightPos);
      rightPos += rightVel;
      leftVel *= c2;
      rightVel *= c2;
    }
    benchmark::DoNotOptimize(leftPos);
    benchmark::DoNotOptimize(rightPos);
  }
  CountFrames(state, frames);
}

}  // namespace

BENCHMARK(BM_DependencyChainBound)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(BM_RenderEffectSeparate)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(BM_RenderEffectInPlace)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(BM_CopyFloor)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(BM_CopyLoopFloor)->Arg(64)->Arg(512)->Arg(4096);

BENCHMARK_MAIN();
