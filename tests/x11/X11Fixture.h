#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/x11/X11Backend.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Platform.h"
#include "platform/vcl/Forms.h"
#include "tests/x11/XServerProcess.h"

namespace x11test {

// Every test gets an X server of its own, so tests run in parallel and none sees another's windows or
// pointer; without Xvfb the test is skipped with the reason (an Xvfb that is there and fails to start
// fails the test). A plain connection of the test's own
// (Connection) looks at what the code under test did, as another client would.
class TX11Fixture : public testing::Test {
 protected:
  void SetUp() override {
    if (!ProgramOnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    std::string whyNot;
    Server = TXvfbServer::Start(whyNot);
    ASSERT_TRUE(Server) << whyNot;
    Connection = XOpenDisplay(Server->DisplayName().c_str());
    ASSERT_NE(Connection, nullptr);
    // The test's questions may name windows that are gone: their errors answer the question, they do
    // not end the test program.
    PreviousHandler = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  void TearDown() override {
    if (!Connection) return;
    XCloseDisplay(Connection);
    XSetErrorHandler(PreviousHandler);
  }

  const std::string& DisplayName() const { return Server->DisplayName(); }

  // The host program: a plain top-level window of another client, as a host's editor window is.
  std::unique_ptr<TChildProcess> StartHost() {
    auto host = std::make_unique<TChildProcess>(std::vector<std::string>{X11_TEST_PROGRAMS "/x11_host_window"},
                                                std::vector<std::string>{Server->DisplayVariable()});
    return host;
  }
  // The window id the host program printed, 0 when it printed none in time.
  static Window HostWindowOf(TChildProcess& host) {
    const std::optional<std::string> line = host.WaitForLine("window ", 10s);
    return line ? std::stoul(line->substr(7)) : 0;
  }

  std::unique_ptr<TXvfbServer> Server;
  Display* Connection = nullptr;
  XErrorHandler PreviousHandler = nullptr;
};

// Tests that play a person's mouse and keys through xdotool; skipped with the reason without it.
class TX11InputFixture : public TX11Fixture {
 protected:
  void SetUp() override {
    if (!ProgramOnPath("xdotool")) GTEST_SKIP() << "xdotool is not installed (scripts/setup installs it)";
    TX11Fixture::SetUp();
  }

  // Runs xdotool on the test's server; false when it failed or did not end in time.
  bool Xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const std::optional<int> status = RunProgram(command, {Server->DisplayVariable()});
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
  }
};

// The platform on the test's X server, with the class library's application and screen objects, and the
// host program's window to embed into. StartPlatformOnX11 starts it, so a test may run the headless
// platform before.
class TX11PlatformFixture : public TX11InputFixture {
 protected:
  void SetUp() override {
    TX11InputFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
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
    TX11InputFixture::TearDown();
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
    XSync(Backend->Connection().Handle(), False);
    return reached;
  }
  void Pump(std::chrono::milliseconds time) {
    PumpUntil([] { return false; }, time);
  }

  std::unique_ptr<TChildProcess> Host;
  Window HostWindow = 0;
  Platform::X11::TX11Backend* Backend = nullptr;
};

// The pixels of a window as the server holds them, 0x00RRGGBB, rows top-down.
inline std::vector<uint32_t> WindowPixels(Display* display, Window window, int width, int height) {
  XImage* image =
      XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
  std::vector<uint32_t> pixels;
  if (!image) return pixels;
  pixels.reserve(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
  XDestroyImage(image);
  return pixels;
}

}  // namespace x11test
