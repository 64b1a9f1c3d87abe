#pragma once

// Free of Xlib's headers, so that tests of the class library's windows can read it.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/x11/XServerProcess.h"

namespace x11test {

// Every test gets an X server of its own, so tests run in parallel and none sees another's windows or
// pointer; without Xvfb the test is skipped with the reason (an Xvfb that is there and fails to start
// fails the test).
class TX11Fixture : public testing::Test {
 protected:
  void SetUp() override {
    if (!ProgramOnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    std::string whyNot;
    Server = TXvfbServer::Start(whyNot);
    ASSERT_TRUE(Server) << whyNot;
  }

  const std::string& DisplayName() const { return Server->DisplayName(); }

  // The host program: a plain top-level window of another client, as a host's editor window is.
  std::unique_ptr<TChildProcess> StartHost() {
    return std::make_unique<TChildProcess>(std::vector<std::string>{X11_TEST_PROGRAMS "/x11_host_window"},
                                           std::vector<std::string>{Server->DisplayVariable()});
  }
  // The window id the host program printed, 0 when it printed none in time.
  static uint64_t HostWindowOf(TChildProcess& host) {
    const std::optional<std::string> line = host.WaitForLine("window ", 10s);
    return line ? std::stoull(line->substr(7)) : 0;
  }

  std::unique_ptr<TXvfbServer> Server;
};

}  // namespace x11test
