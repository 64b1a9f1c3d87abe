#pragma once

#include "Cli.h"

namespace zorir {

// The program's commands; each returns the exit status and throws THostError or TUsageError.
int RunInfo(const TCommandLine& line);
int RunProcess(const TCommandLine& line);
int RunDemo(const TCommandLine& line);
int RunResponse(const TCommandLine& line);
int RunFormats(const TCommandLine& line);
int RunSnapshot(const TCommandLine& line);
int RunEditor(const TCommandLine& line);

}  // namespace zorir
