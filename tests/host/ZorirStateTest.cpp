/*
 * Runs the process command on short sounds with damaged states, out-of-range raw values, samples
 * that are not finite and state paths that cannot be written, and checks that it refuses or warns
 * in exact words. Each test has its own temporary folder, writes a sound there, runs the command
 * and compares the exit status, standard error and the files left behind. The tests of states and
 * raw values run a bad value first without --force, when no output may appear, and then with it,
 * when the warning must name the filter that results. For output that is not finite, the expected
 * count comes from driving the plug-in directly.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include "ZorirFixture.h"

namespace plugtest {
namespace {

namespace fs = std::filesystem;
using testcommon::TTempFolder;

// The standard fixes the sequence of mt19937 for a given seed, so the same bytes come back on each
// run and platform, and a failure can be repeated.
std::string RandomBytes(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

// One file content with the messages it must cause. Problem follows the path in both the refusal
// and the warning, and is matched as a prefix, so an empty one matches whatever the message says
// there.
struct TDamagedState {
  std::string Name;
  std::string Bytes;
  std::string Problem;  // empty: only the start and the end of the message are fixed
  std::string Boost;    // what the plug-in makes of it when forced; empty: whatever it is
};

// Also a marker: a case whose Boost equals this text left the settings untouched, and its output
// is compared with a run that had no state.
constexpr const char* Designed = "the corner is 60 Hz and the gain 2.52 (+10.9 dB)";
// Completes "is N bytes ", so the cases with a wrong length differ only in the number.
constexpr const char* NotAState = "long, not the 12 of a state (version, raw frequency, raw amount)";

// The plug-in keeps its values on a short read, ignores a later version, takes the first 12 bytes of a
// longer file, and values outside the range as they are.
std::vector<TDamagedState> DamagedStates() {
  // The version is the first four bytes, lowest first: "hell" is 0x6C6C6568, or 1819043176, and
  // the text is exactly 12 bytes long, so it passes the length check and fails on the version. Raw
  // frequencies map 0 to 1024 onto 20 to 100 Hz: 1100 gives 20 + 80 * 1100 / 1024 = 105.9, shown
  // as 106, and 256 gives 40. The long case is 12 + 28 = 40 bytes.
  return {
      {"empty", "", std::string("is 0 bytes ") + NotAState, Designed},
      {"five", "12345", std::string("is 5 bytes ") + NotAState, Designed},
      {"version7", StateBytes(7, 0, 1024), "is a state of version 7, which the plug-in ignores (it reads version 1)",
       Designed},
      {"text", "hello world\n", "is a state of version 1819043176, which the plug-in ignores (it reads version 1)",
       Designed},
      {"frequency", StateBytes(1, 1100, 768), "holds the raw frequency 1100, outside the control's range, 0 to 1024",
       "the corner is 106 Hz and the gain 2.52 (+10.9 dB)"},
      {"amount", StateBytes(1, 512, -1), "holds the raw amount -1, outside the control's range, 0 to 1024",
       "the corner is 60 Hz and the gain -0.001 (+0.0 dB)"},
      {"long", StateBytes(1, 256, 512) + RandomBytes(28, 7), std::string("is 40 bytes ") + NotAState,
       "the corner is 40 Hz and the gain 1.158 (+6.7 dB)"},
      {"random", RandomBytes(12, 20240601), "", ""},
  };
}

TEST(ZorirState, ADamagedStateIsReportedAndRefusedUnlessForced) {
  TTempFolder folder;
  WriteSound(folder.File("in.wav"), FloatWav, 2, 44100, QuietSignal(5000));
  // The reference for states that the plug-in ignores: the same input at the default settings.
  ASSERT_EQ(RunZorir({"process", "-q", folder.File("in.wav"), folder.File("designed.wav")}).Status, 0);
  for (const TDamagedState& state : DamagedStates()) {
    const std::string path = folder.File(state.Name + ".state");
    WriteBytes(path, state.Bytes);
    const std::string out = folder.File(state.Name + ".wav");
    const TRun refused = RunZorir({"process", folder.File("in.wav"), out, "--state", path});
    EXPECT_EQ(refused.Status, 1) << state.Name;
    EXPECT_EQ(LineCount(refused.Err), 1u) << refused.Err;
    EXPECT_TRUE(refused.Err.starts_with("zorir: " + path + ": " + state.Problem)) << refused.Err;
    EXPECT_TRUE(refused.Err.ends_with("; --force loads it as the plug-in would\n")) << refused.Err;
    // Must be checked before the forced run, which writes to the same path.
    EXPECT_FALSE(fs::exists(out)) << state.Name;

    // Forced, it may still fail later (random values can make the filter unstable); the warning comes first.
    const TRun forced = RunZorir({"process", "-q", folder.File("in.wav"), out, "--state", path, "--force"});
    EXPECT_TRUE(forced.Err.starts_with("zorir: warning: " + path + ": " + state.Problem)) << forced.Err;
    EXPECT_NE(forced.Err.find(", loaded as the plug-in loads it (--force): the corner is "), std::string::npos)
        << forced.Err;
    // Random values fix neither the exit status nor the rest of the warning, so only its beginning
    // and its wording are checked.
    if (state.Boost.empty()) continue;
    ASSERT_EQ(forced.Status, 0) << state.Name << ": " << forced.Err;
    EXPECT_EQ(forced.Err, "zorir: warning: " + path + ": " + state.Problem +
                              ", loaded as the plug-in loads it (--force): " + state.Boost + "\n");
    // Same bits, not merely close: an ignored state must leave no trace in the sound.
    if (state.Boost == Designed) {
      EXPECT_TRUE(SameBits(ReadSound(out).Samples, ReadSound(folder.File("designed.wav")).Samples)) << state.Name;
    }
  }
}

TEST(ZorirState, StatesThePlugInTakesAsTheyAreLoadWithoutAWord) {
  TTempFolder folder;
  WriteSound(folder.File("in.wav"), FloatWav, 2, 44100, QuietSignal(5000));
  struct TCase {
    int32_t Version;
    std::string Shown;
  };
  // Versions below 1 are read like 1.
  for (const TCase& c : {TCase{1, "20 Hz; Amount: "}, TCase{0, "20 Hz; Amount: "}, TCase{-3, "20 Hz; Amount: "}}) {
    WriteBytes(folder.File("state"), StateBytes(c.Version, 0, 1024));
    // Run without -q, because the settings are read from the report on standard error. Raw 0 and
    // 1024 are the ends of the range: 20 Hz and amount 1, whose gain of 5 is 20 log10(1 + 5) =
    // 15.6 dB.
    const TRun run =
        RunZorir({"process", folder.File("in.wav"), folder.File("out.wav"), "--state", folder.File("state")});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err.find("warning"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("; 20 Hz; Amount: ||||||||||||||||||| 1 (gain 5, +15.6 dB); "), std::string::npos)
        << run.Err;
  }
}

TEST(ZorirState, RawValuesOutsideTheRangeAreRefusedUnlessForced) {
  TTempFolder folder;
  WriteSound(folder.File("in.wav"), FloatWav, 2, 44100, QuietSignal(5000));
  struct TCase {
    std::string Option;
    std::string Value;
    std::string Boost;  // what the plug-in makes of it
  };
  // Each case changes one value and leaves the other at its default. Raw 1025 gives 100.08 Hz,
  // which the warning rounds to 100. The gains fit (11^a - 1) / 2 with a = raw / 1024: 1280 is
  // 1.25 and gives 9.516, and -1024 is -1 and gives -0.455, a cut.
  for (const TCase& c : {
           TCase{"--raw-frequency", "1025", "the corner is 100 Hz and the gain 2.52 (+10.9 dB)"},
           TCase{"--raw-frequency", "-1", "the corner is 20 Hz and the gain 2.52 (+10.9 dB)"},
           TCase{"--raw-amount", "1280", "the corner is 60 Hz and the gain 9.516 (+20.4 dB)"},
           TCase{"--raw-amount", "-1024", "the corner is 60 Hz and the gain -0.455 (-5.3 dB)"},
       }) {
    const std::string problem = c.Option + " '" + c.Value + "' is outside the control's range, 0 to 1024";
    const TRun refused = RunZorir({"process", folder.File("in.wav"), folder.File("out.wav"), c.Option, c.Value});
    EXPECT_EQ(refused.Status, 1) << problem;
    EXPECT_EQ(refused.Err, "zorir: " + problem + "; --force passes it on as it is\n");
    EXPECT_FALSE(fs::exists(folder / "out.wav"));

    const TRun forced =
        RunZorir({"process", "-q", folder.File("in.wav"), folder.File("out.wav"), c.Option, c.Value, "--force"});
    EXPECT_EQ(forced.Status, 0) << forced.Err;
    EXPECT_EQ(forced.Err, "zorir: warning: " + problem + ", passed on as it is (--force): " + c.Boost + "\n");
    // The next case expects no output after its refusal, so this one's must go.
    fs::remove(folder / "out.wav");
  }
}

// How many samples the plug-in itself makes infinite or not a number from the input, rendered as zorir
// renders it: the rate announced, the raw frequency set, in blocks of 512.
uint64_t NotFiniteFromThePlugIn(const std::vector<float>& input, int32_t rawFrequency) {
  // The count is compared exactly, so the calls and their order matter here, including storing the
  // value read back a second time with pfUpdateControl.
  TPlug plug;
  plug->HandleMessage(pmSampleRate, 0, 44100);
  plug->ParamOperation(0, rawFrequency, pfStore);
  plug->ParamOperation(0, plug->ParamOperation(0, 0, pfRead), pfStore | pfUpdateControl);
  std::vector<float> output = input;
  // Samples are interleaved stereo, so a frame is two floats and frame n starts at 2 * n. The last
  // block takes what is left: 1000 frames go as 512 and 488.
  for (size_t first = 0; first < output.size() / 2; first += 512) {
    const auto frames = static_cast<uint32_t>(std::min<size_t>(512, output.size() / 2 - first));
    plug->Render(output.data() + 2 * first, output.data() + 2 * first, frames);
  }
  return static_cast<uint64_t>(std::count_if(output.begin(), output.end(), [](float s) { return !std::isfinite(s); }));
}

TEST(ZorirState, OutputThatIsNotFiniteIsCountedAndNeverWritten) {
  TTempFolder folder;
  const std::vector<float> signal = QuietSignal(TestFrames);
  WriteSound(folder.File("in.wav"), FloatWav, 2, 44100, signal);
  const uint64_t expected = NotFiniteFromThePlugIn(signal, std::numeric_limits<int32_t>::min());
  // With a count of zero the runs below would have nothing to refuse.
  ASSERT_GT(expected, 0u);
  for (const char* out : {"out.wav", "out.aiff"}) {
    const TRun run = RunZorir({"process", "-q", folder.File("in.wav"), folder.File(out), "--raw-frequency",
                               "-2147483648", "--force", "--float"});
    EXPECT_EQ(run.Status, 1);
    // Two lines: the warning that --force passed the raw value on, then the error that stopped the
    // writing.
    ASSERT_EQ(LineCount(run.Err), 2u) << run.Err;
    EXPECT_TRUE(run.Err.ends_with("zorir: " + folder.File(out) + ": " + std::to_string(expected) +
                                  " output samples are not finite (infinite or not a number), because the "
                                  "settings make the filter unstable; nothing was written\n"))
        << run.Err;
    EXPECT_FALSE(fs::exists(folder / out));
  }

  std::vector<float> poisoned = QuietSignal(1000);
  // Odd index, so the right channel, of frame 350.
  poisoned[701] = std::numeric_limits<float>::quiet_NaN();
  WriteSound(folder.File("nan.wav"), FloatWav, 2, 44100, poisoned);
  const TRun run = RunZorir({"process", "-q", folder.File("nan.wav"), folder.File("nan-out.wav")});
  EXPECT_EQ(run.Status, 1);
  // The number of bad output samples is left open, since a filter can carry one bad input sample
  // into later ones; the input's own count is exactly 1.
  EXPECT_NE(run.Err.find(" output samples are not finite (infinite or not a number), because " +
                         folder.File("nan.wav") + " holds 1 such sample; nothing was written\n"),
            std::string::npos)
      << run.Err;
  // The whole listing is compared, so a temporary file left behind would fail too.
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"in.wav", "nan.wav"}));
}

TEST(ZorirState, ASaveStateThatCannotBeWrittenFailsBeforeAnyAudio) {
  TTempFolder folder;
  WriteSound(folder.File("in.wav"), FloatWav, 2, 44100, QuietSignal(TestFrames));
  fs::create_directory(folder / "a folder");
  fs::create_directory(folder / "locked");
  // Readable and searchable but not writable, so no file can be created inside.
  chmod((folder / "locked").c_str(), 0555);
  struct TCase {
    std::string State;
    std::string Problem;
    bool NeedsPermissions;
  };
  for (const TCase& c : {
           TCase{folder.File("missing/state.bin"), "cannot create a temporary file beside it: no such file or folder",
                 false},
           TCase{folder.File("a folder"), "is a folder, not a file", false},
           TCase{folder.File("locked/state.bin"), "cannot create a temporary file beside it: permission denied", true},
       }) {
    if (c.NeedsPermissions && geteuid() == 0) continue;  // permissions do not stop the superuser
    const TRun run = RunZorir({"process", folder.File("in.wav"), folder.File("out.wav"), "--save-state", c.State});
    EXPECT_EQ(run.Status, 1);
    // The exact text also rules out a report of finished processing, which a run without -q prints
    // to standard error.
    EXPECT_EQ(run.Err, "zorir: " + c.State + ": " + c.Problem + "\n");
    EXPECT_FALSE(fs::exists(folder / "out.wav")) << "no audio written without its state";
  }
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"a folder", "in.wav", "locked"}));
}

}  // namespace
}  // namespace plugtest
