#pragma once

// The interface on an X server of the test's own (Xvfb), with the platform running on it as it runs in
// an embedding host's process, windows standing for the host's, the pointer moved by xdotool, and what
// the server shows of a window.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LilvUi.h"
#include "Lv2Fixture.h"
#include "platform/core/Geometry.h"
#include "tests/common/TempFolder.h"
#include "tests/x11/ServerLook.h"
#include "tests/x11/XServerProcess.h"

namespace lv2test {

// The editor's panel as designed, at the density of a registry that names none.
constexpr Platform::TSize PanelSize{335, 55};
// The Frequency knob's middle on the panel.
constexpr Platform::TPoint FrequencyKnob{30, 28};

// The tests that move the pointer skip, saying so, without xdotool.
#define REQUIRE_XDOTOOL() \
  if (!x11test::ProgramOnPath("xdotool")) GTEST_SKIP() << "xdotool is not installed (scripts/setup installs it)"

class TLv2UiFixture : public TLv2Fixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A mapped window of another client on the root, as a host's window for an editor.
  uint64_t HostWindow(Platform::TPoint origin);
  // What the server shows of the window, as big as the panel.
  TPicture OnScreen(uint64_t window) const;
  // Runs xdotool on the server; whether it succeeded.
  bool Xdotool(const std::vector<std::string>& arguments);
  // Idle calls to every interface until the condition holds or two seconds pass; whether it held.
  bool IdleUntil(const std::vector<TLilvUi*>& uis, const std::function<bool()>& done);
  // Idle calls to every interface, about every 10 ms, for the time.
  void IdleFor(const std::vector<TLilvUi*>& uis, std::chrono::milliseconds time);
  // For somewhat longer than the knobs' smoothing takes, so that they stand where they go.
  void IdleAWhile(const std::vector<TLilvUi*>& uis);
  // Moves the pointer off every editor and waits until no knob shows the highlight of one under it.
  void MovePointerAway(const std::vector<TLilvUi*>& uis);
  // A vertical mouse drag with the left button from a screen point, by `rise` pixels upwards in steps,
  // with idle calls between the steps.
  void DragUp(const std::vector<TLilvUi*>& uis, Platform::TPoint from, int32_t rise);

  testcommon::TTempFolder Registry;
  // The main density the registry names for the plug-in to read; 0 names none (the designed 96).
  int32_t MainPixelsPerInch = 0;

  std::unique_ptr<x11test::TXvfbServer> Server;
  std::unique_ptr<x11test::TServerLook> Look;
  bool PlatformStarted = false;
};

}  // namespace lv2test
