// The entry of VantorPlug_x64.so: the one exported function and the library's load and unload.

#include "src/plugin/PlugLibrary.h"
#include "src/plugin/TestPlug.h"
#include "src/support/BoundaryGuard.h"

extern "C" __attribute__((visibility("default"))) TVantorPlug* CreatePlugInstance(TPlugHost* host, int64_t tag) {
  if (!host || !host->Operations) return nullptr;
  return GuardBoundary<TVantorPlug*>("CreatePlugInstance", nullptr, [&] { return TTestPlug::Create(host, tag); });
}

namespace {

__attribute__((constructor)) void LoadLibraryUnits() { PlugLibrary::Initialization(); }
__attribute__((destructor)) void UnloadLibraryUnits() { PlugLibrary::Finalization(); }

}  // namespace
