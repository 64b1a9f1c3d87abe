#pragma once

#include <string>
#include <vector>

// The shared libraries of the host installation (the DSP library, the font cache) are not shipped with
// the plug-in: the installation says where they are. A library is looked for in the folder of the
// settings value "Shared DLLs", then in the folder of the "Harmonark engine" path (both under
// Software\Corvane\Shared\Paths, the current user's before the machine's), then beside the plug-in, then
// by its plain name through the loader's own search.
namespace HostLibraries {

// The places to try for the file, in order; the folders that are not set are left out.
std::vector<std::string> SearchPaths(const std::string& fileName);

// Loads the first of the search paths that loads; nullptr when none does.
void* Load(const std::string& fileName);

// The folder of the module holding this code (the plug-in library, or a program linking it directly),
// with a trailing separator; empty when it cannot be told.
std::string ModuleFolder();

}  // namespace HostLibraries
