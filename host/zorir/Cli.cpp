/*
 * Turns the program's arguments into a TCommandLine and writes the usage texts, both from the one
 * table that Commands() holds, so a new row there is parsed and documented together.
 * ParseCommandLine finds the command first, because its row decides which options exist and which
 * of them take a value, then walks the remaining arguments and sorts them into operands and
 * options. Option values are kept as text; ParseNumber, ParseInteger and ParseNumbers convert them
 * later, with the range their caller passes. A mistake at either stage is thrown as a TUsageError,
 * which carries the command it concerns, or an empty name when no command was recognised.
 */
#include "Cli.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

#include "AudioFormats.h"

namespace zorir {
namespace {

// Argument does two jobs: it is the placeholder shown in the usage, and its being empty or not
// decides whether the parser expects a value. The views refer to text held elsewhere, here string
// literals, so that text must outlive the table.
struct TOptionSyntax {
  std::string_view Name;
  std::string_view Argument;  // empty for a switch
  std::string_view Help;
  char Short = 0;  // the one-letter spelling, or 0
  // Without this, StoreOption refuses a second use; with it, the values collect in the order
  // given.
  bool Repeatable = false;
};

// Operands is only text for the usage and for the "needs" message. The counts are what
// CheckOperands tests, so the two have to be changed together.
struct TCommandSyntax {
  std::string_view Name;
  std::string_view Operands;
  size_t MinOperands;
  size_t MaxOperands;
  std::string_view Summary;
  std::vector<TOptionSyntax> Options;
  // Text after the options, made when the usage is shown (it may ask the sound library).
  std::string (*Notes)() = nullptr;
};

const TOptionSyntax PluginOption{"plugin", "PATH", "the plug-in library (default: VantorPlug_x64.so beside zorir)"};
const TOptionSyntax HelpOption{"help", "", "show this text", 'h'};

// Words filled into lines of at most Width columns.
std::string Wrapped(const std::string& text) {
  // A word longer than this is not split; it gets a line of its own that runs over.
  constexpr size_t Width = 100;
  // Extraction splits at any white space, so the line breaks come only from the filling below.
  std::istringstream words(text);
  std::string wrapped, line, word;
  while (words >> word) {
    // The 1 is the blank before the word: a line of 95 characters takes a word of 4 (exactly 100),
    // while a word of 5 would make 101 and starts the next line. The test for an empty line keeps
    // an overlong first word from leaving a blank line before it.
    if (!line.empty() && line.size() + 1 + word.size() > Width) {
      wrapped += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  // The last line is still unwritten when the words run out. Each result therefore ends in a
  // newline, which lets the notes join several paragraphs directly.
  return wrapped + line + "\n";
}

// PipeTypeNames tries formats on real pipes, so this text is built only when the usage of
// "process" is shown, not while the command table is made.
std::string ProcessNotes() {
  return Wrapped(
             "IN may be '-' for standard input. OUT may be '-' for standard output, which then needs --type; "
             "into a pipe go only " +
             PipeTypeNames() + ".") +
         Wrapped(
             "OUT's extension (or --type NAME) chooses its format; OUT without an extension keeps IN's format. "
             "The samples keep IN's encoding where the format has it, else the nearest one. Formats "
             "('zorir formats' tells what they are): " +
             TypeNames() + ".") +
         "The summary and the progress line go to standard error.\n";
}

std::string ResponseNotes() {
  return Wrapped(
      "--frequency and --amount may be given several times: every frequency with every amount is one "
      "curve. The response is measured by rendering an impulse through the plug-in and taking its Fourier "
      "transform at each frequency.");
}

std::string SnapshotNotes() {
  return Wrapped(
      "OUT.png may be '-' for standard output. The editor is drawn without a display, as the plug-in draws "
      "it for a host that asks for its picture; --frequency and --amount move its knobs as a host's "
      "automation does, after --state.");
}

std::string EditorNotes() {
  return Wrapped(
             "Needs an X display (DISPLAY). Once the editor shows, 'HostWindow XID WIDTHxHEIGHT' names the "
             "window it is in; from then on every parameter change, hint and host message of the plug-in is "
             "written on standard output, one line each: 'ParamChanged INDEX VALUE', 'HostHint TEXT', "
             "'HostDispatch ID INDEX VALUE' (of a run of idle messages, 59, one line), and the keys the window "
             "gets, those the editor leaves unused among them, as 'HostKey NAME press' or 'release'. The knob "
             "menu offers the host's automation entries.") +
         Wrapped(
             "Closing the window (or the end of the window given with --into) hides the editor, writes "
             "'Closed' and ends zorir with status 0.") +
         Wrapped(
             "With --play the plug-in renders IN in blocks of 512 frames at IN's pace on a second thread, "
             "as a sequencer's audio thread does; the sound is thrown away, and at the end 'Played N "
             "blocks of 512 frames' says how many went through.");
}

// The table is built on the first call and lives until the program ends, so the pointers that
// FindCommand and FindOption return into it stay valid. The rows and their options appear in the
// usage in this order. HelpOption is there for the listing: ParseCommandLine catches a plain
// "--help" or "-h" before any option is looked up, and only a form such as "--help=x" reaches the
// entry, to be refused as a switch given a value.
const std::vector<TCommandSyntax>& Commands() {
  static const std::vector<TCommandSyntax> commands{
      {"info", "", 0, 0, "show the plug-in's information record and its parameters", {PluginOption, HelpOption}},
      {"process",
       "IN OUT",
       2,
       2,
       "boost the bass of the audio file IN and write it to OUT",
       {
           {"frequency", "HZ", "corner frequency, 20 to 100 Hz (default 60)"},
           {"amount", "X", "position of the amount knob, 0 to 1: a gain of 0 to 5 (default 0.75)"},
           {"raw-frequency", "N", "raw value of the frequency parameter, 0 to 1024"},
           {"raw-amount", "N", "raw value of the amount parameter, 0 to 1024"},
           {"state", "FILE", "load the plug-in's state (12 bytes) from FILE before processing"},
           {"save-state", "FILE", "save the plug-in's state to FILE after processing"},
           {"force", "", "take a damaged state, or raw values outside 0 to 1024, as the plug-in takes them"},
           {"type", "NAME", "write OUT in the format NAME (default: by OUT's extension)"},
           {"float", "", "write 32-bit float samples"},
           {"block", "FRAMES", "frames per render call, 1 to 1048576 (default 512)"},
           {"quiet", "", "no progress line and no summary; warnings and errors still show", 'q'},
           PluginOption,
           HelpOption,
       },
       ProcessNotes},
      {"demo",
       "",
       0,
       0,
       "boost a bass-rich test signal at the designed settings and report the change",
       {{"out", "DIR", "folder for input.wav and output.wav (default: demo)"}, PluginOption, HelpOption}},
      {"response",
       "",
       0,
       0,
       "show the boost's magnitude response at the ISO third-octave centres, 10 Hz to 20 kHz",
       {
           {"frequency", "HZ", "corner frequency, 20 to 100 Hz (default 60)", 0, true},
           {"amount", "X", "position of the amount knob, 0 to 1 (default 0.75)", 0, true},
           {"rate", "HZ", "sample rate, 8000 to 384000 Hz (default 44100)"},
           {"at", "HZ", "a frequency to show instead of the ISO ones, from 1 Hz to 1 Hz below half the rate", 0, true},
           {"png", "FILE", "also draw the response as a PNG picture into FILE"},
           PluginOption,
           HelpOption,
       },
       ResponseNotes},
      {"snapshot",
       "OUT.png",
       1,
       1,
       "draw the plug-in's editor into the PNG picture OUT.png, as message 35 gives it",
       {
           {"frequency", "HZ", "corner frequency, 20 to 100 Hz (default 60)"},
           {"amount", "X", "position of the amount knob, 0 to 1 (default 0.75)"},
           {"state", "FILE", "load the plug-in's state (12 bytes) from FILE first"},
           {"force", "", "take a damaged state as the plug-in takes it"},
           {"ppi", "N", "draw the panel at N pixels per inch, 96 to 768 (default: the user's setting, else 96)"},
           PluginOption,
           HelpOption,
       },
       SnapshotNotes},
      {"editor",
       "",
       0,
       0,
       "show the plug-in's editor in a window and report what the plug-in tells the host",
       {
           {"into", "XID", "show the editor in the existing X window XID instead of a window of its own"},
           {"play", "IN", "meanwhile render the audio file IN through the plug-in in a loop (nothing is heard)"},
           PluginOption,
           HelpOption,
       },
       EditorNotes},
      {"formats", "", 0, 0, "list the formats zorir writes and the sound library behind them", {HelpOption}},
      {"help", "[COMMAND]", 0, 1, "show this text, or the options of COMMAND", {}},
  };
  return commands;
}

// Matches the whole name, case included; abbreviations are not accepted. Null means there is no
// such command.
const TCommandSyntax* FindCommand(std::string_view name) {
  const auto& commands = Commands();
  const auto found = std::find_if(commands.begin(), commands.end(), [&](const auto& c) { return c.Name == name; });
  return found == commands.end() ? nullptr : &*found;
}

// The caller supplies the test, so long options are found by name and short ones by letter in the
// same list. The first match wins, and null means none.
template <class Match>
const TOptionSyntax* FindOption(const TCommandSyntax& command, Match match) {
  const auto found = std::find_if(command.Options.begin(), command.Options.end(), match);
  return found == command.Options.end() ? nullptr : &*found;
}

bool IsHelpRequest(std::string_view argument) { return argument == "--help" || argument == "-h"; }

std::string Synopsis(const TCommandSyntax& command) {
  std::string synopsis = "zorir " + std::string(command.Name);
  if (!command.Operands.empty()) synopsis += " " + std::string(command.Operands);
  if (!command.Options.empty()) synopsis += " [OPTIONS]";
  return synopsis;
}

// One line of a two-column list, the descriptions aligned.
std::string ListLine(const std::string& left, std::string_view description) {
  // Shorter left parts are padded to this width: "--plugin PATH" has 13 characters and gets 9
  // blanks. A left part of 22 or more gets a single blank, which also keeps the unsigned
  // subtraction from wrapping around.
  constexpr size_t Column = 22;
  return "  " + left + std::string(left.size() < Column ? Column - left.size() : 1, ' ') + std::string(description) +
         "\n";
}

void WriteOptions(std::ostringstream& text, const TCommandSyntax& command) {
  for (const TOptionSyntax& option : command.Options) {
    // The braces make a string of two characters, such as "-q". In parentheses the '-' would be
    // taken as a repeat count instead.
    std::string left = option.Short ? std::string{'-', option.Short} + ", " : "";
    left += "--" + std::string(option.Name);
    if (!option.Argument.empty()) left += " " + std::string(option.Argument);
    text << ListLine(left, option.Help);
  }
}

constexpr std::string_view ExitStatus =
    "Exit status: 0 done, 1 a file or the plug-in failed, 2 a wrong command line.\n";

std::string ProgramUsage() {
  std::ostringstream text;
  text << "Usage: zorir COMMAND [ARGUMENTS] [OPTIONS]\n\n"
          "Runs the Vantor Zuri Zorir bass boost outside a sequencer.\n\nCommands:\n";
  for (const TCommandSyntax& command : Commands())
    text << ListLine(std::string(command.Name) + " " + std::string(command.Operands), command.Summary);
  text << "\nEvery command takes --help, and those that load the plug-in --plugin PATH; 'zorir COMMAND --help'\n"
          "lists its options. 'zorir --version' shows the version.\n"
       << ExitStatus;
  return text.str();
}

std::string CommandUsage(const TCommandSyntax& command) {
  std::ostringstream text;
  std::string sentence(command.Summary);
  // The summary must not be empty, since front() needs a character. The cast to unsigned char is
  // needed because toupper is undefined for negative values other than EOF.
  sentence.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence.front())));
  text << "Usage: " << Synopsis(command) << "\n\n" << sentence << ".\n";
  if (!command.Options.empty()) {
    text << "\nOptions:\n";
    WriteOptions(text, command);
  }
  if (command.Notes) text << "\n" << command.Notes();
  text << "\n" << ExitStatus;
  return text.str();
}

// Long and short spellings both end here under the long name, so "-q --quiet" counts as given
// twice.
void StoreOption(const TOptionSyntax& option, std::string value, TCommandLine& line) {
  const std::string name(option.Name);
  if (line.Has(name) && !option.Repeatable) throw TUsageError("option --" + name + " given twice", line.Command);
  // An entry is created together with its first text, so no list in Options made here is empty;
  // Value relies on that. A switch is recorded with an empty text.
  line.Options[name].push_back(std::move(value));
}

// One "--name" or "--name=value" argument; a value-taking option without "=" takes the next argument.
void ParseLongOption(const TCommandSyntax& command, std::span<char* const> arguments, size_t& next,
                     TCommandLine& line) {
  // The caller has already seen the leading "--", so the name starts at index 2. In "--type=wav"
  // the '=' is at index 6, which gives a name of 4 characters, "type", and a value from index 7,
  // "wav". Only the first '=' divides, so a value may contain others.
  const std::string_view argument = arguments[next];
  const size_t equals = argument.find('=');
  const std::string name(argument.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2));
  const TOptionSyntax* option = FindOption(command, [&](const auto& o) { return o.Name == name; });
  if (!option) throw TUsageError("unknown option --" + name + " for " + line.Command, line.Command);
  // A switch refuses even an empty value, as in "--quiet=".
  if (option->Argument.empty()) {
    if (equals != std::string_view::npos) throw TUsageError("option --" + name + " takes no value", line.Command);
    StoreOption(*option, "", line);
    return;
  }
  // "--out=" is accepted here with an empty value; for numeric options ParseText refuses it later.
  if (equals != std::string_view::npos) {
    StoreOption(*option, std::string(argument.substr(equals + 1)), line);
    return;
  }
  if (next + 1 >= arguments.size())
    throw TUsageError("option --" + name + " needs a value " + std::string(option->Argument), line.Command);
  // The next argument is taken whatever it looks like, so "--amount -1" gets as far as the range
  // check and "--out --help" names a folder. Because next is a reference, advancing it makes the
  // caller's loop skip the value.
  StoreOption(*option, arguments[++next], line);
}

// A one-letter switch such as "-q".
void ParseShortOption(const TCommandSyntax& command, std::string_view argument, TCommandLine& line) {
  // Exactly one letter is accepted, so joined switches such as "-qh" are refused. Options without
  // a letter have Short 0, so a zero character must not be looked up, or it would match one of
  // those.
  const TOptionSyntax* option = argument.size() == 2 && argument[1] != '\0'
                                    ? FindOption(command, [&](const auto& o) { return o.Short == argument[1]; })
                                    : nullptr;
  if (!option || !option->Argument.empty())
    throw TUsageError("unknown option " + Quoted(argument) + " for " + line.Command, line.Command);
  StoreOption(*option, "", line);
}

// Surplus operands are reported first, naming the first one too many: for "process a b c" the
// maximum is 2, so Operands[2], 'c', is quoted. ParseCommandLine skips this check when help was
// asked for, so "process --help" works without files.
void CheckOperands(const TCommandSyntax& command, const TCommandLine& line) {
  const std::string commandName(command.Name);
  if (line.Operands.size() > command.MaxOperands)
    throw TUsageError("unexpected argument " + Quoted(line.Operands[command.MaxOperands]), commandName);
  if (line.Operands.size() < command.MinOperands)
    throw TUsageError(commandName + " needs " + std::string(command.Operands), commandName);
}

// "help COMMAND" asks for that command's usage.
void ResolveHelpCommand(TCommandLine& line) {
  // After this the line looks as if the named command had been given with --help: "help process"
  // becomes Command "process" with HelpWanted set. Plain "help" leaves Command empty, for which
  // UsageText gives the general text.
  line.HelpWanted = true;
  line.Command = line.Operands.empty() ? "" : line.Operands.front();
  line.Operands.clear();
  if (!line.Command.empty() && !FindCommand(line.Command))
    throw TUsageError("unknown command " + Quoted(line.Command), "");
}

// The text must be a number from its first character to its last and lie within min and max, both
// included.
template <class T>
T ParseText(const std::string& command, std::string_view option, const std::string& text, T min, T max) {
  T value{};
  // from_chars ignores the locale and skips no leading blanks. It stops at the first character
  // that does not fit, so "60Hz" yields 60 with end at the 'H', and comparing end with the end of
  // the text refuses it.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  const bool whole = error == std::errc() && end == text.data() + text.size() && !text.empty();
  // The range test is written as a negated "inside" so that NaN, which from_chars can read into a
  // double, is refused: each comparison with NaN is false, and a test for "below min or above max"
  // would let it through.
  if (!whole || !(value >= min && value <= max)) {
    std::ostringstream problem;
    problem << "--" << option << " " << Quoted(text) << " is not a number from " << min << " to " << max;
    throw TUsageError(problem.str(), command);
  }
  return value;
}

}  // namespace

TUsageError::TUsageError(const std::string& problem, std::string command)
    : std::runtime_error(problem), FCommand(std::move(command)) {}

// Of a repeated option this gives the last value. A switch that was given yields an empty text,
// which differs from nullopt, meaning not given.
std::optional<std::string> TCommandLine::Value(std::string_view option) const {
  const auto found = Options.find(option);
  if (found == Options.end()) return std::nullopt;
  return found->second.back();
}

std::vector<std::string> TCommandLine::Values(std::string_view option) const {
  const auto found = Options.find(option);
  return found == Options.end() ? std::vector<std::string>{} : found->second;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The arguments start with the command, without the program's own name.
TCommandLine ParseCommandLine(std::span<char* const> arguments) {
  TCommandLine line;
  if (arguments.empty()) throw TUsageError("no command given", "");
  // Help and version requests are recognised here without a command. After a command, "--version"
  // is treated like any other option name and looked up in that command's list.
  if (IsHelpRequest(arguments[0])) {
    line.HelpWanted = true;
    return line;
  }
  if (std::string_view(arguments[0]) == "--version") {
    line.VersionWanted = true;
    return line;
  }
  const TCommandSyntax* command = FindCommand(arguments[0]);
  if (!command) {
    const std::string_view first = arguments[0];
    throw TUsageError(first.starts_with("-") ? "the command comes first, before " + Quoted(first)
                                             : "unknown command " + Quoted(first),
                      "");
  }
  // Set before the loop because the option parsers put line.Command into their errors.
  line.Command = command->Name;
  bool optionsEnded = false;
  for (size_t next = 1; next < arguments.size(); ++next) {
    const std::string_view argument = arguments[next];
    // This test comes first so that a lone "-", which stands for a standard stream, is an operand
    // rather than an option, and so that after "--" names with a leading dash pass too, as in
    // "process -- -in.wav out.wav".
    if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
      line.Operands.emplace_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (IsHelpRequest(argument)) {
      // The loop goes on, so an unknown option beside --help is still an error.
      line.HelpWanted = true;
    } else if (argument.starts_with("--")) {
      ParseLongOption(*command, arguments, next, line);
    } else {
      ParseShortOption(*command, argument, line);
    }
  }
  if (line.Command == "help") {
    ResolveHelpCommand(line);
  } else if (!line.HelpWanted) {
    CheckOperands(*command, line);
  }
  return line;
}

// An empty or unknown name falls back to the general usage instead of failing.
std::string UsageText(std::string_view command) {
  const TCommandSyntax* known = command.empty() ? nullptr : FindCommand(command);
  return known ? CommandUsage(*known) : ProgramUsage();
}

std::string VersionText() {
  return std::string(ProgramVersion) + ", hosting plug-ins through CreatePlugInstance; " + sf_version_string() + "\n";
}

// An option that was not given is read as an empty text and so throws; a caller with a default has
// to find out first whether the option is there.
double ParseNumber(const TCommandLine& line, std::string_view option, double min, double max) {
  return ParseText<double>(line.Command, option, line.Value(option).value_or(""), min, max);
}

// Only plain decimal integers pass: "512.0" stops at the point and "1e3" at the 'e', and both are
// refused.
int64_t ParseInteger(const TCommandLine& line, std::string_view option, int64_t min, int64_t max) {
  return ParseText<int64_t>(line.Command, option, line.Value(option).value_or(""), min, max);
}

// Keeps the order of the command line and throws at the first bad value. The result is empty when
// the option was not given, which leaves any default to the caller.
std::vector<double> ParseNumbers(const TCommandLine& line, std::string_view option, double min, double max) {
  std::vector<double> numbers;
  for (const std::string& text : line.Values(option))
    numbers.push_back(ParseText<double>(line.Command, option, text, min, max));
  return numbers;
}

}  // namespace zorir
