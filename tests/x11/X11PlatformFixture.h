#pragma once

// Free of Xlib's headers, so that tests of the class library's windows can read it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/x11/X11Backend.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Platform.h"
#include "platform/vcl/Forms.h"
#include "tests/x11/ServerLook.h"
#include "tests/x11/X11Fixture.h"

namespace x11test {

// The platform on the test's X server, with the class library's application and screen objects, the
// host program's window to embed into, and xdotool for a person's mouse and keys (skipped with the
// reason without it). StartPlatformOnX11 starts the platform, so a test may run a headless one before.
class TX11PlatformFixture : public TX11Fixture {
 protected:
  void SetUp() override {
    if (!ProgramOnPath("xdotool")) GTEST_SKIP() << "xdotool is not installed (scripts/setup installs it)";
    TX11Fixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Look = std::make_unique<TServerLook>(DisplayName());
    Host = StartHost();
    HostWindow = HostWindowOf(*Host);
    ASSERT_NE(HostWindow, 0u) << "the host program made no window";
  }
  void TearDown() override {
    if (Backend) {
      Forms::Finalization();
      Platform::StopPlatform();
    }
    Host.reset();
    Look.reset();
  }

  void StartPlatformOnX11(const Platform::X11::TX11Options& options = {}) {
    std::string failure;
    auto backend = Platform::X11::TX11Backend::Open(DisplayName(), failure, options);
    ASSERT_TRUE(backend) << failure;
    Backend = backend.get();
    Platform::StartPlatform(std::move(backend));
    Forms::Initialization();
  }

  // Runs the message loop, waiting on the server in between, until `done` or the time is up; the
  // server has then handled everything the platform sent.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
    const auto deadline = TClock::now() + timeout;
    bool reached = false;
    for (;;) {
      Platform::ProcessMessages();
      reached = done();
      if (reached || TClock::now() >= deadline) break;
      Backend->WaitForEvents(Backend->ClockMilliseconds() + 10);
    }
    Backend->Sync();
    return reached;
  }
  void Pump(std::chrono::milliseconds time) {
    PumpUntil([] { return false; }, time);
  }

  // Runs xdotool on the test's server; false when it failed or did not end in time.
  bool Xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const std::optional<int> status = RunProgram(command, {Server->DisplayVariable()});
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
  }

  std::unique_ptr<TServerLook> Look;
  std::unique_ptr<TChildProcess> Host;
  uint64_t HostWindow = 0;
  Platform::X11::TX11Backend* Backend = nullptr;
};

}  // namespace x11test
