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
  std::map<std::string, std::string, std::less<>> Options;  // name without dashes; "" for switches
  bool HelpWanted = false;

  bool Has(std::string_view option) const { return Options.contains(option); }
  std::optional<std::string> Value(std::string_view option) const;
};

TCommandLine ParseCommandLine(std::span<char* const> arguments);

// The program's usage, or one command's.
std::string UsageText(std::string_view command = {});

// Numbers of the command line, in their ranges; anything else throws TUsageError naming the option.
double ParseNumber(const TCommandLine& line, std::string_view option, double min, double max);
int64_t ParseInteger(const TCommandLine& line, std::string_view option, int64_t min, int64_t max);

}  // namespace zorir
