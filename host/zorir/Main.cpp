/*
 * Parses the command line, runs the command it names and turns the outcome into an exit status:
 * the command's own result, 2 for a usage error, 1 for another standard exception.
 */
#include <iostream>
#include <map>
#include <string_view>

#include "Cli.h"
#include "Commands.h"
#include "Interrupts.h"

namespace {

int Run(const zorir::TCommandLine& line) {
  static const std::map<std::string_view, int (*)(const zorir::TCommandLine&)> commands{
      {"info", zorir::RunInfo},         {"process", zorir::RunProcess}, {"demo", zorir::RunDemo},
      {"response", zorir::RunResponse}, {"formats", zorir::RunFormats}, {"snapshot", zorir::RunSnapshot},
      {"editor", zorir::RunEditor},
  };
  if (line.VersionWanted) {
    std::cout << zorir::VersionText();
    return 0;
  }
  if (line.HelpWanted) {
    std::cout << zorir::UsageText(line.Command);
    return 0;
  }
  // A name not in the table makes at() throw std::out_of_range, which main reports with status 1.
  return commands.at(line.Command)(line);
}

std::string HelpHint(const std::string& command) {
  return command.empty() ? "zorir --help" : "zorir " + command + " --help";
}

}  // namespace

int main(int argc, char** argv) {
  // Installed first, so that the handler is in place before a command opens its files.
  zorir::StopCleanlyOnInterrupts();
  try {
    // Skips the program's name; with argc 0 both ends are equal and the list is empty.
    return Run(zorir::ParseCommandLine({argv + (argc > 0 ? 1 : 0), argv + argc}));
  } catch (const zorir::TUsageError& error) {
    std::cerr << "zorir: " << error.what() << " (see '" << HelpHint(error.Command()) << "')\n";
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "zorir: " << error.what() << "\n";
    return 1;
  }
}
