#include "Cli.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

namespace zorir {
namespace {

struct TOptionSyntax {
  std::string_view Name;
  std::string_view Argument;  // empty for a switch
  std::string_view Help;
};

struct TCommandSyntax {
  std::string_view Name;
  std::string_view Operands;
  size_t MinOperands;
  size_t MaxOperands;
  std::string_view Summary;
  std::vector<TOptionSyntax> Options;
};

const TOptionSyntax PluginOption{"plugin", "PATH", "the plug-in library (default: VantorPlug_x64.so beside zorir)"};
const TOptionSyntax HelpOption{"help", "", "show this text"};

const std::vector<TCommandSyntax>& Commands() {
  static const std::vector<TCommandSyntax> commands{
      {"info", "", 0, 0, "show the plug-in's information record and its parameters", {PluginOption, HelpOption}},
      {"process",
       "IN OUT",
       2,
       2,
       "boost the bass of the audio file IN and write it to OUT",
       {
           {"frequency", "HZ", "corner frequency, 20 to 100 Hz"},
           {"amount", "X", "position of the amount knob, 0 to 1"},
           {"raw-frequency", "N", "raw value of the frequency parameter, passed on unchanged"},
           {"raw-amount", "N", "raw value of the amount parameter, passed on unchanged"},
           {"state", "FILE", "load the plug-in's state from FILE before processing"},
           {"save-state", "FILE", "save the plug-in's state to FILE after processing"},
           {"block", "FRAMES", "frames per render call, 1 to 1048576 (default 512)"},
           {"float", "", "write 32-bit float samples (WAV when IN's container has none)"},
           PluginOption,
           HelpOption,
       }},
      {"demo",
       "",
       0,
       0,
       "boost a bass-rich test signal at the designed settings and report the change",
       {{"out", "DIR", "folder for input.wav and output.wav (default: demo)"}, PluginOption, HelpOption}},
      {"help", "[COMMAND]", 0, 1, "show this text, or the options of COMMAND", {}},
  };
  return commands;
}

const TCommandSyntax* FindCommand(std::string_view name) {
  const auto& commands = Commands();
  const auto found = std::find_if(commands.begin(), commands.end(), [&](const auto& c) { return c.Name == name; });
  return found == commands.end() ? nullptr : &*found;
}

const TOptionSyntax* FindOption(const TCommandSyntax& command, std::string_view name) {
  const auto found = std::find_if(command.Options.begin(), command.Options.end(),
                                  [&](const auto& option) { return option.Name == name; });
  return found == command.Options.end() ? nullptr : &*found;
}

bool IsHelpRequest(std::string_view argument) { return argument == "--help" || argument == "-h"; }

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string Synopsis(const TCommandSyntax& command) {
  std::string synopsis = "zorir " + std::string(command.Name);
  if (!command.Operands.empty()) synopsis += " " + std::string(command.Operands);
  if (!command.Options.empty()) synopsis += " [OPTIONS]";
  return synopsis;
}

// One line of a two-column list, the descriptions aligned.
std::string ListLine(const std::string& left, std::string_view description) {
  constexpr size_t Column = 22;
  return "  " + left + std::string(left.size() < Column ? Column - left.size() : 1, ' ') + std::string(description) +
         "\n";
}

void WriteOptions(std::ostringstream& text, const TCommandSyntax& command) {
  for (const TOptionSyntax& option : command.Options) {
    std::string left = "--" + std::string(option.Name);
    if (!option.Argument.empty()) left += " " + std::string(option.Argument);
    text << ListLine(left, option.Help);
  }
}

std::string ProgramUsage() {
  std::ostringstream text;
  text << "Usage: zorir COMMAND [ARGUMENTS] [OPTIONS]\n\n"
          "Runs the Vantor Zuri Zorir bass boost outside a sequencer.\n\nCommands:\n";
  for (const TCommandSyntax& command : Commands())
    text << ListLine(std::string(command.Name) + " " + std::string(command.Operands), command.Summary);
  text << "\nEvery command takes --plugin PATH and --help; 'zorir COMMAND --help' lists its options.\n"
          "Exit status: 0 done, 1 a file or the plug-in failed, 2 a wrong command line.\n";
  return text.str();
}

std::string CommandUsage(const TCommandSyntax& command) {
  std::ostringstream text;
  std::string sentence(command.Summary);
  sentence.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence.front())));
  text << "Usage: " << Synopsis(command) << "\n\n" << sentence << ".\n";
  if (!command.Options.empty()) {
    text << "\nOptions:\n";
    WriteOptions(text, command);
  }
  return text.str();
}

// One "--name" or "--name=value" argument; a value-taking option without "=" takes the next argument.
void ParseOption(const TCommandSyntax& command, std::span<char* const> arguments, size_t& next, TCommandLine& line) {
  const std::string_view argument = arguments[next];
  const size_t equals = argument.find('=');
  const std::string name(argument.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2));
  const std::string commandName(command.Name);
  const TOptionSyntax* option = FindOption(command, name);
  if (!option) throw TUsageError("unknown option --" + name + " for " + commandName, commandName);
  if (line.Has(name)) throw TUsageError("option --" + name + " given twice", commandName);
  if (option->Argument.empty()) {
    if (equals != std::string_view::npos) throw TUsageError("option --" + name + " takes no value", commandName);
    line.Options[name] = "";
    return;
  }
  if (equals != std::string_view::npos) {
    line.Options[name] = std::string(argument.substr(equals + 1));
    return;
  }
  if (next + 1 >= arguments.size())
    throw TUsageError("option --" + name + " needs a value " + std::string(option->Argument), commandName);
  line.Options[name] = arguments[++next];
}

void CheckOperands(const TCommandSyntax& command, const TCommandLine& line) {
  const std::string commandName(command.Name);
  if (line.Operands.size() > command.MaxOperands)
    throw TUsageError("unexpected argument " + Quoted(line.Operands[command.MaxOperands]), commandName);
  if (line.Operands.size() < command.MinOperands)
    throw TUsageError(commandName + " needs " + std::string(command.Operands), commandName);
}

// "help COMMAND" asks for that command's usage.
void ResolveHelpCommand(TCommandLine& line) {
  line.HelpWanted = true;
  line.Command = line.Operands.empty() ? "" : line.Operands.front();
  line.Operands.clear();
  if (!line.Command.empty() && !FindCommand(line.Command))
    throw TUsageError("unknown command " + Quoted(line.Command), "");
}

template <class T>
T ParseText(const TCommandLine& line, std::string_view option, T min, T max) {
  const std::string text = line.Value(option).value_or("");
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  const bool whole = error == std::errc() && end == text.data() + text.size() && !text.empty();
  if (!whole || !(value >= min && value <= max)) {
    std::ostringstream problem;
    problem << "--" << option << " " << Quoted(text) << " is not a number from " << min << " to " << max;
    throw TUsageError(problem.str(), line.Command);
  }
  return value;
}

}  // namespace

TUsageError::TUsageError(const std::string& problem, std::string command)
    : std::runtime_error(problem), FCommand(std::move(command)) {}

std::optional<std::string> TCommandLine::Value(std::string_view option) const {
  const auto found = Options.find(option);
  if (found == Options.end()) return std::nullopt;
  return found->second;
}

TCommandLine ParseCommandLine(std::span<char* const> arguments) {
  TCommandLine line;
  if (arguments.empty()) throw TUsageError("no command given", "");
  if (IsHelpRequest(arguments[0])) {
    line.HelpWanted = true;
    return line;
  }
  const TCommandSyntax* command = FindCommand(arguments[0]);
  if (!command) {
    const std::string_view first = arguments[0];
    throw TUsageError(first.starts_with("-") ? "the command comes first, before " + Quoted(first)
                                             : "unknown command " + Quoted(first),
                      "");
  }
  line.Command = command->Name;
  bool optionsEnded = false;
  for (size_t next = 1; next < arguments.size(); ++next) {
    const std::string_view argument = arguments[next];
    if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
      line.Operands.emplace_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (IsHelpRequest(argument)) {
      line.HelpWanted = true;
    } else if (argument.starts_with("--")) {
      ParseOption(*command, arguments, next, line);
    } else {
      throw TUsageError("unknown option " + Quoted(argument), line.Command);
    }
  }
  if (line.Command == "help") {
    ResolveHelpCommand(line);
  } else if (!line.HelpWanted) {
    CheckOperands(*command, line);
  }
  return line;
}

std::string UsageText(std::string_view command) {
  const TCommandSyntax* known = command.empty() ? nullptr : FindCommand(command);
  return known ? CommandUsage(*known) : ProgramUsage();
}

double ParseNumber(const TCommandLine& line, std::string_view option, double min, double max) {
  return ParseText<double>(line, option, min, max);
}

int64_t ParseInteger(const TCommandLine& line, std::string_view option, int64_t min, int64_t max) {
  return ParseText<int64_t>(line, option, min, max);
}

}  // namespace zorir
