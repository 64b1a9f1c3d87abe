// Paint roots on the headless platform: a root panel of the editor's size (335 x 55) embedded in a foreign
// window, with nine children that are plain fills standing for the editor's controls.
//
//   FullPaint/96, FullPaint/192     the whole root invalidated and painted, at each density (the 192 root is
//                                   twice the size, its children scaled)
//   ChildRepaint/fill               one child invalidated and repainted; "copied" is the pixels the paint
//   ChildRepaint/knob               copied to the window, "visible" the child's visible pixels (equal when
//                                   invalidation touches only the child). Beside the repaint, as many times
//                                   each: the child's own Paint alone ("paint_ns", and "ratio" the repaint
//                                   to it), and a plain window of the child's size in the same host,
//                                   invalidated and filled through its own paint ("window_ns", and
//                                   "window_ratio" the repaint to it: the framework's share on top of the
//                                   platform's). "overhead_ns" is the repaint less the child's Paint. The
//                                   fill child paints one rectangle, the knob child a knob's worth of
//                                   anti-aliased rings and a pointer.
//   Rebuild/9, Rebuild/200          the paint list listed again, with that many overlapping children
//   WindowRepaint                   the platform's share alone: the plain window's repaint
//
// Each iteration includes the message loop's pass: the paint message, the copy to the window and the
// back end's present onto its desktop. Every iteration is one call of a function of its own (the Step
// functions), so that a profile gives the instructions of one iteration as that function's cost per call.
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
  // Paints as a knob instead of a plain fill.
  bool Knob = false;
  void Paint() override {
    TDIB& dib = *QuickCanvas()->DIB();
    dib.FillRect(LocalRect(this), Colour, 256);
    if (Knob) PaintKnob(dib);
  }

 private:
  // A rotary control's face: body, rim, a lobed highlight and the pointer, all anti-aliased.
  void PaintKnob(TDIB& dib) const {
    const float centre = static_cast<float>(Width()) / 2 - 0.5f;
    const float radius = centre - 1;
    dib.RingF(centre, centre, 0, radius, 0xFF282C34, 1);
    dib.RingF(centre, centre, radius - 3, radius, 0xFF707880, 1);
    dib.AngularRingF(centre, centre, 4, radius - 3, 0xFFFFFFFF, 0.35f, 4, arSquared | arFadeToCentre, 0.3f, 0, 0,
                     -0.2f);
    dib.LineF(centre, centre, centre + radius * 0.5f, centre - radius * 0.6f, 1.5f, 0xFFE8E8E8, LineCaps(255, 255), 1);
  }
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

// The benchmarks' steps, one iteration each.
[[gnu::noinline]] void StepRepaint(TControl& control) {
  control.Invalidate();
  Platform::ProcessMessages();
}

[[gnu::noinline]] void StepPaint(TFill& child, TDIB& dib) {
  child.QuickCanvas()->SetDIB(&dib);
  child.Paint();
  child.QuickCanvas()->SetDIB(nullptr);
  benchmark::DoNotOptimize(dib.Bits());
}

[[gnu::noinline]] void StepWindowRepaint(Platform::TWindowHandle window) {
  Platform::InvalidateWindowRect(window, nullptr, false);
  Platform::ProcessMessages();
}

[[gnu::noinline]] void StepRebuild(TFillRoot* root) {
  InvalidatePaintList(root);
  RebuildPaintList(root);
}

// Before each loop one step is taken outside the step functions: the first paint lists the root and takes
// the pool's bitmaps, and the loop times the steady state.
void FullPaint(benchmark::State& state) {
  TFillRoot* root = state.range(0) == 192 ? Bench().Root192 : Bench().Root96;
  root->Invalidate();
  Platform::ProcessMessages();
  for (auto _ : state) StepRepaint(*root);
  state.counters["pixels"] = root->Width() * root->Height();
}
BENCHMARK(FullPaint)->Arg(96)->Arg(192);

int64_t Area(const TRect& r) { return int64_t{r.Width()} * r.Height(); }

void FillOnPaint(void*, Platform::TMessage& message) {
  if (message.Id != Platform::msgPaint) return Platform::DefaultWindowProcedure(message);
  Platform::TPaintSession paint = Platform::BeginWindowPaint(message.Window);
  paint.DC->FillSolidRect(paint.PaintRect, 0x00A06030);
  Platform::EndWindowPaint(message.Window, paint);
}

// A plain window of the child's size in the same host, beside the root, painted once (the warm-up step).
Platform::TWindowHandle MakePlainWindow() {
  const TRect bounds = Platform::OffsetRect(Bench().Child->BoundsRect(), 400, 10);
  const Platform::TWindowHandle window =
      Platform::CreateWindowHandle({Bench().Host, bounds, Platform::wsVisible, &FillOnPaint, nullptr});
  Platform::ProcessMessages();
  return window;
}

template <typename TStep>
double NanosecondsPerStep(benchmark::IterationCount times, TStep step) {
  const auto start = std::chrono::steady_clock::now();
  for (benchmark::IterationCount i = 0; i < times; ++i) step();
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
         static_cast<double>(times);
}

void ChildRepaint(benchmark::State& state, bool knob) {
  TBench& bench = Bench();
  TFill& child = *bench.Child;
  child.Knob = knob;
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

  const auto repaintStart = std::chrono::steady_clock::now();
  for (auto _ : state) StepRepaint(child);
  const double repaintNs =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - repaintStart).count() /
      static_cast<double>(state.iterations());

  // The child's own Paint into a bitmap of its size, as many times.
  TDIB dib(child.Width(), child.Height());
  const double paintNs = NanosecondsPerStep(state.iterations(), [&] { StepPaint(child, dib); });
  const Platform::TWindowHandle window = MakePlainWindow();
  const double windowNs = NanosecondsPerStep(state.iterations(), [&] { StepWindowRepaint(window); });
  Platform::DestroyWindowHandle(window);
  child.Knob = false;

  state.counters["copied"] = static_cast<double>(copied);
  state.counters["visible"] = static_cast<double>(visible);
  state.counters["paint_ns"] = paintNs;
  state.counters["ratio"] = repaintNs / paintNs;
  state.counters["window_ns"] = windowNs;
  state.counters["window_ratio"] = repaintNs / windowNs;
  state.counters["overhead_ns"] = repaintNs - paintNs;
}
BENCHMARK_CAPTURE(ChildRepaint, fill, false);
BENCHMARK_CAPTURE(ChildRepaint, knob, true);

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
  RebuildPaintList(root);
  for (auto _ : state) StepRebuild(root);
  state.counters["entries"] = root->QuickCanvas()->PaintList()->Count();
  root->SetParentWindow(0);
}
BENCHMARK(Rebuild)->Arg(9)->Arg(200);

void WindowRepaint(benchmark::State& state) {
  const Platform::TWindowHandle window = MakePlainWindow();
  for (auto _ : state) StepWindowRepaint(window);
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
