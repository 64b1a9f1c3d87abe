// The editor's knob (46 x 40 at 96 pixels per inch, its designed look) on the headless platform:
//
//   KnobPaint/96, KnobPaint/192    one frame of the knob: its plate filled, then its Paint into a bitmap of
//                                  its size, the value moving from frame to frame
//   CairoKnob/96, CairoKnob/192    the same geometry drawn with cairo's image surface: the gradient wedge and
//                                  its outline, the value wedge, the rim, the shadow, the bevel ring and the
//                                  face disc, the turning-shade segment and the pointer line
//   SmoothingFrame                 one frame of smoothing on the virtual clock: the animation timer's tick,
//                                  then the repaint of the knob's visible pixels through its paint root and
//                                  the copy to the window
//
// After the run the knob's time over cairo's is printed for each density (at most 1.0 is the aim).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "bench/BenchPlate.h"
#include "bench/HeadlessBench.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Platform.h"
#include "platform/vcl/Forms.h"
#include "src/controls/CommonQuickControls.h"
#include "src/controls/QuickControls.h"
#include "src/controls/QuickDispMetrics.h"
#include "src/controls/VectorWheel.h"
#include "src/graphics/DIBmp.h"

namespace {

// The editor's frequency knob with the values its form designs.
void DesignEditorKnob(TVectorWheel& knob) {
  knob.SetBounds(7, 5, 46, 40);
  knob.SetMoveSpeed(16);
  knob.SetMax(1024);
  knob.SetValue(512);
  knob.SetHotSideX(4);
  knob.SetVectorOptions(vwReflection | vwSnapRuler | vwSnapHandle | vwFillRail);
  knob.SetRulerSmallSteps(9);
  knob.SetRulerBigSteps(2);
  knob.SetRailColor(0x514E46);
  knob.SetRailRingColor(clNone);
  knob.SetCapStyle(VWC_Bevelled);
  knob.SetPointerStyle(VWP_LongLine);
  knob.SetFillColor(0xB7B3E5);
  knob.SetFillPressedColor(0xB7B3E5);
  knob.SetGearColor(static_cast<TColor>(0xFF4D483F));
  knob.SetCapColor(0x4D483F);
  knob.SetGearSize(0.8f);
  knob.SetFXWhen(FX_OnOver);
  knob.SetOptions(wwSmoothing);
}

struct TBench : THeadlessBench {
  TOwned<TComponent> Owner = NewRootComponent<TComponent>();
  Platform::TWindowHandle Host = 0;
  TVectorWheel* Knob96 = nullptr;
  TVectorWheel* Knob192 = nullptr;

  TBench() {
    CommonQuickControls::Initialization();
    ApplyDensities(192, 0, 0, 0, 0);
    Host = Backend->CreateForeignWindow({0, 0, 600, 400});
    Knob96 = MakeKnob(BaseMetrics(), {10, 10});
    Knob192 = MakeKnob(MainMetrics(), {100, 10});
    Platform::ProcessMessages();
  }
  ~TBench() {
    Owner.reset();
    CommonQuickControls::Finalization();
  }

  TVectorWheel* MakeKnob(TDispMetrics* metrics, Platform::TPoint at) {
    auto* plate = NewComponent<TPlate>(Owner.get());
    plate->SetBounds(0, 0, 60, 50);
    SetPaintRoot(plate, true);
    SetDispMetrics(plate, metrics);
    auto* knob = NewComponent<TVectorWheel>(Owner.get());
    DesignEditorKnob(*knob);
    knob->SetParent(plate);
    const int32_t scale = metrics->PixelsPerInch() / 96;
    if (scale != 1) plate->ScaleBy(scale, 1);
    plate->SetBounds(at.X, at.Y, plate->Width(), plate->Height());
    plate->SetParentWindow(Host);
    return knob;
  }
};

std::unique_ptr<TBench> TheBench;
TBench& Bench() { return *TheBench; }

// Values the frames step through, so that every frame turns the pointer and the wedge.
int32_t FrameValue(int64_t frame) { return static_cast<int32_t>((frame * 37) % 1025); }

void KnobPaint(benchmark::State& state) {
  TVectorWheel& knob = state.range(0) == 192 ? *Bench().Knob192 : *Bench().Knob96;
  knob.SetOptions(0);
  TDIB dib(knob.Width(), knob.Height());
  const Platform::TRect all{0, 0, knob.Width(), knob.Height()};
  int64_t frame = 0;
  for (auto _ : state) {
    knob.SetValue(FrameValue(frame++));
    dib.FillRect(all, Plate, 256);
    knob.QuickCanvas()->SetDIB(&dib);
    knob.Paint();
    knob.QuickCanvas()->SetDIB(nullptr);
    benchmark::DoNotOptimize(dib.Bits());
  }
  knob.SetOptions(wwSmoothing);
  state.counters["pixels"] = knob.Width() * knob.Height();
}
BENCHMARK(KnobPaint)->Arg(96)->Arg(192);

double Channel(uint32_t colour, int shift) { return ((colour >> shift) & 0xFF) / 255.0; }
void Source(cairo_t* cr, uint32_t colour) {
  cairo_set_source_rgba(cr, Channel(colour, 16), Channel(colour, 8), Channel(colour, 0), Channel(colour, 24));
}
void Stop(cairo_pattern_t* pattern, double offset, uint32_t colour) {
  cairo_pattern_add_color_stop_rgba(pattern, offset, Channel(colour, 16), Channel(colour, 8), Channel(colour, 0),
                                    Channel(colour, 24));
}

// The knob's geometry at `scale` times its 96 pixels-per-inch size, with its colours (bitmap order).
void CairoKnob(cairo_t* cr, double scale, double position) {
  const double w = 46 * scale, h = 40 * scale;
  const double r0 = std::min(w, h) * 0.5, cx = w * 0.5, cy = r0;
  const double lu = scale, tu = 1;
  const double start = 4.263589859008789, end = 5.161188125610352;
  const double a = start - position * (2 * M_PI - end + start);
  const double rg = r0 - tu, rc = std::round(rg * 0.8), w7 = std::max(lu * 0.9, 1.4);
  const double rimInner = rc + 0.125 - lu - 0.16666667 - w7 * 0.5, rimOuter = rc + 0.125 + 0.33333333;
  const double rb = rimInner - w7 * 0.5, rs = rc - lu;
  const uint32_t fill = 0xFFE5B3B7, rail = 0xFF464E51, railDark = 0xFF2F373A;
  // Cairo's angles turn clockwise on the screen: the knob's angle a is cairo's -a.
  const auto wedge = [&](double from, double to) {
    cairo_move_to(cr, cx + rg * std::cos(from), cy - rg * std::sin(from));
    cairo_arc(cr, cx, cy, rg, -from, -to);
    cairo_line_to(cr, cx, cy);
    cairo_close_path(cr);
  };
  const auto ring = [&](double inner, double outer) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, outer, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, inner, 2 * M_PI, 0);
  };
  const auto vertical = [&](uint32_t top, uint32_t bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(cx, cy - rc, cx, cy + rc);
    Stop(p, 0, top);
    Stop(p, 1, bottom);
    return p;
  };
  const auto fillWith = [&](cairo_pattern_t* pattern) {
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
  };

  Source(cr, Plate);
  cairo_paint(cr);
  wedge(start, end - 2 * M_PI);
  Source(cr, railDark);
  cairo_set_line_width(cr, tu + 0.70710678);
  cairo_stroke_preserve(cr);
  cairo_pattern_t* gauge = cairo_pattern_create_radial(cx, cy + rg, 0, cx, cy + rg, 2 * rg);
  Stop(gauge, 0, rail);
  Stop(gauge, 1, 0xFF3A4245);
  fillWith(gauge);
  wedge(start, a);
  Source(cr, fill);
  cairo_fill(cr);
  ring(rimInner, rimOuter);
  Source(cr, railDark);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 1, 1.2);
  cairo_arc(cr, 0, 0, rs, 0, M_PI);
  cairo_close_path(cr);
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0x48 / 255.0);
  cairo_fill(cr);
  ring(rb - 0.70710678, rb + w7);
  fillWith(vertical(0xFF475055, 0xFF2F383D));
  cairo_arc(cr, cx, cy, rb, 0, 2 * M_PI);
  fillWith(vertical(0xFF6A7378, 0xFF1F282D));
  cairo_arc_negative(cr, cx, cy, rs, -(a - 1.25), -(a + 1.25));
  cairo_close_path(cr);
  cairo_pattern_t* shade = cairo_pattern_create_linear(cx + rc * std::cos(a), cy - rc * std::sin(a),
                                                       cx - rc * std::cos(a), cy + rc * std::sin(a));
  Stop(shade, 0, 0x60606A70);
  Stop(shade, 1, 0x60101418);
  fillWith(shade);
  const double inner = rs * 0.31;
  const double half = std::clamp((rimInner - inner) * 0.1, lu * 0.83333333, lu * 1.16666667) + 0.5;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 2 * half - 1);
  cairo_move_to(cr, cx + (inner + half) * std::cos(a), cy - (inner + half) * std::sin(a));
  cairo_line_to(cr, cx + (rimInner - half) * std::cos(a), cy - (rimInner - half) * std::sin(a));
  Source(cr, fill);
  cairo_stroke(cr);
}

void CairoKnob(benchmark::State& state) {
  const double scale = static_cast<double>(state.range(0)) / 96;
  const int width = static_cast<int>(46 * scale), height = static_cast<int>(40 * scale);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  int64_t frame = 0;
  for (auto _ : state) {
    CairoKnob(cr, scale, FrameValue(frame++) / 1024.0);
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.counters["pixels"] = width * height;
}
BENCHMARK(CairoKnob)->Arg(96)->Arg(192);

void SmoothingFrame(benchmark::State& state) {
  TBench& bench = Bench();
  TVectorWheel& knob = *bench.Knob96;
  int64_t turn = 0;
  for (auto _ : state) {
    // A new target whenever the last one is reached, so that every frame moves the knob.
    if (std::fabs(knob.ShownPosition() - knob.TargetPosition()) < 0.001) knob.SetValue(turn++ % 2 ? 64 : 960);
    bench.Backend->AdvanceClock(16);
    Platform::ProcessMessages();
  }
  state.counters["visible"] = knob.Width() * knob.Height();
}
BENCHMARK(SmoothingFrame);

// Prints the console's lines and remembers each run's time per iteration, for the ratios at the end.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) Times[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  std::map<std::string, double> Times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TheBench = std::make_unique<TBench>();
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* ppi : {"96", "192"}) {
    const auto knob = reporter.Times.find(std::string("KnobPaint/") + ppi);
    const auto cairo = reporter.Times.find(std::string("CairoKnob/") + ppi);
    if (knob == reporter.Times.end() || cairo == reporter.Times.end()) continue;
    std::printf("knob / cairo at %s ppi: %.2f\n", ppi, knob->second / cairo->second);
  }
  TheBench.reset();
  benchmark::Shutdown();
  return 0;
}
