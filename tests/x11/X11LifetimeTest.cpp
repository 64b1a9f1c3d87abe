// The host's window and the embedding process live apart: either may end first.

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/x11/X11Fixture.h"

namespace x11test {
namespace {

// Adds the embedding program as a second process beside the host program, so that either can be
// ended while the other is watched through its output lines.
class X11Lifetime : public TX11Fixture {
 protected:
  std::unique_ptr<TChildProcess> StartEmbedder(uint64_t host) {
    return std::make_unique<TChildProcess>(
        std::vector<std::string>{X11_TEST_PROGRAMS "/x11_embedder", std::to_string(host)},
        std::vector<std::string>{Server->DisplayVariable()});
  }
  // Returns 0 when no line came within ten seconds. "embedded " is nine characters long, so the
  // number starts at index 9.
  static uint64_t EmbeddedWindowOf(TChildProcess& embedder) {
    const std::optional<std::string> line = embedder.WaitForLine("embedded ", 10s);
    return line ? std::stoull(line->substr(9)) : 0;
  }
};

TEST_F(X11Lifetime, KillingTheEmbeddingProcessLeavesTheHostsWindow) {
  auto host = StartHost();
  const uint64_t hostWindow = HostWindowOf(*host);
  ASSERT_NE(hostWindow, 0u);
  auto embedder = StartEmbedder(hostWindow);
  const uint64_t panel = EmbeddedWindowOf(*embedder);
  ASSERT_NE(panel, 0u);
  // The host must have seen the panel arrive before the kill, or its later disappearance would
  // prove nothing.
  ASSERT_TRUE(host->WaitForLine("child " + std::to_string(panel), 5s));
  // SIGKILL leaves the process no chance to clean up, so the window can only go because the server
  // closes its connection.
  embedder->Signal(SIGKILL);
  ASSERT_TRUE(embedder->Wait(5s));
  EXPECT_TRUE(host->WaitForLine("child " + std::to_string(panel) + " destroyed", 5s))
      << "the server takes the panel's window away with its process";
  // The host answers "alive" only while its window still exists and is viewable.
  ASSERT_TRUE(host->WriteLine("ping"));
  EXPECT_EQ(host->WaitForLine("alive", 5s), "alive " + std::to_string(hostWindow));
}

TEST_F(X11Lifetime, DestroyingTheHostsWindowEndsTheEmbeddedPanel) {
  auto host = StartHost();
  const uint64_t hostWindow = HostWindowOf(*host);
  ASSERT_NE(hostWindow, 0u);
  auto embedder = StartEmbedder(hostWindow);
  ASSERT_NE(EmbeddedWindowOf(*embedder), 0u);
  ASSERT_TRUE(host->WriteLine("destroy"));
  ASSERT_TRUE(host->WaitForLine("destroyed", 5s));
  EXPECT_TRUE(embedder->WaitForLine("panel destroyed", 5s));
  const std::optional<int> status = embedder->Wait(5s);
  // Checked before the status is dereferenced, since it is empty when the wait ran out.
  ASSERT_TRUE(status) << "the embedding process ends";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "cleanly, status " << *status;
}

}  // namespace
}  // namespace x11test
