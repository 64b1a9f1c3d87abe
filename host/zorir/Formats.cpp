/*
 * Prints the writable audio formats, one to a line with names padded to six columns so that
 * descriptions line up, then those that can go into a pipe.
 */
#include <sndfile.h>

#include <iomanip>
#include <iostream>

#include "AudioFormats.h"
#include "Commands.h"

namespace zorir {

int RunFormats(const TCommandLine&) {
  std::cout << "Formats zorir writes, by OUT's extension or --type NAME, as " << sf_version_string()
            << " offers them:\n";
  for (const TFileType& type : WritableTypes())
    std::cout << "  " << std::left << std::setw(6) << type.Name << "  " << type.Description << "\n";
  std::cout << "Into a pipe (OUT '-' or a named pipe) go only " << PipeTypeNames() << ".\n";
  return 0;
}

}  // namespace zorir
