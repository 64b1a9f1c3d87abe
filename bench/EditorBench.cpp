// The plug-in with its editor on the headless platform, its units linked in:
//
//   CreateFirstInstance            construction of the process's first instance: its hidden editor form
//                                  read from its resource, the shared resource module made with it, the
//                                  parameters run through the parameter operation (the units' start-up
//                                  and the destruction are not timed)
//   CreateFollowingInstance        the same while another instance lives: the module exists already
//   MemoryPerInstance              the heap bytes each further instance holds, its hidden editor with it
//                                  (the counter "bytes"), averaged over 32 instances
//   EditorRepaint/96, /192         the whole shown panel invalidated, painted through its paint root and
//                                  presented, at the main density
//   EditorPicture/96, /192         the panel painted by its root into a bitmap, as the editor picture is
//   KnobTurnFrame                  one frame of a knob turn, end to end: the Frequency knob's value set as a
//                                  drag sets it (the host told, the parameter stored, the coefficients,
//                                  the read-out and its hint), then one display frame: the smoothing tick
//                                  and the repaint of the knob and the read-out, presented
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/HeadlessBench.h"
#include "platform/core/MessageLoop.h"
#include "src/controls/QuickDispMetrics.h"
#include "src/controls/QuickPaintRoot.h"
#include "src/graphics/DIBmp.h"
#include "src/plugin/PlugLibrary.h"
#include "src/plugin/TestPlug.h"

namespace {

// A host that answers nothing and writes nothing down.
struct TQuietHost : TPlugHost {
  TQuietHost() : TPlugHost{&Table, {}, 0} {}
  static int64_t Dispatch(TPlugHost*, int64_t, int32_t, int64_t, int64_t) { return 0; }
  static void ParamChanged(TPlugHost*, int64_t, int32_t, int32_t) {}
  static void Hint(TPlugHost*, int64_t, const char*) {}
  static constexpr TPlugHostOperations Table{&Dispatch, &ParamChanged, &Hint};
};

struct TPlugDeleter {
  void operator()(TTestPlug* plug) const { plug->Operations->DestroyInstance(plug); }
};
using TPlugPtr = std::unique_ptr<TTestPlug, TPlugDeleter>;

struct TBench : THeadlessBench {
  TQuietHost Host;

  // An instance whose editor scales to the density, its panel shown in a window of the host at `at`.
  TPlugPtr ShownPlug(int32_t pixelsPerInch, Platform::TPoint at) {
    ApplyDensities(pixelsPerInch, 0, 0, 0, 0);
    TPlugPtr plug(TTestPlug::Create(&Host, 1));
    TWPControlForm* panel = plug->Form()->SynthPanel;
    const Platform::TWindowHandle window =
        Backend->CreateForeignWindow({at.X, at.Y, at.X + panel->Width(), at.Y + panel->Height()});
    panel->SetParent(nullptr);
    panel->SetParentWindow(window);
    panel->Show();
    Platform::ProcessMessages();
    return plug;
  }
};

std::unique_ptr<TBench> TheBench;
TBench& Bench() { return *TheBench; }

// Each run of a benchmark has the plug-in's units started around it, as a loaded library has.
struct TLibraryUnits {
  TLibraryUnits() { PlugLibrary::Initialization(); }
  ~TLibraryUnits() { PlugLibrary::Finalization(); }
};

void CreateFirstInstance(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      const TLibraryUnits units;
      state.ResumeTiming();
      TPlugPtr plug(TTestPlug::Create(&Bench().Host, 1));
      state.PauseTiming();
      plug.reset();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(CreateFirstInstance)->Unit(benchmark::kMicrosecond);

void CreateFollowingInstance(benchmark::State& state) {
  const TLibraryUnits units;
  const TPlugPtr first(TTestPlug::Create(&Bench().Host, 1));
  for (auto _ : state) {
    TPlugPtr plug(TTestPlug::Create(&Bench().Host, 2));
    state.PauseTiming();
    plug.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(CreateFollowingInstance)->Unit(benchmark::kMicrosecond);

void MemoryPerInstance(benchmark::State& state) {
  constexpr int Instances = 32;
  const TLibraryUnits units;
  const TPlugPtr first(TTestPlug::Create(&Bench().Host, 1));
  double bytes = 0;
  for (auto _ : state) {
    std::vector<TPlugPtr> plugs;
    plugs.reserve(Instances);
    const size_t before = mallinfo2().uordblks;
    for (int n = 0; n < Instances; ++n) plugs.emplace_back(TTestPlug::Create(&Bench().Host, 2 + n));
    bytes = static_cast<double>(mallinfo2().uordblks - before) / Instances;
  }
  state.counters["bytes"] = bytes;
}
BENCHMARK(MemoryPerInstance)->Unit(benchmark::kMillisecond);

void EditorRepaint(benchmark::State& state) {
  const TLibraryUnits units;
  const TPlugPtr plug = Bench().ShownPlug(static_cast<int32_t>(state.range(0)), {0, 0});
  TWPControlForm& panel = *plug->Form()->SynthPanel;
  for (auto _ : state) {
    panel.Invalidate();
    Platform::ProcessMessages();
  }
  state.counters["pixels"] = panel.Width() * panel.Height();
}
BENCHMARK(EditorRepaint)->Arg(96)->Arg(192)->Unit(benchmark::kMicrosecond);

void EditorPicture(benchmark::State& state) {
  const TLibraryUnits units;
  const TPlugPtr plug = Bench().ShownPlug(static_cast<int32_t>(state.range(0)), {0, 0});
  TWPControlForm& panel = *plug->Form()->SynthPanel;
  TDIB dib(panel.Width(), panel.Height());
  for (auto _ : state) {
    PaintControlImage(panel, dib, 0, 0);
    benchmark::DoNotOptimize(dib.Bits());
  }
  state.counters["pixels"] = panel.Width() * panel.Height();
}
BENCHMARK(EditorPicture)->Arg(96)->Arg(192)->Unit(benchmark::kMicrosecond);

// Values a drag steps through, far enough apart that every frame turns the knob and rewrites the read-out.
int32_t TurnValue(int64_t frame) { return static_cast<int32_t>((frame * 37) % 1025); }

void KnobTurnFrame(benchmark::State& state) {
  const TLibraryUnits units;
  const TPlugPtr plug = Bench().ShownPlug(96, {0, 0});
  TVectorWheel& knob = *plug->Form()->FrequencyWheel;
  int64_t frame = 0;
  for (auto _ : state) {
    knob.SetValueEx(TurnValue(++frame), true);
    Bench().Backend->AdvanceClock(16);
    Platform::ProcessMessages();
  }
  benchmark::DoNotOptimize(plug->FrequencyHz);
}
BENCHMARK(KnobTurnFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TheBench = std::make_unique<TBench>();
  benchmark::RunSpecifiedBenchmarks();
  TheBench.reset();
  benchmark::Shutdown();
  return 0;
}
