// The bundle in jalv, a real host with an interface: jalv.gtk3 on JACK's dummy back end, under an X
// server of the test's own, embeds the editor in its window. A drag on the Frequency knob made with
// xdotool changes the port, which jalv writes into the state it saves (jalv prints only output ports);
// controls set by jalv show on the knobs as message 35 pictures them; a state saved by jalv and loaded
// again brings both parameters back.

#include <signal.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <thread>

#include "Lv2UiFixture.h"
#include "ServerWindows.h"
#include "tests/common/TempFolder.h"

namespace lv2test {
namespace {

using namespace std::chrono_literals;

constexpr int32_t Rate = 48000;

// What jalv wrote of a state: the two ports and the plug-in's own chunk.
struct TJalvState {
  float Frequency = 0;
  float Amount = 0;
  std::vector<uint8_t> Chunk;
};

std::vector<uint8_t> DecodeBase64(const std::string& text) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<uint8_t> bytes;
  uint32_t bits = 0;
  int32_t count = 0;
  for (const char character : text) {
    const size_t value = alphabet.find(character);
    if (value == std::string::npos) break;
    bits = bits << 6 | static_cast<uint32_t>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes.push_back(static_cast<uint8_t>(bits >> count));
    }
  }
  return bytes;
}

std::optional<TJalvState> ReadJalvState(const std::filesystem::path& folder) {
  std::ifstream file(folder / "state.ttl");
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::smatch frequency;
  std::smatch amount;
  std::smatch chunk;
  const std::regex frequencyPort("lv2:symbol \"frequency\" ;\\s*pset:value ([-0-9.eE+]+)");
  const std::regex amountPort("lv2:symbol \"amount\" ;\\s*pset:value ([-0-9.eE+]+)");
  const std::regex chunkValue("<urn:vantor:zuri-zorir#state> \"([A-Za-z0-9+/=]*)\"\\^\\^xsd:base64Binary");
  if (!std::regex_search(text, frequency, frequencyPort) || !std::regex_search(text, amount, amountPort) ||
      !std::regex_search(text, chunk, chunkValue))
    return {};
  return TJalvState{std::stof(frequency[1]), std::stof(amount[1]), DecodeBase64(chunk[1])};
}

int32_t ChunkWord(const std::vector<uint8_t>& chunk, size_t index) {
  int32_t word = 0;
  if (chunk.size() >= 4 * (index + 1)) std::memcpy(&word, &chunk[4 * index], sizeof word);
  return word;
}

class Lv2Jalv : public TLv2UiFixture {
 protected:
  void SetUp() override {
    if (BundleNeedsSanitizerRunTime)
      GTEST_SKIP() << "jalv cannot load a bundle built with a sanitizer, whose run time it does not carry; the "
                   << "interface's tests in this process cover it under the sanitizer";
    TLv2UiFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (const char* program : {"jalv.gtk3", "jackd", "jack_wait", "xdotool"})
      if (!x11test::ProgramOnPath(program)) GTEST_SKIP() << program << " is not installed (scripts/setup installs it)";
    // One name for every run: JACK keeps a handful of server entries for the machine, and a server that
    // did not end cleanly keeps its entry until another of its name takes it. The tests take turns
    // (their CTest resource lock).
    Jack = std::make_unique<x11test::TChildProcess>(
        std::vector<std::string>{"jackd", "--no-realtime", "-n", JackName, "-d", "dummy", "-r", std::to_string(Rate),
                                 "-p", "256"},
        std::vector<std::string>{"JACK_NO_AUDIO_RESERVATION=1"}, false);
    const std::optional<int> ready = x11test::RunProgram({"jack_wait", "-s", JackName, "-w", "-t", "10"}, {}, 15s);
    ASSERT_TRUE(ready && WIFEXITED(*ready) && WEXITSTATUS(*ready) == 0) << "jackd did not start";
  }

  void TearDown() override {
    StopJalv();
    // Asked to end, a server removes its entry; killed, it leaves it.
    if (Jack) {
      Jack->Signal(SIGTERM);
      Jack->Wait(10s);
    }
    TLv2UiFixture::TearDown();
  }

  // Starts jalv.gtk3 with the arguments and waits for the editor in its window; its window id, 0 when
  // none showed in time.
  uint64_t StartJalv(std::vector<std::string> arguments) {
    std::vector<std::string> command{"jalv.gtk3"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    command.push_back("urn:vantor:zuri-zorir");
    // Off the editor-to-be, so that no knob shows the highlight of one under the pointer.
    if (!Xdotool({"mousemove", "1500", "1000"})) return 0;
    Jalv = std::make_unique<x11test::TChildProcess>(
        command,
        std::vector<std::string>{Server->DisplayVariable(), "JACK_DEFAULT_SERVER=" + JackName, "JACK_NO_START_SERVER=1",
                                 "LV2_PATH=" + std::filesystem::path(BundleDir()).parent_path().string(),
                                 "HOME=" + Home.Path().string(), "CORVANE_REGISTRY=" + Home.File("no-registry.ini"),
                                 "NO_AT_BRIDGE=1"},
        false);
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline && Jalv->Running()) {
      const std::vector<uint64_t> editors = ViewableLeavesOfSize(Server->DisplayName(), PanelSize);
      if (editors.size() == 1) {
        // A few frames for the first paint and for the controls jalv sends.
        std::this_thread::sleep_for(500ms);
        return editors.front();
      }
      std::this_thread::sleep_for(50ms);
    }
    return 0;
  }

  // jalv disconnects from the server when asked to end.
  void StopJalv() {
    if (!Jalv) return;
    Jalv->Signal(SIGTERM);
    Jalv->Wait(10s);
    Jalv.reset();
  }

  // The id of the first mapped window whose name matches, waiting for it (and a little longer, for the
  // program to finish showing it).
  std::optional<std::string> WindowNamed(const std::string& name) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
      x11test::TChildProcess search({"xdotool", "search", "--onlyvisible", "--name", name}, {Server->DisplayVariable()},
                                    false);
      if (const std::optional<std::string> line = search.ReadLine(5s); line && !line->empty()) {
        std::this_thread::sleep_for(500ms);
        return line;
      }
      std::this_thread::sleep_for(100ms);
    }
    return {};
  }

  // Saves jalv's state into the folder as its user does: File, then Save, in jalv's menu (with the mouse:
  // the keyboard's focus may be in the editor, which hands unused keys to jalv as sent events, which
  // jalv's toolkit passes over), then the folder's path typed into the dialog.
  void SaveState(const std::filesystem::path& folder) {
    const std::optional<std::string> window = WindowNamed("^Vantor Zuri Zorir$");
    ASSERT_TRUE(window) << "jalv's window has no such name";
    ASSERT_TRUE(Xdotool({"mousemove", "--window", *window, "15", "12", "click", "1"}));
    std::this_thread::sleep_for(500ms);
    // The menu opens below its title, "Save" first.
    ASSERT_TRUE(Xdotool({"mousemove", "--window", *window, "40", "37", "click", "1"}));
    const std::optional<std::string> dialog = WindowNamed("^Save State$");
    ASSERT_TRUE(dialog) << "jalv opened no dialog";
    ASSERT_TRUE(Xdotool({"windowfocus", "--sync", *dialog}));
    ASSERT_TRUE(Xdotool({"type", "--delay", "10", folder.string()}));
    // The name field may be showing its completions, which take the first Return for themselves.
    for (int attempt = 0; attempt < 3 && !std::filesystem::exists(folder / "state.ttl"); ++attempt) {
      std::this_thread::sleep_for(500ms);
      ASSERT_TRUE(Xdotool({"key", "Return"}));
      const auto deadline = std::chrono::steady_clock::now() + 3s;
      while (std::chrono::steady_clock::now() < deadline && !std::filesystem::exists(folder / "state.ttl"))
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(std::filesystem::exists(folder / "state.ttl")) << "jalv saved nothing into " << folder;
    // The state is written whole before jalv lets the dialog go.
    std::this_thread::sleep_for(300ms);
  }

  // jalv runs the editor's idle calls: this test only waits.
  void MovePointerAwayFromJalv() {
    ASSERT_TRUE(Xdotool({"mousemove", "1500", "1000"}));
    std::this_thread::sleep_for(2s);
  }

  TPicture PictureAt(const TSettings& settings) {
    return TDirectPlug(Rate, settings).EditorPicture(static_cast<intptr_t>(HostWindow({0, 500})));
  }

  testcommon::TTempFolder Home;
  const std::string JackName = "zorir-lv2-tests";
  std::unique_ptr<x11test::TChildProcess> Jack;
  std::unique_ptr<x11test::TChildProcess> Jalv;
};

TEST_F(Lv2Jalv, ADragOnTheFrequencyKnobChangesThePortThatJalvSaves) {
  const uint64_t editor = StartJalv({"-c", "amount=0.25"});
  ASSERT_NE(editor, 0u) << "jalv showed no editor";
  const std::string window = std::to_string(editor);
  ASSERT_TRUE(
      Xdotool({"mousemove", "--window", window, std::to_string(FrequencyKnob.X), std::to_string(FrequencyKnob.Y)}));
  std::this_thread::sleep_for(200ms);
  ASSERT_TRUE(Xdotool({"mousedown", "1"}));
  for (int step = 0; step < 8; ++step) {
    std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(Xdotool({"mousemove_relative", "--", "0", "-5"}));
  }
  std::this_thread::sleep_for(200ms);
  ASSERT_TRUE(Xdotool({"mouseup", "1"}));
  SaveState(Home / "dragged");
  MovePointerAwayFromJalv();
  const std::optional<TJalvState> saved = ReadJalvState(Home / "dragged");
  ASSERT_TRUE(saved) << "no ports and chunk in jalv's state";
  EXPECT_GT(saved->Frequency, 60);
  EXPECT_LE(saved->Frequency, 100);
  EXPECT_EQ(saved->Amount, 0.25f);
  // The plug-in's own values are the ports' (raw 0..1024 over 20..100 Hz and 0..1).
  EXPECT_EQ(ChunkWord(saved->Chunk, 1), static_cast<int32_t>((saved->Frequency - 20) / 80 * 1024));
  EXPECT_EQ(ChunkWord(saved->Chunk, 2), 256);
  EXPECT_TRUE(SamePicture(OnScreen(editor), PictureAt({saved->Frequency, 0.25f}), "Lv2JalvDragged"));
}

TEST_F(Lv2Jalv, ControlsSetByJalvShowOnTheKnobsAndASavedStateBringsThemBack) {
  const TSettings settings{35, 0.2f};
  const TPicture expected = PictureAt(settings);
  uint64_t editor = StartJalv({"-c", "frequency=35", "-c", "amount=0.2"});
  ASSERT_NE(editor, 0u) << "jalv showed no editor";
  EXPECT_TRUE(SamePicture(OnScreen(editor), expected, "Lv2JalvControls"));
  SaveState(Home / "first");
  StopJalv();
  const std::optional<TJalvState> first = ReadJalvState(Home / "first");
  ASSERT_TRUE(first) << "no ports and chunk in jalv's state";
  EXPECT_EQ(first->Frequency, settings.Frequency);
  EXPECT_EQ(first->Amount, settings.Amount);

  editor = StartJalv({"-l", (Home / "first").string()});
  ASSERT_NE(editor, 0u) << "jalv showed no editor";
  EXPECT_TRUE(SamePicture(OnScreen(editor), expected, "Lv2JalvLoaded"));
  SaveState(Home / "again");
  const std::optional<TJalvState> again = ReadJalvState(Home / "again");
  ASSERT_TRUE(again) << "no ports and chunk in jalv's state";
  EXPECT_EQ(again->Frequency, first->Frequency);
  EXPECT_EQ(again->Amount, first->Amount);
  EXPECT_EQ(again->Chunk, first->Chunk);
}

// jalv's window may grow: the editor keeps the panel's size in it; made smaller, the editor shrinks with it.
TEST_F(Lv2Jalv, TheEditorGrowsNoFurtherThanThePanel) {
  const uint64_t editor = StartJalv({});
  ASSERT_NE(editor, 0u) << "jalv showed no editor";
  const std::optional<std::string> window = WindowNamed("^Vantor Zuri Zorir$");
  ASSERT_TRUE(window) << "jalv's window has no such name";
  struct TAsk {
    int32_t Width, Height;
    Platform::TSize Editor;
  };
  // jalv's menu bar takes 25 pixels of the window's height.
  for (const TAsk& ask : {TAsk{800, 300, PanelSize}, TAsk{200, 60, {200, 35}}}) {
    ASSERT_TRUE(Xdotool({"windowsize", *window, std::to_string(ask.Width), std::to_string(ask.Height)}));
    std::this_thread::sleep_for(1s);
    const Platform::TRect bounds = Look->Geometry(editor);
    EXPECT_EQ((Platform::TSize{bounds.Width(), bounds.Height()}), ask.Editor) << ask.Width << " x " << ask.Height;
  }
}

}  // namespace
}  // namespace lv2test
