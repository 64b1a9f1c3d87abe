// The idle cost of a shown editor: a panel of the editor's size with two knob windows, embedded in a
// foreign window and painted once, then nothing changes while the real blocking message loop runs (the
// loop waits for the next timer or frame; a per-frame callback stands for the editor's hint poll, which
// runs while an editor is shown). Prints the CPU seconds the process used over the run (getrusage), the
// wake-ups of the loop and the share of a core.
//
//   idle_bench [seconds] [foreign window id]
//
// The back end is the environment's choice (VANTOR_BACKEND, DISPLAY). On the headless one the clock is
// the machine's, so that waits really sleep, and the panel lives in a foreign window of its test API;
// on a display it lives in the window whose id is given (a host's), or in a top-level window.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/backends/BackendChoice.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/DeviceContexts.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Painting.h"
#include "platform/core/Platform.h"
#include "platform/core/Timers.h"
#include "platform/core/Windows.h"

namespace {

using namespace Platform;

struct TCounts {
  uint64_t Paints = 0;
  uint64_t Frames = 0;
};

TCounts Counts;

void PaintOnce(void* context, TMessage& message) {
  if (message.Id != msgPaint) {
    DefaultWindowProcedure(message);
    return;
  }
  ++Counts.Paints;
  TPaintSession paint = BeginWindowPaint(message.Window);
  paint.DC->FillSolidRect(paint.PaintRect, static_cast<int32_t>(reinterpret_cast<intptr_t>(context)));
  EndWindowPaint(message.Window, paint);
}

// What the editor's hint poll does each frame: ask which window is under the pointer.
void PollTheHint(void*, const TFrameTick&) {
  ++Counts.Frames;
  WindowAtScreenPoint(CursorPosition());
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::unique_ptr<TBackend> IdleBackend(TWindowHandle& parent) {
  const TBackendKind kind =
      ChooseBackendKind(std::getenv("VANTOR_BACKEND"), std::getenv("DISPLAY"), OpenX11Backend != nullptr);
  if (kind != bkHeadless) return CreateChosenBackend();
  auto headless = std::make_unique<Headless::THeadlessBackend>(true);
  if (!parent) parent = headless->CreateForeignWindow({100, 100, 735, 400}, 0xFF404040u);
  return headless;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  TWindowHandle parent = argc > 2 ? static_cast<TWindowHandle>(std::strtoll(argv[2], nullptr, 0)) : 0;
  StartPlatform(IdleBackend(parent));
  const TWindowHandle panel = CreateWindowHandle(
      {parent, {0, 0, 335, 55}, wsVisible | wsClipChildren, &PaintOnce, reinterpret_cast<void*>(intptr_t{0x303030})});
  if (!panel) {
    std::fprintf(stderr, "idle_bench: cannot embed into window %lld\n", static_cast<long long>(parent));
    return 1;
  }
  for (const int32_t left : {20, 275})
    CreateWindowHandle(
        {panel, {left, 8, left + 40, 48}, wsVisible, &PaintOnce, reinterpret_cast<void*>(intptr_t{0x2090E0})});
  AddFrameCallback(&PollTheHint, nullptr);
  ProcessMessages();

  uint64_t wakes = 0;
  const double cpuBefore = CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  const auto end = start + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    WaitForMessages();
    ProcessMessages();
    ++wakes;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = CpuSeconds() - cpuBefore;
  std::printf("idle for %.2f s: %.4f CPU seconds, %.3f %% of a core\n", wall, cpu, 100 * cpu / wall);
  std::printf("%llu wake-ups (%.1f per second), %llu frames, %llu paints, %.1f us of CPU per wake-up\n",
              static_cast<unsigned long long>(wakes), double(wakes) / wall,
              static_cast<unsigned long long>(Counts.Frames), static_cast<unsigned long long>(Counts.Paints),
              wakes ? 1e6 * cpu / double(wakes) : 0.0);
  RemoveFrameCallback(&PollTheHint, nullptr);
  StopPlatform();
  return 0;
}
