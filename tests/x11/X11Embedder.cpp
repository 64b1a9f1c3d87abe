// x11_embedder HOST_WINDOW: a process of ours that embeds a probe panel into a window of another program
// (the decimal id), on the display DISPLAY names, and runs the message loop. It writes "embedded ID" (the
// panel's own window) once the panel is shown, and "panel destroyed" and ends with status 0 when the
// panel's window goes with its host's; status 2 when it cannot start.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/backends/x11/X11Backend.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/NativeWindows.h"
#include "platform/core/Platform.h"
#include "platform/vcl/Forms.h"
#include "tests/x11/ProbePanel.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: x11_embedder HOST_WINDOW\n", stderr);
    return 2;
  }
  std::string failure;
  auto backend = Platform::X11::TX11Backend::Open("", failure);
  if (!backend) {
    std::fprintf(stderr, "x11_embedder: %s\n", failure.c_str());
    return 2;
  }
  Platform::StartPlatform(std::move(backend));
  Forms::Initialization();
  int status = 0;
  {
    x11test::TProbePanel panel(nullptr);
    panel.SetParentWindow(static_cast<Platform::TWindowHandle>(std::strtoull(argv[1], nullptr, 10)));
    panel.HandleNeeded();
    Platform::ProcessMessages();
    std::printf("embedded %ld\n", static_cast<long>(Platform::NativeWindowId(panel.Handle())));
    std::fflush(stdout);
    while (panel.HandleAllocated()) {
      Platform::WaitForMessages();
      Platform::ProcessMessages();
    }
    std::puts("panel destroyed");
    std::fflush(stdout);
  }
  Forms::Finalization();
  Platform::StopPlatform();
  return status;
}
