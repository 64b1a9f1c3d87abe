// Sliders on the headless platform, painted into a bitmap of their outside area once per frame, the value
// moving from frame to frame:
//
//   LevelBarPaint/96, LevelBarPaint/192   the editor's level bar (108 x 14 at 96 pixels per inch, its
//                                         designed look: the outlined gauge rail and its fill, nothing else)
//   FaderPaint                            a classic-handle fader of 30 x 200 with the constructor's look: the
//                                         line rail and its fill, a ruler outside the rail, the handle with
//                                         its carved line
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/BenchPlate.h"
#include "bench/HeadlessBench.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Platform.h"
#include "platform/vcl/Forms.h"
#include "src/controls/CommonQuickControls.h"
#include "src/controls/QuickControls.h"
#include "src/controls/QuickDispMetrics.h"
#include "src/graphics/DIBmp.h"

namespace {

// The editor's level bar with the values its form designs.
void DesignLevelBar(TVectorSlider& bar) {
  bar.SetBounds(6, 6, 108, 14);
  bar.SetOptions(wwAutoSize | wwSliderIncMode);
  bar.SetMoveSpeed(16);
  bar.SetMax(1024);
  bar.SetValue(768);
  bar.SetDefaultValue(768);
  bar.SetVectorOptions(vwFillRail);
  bar.SetRulerBigSteps(0);
  bar.SetRulerSmallSteps(1);
  bar.SetRailColor(0x3F3B35);
  bar.SetRailRingColor(clBlack);
  bar.SetOrientation(trHorizontal);
  bar.SetFillColor(0xB7B3E5);
  bar.SetFillPressedColor(0xB7B3E5);
  bar.SetHandleColor(0x3A3730);
  bar.SetHandlePressedColor(0x4A4740);
  bar.SetRailSize(4);
  bar.SetRailPressedSize(4);
  bar.SetHandleSize(15);
  bar.SetHandleSizeAspect(2.0f);
  bar.SetHandlePinch(0.3f);
  bar.SetHandleCornerSize(0.1f);
  bar.SetPauseStepStyle(VSPS_Ruler);
  bar.SetRulerStyle(VSRU_None);
  bar.SetRailStyle(VSR_AltGauge);
  bar.SetHandleStyle(VSH_None);
  bar.SetPointerStyle(VSP_None);
  bar.SetFXWhen(FX_OnOver);
  bar.UpdateOutsideRect();
}

// A classic-handle fader of 30 x 200 with the constructor's look.
void DesignFader(TVectorSlider& fader) {
  fader.SetBounds(15, 10, 30, 200);
  fader.SetOptions(0);
  fader.SetMax(1024);
  fader.SetRailColor(0x514E46);
  fader.SetFillColor(0x30A8FF);
  fader.SetFillPressedColor(0x30A8FF);
  fader.SetRulerSmallSteps(4);
  fader.SetRulerBigSteps(4);
  fader.UpdateOutsideRect();
}

struct TBench : THeadlessBench {
  TOwned<TComponent> Owner = NewRootComponent<TComponent>();
  Platform::TWindowHandle Host = 0;
  TVectorSlider* Bar96 = nullptr;
  TVectorSlider* Bar192 = nullptr;
  TVectorSlider* Fader = nullptr;

  TBench() {
    CommonQuickControls::Initialization();
    ApplyDensities(192, 0, 0, 0, 0);
    Host = Backend->CreateForeignWindow({0, 0, 800, 400});
    Bar96 = MakeOnPlate(BaseMetrics(), {10, 10}, {120, 30}, DesignLevelBar);
    Bar192 = MakeOnPlate(MainMetrics(), {10, 60}, {120, 30}, DesignLevelBar);
    Fader = MakeOnPlate(BaseMetrics(), {300, 10}, {60, 230}, DesignFader);
    Platform::ProcessMessages();
  }
  ~TBench() {
    Owner.reset();
    CommonQuickControls::Finalization();
  }

  // A slider designed at 96 pixels per inch on a paint root of its own, scaled to the metrics' density.
  TVectorSlider* MakeOnPlate(TDispMetrics* metrics, Platform::TPoint at, Platform::TSize plateSize,
                             void (*design)(TVectorSlider&)) {
    auto* plate = NewComponent<TPlate>(Owner.get());
    plate->SetBounds(0, 0, plateSize.Width, plateSize.Height);
    SetPaintRoot(plate, true);
    SetDispMetrics(plate, metrics);
    auto* slider = NewComponent<TVectorSlider>(Owner.get());
    slider->SetParent(plate);
    design(*slider);
    const int32_t scale = metrics->PixelsPerInch() / 96;
    if (scale != 1) plate->ScaleBy(scale, 1);
    plate->SetBounds(at.X, at.Y, plate->Width(), plate->Height());
    plate->SetParentWindow(Host);
    return slider;
  }
};

std::unique_ptr<TBench> TheBench;
TBench& Bench() { return *TheBench; }

// Values the frames step through, so that every frame moves the fill and the handle.
int32_t FrameValue(int64_t frame) { return static_cast<int32_t>((frame * 37) % 1025); }

// One frame of a slider: its outside area filled with the plate, then its Paint.
void PaintFrames(benchmark::State& state, TVectorSlider& slider) {
  const Platform::TRect outside = slider.OutsideRect();
  TDIB dib(outside.Right - outside.Left, outside.Bottom - outside.Top);
  dib.MoveOrigin(-outside.Left, -outside.Top);
  int64_t frame = 0;
  for (auto _ : state) {
    slider.SetValue(FrameValue(frame++));
    dib.FillRect(outside, Plate, 256);
    slider.QuickCanvas()->SetDIB(&dib);
    slider.Paint();
    slider.QuickCanvas()->SetDIB(nullptr);
    benchmark::DoNotOptimize(dib.Bits());
  }
  state.counters["pixels"] = static_cast<double>(dib.Width()) * dib.Height();
}

void LevelBarPaint(benchmark::State& state) {
  PaintFrames(state, state.range(0) == 192 ? *Bench().Bar192 : *Bench().Bar96);
}
BENCHMARK(LevelBarPaint)->Arg(96)->Arg(192);

void FaderPaint(benchmark::State& state) { PaintFrames(state, *Bench().Fader); }
BENCHMARK(FaderPaint);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TheBench = std::make_unique<TBench>();
  benchmark::RunSpecifiedBenchmarks();
  TheBench.reset();
  benchmark::Shutdown();
  return 0;
}
