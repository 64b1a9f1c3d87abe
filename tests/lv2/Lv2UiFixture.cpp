/*
 * Brings up a private X server and starts the platform on it inside the test process, then lets
 * tests drive the plug-in's editors with a real pointer and read back their pixels. SetUp must
 * finish before the other helpers are used, since they reach the display through Server and Look.
 * The tests have to pump the editors' idle calls themselves, so the waiting helpers alternate Idle
 * with short sleeps, and the pointer helpers are built on those.
 */
#include "Lv2UiFixture.h"

#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/backends/x11/X11Backend.h"
#include "platform/core/Platform.h"
#include "tests/common/TempFolder.h"

namespace lv2test {

using namespace std::chrono_literals;

void TLv2UiFixture::SetUp() {
  if (!x11test::ProgramOnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
  std::string whyNot;
  Server = x11test::TXvfbServer::Start(whyNot);
  ASSERT_TRUE(Server) << whyNot;
  // The density the plug-in reads when its library loads, in this process.
  const std::string registry = Registry.File("registry.ini");
  // With a density of zero or less no file is written, yet the variable below still names its
  // path. The temporary stream closes at the end of the statement, so the file is complete before
  // the variable is set.
  if (MainPixelsPerInch > 0)
    std::ofstream(registry) << "[HKEY_CURRENT_USER\\Software\\Corvane\\Shared\\General]\nMain PPI=" << MainPixelsPerInch
                            << "\n";
  setenv("CORVANE_REGISTRY", registry.c_str(), 1);
  Look = std::make_unique<x11test::TServerLook>(Server->DisplayName());
  std::unique_ptr<Platform::X11::TX11Backend> backend = Platform::X11::TX11Backend::Open(Server->DisplayName(), whyNot);
  ASSERT_TRUE(backend) << whyNot;
  // The adapter's instances count themselves in: the platform runs on X11, as in an embedding host.
  Platform::StartPlatform(std::move(backend));
  // GoogleTest calls TearDown even after a skip or a failed assertion in SetUp; this flag keeps it
  // from stopping a platform that never started.
  PlatformStarted = true;
}

void TLv2UiFixture::TearDown() {
  if (PlatformStarted) Platform::StopPlatform();
}

uint64_t TLv2UiFixture::HostWindow(Platform::TPoint origin) {
  return Look->CreateChild(Look->Root(), Platform::TRect::FromSize(origin, {400, 100}));
}

TPicture TLv2UiFixture::OnScreen(uint64_t window) const {
  return {PanelSize.Width, PanelSize.Height, Look->Pixels(window, PanelSize.Width, PanelSize.Height)};
}

bool TLv2UiFixture::Xdotool(const std::vector<std::string>& arguments) {
  std::vector<std::string> command{"xdotool"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const std::optional<int> status = x11test::RunProgram(command, {Server->DisplayVariable()});
  // No status, an end by signal and a nonzero exit all count as failure.
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

bool TLv2UiFixture::IdleUntil(const std::vector<TLilvUi*>& uis, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  // Each round idles before it asks, and asks before it looks at the clock, so even a late last
  // round can succeed.
  for (;;) {
    for (TLilvUi* ui : uis) ui->Idle();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
}

void TLv2UiFixture::IdleFor(const std::vector<TLilvUi*>& uis, std::chrono::milliseconds time) {
  const auto end = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < end) {
    for (TLilvUi* ui : uis) ui->Idle();
    std::this_thread::sleep_for(10ms);
  }
}

// The knobs' smoothing reaches its end in about 200 ms.
void TLv2UiFixture::IdleAWhile(const std::vector<TLilvUi*>& uis) { IdleFor(uis, 400ms); }

// The highlight of a knob fades out in about 1.5 s.
void TLv2UiFixture::MovePointerAway(const std::vector<TLilvUi*>& uis) {
  ASSERT_TRUE(Xdotool({"mousemove", "1500", "1000"}));
  IdleFor(uis, 2s);
}

void TLv2UiFixture::DragUp(const std::vector<TLilvUi*>& uis, Platform::TPoint from, int32_t rise) {
  ASSERT_TRUE(Xdotool({"mousemove", std::to_string(from.X), std::to_string(from.Y)}));
  IdleAWhile(uis);
  ASSERT_TRUE(Xdotool({"mousedown", "1"}));
  IdleAWhile(uis);
  // Moves in steps of 5 pixels, rounding up: a rise of 12 takes three steps, 15 pixels. Idling
  // after each step lets the editors handle that motion before the next.
  for (int32_t risen = 0; risen < rise; risen += 5) {
    ASSERT_TRUE(Xdotool({"mousemove_relative", "--", "0", "-5"}));
    IdleAWhile(uis);
  }
  ASSERT_TRUE(Xdotool({"mouseup", "1"}));
  IdleAWhile(uis);
}

}  // namespace lv2test
