#include <cstdio>
#include <iostream>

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

void PrintParameters(TPlugSession& session) {
  for (int32_t index = 0; index < session.ParamCount(); ++index) {
    const std::string name = session.Instance().NameText(index);
    const TParamReading reading = session.ReadParam(index);
    std::cout << "  " << index << "  " << name << "  \"" << reading.DisplayText << "\"  (raw " << reading.Raw << ")\n";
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
