#pragma once

// zorir editor as a person uses it: the program on an X server of the test's own (Xvfb), its lines read
// as it writes them, xdotool for the mouse and the keys, and a connection of the test's own to look at
// the windows as another client would. Free of Xlib's headers, whose macros take names of GoogleTest's.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PlugFixture.h"
#include "platform/core/Geometry.h"
#include "tests/common/TempFolder.h"
#include "tests/x11/ServerLook.h"
#include "tests/x11/X11Fixture.h"

namespace plugtest {

using namespace std::chrono_literals;

// What a test asks of the server beyond the look: a window's title, the windows shown above all others
// (popups, such as menus) and the close request a window manager sends.
std::string WindowTitle(const std::string& displayName, uint64_t window);
std::vector<uint64_t> PopupWindows(const std::string& displayName);
void RequestClose(const std::string& displayName, uint64_t window);

// Skipped, with the reason, where Xvfb or xdotool is missing. The settings store is one that does not
// exist, for this process and the programs it starts, so the editor has its designed look.
class TZorirEditorFixture : public x11test::TX11Fixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // zorir editor with the options, on the test's server; waits for the line naming its window.
  void StartEditor(const std::vector<std::string>& options = {});

  // Runs xdotool on the test's server; false when it failed or did not end in time.
  bool Xdotool(const std::vector<std::string>& arguments);
  // The lines the editor writes until it has written nothing for `quiet` (a failure when that never comes).
  std::vector<std::string> LinesUntilQuiet(std::chrono::milliseconds quiet = 400ms);
  // The values of the ParamChanged lines of a parameter among the lines.
  static std::vector<int32_t> ParamValues(const std::vector<std::string>& lines, int32_t index);
  static bool Contains(const std::vector<std::string>& lines, const std::string& line);

  // The editor's window as the server shows it, 0x00RRGGBB, rows top-down.
  std::vector<uint32_t> WindowPixels() const;
  std::vector<uint32_t> PixelsOf(const Platform::TRect& part) const;
  // The picture zorir snapshot draws without a display, as message 35 gives it.
  std::vector<uint32_t> HeadlessPicture() const;

  testcommon::TTempFolder Folder;
  std::unique_ptr<x11test::TServerLook> Look;
  std::unique_ptr<x11test::TChildProcess> Editor;
  uint64_t Window = 0;
  Platform::TSize Size;
};

// Where the panel's controls are in the window (its top-left at the screen's, as there is no window
// manager), at 96 pixels per inch.
constexpr Platform::TPoint FrequencyKnob{30, 28};
constexpr Platform::TPoint AmountKnob{195, 28};
constexpr Platform::TRect FrequencyReadOut{60, 31, 162, 45};

}  // namespace plugtest
