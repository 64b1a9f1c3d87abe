// Block transfers of the windowing platform beside memcpy of the same bytes: a full-HD bitmap copied into
// another bitmap and into a window of the headless screen, and the window's contents scrolled by a row.
// Drawing into a window outside a pass of the message loop is presented at once, so the window's figures
// include the headless back end's present: a second copy, onto its desktop. The transfers should run
// near the copy's bytes per second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/DeviceContexts.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Painting.h"
#include "platform/core/Platform.h"
#include "platform/core/Windows.h"

namespace {

using namespace Platform;

int64_t Bytes(const benchmark::State& state) { return state.range(0) * state.range(1) * 4; }
TSize SizeOf(const benchmark::State& state) {
  return {static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1))};
}

struct TPixels {
  std::vector<uint32_t> Words;
  TPixelView View;
  explicit TPixels(TSize size) : Words(size_t(size.Width) * size_t(size.Height), 0xFF336699u) {
    View = {Words.data(), size.Width, size.Height, int64_t{size.Width} * 4};
  }
};

// A headless screen of the size with one shown top-level window covering it, settled.
class TScreenWindow {
 public:
  explicit TScreenWindow(TSize size) {
    auto backend = std::make_unique<Headless::THeadlessBackend>();
    backend->SetScreenSize(size);
    backend->SetDebugEcho(false);
    StartPlatform(std::move(backend));
    Window = CreateWindowHandle({0, {0, 0, size.Width, size.Height}, wsVisible, nullptr, nullptr});
    ProcessMessages();
  }
  ~TScreenWindow() { StopPlatform(); }
  TWindowHandle Window;
};

void MemcpyOfTheBlock(benchmark::State& state) {
  std::vector<uint8_t> from(static_cast<size_t>(Bytes(state)), 1), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * Bytes(state));
}

void BitmapToWindowAndPresent(benchmark::State& state) {
  const TSize size = SizeOf(state);
  TScreenWindow screen(size);
  TPixels bitmap(size);
  auto from = TDeviceContext::ForPixels(bitmap.View);
  auto to = TDeviceContext::ForWindow(screen.Window);
  for (auto _ : state) {
    to->TransferBlock({0, 0}, size, *from, {0, 0});
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * Bytes(state));
}

void BitmapToBitmap(benchmark::State& state) {
  const TSize size = SizeOf(state);
  TPixels source(size), target(size);
  auto from = TDeviceContext::ForPixels(source.View);
  auto to = TDeviceContext::ForPixels(target.View);
  for (auto _ : state) {
    to->TransferBlock({0, 0}, size, *from, {0, 0});
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * Bytes(state));
}

// The window's pixels moved down by one row: a transfer onto itself.
void ScrollWindowByARowAndPresent(benchmark::State& state) {
  const TSize size = SizeOf(state);
  TScreenWindow screen(size);
  for (auto _ : state) {
    ScrollWindowContents(screen.Window, 0, 1, nullptr, nullptr, 0);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * Bytes(state));
}

}  // namespace

BENCHMARK(MemcpyOfTheBlock)->Args({1920, 1080})->Args({335, 55})->Unit(benchmark::kMicrosecond);
BENCHMARK(BitmapToWindowAndPresent)->Args({1920, 1080})->Args({335, 55})->Unit(benchmark::kMicrosecond);
BENCHMARK(BitmapToBitmap)->Args({1920, 1080})->Args({335, 55})->Unit(benchmark::kMicrosecond);
BENCHMARK(ScrollWindowByARowAndPresent)->Args({1920, 1080})->Args({335, 55})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
