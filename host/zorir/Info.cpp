/*
 * Prints what a plug-in reports about itself: its information record, then one line for each
 * parameter. RunInfo opens a session on the plug-in and hands the record to one printer and the
 * session to the other, which asks it for names, readings and ranges. Nothing here catches an
 * exception, so a plug-in that fails to load ends the command before any output.
 */
#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "Cli.h"
#include "Commands.h"
#include "PlugSession.h"

namespace zorir {
namespace {

const char* TextOrNone(const char* text) { return text ? text : "(none)"; }

void PrintInfoRecord(const TPlugInfo& info) {
  char flags[16];
  std::snprintf(flags, sizeof flags, "0x%08X", info.Flags);
  std::cout << "Interface version: " << info.Version << "\n"
            << "Long name:         " << TextOrNone(info.LongName) << "\n"
            << "Short name:        " << TextOrNone(info.ShortName) << "\n"
            << "Flags:             " << flags << "\n"
            << "Parameters:        " << info.ParamCount << "\n";
}

// The name without the formatting codes a host's hint line reads ("^b" bold, "^a" ...): each is a caret
// and one character.
std::string PlainName(const std::string& name) {
  // Each pass skips one pair: "^bGain" gives start 2 and "Gain". A lone "^" stays, as no character
  // follows it.
  size_t start = 0;
  while (start + 1 < name.size() && name[start] == '^') start += 2;
  return name.substr(start);
}

// The first pass finds the longest plain name, so that the second can pad them all to one column.
// The caret codes are not printed there and must not count towards the width.
void PrintParameters(TPlugSession& session) {
  std::vector<std::string> names;
  size_t width = 0;
  for (int32_t index = 0; index < session.ParamCount(); ++index) {
    names.push_back(session.Instance().NameText(index));
    width = std::max(width, PlainName(names.back()).size());
  }
  for (int32_t index = 0; index < session.ParamCount(); ++index) {
    const std::string& name = names[static_cast<size_t>(index)];
    const TParamReading reading = session.ReadParam(index);
    const TParamRange range = session.Range(index);
    std::cout << "  " << index << "  " << std::left << std::setw(static_cast<int>(width)) << PlainName(name) << "  "
              << session.ParamText(index) << "  (raw " << reading.Raw << " of " << range.Min << " to " << range.Max
              << "; named " << Quoted(name) << ")\n";
  }
}

}  // namespace

int RunInfo(const TCommandLine& line) {
  TPlugSession session(PluginPath(line));
  PrintInfoRecord(session.Instance().Info());
  PrintParameters(session);
  return 0;
}

}  // namespace zorir
