// Presenting a window's surface to an X server: through MIT-SHM (the server reads our memory) and through
// XPutImage (the pixels travel through the connection), for the editor's panel (335 x 55) and a full-HD
// window, beside a memcpy of the same bytes. Each present waits until the server has handled it, so the
// figures are what it costs to get the pixels onto the server's screen. The program starts its own
// Xvfb; without one it reports why and measures only the copies.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/x11/X11Display.h"
#include "platform/backends/x11/X11Surface.h"
#include "platform/backends/x11/X11Windows.h"
#include "tests/x11/XServerProcess.h"

namespace {

using Platform::X11::TX11Display;
using Platform::X11::TX11Surface;

struct TServer {
  std::unique_ptr<x11test::TXvfbServer> Process;
  std::unique_ptr<TX11Display> Display;
  std::string WhyNot;
};

TServer& Server() {
  static TServer server = [] {
    TServer started;
    if (!x11test::ProgramOnPath("Xvfb")) {
      started.WhyNot = "Xvfb is not installed";
      return started;
    }
    started.Process = x11test::TXvfbServer::Start(started.WhyNot);
    if (started.Process) started.Display = TX11Display::Open(started.Process->DisplayName(), &started.WhyNot);
    return started;
  }();
  return server;
}

void Present(benchmark::State& state, bool sharedMemory) {
  TServer& server = Server();
  if (!server.Display) {
    state.SkipWithError(("no X server: " + server.WhyNot).c_str());
    return;
  }
  const auto width = static_cast<int32_t>(state.range(0));
  const auto height = static_cast<int32_t>(state.range(1));
  TX11Display& display = *server.Display;
  const Window window = Platform::X11::CreateNativeWindow(display, display.Root(), {0, 0, width, height}, true);
  XMapWindow(display.Handle(), window);
  TX11Surface surface(display, sharedMemory);
  surface.Resize({width, height});
  if ((surface.Path() == Platform::X11::ppSharedMemory) != sharedMemory) {
    state.SkipWithError("the server does not take shared memory");
    return;
  }
  const Platform::TPixelView pixels = surface.Pixels();
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) pixels.Row(y)[x] = static_cast<uint32_t>(x * 2654435761u ^ y);
  surface.Finish();
  for (auto _ : state) {
    surface.Present(window, {0, 0, width, height});
    surface.Finish();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * width * height * 4);
  XDestroyWindow(display.Handle(), window);
  XSync(display.Handle(), False);
}

void PresentSharedMemory(benchmark::State& state) { Present(state, true); }
void PresentPutImage(benchmark::State& state) { Present(state, false); }

void CopyBytes(benchmark::State& state) {
  const size_t bytes = size_t(state.range(0)) * size_t(state.range(1)) * 4;
  std::vector<uint8_t> from(bytes, 0x5A);
  std::vector<uint8_t> to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Args({335, 55})->Args({1920, 1080})->ArgNames({"width", "height"})->Unit(benchmark::kMicrosecond);
}

// The server does its part in its own process: wall time is what a present costs.
BENCHMARK(PresentSharedMemory)->Apply(Sizes)->UseRealTime();
BENCHMARK(PresentPutImage)->Apply(Sizes)->UseRealTime();
BENCHMARK(CopyBytes)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
