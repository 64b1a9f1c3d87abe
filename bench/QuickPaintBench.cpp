// Paint roots on the headless platform: a root panel of the editor's size (335 x 55) embedded in a foreign
// window, with nine children that are plain fills standing for the editor's controls.
//
//   FullPaint/96, FullPaint/192     the whole root invalidated and painted, at each density (the 192 root is
//                                   twice the size, its children scaled)
//   ChildRepaint                    one child invalidated and repainted; "copied" is the pixels the paint
//                                   copied to the window, "visible" the child's visible pixels (equal when
//                                   invalidation touches only the child), "ratio" the time beside the
//                                   child's own Paint alone ("paint_ns")
//   Rebuild/9, Rebuild/200          the paint list listed again, with that many overlapping children
//   WindowRepaint                   the platform's share for comparison: a plain window of the child's size in
//                                   the same host, invalidated and filled through its own paint
//
// Each iteration includes the message loop's pass: the paint message, the copy to the window and the
// back end's present onto its desktop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/HeadlessBench.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Painting.h"
#include "platform/core/Platform.h"
#include "platform/core/Windows.h"
#include "platform/vcl/Forms.h"
#include "src/controls/QuickControls.h"
#include "src/controls/QuickDispMetrics.h"
#include "src/graphics/DIBmp.h"

namespace {

using Platform::TRect;

class TFill : public TQuickGraphicControl {
 public:
  using TQuickGraphicControl::TQuickGraphicControl;
  uint32_t Colour = 0xFF3060A0;
  void Paint() override { QuickCanvas()->DIB()->FillRect(LocalRect(this), Colour, 256); }
};

class TFillRoot : public TQuickCustomControl {
 public:
  using TQuickCustomControl::TQuickCustomControl;
  void Paint() override { QuickCanvas()->DIB()->FillRect(LocalRect(this), 0xFF202830, 256); }
};

// The editor's layout in outline: two knobs, their captions and read-outs, a level bar.
const TRect EditorChildren[] = {{20, 8, 60, 48},   {100, 8, 140, 48},  {64, 8, 96, 20},
                                {64, 24, 96, 36},  {144, 8, 176, 20},  {144, 24, 176, 36},
                                {190, 8, 320, 20}, {190, 26, 320, 34}, {190, 38, 320, 46}};

struct TBench : THeadlessBench {
  TOwned<TComponent> Owner = NewRootComponent<TComponent>();
  Platform::TWindowHandle Host = 0;
  TFillRoot* Root96 = nullptr;
  TFillRoot* Root192 = nullptr;
  TFill* Child = nullptr;

  TBench() {
    QuickControls::Initialization();
    ApplyDensities(192, 0, 0, 0, 0);
    Host = Backend->CreateForeignWindow({0, 0, 1000, 400});
    Root96 = MakeRoot(BaseMetrics(), {10, 10});
    Root192 = MakeRoot(MainMetrics(), {10, 100});
    Child = static_cast<TFill*>(Root96->Controls(0));
    Platform::ProcessMessages();
  }
  ~TBench() {
    Owner.reset();
    QuickControls::Finalization();
  }

  TFillRoot* MakeRoot(TDispMetrics* metrics, Platform::TPoint at) {
    auto* root = NewComponent<TFillRoot>(Owner.get());
    root->SetBounds(0, 0, 335, 55);
    SetPaintRoot(root, true);
    for (const TRect& bounds : EditorChildren) {
      auto* child = NewComponent<TFill>(Owner.get());
      child->SetBoundsRect(bounds);
      child->SetParent(root);
    }
    SetDispMetrics(root, metrics);
    const int32_t scale = metrics->PixelsPerInch() / 96;
    if (scale != 1) root->ScaleBy(scale, 1);
    root->SetBounds(at.X, at.Y, root->Width(), root->Height());
    root->SetParentWindow(Host);
    return root;
  }
};

// Made before the benchmarks run and gone before the platform's own statics.
std::unique_ptr<TBench> TheBench;
TBench& Bench() { return *TheBench; }

void FullPaint(benchmark::State& state) {
  TFillRoot* root = state.range(0) == 192 ? Bench().Root192 : Bench().Root96;
  for (auto _ : state) {
    root->Invalidate();
    Platform::ProcessMessages();
  }
  state.counters["pixels"] = root->Width() * root->Height();
}
BENCHMARK(FullPaint)->Arg(96)->Arg(192);

int64_t Area(const TRect& r) { return int64_t{r.Width()} * r.Height(); }

void ChildRepaint(benchmark::State& state) {
  TBench& bench = Bench();
  TFill& child = *bench.Child;
  bench.Backend->TakePresentedArea();
  child.Invalidate();
  Platform::ProcessMessages();
  const int64_t copied = Area(bench.Backend->TakePresentedArea());
  const TQuickPaintEntry* entry = bench.Root96->QuickCanvas()->PaintList()->Find(&child);
  const int64_t visible = entry->Region ? [&] {
    int64_t sum = 0;
    for (const TRect& r : entry->Region->Rects()) sum += Area(r);
    return sum;
  }()
                                        : Area(entry->Rect);

  auto nanosecondsSince = [](std::chrono::steady_clock::time_point start, benchmark::IterationCount times) {
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
           static_cast<double>(times);
  };
  const auto repaintStart = std::chrono::steady_clock::now();
  for (auto _ : state) {
    child.Invalidate();
    Platform::ProcessMessages();
  }
  const double repaintNs = nanosecondsSince(repaintStart, state.iterations());

  // The child's own Paint into a bitmap of its size, as many times.
  TDIB dib(child.Width(), child.Height());
  const auto paintStart = std::chrono::steady_clock::now();
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
    child.QuickCanvas()->SetDIB(&dib);
    child.Paint();
    child.QuickCanvas()->SetDIB(nullptr);
    benchmark::DoNotOptimize(dib.Bits());
  }
  const double paintNs = nanosecondsSince(paintStart, state.iterations());
  state.counters["copied"] = static_cast<double>(copied);
  state.counters["visible"] = static_cast<double>(visible);
  state.counters["paint_ns"] = paintNs;
  state.counters["ratio"] = repaintNs / paintNs;
}
BENCHMARK(ChildRepaint);

void Rebuild(benchmark::State& state) {
  TBench& bench = Bench();
  auto* root = NewComponent<TFillRoot>(bench.Owner.get());
  root->SetBounds(10, 200, 335, 55);
  SetPaintRoot(root, true);
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    auto* child = NewComponent<TFill>(bench.Owner.get());
    // Overlapping cells, so that the visible parts are regions.
    const int32_t columns = count <= 9 ? 9 : 40;
    const int32_t x = (i % columns) * (320 / columns), y = (i / columns) * 10;
    child->SetBounds(x, y, 320 / columns + 3, 12);
    child->SetParent(root);
  }
  root->SetParentWindow(bench.Host);
  for (auto _ : state) {
    InvalidatePaintList(root);
    RebuildPaintList(root);
  }
  state.counters["entries"] = root->QuickCanvas()->PaintList()->Count();
  root->SetParentWindow(0);
}
BENCHMARK(Rebuild)->Arg(9)->Arg(200);

void FillOnPaint(void*, Platform::TMessage& message) {
  if (message.Id != Platform::msgPaint) return Platform::DefaultWindowProcedure(message);
  Platform::TPaintSession paint = Platform::BeginWindowPaint(message.Window);
  paint.DC->FillSolidRect(paint.PaintRect, 0x00A06030);
  Platform::EndWindowPaint(message.Window, paint);
}

void WindowRepaint(benchmark::State& state) {
  TBench& bench = Bench();
  const TRect bounds = Platform::OffsetRect(bench.Child->BoundsRect(), 400, 10);
  const Platform::TWindowHandle window =
      Platform::CreateWindowHandle({bench.Host, bounds, Platform::wsVisible, &FillOnPaint, nullptr});
  Platform::ProcessMessages();
  for (auto _ : state) {
    Platform::InvalidateWindowRect(window, nullptr, false);
    Platform::ProcessMessages();
  }
  Platform::DestroyWindowHandle(window);
}
BENCHMARK(WindowRepaint);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TheBench = std::make_unique<TBench>();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TheBench.reset();
  return 0;
}
