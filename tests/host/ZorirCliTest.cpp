/*
 * Runs the zorir command line through RunZorir and checks its exit status, both output streams and
 * the files it leaves. Status 0 is success, 1 a failure with a file and 2 a wrong command line; an
 * error is a single line on standard error that starts with the program's name. Tests that process
 * sound write their input into a temporary folder, run the command on it and read the result back.
 * They compare it with the input or with a second run, since the exact samples depend on the
 * plug-in.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>

#include "ZorirFixture.h"
#include "host/DemoSignal.h"

namespace plugtest {
namespace {

namespace fs = std::filesystem;
using testcommon::TTempFolder;

TEST(ZorirCli, HelpIsShownAndSucceeds) {
  // Help can be asked for by option or by word, alone or together with a command.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--help"},
                                                    {"help"},
                                                    {"-h"},
                                                    {"help", "process"},
                                                    {"process", "--help"},
                                                    {"demo", "--help"},
                                                    {"info", "--help"},
                                                    {"response", "--help"},
                                                    {"formats", "--help"}}) {
    const TRun run = RunZorir(arguments);
    EXPECT_EQ(run.Status, 0) << arguments.front();
    EXPECT_TRUE(run.Out.starts_with("Usage: zorir")) << run.Out;
    // Help that was asked for is a result, so it goes to standard output and leaves standard error
    // empty.
    EXPECT_EQ(run.Err, "");
  }
  EXPECT_NE(RunZorir({"process", "--help"}).Out.find("--raw-frequency N"), std::string::npos);
}

TEST(ZorirCli, AWrongCommandLineIsOneLineAndStatusTwo) {
  // Named is a piece of text the message must contain, so that the user can tell which argument is
  // wrong.
  struct TCase {
    std::vector<std::string> Arguments;
    std::string Named;
  };
  // Several cases sit just past a limit: 19.9 is below the lowest frequency of 20, 2147483648 is
  // one more than a 32-bit integer holds, and 1048577 is one more than the largest block. NaN has
  // a case of its own because it compares false with both ends of a range. The files named here
  // are not created by the test, yet the status is 2 and not 1, so the arguments are judged before
  // any file is opened.
  for (const TCase& c : {
           TCase{{}, "no command"},
           TCase{{"frobnicate"}, "frobnicate"},
           TCase{{"--bogus"}, "--bogus"},
           TCase{{"info", "--bogus"}, "--bogus"},
           TCase{{"process", "in.wav", "out.wav", "--bogus"}, "--bogus"},
           TCase{{"process", "in.wav", "out.wav", "-x"}, "-x"},
           TCase{{"process", "in.wav"}, "IN OUT"},
           TCase{{"process", "a", "b", "c"}, "'c'"},
           TCase{{"process", "a", "b", "--amount"}, "--amount"},
           TCase{{"process", "a", "b", "--amount", "loud"}, "loud"},
           TCase{{"process", "a", "b", "--amount", "1.5"}, "--amount"},
           TCase{{"process", "a", "b", "--frequency", "19.9"}, "--frequency"},
           TCase{{"process", "a", "b", "--frequency", "nan"}, "--frequency"},
           TCase{{"process", "a", "b", "--raw-amount", "2147483648"}, "--raw-amount"},
           TCase{{"process", "a", "b", "--block", "0"}, "--block"},
           TCase{{"process", "a", "b", "--block", "1048577"}, "--block"},
           TCase{{"process", "a", "b", "--frequency", "60", "--raw-frequency", "3"}, "--raw-frequency"},
           TCase{{"process", "a", "b", "--float", "--float"}, "twice"},
           TCase{{"process", "a", "b", "--float=yes"}, "--float"},
           TCase{{"help", "frobnicate"}, "frobnicate"},
       }) {
    const TRun run = RunZorir(c.Arguments);
    EXPECT_EQ(run.Status, 2) << c.Named;
    EXPECT_EQ(LineCount(run.Err), 1u) << run.Err;
    EXPECT_TRUE(run.Err.starts_with("zorir: ")) << run.Err;
    EXPECT_NE(run.Err.find(c.Named), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("--help"), std::string::npos) << "a hint to the usage: " << run.Err;
    // Nothing may reach standard output, where a caller could take it for a result.
    EXPECT_EQ(run.Out, "");
  }
}

TEST(ZorirCli, FailuresNameTheFileAndLeaveNoOutput) {
  TTempFolder folder;
  WriteSound(folder.File("in.wav"), FloatWav, 2, 44100, TestSignal(100));
  // 600 samples in six channels are 100 frames, a valid sound file that the command still has to
  // refuse.
  WriteSound(folder.File("six.wav"), FloatWav, 6, 44100, std::vector<float>(600));
  std::ofstream(folder.File("text.wav")) << "not audio";
  std::ofstream(folder.File("state.bin")) << "x";
  const std::string out = folder.File("out.wav");
  // Message is how the error line must begin after the program's name: the path at fault, then a
  // colon. What follows mostly stays open, because it can come from the system or a library.
  struct TCase {
    std::vector<std::string> Arguments;
    std::string Message;
  };
  // The cases fail at different stages: opening the input, reading it, creating the output,
  // loading the state and loading the plug-in. In the last one a file stands where the demo needs
  // a folder.
  for (const TCase& c : {
           TCase{{"process", folder.File("missing.wav"), out}, folder.File("missing.wav") + ": "},
           TCase{{"process", folder.File("text.wav"), out}, folder.File("text.wav") + ": "},
           TCase{{"process", folder.File("six.wav"), out},
                 folder.File("six.wav") + ": 6 channels; only mono and stereo"},
           TCase{{"process", folder.File("in.wav"), folder.File("no folder/out.wav")},
                 folder.File("no folder/out.wav") + ": "},
           TCase{{"process", folder.File("in.wav"), out, "--state", folder.File("no.bin")},
                 folder.File("no.bin") + ": "},
           TCase{{"process", folder.File("in.wav"), out, "--plugin", folder.File("none.so")},
                 folder.File("none.so") + ": "},
           TCase{{"process", folder.File("in.wav"), out, "--plugin", folder.File("text.wav")},
                 folder.File("text.wav") + ": "},
           TCase{{"info", "--plugin", folder.File("none.so")}, folder.File("none.so") + ": "},
           TCase{{"demo", "--out", folder.File("text.wav")}, folder.File("text.wav") + ": "},
       }) {
    const TRun run = RunZorir(c.Arguments);
    EXPECT_EQ(run.Status, 1) << c.Message;
    EXPECT_EQ(LineCount(run.Err), 1u) << run.Err;
    EXPECT_TRUE(run.Err.starts_with("zorir: " + c.Message)) << run.Err;
  }
  // Checked once after all the cases, so something left behind by any of them would show up here.
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"in.wav", "six.wav", "state.bin", "text.wav"}))
      << "no output and no temporary file";
}

TEST(ZorirCli, OutputKeepsTheInputsChannelsRateAndFormat) {
  // ExpectedFormat is the complete libsndfile format, container and sample type together.
  struct TCase {
    int Format;
    int Channels;
    bool AsFloat;
    int ExpectedFormat;
  };
  const int pcm16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  const int flac16 = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  const int aiff24 = SF_FORMAT_AIFF | SF_FORMAT_PCM_24;
  // With --float the container stays where it can hold float samples, as WAV and AIFF can. FLAC
  // stores integers only, so there the output becomes a WAV file.
  for (const TCase& c : {
           TCase{pcm16, 1, false, pcm16},
           TCase{pcm16, 2, false, pcm16},
           TCase{pcm16, 2, true, FloatWav},
           TCase{FloatWav, 1, false, FloatWav},
           TCase{flac16, 2, false, flac16},
           TCase{flac16, 1, true, FloatWav},
           TCase{aiff24, 2, false, aiff24},
           TCase{aiff24, 2, true, SF_FORMAT_AIFF | SF_FORMAT_FLOAT},
       }) {
    TTempFolder folder;
    // Quiet enough that the boost stays below full scale; otherwise the integer formats would add
    // a warning about clipping and the line count below would be 2.
    const auto stereo = QuietSignal(TestFrames);
    // The names have no extension, so the output's format can come only from the input file and
    // the options.
    WriteSound(folder.File("in"), c.Format, c.Channels, 48000, c.Channels == 1 ? LeftOf(stereo) : stereo);
    std::vector<std::string> arguments{"process", folder.File("in"), folder.File("out")};
    if (c.AsFloat) arguments.push_back("--float");
    const TRun run = RunZorir(arguments);
    ASSERT_EQ(run.Status, 0) << run.Err;
    const TSound out = ReadSound(folder.File("out"));
    EXPECT_EQ(out.Info.format, c.ExpectedFormat) << std::hex << c.Format;
    EXPECT_EQ(out.Info.channels, c.Channels);
    EXPECT_EQ(out.Info.samplerate, 48000);
    EXPECT_EQ(out.Info.frames, static_cast<sf_count_t>(TestFrames));
    EXPECT_EQ(run.Out, "") << "the summary goes to standard error";
    // The start of the summary is compared up to the CPU time, which differs from run to run.
    EXPECT_TRUE(run.Err.starts_with(std::to_string(TestFrames) + " frames, 48000 Hz, " + std::to_string(c.Channels) +
                                    (c.Channels == 1 ? " channel; " : " channels; ") + DesignedSettings +
                                    "; render CPU "))
        << run.Err;
    EXPECT_EQ(LineCount(run.Err), 1u) << "nothing clipped";
  }
}

TEST(ZorirCli, NoAmountGivesTheInputBackBitForBit) {
  // The integer format is the harder case, since its samples become floats and then integers again
  // and must come back the same.
  for (int format : {FloatWav, SF_FORMAT_WAV | SF_FORMAT_PCM_16}) {
    TTempFolder folder;
    WriteSound(folder.File("in.wav"), format, 2, 44100, TestSignal(TestFrames));
    const TRun run =
        RunZorir({"process", folder.File("in.wav"), folder.File("out.wav"), "--amount", "0", "--block", "333"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Err.find("; Amount: 0 (gain 0, +0.0 dB); "), std::string::npos) << run.Err;
    // Compared with the input as read from the file, because writing 16-bit samples has already
    // rounded the generated signal.
    EXPECT_TRUE(SameBits(ReadSound(folder.File("out.wav")).Samples, ReadSound(folder.File("in.wav")).Samples))
        << format;
  }
}

// Blocks of a few frames are left out: the plug-in clears state values within 2^-24 of zero at the end of
// every block, which one-frame blocks would hit now and then.
TEST(ZorirCli, TheBlockSizeDoesNotChangeTheSound) {
  TTempFolder folder;
  WriteSound(folder.File("in.wav"), FloatWav, 2, 44100, TestSignal(TestFrames));
  std::vector<float> reference;
  // 97 divides none of the other sizes, so its block borders fall in other places, and 1048576 is
  // the largest size the command accepts.
  for (const char* block : {"512", "97", "4096", "65536", "1048576"}) {
    const TRun run = RunZorir({"process", folder.File("in.wav"), folder.File("out.wav"), "--block", block});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const auto samples = ReadSound(folder.File("out.wav")).Samples;
    // The first size, 512, provides the reference for the others.
    if (reference.empty()) reference = samples;
    EXPECT_TRUE(SameBits(samples, reference)) << "block " << block;
  }
  // Without this check a command that merely copied its input would pass.
  EXPECT_FALSE(SameBits(reference, ReadSound(folder.File("in.wav")).Samples)) << "the plug-in did work";
}

TEST(ZorirCli, MonoIsProcessedAsTwoEqualChannels) {
  TTempFolder folder;
  const auto mono = LeftOf(TestSignal(TestFrames));
  WriteSound(folder.File("mono.wav"), FloatWav, 1, 44100, mono);
  // The same samples in both channels, so the left one must come out just as the mono file does.
  WriteSound(folder.File("stereo.wav"), FloatWav, 2, 44100, BothFrom(mono));
  ASSERT_EQ(RunZorir({"process", folder.File("mono.wav"), folder.File("mono-out.wav")}).Status, 0);
  ASSERT_EQ(RunZorir({"process", folder.File("stereo.wav"), folder.File("stereo-out.wav")}).Status, 0);
  const auto stereoOut = ReadSound(folder.File("stereo-out.wav")).Samples;
  EXPECT_TRUE(SameBits(LeftOf(stereoOut), ReadSound(folder.File("mono-out.wav")).Samples));
}

TEST(ZorirCli, AFileCanBeProcessedInPlace) {
  TTempFolder folder;
  WriteSound(folder.File("song.wav"), FloatWav, 2, 44100, TestSignal(TestFrames));
  // The separate copy has to be made first, because the next run overwrites the input.
  ASSERT_EQ(RunZorir({"process", folder.File("song.wav"), folder.File("copy.wav")}).Status, 0);
  const TRun run = RunZorir({"process", folder.File("song.wav"), folder.File("song.wav")});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_TRUE(SameBits(ReadSound(folder.File("song.wav")).Samples, ReadSound(folder.File("copy.wav")).Samples));
  // The replaced file keeps its name and no temporary file stays beside it.
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"copy.wav", "song.wav"}));
}

TEST(ZorirCli, ParametersReachTheStateAndTheStateComesBack) {
  // Frequency and Amount are the raw values expected in the saved state, and Shown is the text
  // expected in the summary.
  struct TCase {
    std::vector<std::string> Options;
    int32_t Frequency, Amount;
    std::string Shown;
  };
  // A raw value outside the control's range, and so the state that holds it, passes with --force.
  for (const TCase& c : {
           // Raw values run from 0 to 1024: 40 Hz gives (40 - 20) / 80 * 1024 = 256, and raw 300
           // gives 43.4 Hz, shown as 43. The level in dB is that of the dry tone plus the boost,
           // so a gain of 5 shows as 20 * log10(1 + 5) = 15.6 dB.
           TCase{{}, 512, 768, DesignedSettings},
           TCase{{"--frequency", "20", "--amount", "1"},
                 0,
                 1024,
                 "20 Hz; Amount: ||||||||||||||||||| 1 (gain 5, +15.6 dB)"},
           TCase{{"--frequency", "100", "--amount", "0.5"},
                 1024,
                 512,
                 "100 Hz; Amount: |||||||||| 0.5 (gain 1.158, +6.7 dB)"},
           TCase{{"--frequency", "40"}, 256, 768, "40 Hz; Amount: |||||||||||||| 0.75 (gain 2.52, +10.9 dB)"},
           TCase{{"--raw-frequency", "300", "--raw-amount", "-7", "--force"},
                 300,
                 -7,
                 "43 Hz; Amount: -0.007 (gain -0.008, -0.1 dB)"},
       }) {
    TTempFolder folder;
    WriteSound(folder.File("in.wav"), FloatWav, 2, 44100, TestSignal(5000));
    std::vector<std::string> arguments{"process", folder.File("in.wav"), folder.File("first.wav"), "--save-state",
                                       folder.File("state.bin")};
    arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
    const TRun first = RunZorir(arguments);
    ASSERT_EQ(first.Status, 0) << first.Err;
    // The separators on both sides make sure that the whole text matches and not just the start of
    // a longer one.
    EXPECT_NE(first.Err.find("; " + c.Shown + "; "), std::string::npos) << first.Err;
    std::vector<uint8_t> expected(12);
    // Version, frequency and amount, in the order in which the state stores them.
    const int32_t fields[3] = {1, c.Frequency, c.Amount};
    std::memcpy(expected.data(), fields, 12);
    EXPECT_EQ(ReadBytes(folder.File("state.bin")), expected) << c.Shown;

    // The second run gets its settings from the state file alone, so equal bytes and equal sound
    // show that the file carries all that matters.
    std::vector<std::string> again{
        "process",      folder.File("in.wav"),   folder.File("second.wav"), "--state", folder.File("state.bin"),
        "--save-state", folder.File("again.bin")};
    // A state with a value out of range needs --force as well; the other cases must load without
    // it.
    if (std::count(c.Options.begin(), c.Options.end(), "--force")) again.push_back("--force");
    const TRun second = RunZorir(again);
    ASSERT_EQ(second.Status, 0) << second.Err;
    EXPECT_EQ(ReadBytes(folder.File("again.bin")), expected);
    EXPECT_TRUE(SameBits(ReadSound(folder.File("second.wav")).Samples, ReadSound(folder.File("first.wav")).Samples))
        << c.Shown;
  }
}

TEST(ZorirCli, BoostedPeaksOfIntegerFilesClipAndAreCounted) {
  TTempFolder folder;
  // One second of a tone at about 21 Hz (0.003 * 44100 / 2 pi), where the boost is strong and
  // lifts a peak of 0.9 well beyond full scale.
  std::vector<float> loud(2 * 44100);
  for (size_t i = 0; i < loud.size() / 2; ++i)
    loud[2 * i] = loud[2 * i + 1] = static_cast<float>(0.9 * std::sin(static_cast<double>(i) * 0.003));
  WriteSound(folder.File("in.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, loud);
  const TRun clipped = RunZorir({"process", folder.File("in.wav"), folder.File("out.wav"), "--quiet"});
  ASSERT_EQ(clipped.Status, 0) << clipped.Err;
  // The matches point into clipped.Err, which therefore has to outlive their use at the end of the
  // test.
  std::smatch counted;
  // --quiet drops the summary but not the warning. The pattern covers the whole text, and its
  // first digit rules out a count of zero.
  ASSERT_TRUE(std::regex_search(clipped.Err, counted,
                                std::regex("^zorir: warning: .*out\\.wav: ([1-9][0-9]*) samples beyond "
                                           "full scale were clipped\n$")))
      << clipped.Err;
  const auto out = ReadSound(folder.File("out.wav")).Samples;
  const float peak = *std::max_element(out.begin(), out.end());
  const float trough = *std::min_element(out.begin(), out.end());
  // 16-bit samples run from -32768 to 32767, so the highest value reads as 32767 / 32768 and the
  // lowest as exactly -1.
  EXPECT_GE(peak, 32767.0f / 32768);
  EXPECT_EQ(trough, -1.0f) << "held at full scale, not wrapped";

  const TRun asFloat = RunZorir({"process", folder.File("in.wav"), folder.File("float.wav"), "--float", "-q"});
  EXPECT_EQ(asFloat.Err, "") << "float output keeps the peaks";
  const auto floats = ReadSound(folder.File("float.wav")).Samples;
  EXPECT_GT(*std::max_element(floats.begin(), floats.end()), 1.5f);
  // The float output holds the same boosted samples before clipping, so those beyond 1 in size can
  // be counted independently of the command. Exactly 1 does not count.
  const auto beyond =
      std::count_if(floats.begin(), floats.end(), [](float sample) { return std::fabs(sample) > 1.0f; });
  EXPECT_EQ(std::stoll(counted[1]), beyond) << "the samples of both channels beyond full scale, and no others";
}

// Full scale itself is not beyond it: the extremes of a 32-bit file read as exactly -1 and +1, and with no
// amount they reach the integer output as they are, unclipped and uncounted.
TEST(ZorirCli, SamplesAtFullScaleAreNotCountedAsClipped) {
  TTempFolder folder;
  // The largest 32-bit sample is 1 - 2^-31 of full scale. Floats just below 1 are 2^-24 apart, so
  // it reads as 1.
  const std::vector<float> extremes{1.0f, -1.0f, -1.0f, 1.0f, 0.5f, -0.5f, 1.0f, 1.0f};
  WriteSound(folder.File("in.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_32, 2, 44100, extremes);
  // Makes sure that the file really holds the extremes, or the comparison at the end would prove
  // little.
  ASSERT_EQ(ReadSound(folder.File("in.wav")).Samples, extremes);
  const TRun run = RunZorir({"process", folder.File("in.wav"), folder.File("out.wav"), "--raw-amount", "0", "-q"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(ReadSound(folder.File("out.wav")).Samples, extremes);
}

TEST(ZorirCli, InfoShowsTheRecordAndTheParameters) {
  const TRun run = RunZorir({"info", "--plugin", PluginPath()});
  ASSERT_EQ(run.Status, 0) << run.Err;
  // Each piece is looked for by itself. The frequency line follows from the raw value: 512 / 1024
  // * 80 + 20 = 60 Hz.
  for (const char* expected :
       {"Interface version: 1\n", "Long name:         Vantor Zuri Zorir\n", "Short name:        Zuri Zorir\n",
        "Flags:             0x00400000\n", "Parameters:        2\n",
        "  0  Frequency  60 Hz  (raw 512 of 0 to 1024; named '^b^aFrequency')\n",
        "  1  Amount     Amount: |||||||||||||| 0.75 (gain 2.52, +10.9 dB)  (raw 768 of 0 to 1024; named "
        "'^b^aAmount')\n"})
    EXPECT_NE(run.Out.find(expected), std::string::npos) << expected << " in\n" << run.Out;
}

TEST(ZorirCli, DemoWritesBothFilesAndReportsTheBoost) {
  TTempFolder folder;
  // Neither folder of this path exists yet, so the command has to create both.
  const std::string out = folder.File("new/demo");
  const TRun run = RunZorir({"demo", "--out", out});
  ASSERT_EQ(run.Status, 0) << run.Err;
  for (const char* name : {"input.wav", "output.wav"}) {
    const TSound sound = ReadSound(out + "/" + name);
    EXPECT_EQ(sound.Info.format, FloatWav) << name;
    EXPECT_EQ(sound.Info.channels, 2);
    EXPECT_EQ(sound.Info.samplerate, 44100);
    // Four seconds at 44100 frames a second.
    EXPECT_EQ(sound.Info.frames, 4 * 44100);
  }
  // Float files keep the samples exactly, so the input file must equal the generated signal
  // without any tolerance.
  EXPECT_EQ(ReadSound(out + "/input.wav").Samples, zorir::MakeDemoSignal().Samples);
  std::smatch bass, treble;
  // The plus sign is required but left out of the captured number. The treble below may differ
  // slightly either way, so its sign is captured with it.
  ASSERT_TRUE(std::regex_search(run.Out, bass, std::regex("Below 100 Hz: \\+([0-9.]+) dB\n"))) << run.Out;
  ASSERT_TRUE(std::regex_search(run.Out, treble, std::regex("Above 1 kHz: ([-+][0-9.]+) dB\n"))) << run.Out;
  // 6 dB is about twice the amplitude, while the treble has to stay within 0.2 dB of where it was.
  EXPECT_GT(std::stod(bass[1]), 6);
  EXPECT_NEAR(std::stod(treble[1]), 0, 0.2);
  EXPECT_NE(run.Out.find("Settings: " + DesignedSettings + "\n"), std::string::npos) << run.Out;
}

}  // namespace
}  // namespace plugtest
