// The entry of VantorPlug_x64.so: the one exported function and the library's load and unload.

#include "src/plugin/PlugLibrary.h"
#include "src/plugin/TestPlug.h"
#include "src/support/BoundaryGuard.h"

extern "C" __attribute__((visibility("default"))) TVantorPlug* CreatePlugInstance(TPlugHost* host, int64_t tag) {
  if (!host || !host->Operations) return nullptr;
  return GuardBoundary<TVantorPlug*>("CreatePlugInstance", nullptr, [&] { return TTestPlug::Create(host, tag); });
}

namespace {

// When the process ends with the library still loaded, the exit destroys the library's static objects
// before the loader calls its destructor below, and the units' finalisation would reach objects already
// gone; a process that ends needs no finalisation. An unload calls the destructor first, while they are
// whole. The marker is made after the start-up, so the exit destroys it before everything the start-up
// made.
bool StaticsGone = false;

struct TStaticsMarker {
  ~TStaticsMarker() { StaticsGone = true; }
};

__attribute__((constructor)) void LoadLibraryUnits() {
  PlugLibrary::Initialization();
  static TStaticsMarker marker;
}
__attribute__((destructor)) void UnloadLibraryUnits() {
  if (!StaticsGone) PlugLibrary::Finalization();
}

}  // namespace
