// zorir editor under Xvfb, used the way a person uses it: xdotool's pointer and keys on the real plug-in
// in zorir's host window, and what zorir writes of what the plug-in tells the host.

#include <sys/wait.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ZorirEditorFixture.h"
#include "ZorirFixture.h"

namespace plugtest {
namespace {

using Platform::TPoint;
using Platform::TRect;

std::string Number(int32_t value) { return std::to_string(value); }

bool Rising(const std::vector<int32_t>& values) {
  return std::adjacent_find(values.begin(), values.end(), std::greater_equal<int32_t>()) == values.end();
}

class ZorirEditor : public TZorirEditorFixture {
 protected:
  // Ends the editor as a window manager does when the user closes its window; its exit status.
  std::optional<int> Close() {
    RequestClose(DisplayName(), Window);
    EXPECT_TRUE(Editor->WaitForLine("Closed", 10s)) << "zorir wrote no end";
    return Editor->Wait(10s);
  }
};

TEST_F(ZorirEditor, ThePanelInTheHostWindowIsThePictureMessage35Gives) {
  ASSERT_NO_FATAL_FAILURE(StartEditor());
  EXPECT_EQ(Look->ParentOf(Window), Look->Root()) << "a plain top-level window";
  EXPECT_EQ(WindowTitle(DisplayName(), Window), "Vantor Zuri Zorir");
  EXPECT_EQ(Look->Geometry(Window), (TRect{0, 0, 335, 55})) << "the panel's size";
  const std::vector<uint32_t> expected = HeadlessPicture();
  ASSERT_EQ(expected.size(), size_t(335) * 55);
  EXPECT_TRUE(WindowPixels() == expected) << "the screen shows what message 35 pictures";
}

// The knob turns with the vertical distance; the pointer is held in place while it turns and is back at
// the press point after the release.
TEST_F(ZorirEditor, AVerticalDragOnTheFrequencyKnobRaisesItAndThePointerComesBack) {
  ASSERT_NO_FATAL_FAILURE(StartEditor());
  const std::vector<uint32_t> readOut = PixelsOf(FrequencyReadOut);
  ASSERT_TRUE(Xdotool({"mousemove", Number(FrequencyKnob.X), Number(FrequencyKnob.Y), "mousedown", "1"}));
  LinesUntilQuiet();
  for (int step = 0; step < 5; ++step) ASSERT_TRUE(Xdotool({"mousemove_relative", "--", "0", "-6"}));
  ASSERT_TRUE(Xdotool({"mouseup", "1"}));
  const std::vector<std::string> lines = LinesUntilQuiet();
  const std::vector<int32_t> values = ParamValues(lines, 0);
  ASSERT_GE(values.size(), 3u) << "a ParamChanged line per step";
  EXPECT_GT(values.front(), 512);
  EXPECT_TRUE(Rising(values));
  EXPECT_TRUE(Contains(lines, "HostHint 62 Hz")) << "the frequency as the hint";
  EXPECT_EQ(Look->PointerPosition(), FrequencyKnob);
  EXPECT_NE(PixelsOf(FrequencyReadOut), readOut) << "the read-out shows the new frequency";
}

// The knob is a third of the screen's height from its top; a drag far beyond the edge keeps turning it.
TEST_F(ZorirEditor, ADragThatReachesTheScreensEdgeKeepsChangingTheValue) {
  ASSERT_NO_FATAL_FAILURE(StartEditor());
  ASSERT_TRUE(Xdotool({"mousemove", Number(FrequencyKnob.X), Number(FrequencyKnob.Y), "mousedown", "1"}));
  LinesUntilQuiet();
  std::vector<int32_t> afterEachMove;
  for (int step = 0; step < 4; ++step) {
    ASSERT_TRUE(Xdotool({"mousemove_relative", "--", "0", "-100"}));
    const std::vector<int32_t> values = ParamValues(LinesUntilQuiet(), 0);
    ASSERT_FALSE(values.empty()) << "the value moved at move " << step;
    afterEachMove.push_back(values.back());
  }
  ASSERT_TRUE(Xdotool({"mouseup", "1"}));
  EXPECT_TRUE(Rising(afterEachMove));
  EXPECT_GT(afterEachMove.back() - 512, 2 * FrequencyKnob.Y) << "farther than the pointer could go up";
}

struct TWheelCase {
  std::vector<std::string> Turn;
  int32_t Change;
};

TEST_F(ZorirEditor, TheWheelOverTheAmountKnobMovesItBy8AndBy4WithCtrl) {
  ASSERT_NO_FATAL_FAILURE(StartEditor());
  ASSERT_TRUE(Xdotool({"mousemove", Number(AmountKnob.X), Number(AmountKnob.Y)}));
  LinesUntilQuiet();
  int32_t value = 768;
  for (const TWheelCase& c : {
           TWheelCase{{"click", "4"}, 8},
           TWheelCase{{"keydown", "ctrl", "click", "4", "keyup", "ctrl"}, 4},
           TWheelCase{{"click", "5"}, -8},
           TWheelCase{{"keydown", "ctrl", "click", "5", "keyup", "ctrl"}, -4},
       }) {
    ASSERT_TRUE(Xdotool(c.Turn));
    const std::vector<int32_t> values = ParamValues(LinesUntilQuiet(), 1);
    ASSERT_EQ(values, std::vector<int32_t>{value + c.Change}) << c.Turn.size();
    value += c.Change;
  }
}

// The knob menu: "Reset" and the host's entries (message 18, asked until the host has no more), in a
// window of its own over the host's; a row is 22 pixels high under a margin of 4.
TEST_F(ZorirEditor, TheKnobMenuOffersTheHostsEntriesAndReset) {
  ASSERT_NO_FATAL_FAILURE(StartEditor());
  const auto openMenu = [&]() -> TRect {
    EXPECT_TRUE(Xdotool({"mousemove", Number(FrequencyKnob.X), Number(FrequencyKnob.Y), "click", "3"}));
    const std::vector<std::string> lines = LinesUntilQuiet();
    for (const char* asked : {"HostDispatch 18 0 0", "HostDispatch 18 0 1", "HostDispatch 18 0 3"})
      EXPECT_TRUE(Contains(lines, asked)) << asked;
    const std::vector<uint64_t> popups = PopupWindows(DisplayName());
    if (popups.size() != 1) return TRect{};
    return Look->Geometry(popups.front());
  };
  const auto clickRow = [&](const TRect& menu, int32_t row) {
    EXPECT_TRUE(Xdotool({"mousemove", Number(menu.Left + menu.Width() / 2), Number(menu.Top + 4 + 22 * row + 11)}));
    EXPECT_TRUE(Xdotool({"click", "1"}));
    return LinesUntilQuiet();
  };
  ASSERT_TRUE(Xdotool({"mousemove", Number(FrequencyKnob.X), Number(FrequencyKnob.Y), "click", "5"}));
  ASSERT_EQ(ParamValues(LinesUntilQuiet(), 0), std::vector<int32_t>{504});

  const TRect menu = openMenu();
  ASSERT_FALSE(Platform::IsRectEmpty(menu)) << "one menu window over the host";
  EXPECT_GE(menu.Height(), 4 + 4 * 22) << "Reset and three entries of the host";
  const TRect shown{0, 0, std::max(335, menu.Right), std::max(55, menu.Bottom)};
  WriteReviewPng("ZorirEditorKnobMenu.png", Look->Pixels(Look->Root(), shown.Right, shown.Bottom),
                 static_cast<uint32_t>(shown.Right));
  const std::vector<std::string> chosen = clickRow(menu, 1);
  EXPECT_TRUE(Contains(chosen, "HostDispatch 0 0 0")) << "the host's first entry";
  EXPECT_TRUE(PopupWindows(DisplayName()).empty()) << "the menu closes on the choice";

  const std::vector<std::string> reset = clickRow(openMenu(), 0);
  EXPECT_EQ(ParamValues(reset, 0), std::vector<int32_t>{512}) << "back to the default, and the host told";
}

// A key the panel has no use for goes on to the window the editor is in, as another client's event.
TEST_F(ZorirEditor, AKeyTheEditorDoesNotUseReachesTheHostWindow) {
  ASSERT_NO_FATAL_FAILURE(StartEditor());
  ASSERT_TRUE(Xdotool({"mousemove", Number(AmountKnob.X), Number(AmountKnob.Y), "click", "1"}));
  LinesUntilQuiet();
  ASSERT_TRUE(Xdotool({"key", "F5"}));
  EXPECT_TRUE(Editor->WaitForLine("HostKey F5 press", 5s));
}

TEST_F(ZorirEditor, HintsNameTheControlUnderThePointer) {
  ASSERT_NO_FATAL_FAILURE(StartEditor());
  ASSERT_TRUE(Xdotool({"mousemove", Number(FrequencyKnob.X), Number(FrequencyKnob.Y)}));
  EXPECT_TRUE(Editor->WaitForLine("HostHint ^b^aFrequency", 5s));
  ASSERT_TRUE(Xdotool({"mousemove", "100", "12"}));
  EXPECT_TRUE(Editor->WaitForLine("HostHint ", 5s)) << "an empty hint over the caption";
}

// The idle message comes on every pass of the loop, once a display frame while the editor is shown: of a
// run of them one line is written.
TEST_F(ZorirEditor, LeftAloneItWritesNothing) {
  ASSERT_NO_FATAL_FAILURE(StartEditor());
  LinesUntilQuiet();
  EXPECT_FALSE(Editor->ReadLine(1500ms));
}

TEST_F(ZorirEditor, ClosingTheHostWindowEndsZorirWithStatusZero) {
  ASSERT_NO_FATAL_FAILURE(StartEditor());
  const std::optional<int> status = Close();
  ASSERT_TRUE(status) << "zorir still runs";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  EXPECT_TRUE(Platform::IsRectEmpty(Look->Geometry(Window))) << "the window is gone";
}

// With --play the instance renders on a second thread all along, while the knobs turn.
TEST_F(ZorirEditor, PlayingRendersWhileTheKnobsTurn) {
  WriteSound(Folder.File("in.wav"), Pcm16Wav, 2, 44100, QuietSignal(44100));
  ASSERT_NO_FATAL_FAILURE(StartEditor({"--play", Folder.File("in.wav")}));
  ASSERT_TRUE(Xdotool({"mousemove", Number(AmountKnob.X), Number(AmountKnob.Y), "click", "5", "click", "5"}));
  EXPECT_EQ(ParamValues(LinesUntilQuiet(), 1), (std::vector<int32_t>{760, 752}));
  const std::optional<int> status = Close();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  const std::vector<std::string> last = Editor->Skipped();
  const auto played =
      std::find_if(last.begin(), last.end(), [](const std::string& l) { return l.starts_with("Played "); });
  ASSERT_NE(played, last.end());
  EXPECT_GT(std::stoi(played->substr(7)), 10) << *played;
}

// A window of another program takes the editor as it is; its end ends zorir.
TEST_F(ZorirEditor, TheEditorGoesIntoAWindowOfAnotherProgramAndEndsWithIt) {
  const std::unique_ptr<x11test::TChildProcess> host = StartHost();
  const uint64_t hostWindow = HostWindowOf(*host);
  ASSERT_NE(hostWindow, 0u);
  ASSERT_NO_FATAL_FAILURE(StartEditor({"--into", std::to_string(hostWindow)}));
  EXPECT_EQ(Window, hostWindow);
  EXPECT_TRUE(host->WaitForLine("child ", 5s)) << "the panel came into the host's window";
  EXPECT_EQ(Look->Geometry(hostWindow), (TRect{0, 0, 800, 600})) << "another program's window keeps its size";
  EXPECT_TRUE(PixelsOf({0, 0, 335, 55}) == HeadlessPicture());
  ASSERT_TRUE(host->WriteLine("destroy"));
  EXPECT_TRUE(Editor->WaitForLine("Closed", 10s));
  const std::optional<int> status = Editor->Wait(10s);
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

TEST_F(ZorirEditor, AWindowIdThatNamesNoWindowIsRefused) {
  setenv("DISPLAY", DisplayName().c_str(), 1);
  const TRun run = RunZorir({"editor", "--into", "0x7ffffe"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "zorir: there is no X window 0x7ffffe on the display " + DisplayName() + "\n");
  EXPECT_EQ(run.Out, "");
}

// No display: one clear line, status 1.
TEST(ZorirEditorWithoutDisplay, SaysSoAndFails) {
  struct TCase {
    const char* Display;
    std::string Message;
  };
  const char* saved = std::getenv("DISPLAY");
  const std::string kept = saved ? saved : "";
  for (const TCase& c : {TCase{"", "zorir: no X display to show the editor on: DISPLAY is not set\n"},
                         TCase{":4095", "zorir: the X display :4095 does not answer\n"}}) {
    setenv("DISPLAY", c.Display, 1);
    const TRun run = RunZorir({"editor"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, c.Message);
    EXPECT_EQ(run.Out, "");
  }
  if (saved)
    setenv("DISPLAY", kept.c_str(), 1);
  else
    unsetenv("DISPLAY");
}

}  // namespace
}  // namespace plugtest
