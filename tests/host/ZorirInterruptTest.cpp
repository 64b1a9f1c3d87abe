/*
 * Runs the zorir program with a pseudo-terminal or named pipes as its streams, to check how it
 * stops on a signal, what its progress line shows and what it makes of input that ends early.
 * TTerminal holds both ends of the pseudo-terminal; its thread gathers what arrives into a text
 * shared under a mutex, which a test can poll with WaitFor while the program runs. Finish belongs
 * after the program's end, since it waits for the last holder of the slave end to let go.
 */
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

#include "ZorirFixture.h"

namespace plugtest {
namespace {

namespace fs = std::filesystem;
using testcommon::TTempFolder;
using namespace std::chrono_literals;

// A pseudo-terminal standing in for the user's: what the program writes to it is collected by a thread.
// Output is raw, so that line ends arrive as written.
class TTerminal {
 public:
  TTerminal() {
    FMaster = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (FMaster < 0 || grantpt(FMaster) != 0 || unlockpt(FMaster) != 0) throw std::runtime_error("no terminal");
    FPath = ptsname(FMaster);
    // Held open until Finish, so that reading stops only when the program is done with it too.
    FSlave = open(FPath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios settings{};
    tcgetattr(FSlave, &settings);
    // Otherwise the terminal could turn each \n into \r\n, and the search for the last \r further
    // down would no longer find the final drawing of the progress line.
    cfmakeraw(&settings);
    tcsetattr(FSlave, TCSANOW, &settings);
    FThread = std::thread([this] { Collect(); });
  }
  ~TTerminal() { Finish(); }

  const std::string& Path() const { return FPath; }
  std::string Text() {
    const std::lock_guard lock(FMutex);
    return FText;
  }
  // Closes the test's own slave end first: once the program's is closed too, the read in Collect
  // fails, the thread ends and can be joined, and then the master is closed. A second call, such
  // as the destructor's, finds no joinable thread and just returns the text. No lock is needed
  // here, as the thread that wrote the text is gone.
  std::string Finish() {
    if (FThread.joinable()) {
      close(FSlave);
      FThread.join();
      close(FMaster);
    }
    return FText;
  }

 private:
  void Collect() {
    char chunk[4096];
    ssize_t got;
    while ((got = read(FMaster, chunk, sizeof chunk)) > 0) {
      // Held for the append alone, not across the blocking read, so that Text can look in between
      // chunks.
      const std::lock_guard lock(FMutex);
      FText.append(chunk, static_cast<size_t>(got));
    }
  }

  int FMaster = -1;
  int FSlave = -1;
  std::string FPath;
  std::mutex FMutex;
  std::string FText;
  std::thread FThread;
};

template <class Condition>
bool WaitFor(Condition condition) {
  // Up to 2000 polls, 10 ms apart. The time the condition itself takes is not counted, so 20 s is
  // the shortest wait before it gives up.
  for (auto waited = 0ms; waited < 20s; waited += 10ms) {
    if (condition()) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// Exactly two are expected, for the output and for the saved state, so this stays false while just
// one is there.
bool HasTemporaryFiles(const TTempFolder& folder) {
  const auto entries = folder.Entries();
  return std::count_if(entries.begin(), entries.end(),
                       [](const auto& name) { return name.find(".zorir-") != name.npos; }) == 2;
}

// The program is stopped while it waits for more input; a pipe whose reader is gone must not stop the test.
class TBrokenPipesIgnored {
 public:
  TBrokenPipesIgnored() { FBefore = signal(SIGPIPE, SIG_IGN); }
  ~TBrokenPipesIgnored() { signal(SIGPIPE, FBefore); }

 private:
  sighandler_t FBefore;
};

TEST(ZorirInterrupt, ASignalRemovesTheTemporaryFilesEndsTheProgressLineAndExitsWith128PlusItsNumber) {
  const TBrokenPipesIgnored ignored;
  TTempFolder source;
  // 882000 stereo float frames make about 7 MB, well over the first part of 2 MiB (2 << 20) that
  // the writer is given below, so the signal comes in the middle of the sound.
  WriteSound(source.File("long.wav"), FloatWav, 2, 44100, QuietSignal(20 * 44100));
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    TTempFolder folder;
    ASSERT_EQ(mkfifo(folder.File("in").c_str(), 0600), 0);
    TTerminal terminal;
    TPipeWriter input(folder.File("in"), ReadText(source.File("long.wav")), 2 << 20);
    TZorirRun run({"process", folder.File("in"), folder.File("out.wav"), "--save-state", folder.File("state.bin")},
                  {.In = "/dev/null", .Out = {}, .Err = terminal.Path()});
    ASSERT_TRUE(WaitFor([&] { return input.FirstPartTaken() && HasTemporaryFiles(folder); }))
        << folder.Entries().size();
    // A signal before the first drawing would leave no progress line to end.
    ASSERT_TRUE(WaitFor([&] { return terminal.Text().find("elapsed") != std::string::npos; })) << terminal.Text();
    kill(run.Pid(), signalNumber);
    const TRun stopped = run.Wait();
    // That is 130 for SIGINT (2), 143 for SIGTERM (15) and 129 for SIGHUP (1).
    EXPECT_EQ(stopped.Status, 128 + signalNumber) << strsignal(signalNumber);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"in"}) << "no output, no temporary file";
    const std::string shown = terminal.Finish();
    EXPECT_TRUE(shown.ends_with("\n")) << "the progress line is ended: " << shown;
    EXPECT_EQ(shown.find("100 %"), std::string::npos) << shown;
  }
}

TEST(ZorirInterrupt, TheProgressLineShowsTheTimeTakenAndLeftAndEndsAtAHundredPercent) {
  TTempFolder folder;
  WriteSound(folder.File("in.wav"), FloatWav, 2, 44100, QuietSignal(3 * TestFrames));
  {
    TTerminal terminal;
    const TRun run = RunZorir({"process", folder.File("in.wav"), folder.File("out.wav")},
                              {.In = "/dev/null", .Out = {}, .Err = terminal.Path()});
    ASSERT_EQ(run.Status, 0);
    const std::string shown = terminal.Finish();
    EXPECT_TRUE(shown.starts_with("\r[")) << shown;
    EXPECT_NE(shown.find(" elapsed, 0:00 left"), std::string::npos) << "an estimate while it runs: " << shown;
    // A drawing starts with \r, so what follows the last one is the finished bar, its line end and
    // the summary.
    const size_t last = shown.rfind('\r');
    ASSERT_NE(last, std::string::npos);
    const std::string final = shown.substr(last + 1);
    EXPECT_TRUE(final.starts_with("[" + std::string(30, '#') + "] 100 %  0:00 elapsed")) << final;
    const size_t lineEnd = final.find('\n');
    ASSERT_NE(lineEnd, std::string::npos);
    EXPECT_EQ(final.find("left"), std::string::npos) << final;
    EXPECT_TRUE(final.substr(lineEnd + 1).starts_with(std::to_string(3 * TestFrames) + " frames, 44100 Hz"))
        << "the summary follows on a line of its own: " << final;
  }
  TTerminal quiet;
  ASSERT_EQ(RunZorir({"process", "-q", folder.File("in.wav"), folder.File("out.wav")},
                     {.In = "/dev/null", .Out = {}, .Err = quiet.Path()})
                .Status,
            0);
  EXPECT_EQ(quiet.Finish(), "");
}

// A WAV whose data chunk says 10000 frames, cut after 6000 and a half.
void WriteTruncatedWav(const std::string& path) {
  WriteSound(path, Pcm16Wav, 2, 44100, QuietSignal(10000));
  // A header of 44 bytes, 6000 frames of 4 bytes (two 16-bit channels) and 2 bytes of the next
  // frame: 24046 bytes instead of 40044.
  fs::resize_file(path, 44 + 6000 * 4 + 2);
}

TEST(ZorirInterrupt, ATruncatedInputIsProcessedAsFarAsItGoesWithAWarning) {
  TTempFolder folder;
  WriteTruncatedWav(folder.File("cut.wav"));
  ASSERT_EQ(mkfifo(folder.File("pipe").c_str(), 0600), 0);
  struct TCase {
    std::string In;
    std::string Name;
    TStreams Streams;
  };
  for (const TCase& c : {TCase{folder.File("cut.wav"), folder.File("cut.wav"), {}},
                         TCase{"-", "standard input", {.In = folder.File("cut.wav"), .Out = {}, .Err = {}}},
                         TCase{"-", "standard input", {.In = folder.File("pipe"), .Out = {}, .Err = {}}}}) {
    // From a pipe the header is all there is to go by.
    const bool fromAPipe = c.Streams.In == folder.File("pipe");
    const std::unique_ptr<TPipeWriter> feed =
        fromAPipe ? std::make_unique<TPipeWriter>(folder.File("pipe"), ReadText(folder.File("cut.wav"))) : nullptr;
    const TRun run = RunZorir({"process", "-q", c.In, folder.File("out.wav")}, c.Streams);
    ASSERT_EQ(run.Status, 0) << run.Err;
    // The half frame is not counted. With -q there is no summary, so the warning is the whole of
    // standard error.
    EXPECT_EQ(run.Err, "zorir: warning: " + c.Name +
                           ": the audio ends after 6000 of the 10000 frames its header announces; what is there "
                           "was processed\n");
    EXPECT_EQ(ReadSound(folder.File("out.wav")).Info.frames, 6000);
  }
}

}  // namespace
}  // namespace plugtest
