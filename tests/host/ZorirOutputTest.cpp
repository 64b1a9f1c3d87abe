/*
 * Checks where zorir puts its output and in which format: named pipes, devices, symbolic links,
 * standard output and ordinary files of the listed types. For pipes and links the expected samples
 * come from zorir itself, through ReferenceSamples, so those tests show that the way out changes
 * nothing, not that the processing is right. For tags, the sound library's own writing and reading
 * sets the expectation. Many tests end by listing the folder, which shows that no temporary file
 * was left and nothing was put in place of a pipe or device. Pipe readers and writers are set up
 * before the program runs, as opening a named pipe can wait for its other end.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ZorirFixture.h"

namespace plugtest {
namespace {

namespace fs = std::filesystem;
using testcommon::TTempFolder;

// The samples zorir makes of in.wav when it writes them into a regular file of the same type.
std::vector<float> ReferenceSamples(const TTempFolder& folder, const std::string& type) {
  const std::string reference = folder.File("reference." + type);
  const TRun run = RunZorir({"process", "-q", folder.File("in.wav"), reference});
  // EXPECT and not ASSERT, because a failing ASSERT returns without a value, which a function with
  // a result cannot do.
  EXPECT_EQ(run.Status, 0) << run.Err;
  const std::vector<float> samples = ReadSound(reference).Samples;
  // Taken away again so that the callers' later lists of the folder hold only what the run under
  // test left there.
  fs::remove(reference);
  return samples;
}

TEST(ZorirOutput, ANamedPipeIsWrittenIntoAndItsReaderGetsTheWholeStream) {
  TTempFolder folder;
  WriteSound(folder.File("in.wav"), FloatWav, 2, 44100, QuietSignal(TestFrames));
  const std::vector<float> expected = ReferenceSamples(folder, "au");
  ASSERT_EQ(mkfifo(folder.File("pipe").c_str(), 0600), 0);
  TPipeReader reader(folder.File("pipe"));
  const TRun run = RunZorir({"process", folder.File("in.wav"), folder.File("pipe"), "--type", "au"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  // ReadSound takes a path, so the bytes from the pipe go into a file first; the list at the end
  // therefore names it as well.
  WriteBytes(folder.File("received.au"), reader.Finish());
  EXPECT_TRUE(SameBits(ReadSound(folder.File("received.au")).Samples, expected));
  EXPECT_TRUE(fs::is_fifo(folder / "pipe")) << "the pipe stays a pipe";
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"in.wav", "pipe", "received.au"}));
}

// A device node of the test's own (a null device) shows that nothing is put beside it; only the superuser
// may make one, and only the superuser could replace /dev/null, which is written otherwise.
TEST(ZorirOutput, ACharacterDeviceIsWrittenStraightAndStaysADevice) {
  TTempFolder folder;
  WriteSound(folder.File("in.wav"), Pcm16Wav, 2, 44100, QuietSignal(TestFrames));
  // Major 1, minor 3 is the null device on Linux. Without the right to make a node, mknod fails
  // and the test goes on with the system's own.
  const bool own = mknod(folder.File("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  const std::string device = own ? folder.File("null") : "/dev/null";
  // The name has no extension and there is no --type, so the format is taken from the input.
  const TRun run = RunZorir({"process", "-q", folder.File("in.wav"), device});
  EXPECT_EQ(run.Status, 0) << device << ": " << run.Err;
  EXPECT_TRUE(fs::is_character_file(device)) << device;
  // Skipping here keeps the checks made so far: a failure above still counts as one. Only the look
  // at the folder is left out, as it says nothing about what happens in /dev.
  if (!own) GTEST_SKIP() << "written to /dev/null only: making a device node of its own needs the superuser";
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"in.wav", "null"}));
}

TEST(ZorirOutput, ALinkIsWrittenThroughToItsTargetAndStaysALink) {
  struct TCase {
    std::string Name;
    bool TargetExists;
    bool TwoLinks;
  };
  for (const TCase& c : {TCase{"ToAFile", true, false}, TCase{"ToANameNotTakenYet", false, false},
                         TCase{"ThroughAnotherLink", true, true}}) {
    TTempFolder folder;
    WriteSound(folder.File("in.wav"), Pcm16Wav, 2, 44100, QuietSignal(TestFrames));
    const std::vector<float> expected = ReferenceSamples(folder, "wav");
    fs::create_directory(folder / "songs");
    // Not audio, so reading the target back further down works only if the old content was
    // replaced.
    if (c.TargetExists) WriteBytes(folder.File("songs/target.wav"), "old");
    // The target is relative, so it counts from the folder the link is in and not from where the
    // program runs. With two links the chain is link.wav, first.wav, songs/target.wav; zorir is
    // given link.wav in each case.
    fs::create_symlink("songs/target.wav", folder / (c.TwoLinks ? "first.wav" : "link.wav"));
    if (c.TwoLinks) fs::create_symlink("first.wav", folder / "link.wav");
    const TRun run = RunZorir({"process", "-q", folder.File("in.wav"), folder.File("link.wav")});
    ASSERT_EQ(run.Status, 0) << c.Name << ": " << run.Err;
    EXPECT_TRUE(fs::is_symlink(folder / "link.wav")) << c.Name;
    // read_symlink follows one step only, so with two links the answer is first.wav and not the
    // file at the end.
    EXPECT_EQ(fs::read_symlink(folder / "link.wav"), c.TwoLinks ? "first.wav" : "songs/target.wav") << c.Name;
    EXPECT_TRUE(SameBits(ReadSound(folder.File("songs/target.wav")).Samples, expected)) << c.Name;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "songs"), fs::directory_iterator()), 1)
        << c.Name << ": no temporary file beside the target";
  }
}

TEST(ZorirOutput, StandardInputAndOutputCarryTheAudioWithAType) {
  TTempFolder folder;
  WriteSound(folder.File("in.wav"), Pcm16Wav, 2, 44100, QuietSignal(TestFrames));
  const std::vector<float> expected = ReferenceSamples(folder, "au");
  ASSERT_EQ(mkfifo(folder.File("in-pipe").c_str(), 0600), 0);
  // Both ends pipes, as in a shell's pipeline.
  TPipeWriter writer(folder.File("in-pipe"), ReadText(folder.File("in.wav")));
  ASSERT_EQ(mkfifo(folder.File("out-pipe").c_str(), 0600), 0);
  TPipeReader reader(folder.File("out-pipe"));
  const TRun run = RunZorir({"process", "-", "-", "--type", "au"},
                            {.In = folder.File("in-pipe"), .Out = folder.File("out-pipe"), .Err = {}});
  ASSERT_EQ(run.Status, 0) << run.Err;
  WriteBytes(folder.File("received.au"), reader.Finish());
  EXPECT_TRUE(SameBits(ReadSound(folder.File("received.au")).Samples, expected)) << "nothing but audio on the pipe";
  // The summary goes to standard error, as standard output carries the audio. It comes first
  // there, so no progress line was drawn before it.
  EXPECT_TRUE(run.Err.starts_with(std::to_string(TestFrames) + " frames, 44100 Hz, 2 channels; ")) << run.Err;
}

TEST(ZorirOutput, AFormatThatCannotGoIntoAPipeIsRefusedWithTheOnesThatCan) {
  TTempFolder folder;
  WriteSound(folder.File("in.wav"), Pcm16Wav, 2, 44100, QuietSignal(1000));
  ASSERT_EQ(mkfifo(folder.File("pipe").c_str(), 0600), 0);
  TPipeReader reader(folder.File("pipe"));
  const TRun run = RunZorir({"process", folder.File("in.wav"), "-", "--type", "wav"},
                            {.In = "/dev/null", .Out = folder.File("pipe"), .Err = {}});
  EXPECT_EQ(run.Status, 1);
  EXPECT_TRUE(
      run.Err.starts_with("zorir: standard output: is a pipe, which this format cannot be written into; "
                          "these can: au, "))
      << run.Err;
  EXPECT_NE(run.Err.find(", flac, "), std::string::npos) << run.Err;
  // The space in front makes this look for wav as an entry of the list; the type asked for must
  // not be offered again.
  EXPECT_EQ(run.Err.find(" wav"), std::string::npos) << run.Err;
  // The refusal has to come before the first byte: a reader down the pipeline would otherwise get
  // the start of a file that never ends properly.
  EXPECT_EQ(reader.Finish(), "");
}

// The tags a format keeps, as the sound library writes and reads them itself: the expectation for zorir.
// The software tag is left out: the library adds its own name to it.
std::vector<std::pair<int, std::string>> TagsTheFormatKeeps(const std::string& path, int format, int channels, int rate,
                                                            const std::vector<std::pair<int, std::string>>& tags) {
  // 2000 frames of silence, as only the tags matter here.
  WriteSound(path, format, channels, rate, std::vector<float>(2000 * channels), tags);
  auto kept = ReadSound(path).Tags;
  fs::remove(path);
  std::erase_if(kept, [](const auto& tag) { return tag.first == SF_STR_SOFTWARE; });
  return kept;
}

TEST(ZorirOutput, TheExtensionChoosesTheFormatTheEncodingIsKeptOrTheNearestAndTheTagsCome) {
  const std::vector<std::pair<int, std::string>> tags{
      {SF_STR_TITLE, "Low End"}, {SF_STR_ARTIST, "Vantor"},   {SF_STR_ALBUM, "Tests"},
      {SF_STR_DATE, "2024"},     {SF_STR_COMMENT, "boosted"}, {SF_STR_COPYRIGHT, "none"},
      {SF_STR_GENRE, "Ambient"}, {SF_STR_TRACKNUMBER, "7"},   {SF_STR_SOFTWARE, "a test"},
  };
  struct TCase {
    std::string Out;
    int InFormat;
    int Rate;
    std::vector<std::string> Options;
    int Expected;
  };
  // The cases go from an encoding the target has, which is kept, to ones it lacks: float and
  // 32-bit input become 24-bit in FLAC, and unsigned 8-bit becomes signed. 'out.WAV' shows that
  // capitals in the extension do not matter, '--type wav' wins over '.flac', and 'out' without an
  // extension takes the input's own format. Opus gets 48000 Hz because it refuses 44100.
  for (const TCase& c : {
           TCase{"out.wav", Pcm16Wav, 44100, {}, Pcm16Wav},
           TCase{"out.WAV", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 44100, {}, SF_FORMAT_WAV | SF_FORMAT_PCM_24},
           TCase{"out.flac", Pcm16Wav, 44100, {}, SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
           TCase{"out.flac", FloatWav, 44100, {}, SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
           TCase{"out.flac", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 44100, {}, SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
           TCase{"out.ogg", Pcm16Wav, 44100, {}, SF_FORMAT_OGG | SF_FORMAT_VORBIS},
           TCase{"out.opus", Pcm16Wav, 48000, {}, SF_FORMAT_OGG | SF_FORMAT_OPUS},
           TCase{"out.aif", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 44100, {}, SF_FORMAT_AIFF | SF_FORMAT_PCM_U8},
           TCase{"out.flac", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 44100, {}, SF_FORMAT_FLAC | SF_FORMAT_PCM_S8},
           TCase{"out.aiff", FloatWav, 44100, {}, SF_FORMAT_AIFF | SF_FORMAT_FLOAT},
           TCase{"out.caf", Pcm16Wav, 44100, {}, SF_FORMAT_CAF | SF_FORMAT_PCM_16},
           TCase{"out.caf", Pcm16Wav, 44100, {"--float"}, SF_FORMAT_CAF | SF_FORMAT_FLOAT},
           TCase{"out.w64", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100, {}, SF_FORMAT_W64 | SF_FORMAT_PCM_24},
           TCase{"out.mp3", Pcm16Wav, 44100, {}, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
           TCase{"out.au", Pcm16Wav, 44100, {}, SF_FORMAT_AU | SF_FORMAT_PCM_16},
           TCase{"out.rf64", Pcm16Wav, 44100, {}, SF_FORMAT_RF64 | SF_FORMAT_PCM_16},
           TCase{"out.flac", Pcm16Wav, 44100, {"--type", "wav"}, Pcm16Wav},
           TCase{"out", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 44100, {}, SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
       }) {
    TTempFolder folder;
    const std::string name = c.Out + " from " + std::to_string(c.InFormat);
    // The input has no extension, so zorir has to recognise its format by the content.
    WriteSound(folder.File("in"), c.InFormat, 2, c.Rate, QuietSignal(4000), tags);
    std::vector<std::string> arguments{"process", "-q", folder.File("in"), folder.File(c.Out)};
    arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
    const TRun run = RunZorir(arguments);
    ASSERT_EQ(run.Status, 0) << name << ": " << run.Err;
    const TSound out = ReadSound(folder.File(c.Out));
    // The masks keep the container and the encoding and drop the byte order bits, which are not
    // part of the expectation.
    EXPECT_EQ(out.Info.format & (SF_FORMAT_TYPEMASK | SF_FORMAT_SUBMASK), c.Expected) << name << std::hex;
    EXPECT_EQ(out.Info.channels, 2) << name;
    EXPECT_EQ(out.Info.samplerate, c.Rate) << name;
    auto got = out.Tags;
    std::erase_if(got, [](const auto& tag) { return tag.first == SF_STR_SOFTWARE; });
    // Read back from the input rather than taken from tags, as the input's format may itself have
    // lost some; zorir can only pass on what is there.
    const auto input = ReadSound(folder.File("in")).Tags;
    const auto expected =
        TagsTheFormatKeeps(folder.File("probe" + fs::path(c.Out).extension().string()), c.Expected, 2, c.Rate, input);
    EXPECT_EQ(got, expected) << name;
    // A format that keeps none of the tags calls for a warning; one that keeps at least one must
    // not bring it up.
    if (expected.empty()) {
      EXPECT_NE(run.Err.find(": the format keeps no "), std::string::npos) << name << ": " << run.Err;
    } else {
      EXPECT_EQ(run.Err.find("keeps no"), std::string::npos) << name << ": " << run.Err;
    }
  }
}

std::vector<std::string> FormatNames() {
  const TRun run = RunZorir({"formats"});
  std::vector<std::string> names;
  std::istringstream lines(run.Out);
  std::string line;
  // Other lines of the listing, without the indent of two spaces, are passed over; the name ends
  // at the next space.
  while (std::getline(lines, line))
    if (line.starts_with("  ")) names.push_back(line.substr(2, line.find(' ', 2) - 2));
  return names;
}

// Every format listed is written: the file reads back with the sound library, as long as the input (the
// header-less one has nothing to read it back by, so its size is checked).
TEST(ZorirOutput, EveryFormatListedIsWrittenAndReadsBack) {
  const std::vector<std::string> names = FormatNames();
  // Guards the loop below, which would pass without checking anything if the listing came out
  // empty or was laid out differently.
  ASSERT_GT(names.size(), 20u);
  TTempFolder folder;
  // The common format every listed one takes: mono at 48000 Hz.
  WriteSound(folder.File("in.wav"), Pcm16Wav, 1, 48000, LeftOf(QuietSignal(4800)));
  for (const std::string& name : names) {
    const std::string out = folder.File("out." + name);
    const TRun run = RunZorir({"process", "-q", folder.File("in.wav"), out});
    ASSERT_EQ(run.Status, 0) << name << ": " << run.Err;
    if (name == "raw") {
      EXPECT_EQ(fs::file_size(out), 4800u * 2) << "header-less: the samples alone, 16 bits as they came";
      continue;
    }
    const TSound sound = ReadSound(out);
    EXPECT_EQ(sound.Info.channels, 1) << name;
    // At least 4320 of the 4800 samples. There is no upper limit, so a coder that pads the end
    // passes too.
    EXPECT_GE(sound.Samples.size(), 4800u * 9 / 10) << name << ": lossy coders may trim an edge, nothing more";
  }
}

TEST(ZorirOutput, WhatCannotBeWrittenIsRefusedBeforeAnythingIsCreated) {
  TTempFolder folder;
  WriteSound(folder.File("in.wav"), Pcm16Wav, 2, 44100, QuietSignal(1000));
  struct TCase {
    std::vector<std::string> Arguments;
    int Status;
    std::string Message;
  };
  // Message is the start of the expected text; the lists of formats and rates that follow are left
  // open. Status 2 goes to what the command line alone shows to be wrong, 1 to what depends on the
  // input or on the chosen format's abilities.
  for (const TCase& c : {
           TCase{{folder.File("out.xyz")}, 2, folder.File("out.xyz") + ": zorir cannot write '.xyz' files; it writes "},
           TCase{{folder.File("out.wav"), "--type", "xyz"}, 2, "--type 'xyz' is not a format zorir writes; it writes "},
           TCase{{"-"}, 2, "standard output has no name to take a format from; --type NAME gives one"},
           TCase{{folder.File("out.flac"), "--float"},
                 1,
                 folder.File("out.flac") + ": flac files have no 32-bit float samples; --float works with "},
           TCase{
               {folder.File("out.htk")}, 1, folder.File("out.htk") + ": htk files cannot hold 2 channels at 44100 Hz"},
           TCase{{folder.File("out.opus")},
                 1,
                 folder.File("out.opus") + ": cannot write audio: opus only supports sample rates of 8000, "},
       }) {
    std::vector<std::string> arguments{"process", folder.File("in.wav")};
    arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
    const TRun run = RunZorir(arguments);
    EXPECT_EQ(run.Status, c.Status) << c.Message;
    EXPECT_TRUE(run.Err.starts_with("zorir: " + c.Message)) << run.Err;
    EXPECT_EQ(LineCount(run.Err), 1u) << run.Err;
    EXPECT_EQ(run.Out, "");
  }
  // One look after all the cases is enough, as they share the folder: an output or temporary file
  // left by any of them would still be there.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"in.wav"});
}

}  // namespace
}  // namespace plugtest
