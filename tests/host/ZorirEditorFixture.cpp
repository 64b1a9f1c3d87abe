/*
 * Runs the zorir editor as a child process on the test's X server and observes it through the
 * lines it writes, its pixels as a second X client reads them, and a snapshot picture to compare
 * with. SetUp has to connect Look before StartEditor, which fills the Window and Size that the
 * pixel methods depend on. Reading consumes lines, so draining them after one action keeps them
 * apart from those of the next.
 */
#include "ZorirEditorFixture.h"

#include <stdlib.h>

#include <sstream>

#include "ZorirFixture.h"

namespace plugtest {

void TZorirEditorFixture::SetUp() {
  if (!x11test::ProgramOnPath("xdotool")) GTEST_SKIP() << "xdotool is not installed (scripts/setup installs it)";
  TX11Fixture::SetUp();
  // A skip or fatal failure in the base SetUp only leaves that function, so it is checked again
  // here before Look connects to the display.
  if (IsSkipped() || HasFatalFailure()) return;
  setenv("CORVANE_REGISTRY", Folder.File("none.ini").c_str(), 1);
  Look = std::make_unique<x11test::TServerLook>(DisplayName());
}

void TZorirEditorFixture::TearDown() {
  // The editor and the look go before the base class ends its part; after a skipped SetUp both are
  // null and reset does nothing.
  Editor.reset();
  Look.reset();
  unsetenv("CORVANE_REGISTRY");
  TX11Fixture::TearDown();
}

void TZorirEditorFixture::StartEditor(const std::vector<std::string>& options) {
  std::vector<std::string> arguments{BinPath("zorir"), "editor"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  Editor = std::make_unique<x11test::TChildProcess>(arguments, std::vector<std::string>{Server->DisplayVariable()});
  ASSERT_TRUE(Editor->Started());
  const std::optional<std::string> line = Editor->WaitForLine("HostWindow ", 20s);
  ASSERT_TRUE(line) << "zorir editor named no window";
  // The prefix is 11 characters long: from "HostWindow 77 335x55" the fields give Window 77, width
  // 335, the separator in `by`, and height 55. A failed parse leaves Window 0, which the assertion
  // catches.
  std::istringstream fields(line->substr(11));
  char by = 0;
  fields >> Window >> Size.Width >> by >> Size.Height;
  ASSERT_NE(Window, 0u) << *line;
  ASSERT_TRUE(Look->Viewable(Window));
}

bool TZorirEditorFixture::Xdotool(const std::vector<std::string>& arguments) {
  std::vector<std::string> command{"xdotool"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const std::optional<int> status = x11test::RunProgram(command, {Server->DisplayVariable()});
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

std::vector<std::string> TZorirEditorFixture::LinesUntilQuiet(std::chrono::milliseconds quiet) {
  // Each line restarts the quiet period, so an editor writing every 300 ms would never reach 400
  // ms of silence; the deadline bounds that.
  const auto deadline = x11test::TClock::now() + 20s;
  std::vector<std::string> lines;
  while (const std::optional<std::string> line = Editor->ReadLine(quiet)) {
    lines.push_back(*line);
    if (x11test::TClock::now() > deadline) {
      ADD_FAILURE() << "zorir editor never falls quiet";
      break;
    }
  }
  return lines;
}

std::vector<int32_t> TZorirEditorFixture::ParamValues(const std::vector<std::string>& lines, int32_t index) {
  // The space after the index keeps parameter 1 from matching the lines of parameter 10.
  const std::string prefix = "ParamChanged " + std::to_string(index) + " ";
  std::vector<int32_t> values;
  for (const std::string& line : lines)
    if (line.starts_with(prefix)) values.push_back(std::stoi(line.substr(prefix.size())));
  return values;
}

bool TZorirEditorFixture::Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::vector<uint32_t> TZorirEditorFixture::WindowPixels() const {
  return Look->Pixels(Window, Size.Width, Size.Height);
}

// The part is in window coordinates, must lie inside the window, and excludes Right and Bottom. In
// a window 335 wide, (60, 31) is element 31 * 335 + 60 = 10445.
std::vector<uint32_t> TZorirEditorFixture::PixelsOf(const Platform::TRect& part) const {
  const std::vector<uint32_t> whole = WindowPixels();
  std::vector<uint32_t> pixels;
  for (int32_t y = part.Top; y < part.Bottom; ++y)
    for (int32_t x = part.Left; x < part.Right; ++x) pixels.push_back(whole[size_t(y) * size_t(Size.Width) + x]);
  return pixels;
}

std::vector<uint32_t> TZorirEditorFixture::HeadlessPicture() const {
  const std::string path = Folder.File("snapshot.png");
  const TRun run = RunZorir({"snapshot", path});
  // ASSERT needs a void function, so a failed run is only recorded here; an unreadable picture
  // then yields an empty vector.
  EXPECT_EQ(run.Status, 0) << run.Err;
  const TPicture picture = ReadPng(path);
  std::vector<uint32_t> pixels;
  for (uint32_t y = 0; y < picture.Height; ++y)
    for (uint32_t x = 0; x < picture.Width; ++x) pixels.push_back(picture.Pixel(x, y));
  return pixels;
}

}  // namespace plugtest
