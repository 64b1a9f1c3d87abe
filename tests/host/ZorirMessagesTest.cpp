/*
 * Pins down the words zorir says to its user: error messages, warnings, help pages and the version
 * line. The tests run the program with RunZorir and look at its exit status, standard error and
 * standard output. Errors are compared whole against a table and then put through ExpectOneVoice,
 * which checks the style they share; warnings go through the same check, line by line, without
 * their exact words being fixed. The help pages are searched for the phrases that state defaults,
 * ranges and commands, so changing a default or a range in the program means changing it here as
 * well.
 */
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "ZorirFixture.h"

namespace plugtest {
namespace {

namespace fs = std::filesystem;
using testcommon::TTempFolder;

// Every message keeps one voice: "zorir: " first, one line, the system's texts in the program's words
// ("folder", never "directory"), lower case after a colon unless an abbreviation starts there, values the
// user gave in single quotes (no double quotes at all), no closing full stop.
void ExpectOneVoice(const std::string& message) {
  EXPECT_TRUE(message.starts_with("zorir: ")) << message;
  // Together with the line end required next, this leaves room for one \n, the last character;
  // callers that split a text into lines must put it back first.
  EXPECT_EQ(LineCount(message), 1u) << message;
  EXPECT_TRUE(message.ends_with("\n")) << message;
  EXPECT_FALSE(message.ends_with(".\n")) << message;
  EXPECT_EQ(message.find('"'), std::string::npos) << message;
  // Two spaces in a row are refused as well, as they would show where a message was badly joined
  // from its parts.
  for (const char* word : {"directory", "Directory", "Error", "error :", "  "})
    EXPECT_EQ(message.find(word), std::string::npos) << word << " in " << message;
  // Looks at the two characters after each colon and space. A capital followed by a small letter
  // is a sentence start and fails, as in ': Cannot open'; two capitals pass as an abbreviation, as
  // in 'zorir: OUT and --save-state'. The prefix's own colon counts too, so the message proper
  // must also start in lower case. When the text ends right after the colon and space, next is the
  // string's closing null and after is a space, so nothing is read past the end.
  for (size_t colon = message.find(": "); colon != std::string::npos; colon = message.find(": ", colon + 1)) {
    const char next = message[colon + 2], after = colon + 3 < message.size() ? message[colon + 3] : ' ';
    // The casts matter because isupper is undefined for negative values, which the bytes of a
    // non-ASCII file name can be where char is signed.
    EXPECT_FALSE(std::isupper(static_cast<unsigned char>(next)) && !std::isupper(static_cast<unsigned char>(after)))
        << message;
  }
}

// The texts of every failure the program reports, word for word.
TEST(ZorirMessages, EveryErrorIsOneLineInOneVoice) {
  TTempFolder folder;
  const auto file = [&](const std::string& name) { return folder.File(name); };
  WriteSound(file("in.wav"), Pcm16Wav, 2, 44100, QuietSignal(1000));
  // 600 samples make 100 frames of six channels: sound audio, so that the number of channels is
  // the one reason to refuse it.
  WriteSound(file("six.wav"), FloatWav, 6, 44100, std::vector<float>(600));
  std::ofstream(file("text.wav")) << "not audio";
  // Five bytes where a state has twelve, so the length is what the message complains about.
  std::ofstream(file("five.bin")) << "12345";
  // Right in length, with the other two values inside 0 to 1024, so that the version is the one
  // thing wrong with it.
  std::ofstream(file("v7.bin"), std::ios::binary) << StateBytes(7, 512, 768);
  fs::create_directory(folder / "a folder");
  // Spelled out here rather than asked of the program, so that a format gained or lost shows up as
  // a failure. The list comes in the message for an unknown extension and in the one for an
  // unknown --type.
  const std::string formats =
      "aif, aiff, au, avr, caf, flac, htk, iff, m1a, mat, mp3, mpc, oga, ogg, opus, paf, pvf, raw, rf64, sds, sf, "
      "voc, w64, wav, wve, xi";
  const std::string in = file("in.wav"), out = file("out.wav");
  const std::string seeProcess = " (see 'zorir process --help')\n";
  // Message holds what follows 'zorir: ', with the closing line end. Status is 2 where the command
  // line itself is wrong, and those messages end by naming the help page to read; it is 1 where
  // the line is well formed but a file, the plug-in or a raw value stands in the way.
  struct TCase {
    std::vector<std::string> Arguments;
    int Status;
    std::string Message;
  };
  // Values for numeric options mostly lie just outside their range, so that a shifted limit is
  // noticed: 19.9 for 20 to 100, 0 for 1 to 1048576, 95 for 96 to 768, 101 for 20 to 100. The
  // upper end for --at, 22049, is one below half of 44100, the default rate. A raw frequency of
  // 1025 gives status 1 and not 2, as --force would let it pass. Paths are built with file(),
  // because the messages repeat them in full and the temporary folder is not known beforehand.
  for (const TCase& c : {
           // The command line.
           TCase{{}, 2, "no command given (see 'zorir --help')\n"},
           TCase{{"frobnicate"}, 2, "unknown command 'frobnicate' (see 'zorir --help')\n"},
           TCase{{"--bogus"}, 2, "the command comes first, before '--bogus' (see 'zorir --help')\n"},
           TCase{{"help", "frobnicate"}, 2, "unknown command 'frobnicate' (see 'zorir --help')\n"},
           TCase{{"info", "--bogus"}, 2, "unknown option --bogus for info (see 'zorir info --help')\n"},
           TCase{{"process", in, out, "-x"}, 2, "unknown option '-x' for process" + seeProcess},
           TCase{{"process", in}, 2, "process needs IN OUT" + seeProcess},
           TCase{{"process", in, out, "c"}, 2, "unexpected argument 'c'" + seeProcess},
           TCase{{"process", in, out, "--amount"}, 2, "option --amount needs a value X" + seeProcess},
           TCase{
               {"process", in, out, "--amount", "loud"}, 2, "--amount 'loud' is not a number from 0 to 1" + seeProcess},
           TCase{{"process", in, out, "--frequency", "19.9"},
                 2,
                 "--frequency '19.9' is not a number from 20 to 100" + seeProcess},
           TCase{{"process", in, out, "--block", "0"}, 2, "--block '0' is not a number from 1 to 1048576" + seeProcess},
           TCase{{"process", in, out, "--frequency", "60", "--raw-frequency", "3"},
                 2,
                 "--frequency and --raw-frequency set the same parameter" + seeProcess},
           TCase{{"process", in, out, "--float", "--float"}, 2, "option --float given twice" + seeProcess},
           TCase{{"process", in, out, "--float=yes"}, 2, "option --float takes no value" + seeProcess},
           TCase{{"process", "-", "-", "--save-state", "-"},
                 2,
                 "OUT and --save-state cannot both be standard output" + seeProcess},
           TCase{{"process", in, "-"},
                 2,
                 "standard output has no name to take a format from; --type NAME gives one" + seeProcess},
           TCase{{"process", in, file("out.xyz")},
                 2,
                 file("out.xyz") + ": zorir cannot write '.xyz' files; it writes " + formats + seeProcess},
           TCase{{"process", in, out, "--type", "xyz"},
                 2,
                 "--type 'xyz' is not a format zorir writes; it writes " + formats + seeProcess},
           TCase{{"response", "--at", "0"},
                 2,
                 "--at '0' is not a number from 1 to 22049 (see 'zorir response --help')\n"},
           TCase{{"response", "--rate", "100"},
                 2,
                 "--rate '100' is not a number from 8000 to 384000 (see 'zorir response --help')\n"},
           TCase{{"snapshot"}, 2, "snapshot needs OUT.png (see 'zorir snapshot --help')\n"},
           TCase{{"snapshot", file("e.png"), "--ppi", "95"},
                 2,
                 "--ppi '95' is not a number from 96 to 768 (see 'zorir snapshot --help')\n"},
           TCase{{"snapshot", file("e.png"), "--frequency", "101"},
                 2,
                 "--frequency '101' is not a number from 20 to 100 (see 'zorir snapshot --help')\n"},
           TCase{{"editor", "--into", "abc"},
                 2,
                 "--into 'abc' is not an X window id (decimal, or hexadecimal after 0x) (see 'zorir editor --help')\n"},
           TCase{
               {"editor", "--into", "0x1g"},
               2,
               "--into '0x1g' is not an X window id (decimal, or hexadecimal after 0x) (see 'zorir editor --help')\n"},
           TCase{{"editor", "extra"}, 2, "unexpected argument 'extra' (see 'zorir editor --help')\n"},
           // Files and the plug-in.
           TCase{{"process", file("missing.wav"), out}, 1, file("missing.wav") + ": no such file or folder\n"},
           TCase{{"process", file("a folder"), out}, 1, file("a folder") + ": is a folder, not a file\n"},
           TCase{{"process", file("text.wav"), out},
                 1,
                 file("text.wav") + ": cannot read it as audio: format not recognised\n"},
           TCase{{"process", file("six.wav"), out},
                 1,
                 file("six.wav") + ": 6 channels; only mono and stereo are supported\n"},
           TCase{{"process", in, file("a folder")}, 1, file("a folder") + ": is a folder, not a file\n"},
           TCase{{"process", in, file("no folder/out.wav")},
                 1,
                 file("no folder/out.wav") + ": cannot create a temporary file beside it: no such file or folder\n"},
           TCase{{"process", in, file("out.flac"), "--float"},
                 1,
                 file("out.flac") +
                     ": flac files have no 32-bit float samples; --float works with aif, aiff, au, caf, mat, raw, "
                     "rf64, sf, w64, wav\n"},
           TCase{{"process", in, file("out.htk")},
                 1,
                 file("out.htk") + ": htk files cannot hold 2 channels at 44100 Hz\n"},
           TCase{{"process", in, out, "--state", file("missing.bin")},
                 1,
                 file("missing.bin") + ": no such file or folder\n"},
           TCase{{"process", in, out, "--state", file("five.bin")},
                 1,
                 file("five.bin") +
                     ": is 5 bytes long, not the 12 of a state (version, raw frequency, raw amount); --force loads it "
                     "as the plug-in would\n"},
           TCase{{"process", in, out, "--state", file("v7.bin")},
                 1,
                 file("v7.bin") +
                     ": is a state of version 7, which the plug-in ignores (it reads version 1); --force loads it as "
                     "the plug-in would\n"},
           TCase{{"process", in, out, "--raw-frequency", "1025"},
                 1,
                 "--raw-frequency '1025' is outside the control's range, 0 to 1024; --force passes it on as it is\n"},
           TCase{{"process", in, out, "--save-state", file("a folder")},
                 1,
                 file("a folder") + ": is a folder, not a file\n"},
           TCase{{"process", in, out, "--plugin", file("none.so")},
                 1,
                 file("none.so") + ": cannot open shared object file: no such file or folder\n"},
           TCase{{"info", "--plugin", file("text.wav")}, 1, file("text.wav") + ": file too short\n"},
           TCase{{"demo", "--out", file("text.wav")}, 1, file("text.wav") + ": a part of the path is not a folder\n"},
           TCase{{"snapshot", file("no folder/e.png")},
                 1,
                 file("no folder/e.png") + ": cannot create a temporary file beside it: no such file or folder\n"},
           TCase{{"snapshot", file("e.png"), "--state", file("v7.bin")},
                 1,
                 file("v7.bin") +
                     ": is a state of version 7, which the plug-in ignores (it reads version 1); --force loads it as "
                     "the plug-in would\n"},
           TCase{{"editor", "--play", file("missing.wav")}, 1, file("missing.wav") + ": no such file or folder\n"},
           TCase{{"editor", "--play", file("six.wav")},
                 1,
                 file("six.wav") + ": 6 channels; only mono and stereo are supported\n"},
           TCase{{"response", "--png", file("no folder/plot.png")},
                 1,
                 file("no folder/plot.png") + ": cannot create a temporary file beside it: no such file or folder\n"},
       }) {
    const TRun run = RunZorir(c.Arguments);
    EXPECT_EQ(run.Status, c.Status) << c.Message;
    // Compared whole, so a second message or a stray progress line fails here too.
    EXPECT_EQ(run.Err, "zorir: " + c.Message);
    ExpectOneVoice(run.Err);
    // Standard output may be carrying audio or a saved state, so an error must leave nothing on
    // it.
    EXPECT_EQ(run.Out, "");
  }
}

TEST(ZorirMessages, WarningsSpeakInTheSameVoice) {
  TTempFolder folder;
  std::vector<float> loud(2 * 4410);
  // A square wave: i / 2 is the frame, the same for left and right, and the sign changes every 20
  // frames. Frames 0 to 19 are at 0.9, frames 20 to 39 at -0.9, and so on through 4410 frames, a
  // tenth of a second.
  for (size_t i = 0; i < loud.size(); ++i) loud[i] = (i / 2) % 40 < 20 ? 0.9f : -0.9f;
  WriteSound(folder.File("loud.wav"), Pcm16Wav, 2, 44100, loud, {{SF_STR_TITLE, "Loud"}});
  std::ofstream(folder.File("five.bin")) << "12345";
  // Each entry begins with the output path; the options follow. The last two give values that
  // zorir refuses without --force, a state of five bytes and a raw amount above 1024. With --force
  // the run must succeed and say so in a warning instead.
  for (const std::vector<std::string>& arguments : {
           std::vector<std::string>{folder.File("out.au")},
           {folder.File("out.wav"), "--state", folder.File("five.bin"), "--force"},
           {folder.File("out.wav"), "--raw-amount", "1100", "--force"},
       }) {
    std::vector<std::string> line{"process", "-q", folder.File("loud.wav")};
    line.insert(line.end(), arguments.begin(), arguments.end());
    const TRun run = RunZorir(line);
    ASSERT_EQ(run.Status, 0) << run.Err;
    // With nothing on standard error the loop below would check nothing and the test would pass.
    ASSERT_FALSE(run.Err.empty()) << arguments.front();
    std::istringstream lines(run.Err);
    // Since -q takes away the summary and the progress line, each line left has to be a warning.
    // getline drops the line end that ExpectOneVoice asks for, so it is added again.
    for (std::string message; std::getline(lines, message);) {
      EXPECT_TRUE(message.starts_with("zorir: warning: ")) << message;
      ExpectOneVoice(message + "\n");
    }
  }
}

TEST(ZorirMessages, TheHelpShowsEveryDefaultAndTheFormats) {
  const std::string process = RunZorir({"process", "--help"}).Out;
  // Most of these phrases end in \n, so nothing may follow them on their line. The spaces between
  // an option and its text count too: moving the column breaks the match.
  for (const char* expected :
       {"--frequency HZ        corner frequency, 20 to 100 Hz (default 60)\n",
        "--amount X            position of the amount knob, 0 to 1: a gain of 0 to 5 (default 0.75)\n",
        "--block FRAMES        frames per render call, 1 to 1048576 (default 512)\n",
        "-q, --quiet           no progress line and no summary; warnings and errors still show\n",
        "--force               take a damaged state, or raw values outside 0 to 1024, as the plug-in takes them\n",
        "--type NAME           write OUT in the format NAME (default: by OUT's extension)\n",
        "--plugin PATH         the plug-in library (default: VantorPlug_x64.so beside zorir)\n",
        "The summary and the progress line go to standard error.\n",
        "Exit status: 0 done, 1 a file or the plug-in failed, 2 a wrong command line.\n"})
    EXPECT_NE(process.find(expected), std::string::npos) << expected << " in\n" << process;
  // The notes are filled into lines; their words are read across the line ends.
  std::string notes = process;
  // A wrapped line then reads on with a single space, which works as long as the notes' lines are
  // not indented. The page itself stays as it was in process, for the failure messages and the
  // check of line lengths.
  std::replace(notes.begin(), notes.end(), '\n', ' ');
  std::string formats;
  std::istringstream listed(RunZorir({"formats"}).Out);
  // Lines indented by two spaces start with a format's name, and the rest is passed over. In '
  // wav  ...' the next space is at 5, so 5 - 2 = 3 characters from position 2 give 'wav'. A name
  // with nothing after it works too: find returns npos, and substr stops at the end of the line.
  // The names are joined with commas in the order listed.
  for (std::string line; std::getline(listed, line);)
    if (line.starts_with("  ")) formats += (formats.empty() ? "" : ", ") + line.substr(2, line.find(' ', 2) - 2);
  // The full stop directly after the joined names means that the help must list the same formats
  // in the same order, with none added at the end.
  for (const std::string& expected :
       {std::string("IN may be '-' for standard input. OUT may be '-' for standard output, which then needs --type;"),
        "Formats ('zorir formats' tells what they are): " + formats + "."})
    EXPECT_NE(notes.find(expected), std::string::npos) << expected << " in\n" << process;
  const std::string response = RunZorir({"response", "--help"}).Out;
  for (const char* expected : {"(default 60)", "(default 0.75)", "(default 44100)", "--png FILE"})
    EXPECT_NE(response.find(expected), std::string::npos) << expected << " in\n" << response;
  const std::string program = RunZorir({"--help"}).Out;
  // The leading \n and two spaces tie each command to the start of a line in the list, so that a
  // mention inside a sentence does not count.
  for (const char* command : {"\n  info ", "\n  process IN OUT ", "\n  demo ", "\n  response ", "\n  snapshot OUT.png ",
                              "\n  editor ", "\n  formats ", "\n  help "})
    EXPECT_NE(program.find(command), std::string::npos) << command;
  const std::string snapshot = RunZorir({"snapshot", "--help"}).Out;
  for (const char* expected : {"(default 60)", "(default 0.75)", "96 to 768 (default: the user's setting, else 96)"})
    EXPECT_NE(snapshot.find(expected), std::string::npos) << expected << " in\n" << snapshot;
  const std::string editor = RunZorir({"editor", "--help"}).Out;
  for (const char* expected : {"--into XID", "--play IN", "Needs an X display (DISPLAY)."})
    EXPECT_NE(editor.find(expected), std::string::npos) << expected << " in\n" << editor;
  // The general help and four commands' pages share the limit of 110 characters and two of the
  // rules that ExpectOneVoice has for messages. The pages for info, demo and formats are not among
  // them.
  for (const std::string& text : {process, response, program, snapshot, editor}) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 110u) << line;
    EXPECT_EQ(text.find("directory"), std::string::npos);
    EXPECT_EQ(text.find('"'), std::string::npos);
  }
  const TRun version = RunZorir({"--version"});
  EXPECT_EQ(version.Status, 0);
  // regex_match has to cover the whole output, with one line end at its close. zorir's own version
  // is fixed, so raising it means changing this line; the sound library's may be made of whatever
  // digits and dots the installed one reports.
  EXPECT_TRUE(std::regex_match(version.Out, std::regex("zorir 1\\.1, hosting plug-ins through CreatePlugInstance; "
                                                       "libsndfile-[0-9.]+\n")))
      << version.Out;
}

}  // namespace
}  // namespace plugtest
