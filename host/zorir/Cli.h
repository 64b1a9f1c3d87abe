#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zorir {

// The program's name and version, as --version shows them.
constexpr std::string_view ProgramVersion = "zorir 1.1";

// A command line the program cannot make sense of; the message names the problem.
class TUsageError : public std::runtime_error {
 public:
  TUsageError(const std::string& problem, std::string command);
  // The command whose usage would help, empty for the program's.
  const std::string& Command() const { return FCommand; }

 private:
  std::string FCommand;
};

// A command and its arguments, checked against the command's table of options.
struct TCommandLine {
  std::string Command;
  std::vector<std::string> Operands;
  // Name without dashes, then every value given in order ("" for switches); only repeatable options have
  // more than one.
  std::map<std::string, std::vector<std::string>, std::less<>> Options;
  bool HelpWanted = false;
  bool VersionWanted = false;

  bool Has(std::string_view option) const { return Options.contains(option); }
  std::optional<std::string> Value(std::string_view option) const;
  std::vector<std::string> Values(std::string_view option) const;
};

TCommandLine ParseCommandLine(std::span<char* const> arguments);

// The program's usage, or one command's.
std::string UsageText(std::string_view command = {});
std::string VersionText();

// Numbers of the command line, in their ranges; anything else throws TUsageError naming the option.
double ParseNumber(const TCommandLine& line, std::string_view option, double min, double max);
int64_t ParseInteger(const TCommandLine& line, std::string_view option, int64_t min, int64_t max);
// Every value of a repeatable option, each checked as ParseNumber checks one.
std::vector<double> ParseNumbers(const TCommandLine& line, std::string_view option, double min, double max);

// How messages show a value the user gave: in single quotes.
std::string Quoted(std::string_view text);

}  // namespace zorir
