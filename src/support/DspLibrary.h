#pragma once

#include <string>

#include "hostlibs/dsp/AggRenderer.h"

// The host installation's DSP library: its vector renderer factory and its signal and image primitives,
// looked up by name. It is loaded once, when the module starts up, from the places HostLibraries lists.
// Without it the module still runs: there is no renderer (painters skip what it would draw), and callers
// of a missing primitive fall back on code of their own.
namespace DspLibrary {

// Constant-initialised: the module's start-up, which loads the library, may run before any dynamic initialiser.
constexpr const char* FileName = "dsp_ippv2_x64.so";

void Initialization();
void Finalization();

bool Loaded();

// The entry point of that name, or nullptr; a missing one is reported on the debug output as
// "IPP function not found: " and its name. Without the library nothing is reported: its absence is
// already known.
void* FindFunction(const char* name);

template <typename TFunction>
TFunction* Bind(const char* name) {
  return reinterpret_cast<TFunction*>(FindFunction(name));
}

// A new renderer for the bitmap object `dib`, or nullptr without the library (or its factory).
TAggRenderer* CreateAggRenderer(void* dib);

}  // namespace DspLibrary
