#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AudioFile.h"
#include "Commands.h"
#include "HostLoop.h"
#include "HostWindow.h"
#include "PlugSession.h"
#include "host/EditorSnapshot.h"
#include "host/HostError.h"
#include "platform/core/Input.h"
#include "platform/core/MessageLoop.h"

namespace zorir {
namespace {

constexpr uint32_t PlayBlockFrames = 512;

// What the host offers in every knob menu (message 18, entry by entry): a sequencer's automation of the
// parameter. Nothing is recorded, so there is nothing to clear yet.
const std::vector<THostObject::TMenuEntry> AutomationEntries{
    {"Show automation", 0},
    {"Follow automation", mfChecked},
    {"Clear automation", mfDisabled},
};

// One line on standard output for everything the plug-in tells the host, written at once, so that a
// program reading the lines sees each as it happens. The idle message comes on every pass of the loop;
// of a run of them one line is written.
class TEditorReport final : public THostListener {
 public:
  void MessageHeard(const THostObject::TMessage& message) override {
    const bool idle = message.Id == hmIdle;
    if (idle && FIdleSaid) return;
    Say("HostDispatch " + std::to_string(message.Id) + " " + std::to_string(message.Index) + " " +
        std::to_string(message.Value));
    FIdleSaid = idle;
  }
  void ParamChangeHeard(const THostObject::TParamChange& change) override {
    Say("ParamChanged " + std::to_string(change.Index) + " " + std::to_string(change.Value));
  }
  void HintHeard(int64_t, const std::string& hint) override { Say("HostHint " + OneLine(hint)); }
  void KeyHeard(const std::string& key) { Say("HostKey " + key); }

  void Say(const std::string& line) {
    std::cout << line << std::endl;
    FIdleSaid = false;
  }

 private:
  static std::string OneLine(std::string text) {
    for (char& c : text)
      if (c == '\n' || c == '\r') c = ' ';
    return text;
  }

  bool FIdleSaid = false;
};

// The audio file of --play, whole, as stereo.
struct TPlayInput {
  std::vector<float> Stereo;
  int32_t SampleRate = 0;
};

TPlayInput ReadPlayInput(const std::string& path) {
  TAudioReader reader(path);
  RequireMonoOrStereo(reader);
  TPlayInput input{{}, reader.SampleRate()};
  std::vector<float> chunk(static_cast<size_t>(PlayBlockFrames) * static_cast<size_t>(reader.Channels()));
  std::vector<float> stereo(2 * PlayBlockFrames);
  while (const size_t frames = reader.ReadFrames(chunk.data(), PlayBlockFrames)) {
    ToStereo(chunk.data(), reader.Channels(), stereo.data(), frames);
    input.Stereo.insert(input.Stereo.end(), stereo.begin(), stereo.begin() + 2 * static_cast<ptrdiff_t>(frames));
  }
  if (input.Stereo.empty()) throw THostError(reader.Name(), "holds no audio to play");
  return input;
}

// The sequencer's audio thread: renders the input through the instance block by block, at the pace a
// sound device would take the blocks, from the start again at its end, and throws the sound away.
class TLoopPlayer {
 public:
  TLoopPlayer(TPlugInstance& instance, const TPlayInput& input)
      : FInstance(instance), FInput(input), FThread([this] { Run(); }) {}
  ~TLoopPlayer() {
    FStop = true;
    FThread.join();
  }
  TLoopPlayer(const TLoopPlayer&) = delete;
  TLoopPlayer& operator=(const TLoopPlayer&) = delete;

  uint64_t BlocksRendered() const { return FBlocks; }

 private:
  void Run() {
    using TClock = std::chrono::steady_clock;
    const auto blockTime = std::chrono::duration_cast<TClock::duration>(
        std::chrono::duration<double>(static_cast<double>(PlayBlockFrames) / FInput.SampleRate));
    std::vector<float> output(2 * PlayBlockFrames);
    const size_t frames = FInput.Stereo.size() / 2;
    size_t position = 0;
    auto due = TClock::now();
    while (!FStop) {
      const size_t count = std::min<size_t>(PlayBlockFrames, frames - position);
      FInstance.Render(FInput.Stereo.data() + 2 * position, output.data(), static_cast<uint32_t>(count));
      FBlocks.fetch_add(1, std::memory_order_relaxed);
      position = position + count == frames ? 0 : position + count;
      // A device that fell behind (the machine was busy) starts afresh rather than catching up.
      due = std::max(due + blockTime, TClock::now() - blockTime);
      std::this_thread::sleep_until(due);
    }
  }

  TPlugInstance& FInstance;
  const TPlayInput& FInput;
  std::atomic<bool> FStop{false};
  std::atomic<uint64_t> FBlocks{0};
  std::thread FThread;
};

// An X window id as X programs print them: decimal, or hexadecimal after "0x".
uint64_t ParseWindowId(const TCommandLine& line) {
  const std::string text = line.Value("into").value_or("");
  char* end = nullptr;
  const unsigned long long id = text.empty() || text.front() == '-' ? 0 : std::strtoull(text.c_str(), &end, 0);
  if (id == 0 || id > UINT32_MAX || !end || *end != '\0')
    throw TUsageError("--into " + Quoted(text) + " is not an X window id (decimal, or hexadecimal after 0x)",
                      line.Command);
  return id;
}

std::unique_ptr<Platform::TBackend> EditorBackend(const THostWindow& window) {
  std::string failure;
  auto backend = Platform::X11::TX11Backend::Open(DisplayName(), failure);
  if (!backend) throw THostError("the X display " + DisplayName() + " cannot show the editor: " + failure);
  return std::make_unique<THostLoopBackend>(std::move(backend), window);
}

// The host's message loop, until its window closes: the platform's messages, then the host window's own
// events, then a wait for either.
void RunUntilClosed(THostWindow& window, TEditorReport& report, THostObject& host) {
  for (;;) {
    Platform::ProcessMessages();
    window.HandleEvents([&](const std::string& key) { report.KeyHeard(key); });
    // Everything was written as it came; the records would only grow.
    host.Clear();
    if (window.Closing()) return;
    Platform::WaitForMessages();
  }
}

}  // namespace

int RunEditor(const TCommandLine& line) {
  // 0: a window of its own.
  const uint64_t into = line.Has("into") ? ParseWindowId(line) : 0;
  std::optional<TPlayInput> play;
  if (const auto path = line.Value("play")) play = ReadPlayInput(*path);

  THostWindow window;
  TEditorReport report;
  TPlugSession session(PluginPath(line), EditorBackend(window));
  THostObject& host = session.Host();
  host.MenuEntries = AutomationEntries;
  host.Listener = &report;
  TPlugInstance& instance = session.Instance();
  if (into)
    window.Adopt(into);
  else
    window.Create(instance.Info().LongName ? instance.Info().LongName : "zorir", 1, 1);
  if (play) {
    session.AnnounceSampleRate(play->SampleRate);
    session.ReapplyFrequency();
  }

  instance.HandleMessage(pmEditor, 0, static_cast<int64_t>(window.Id()));
  Platform::ProcessMessages();
  const TEditorSize size = EditorWindowSize(instance);
  if (size.Width <= 0 || size.Height <= 0) throw THostError("the plug-in showed no editor window (message 0)");
  window.FitAndShow(size.Width, size.Height);
  // As a sequencer opening an editor, the host hands it the keyboard; what it leaves unused comes back.
  Platform::SetFocusWindow(static_cast<Platform::TWindowHandle>(instance.EditorHandle()));
  report.Say("HostWindow " + std::to_string(window.Id()) + " " + std::to_string(size.Width) + "x" +
             std::to_string(size.Height));
  std::optional<TLoopPlayer> player;
  if (play) player.emplace(instance, *play);
  RunUntilClosed(window, report, host);
  instance.HandleMessage(pmEditor, 0, 0);
  Platform::ProcessMessages();
  if (player) {
    const uint64_t blocks = player->BlocksRendered();
    player.reset();
    report.Say("Played " + std::to_string(blocks) + " blocks of " + std::to_string(PlayBlockFrames) + " frames");
  }
  window.Destroy();
  report.Say("Closed");
  host.Listener = nullptr;
  return 0;
}

}  // namespace zorir
