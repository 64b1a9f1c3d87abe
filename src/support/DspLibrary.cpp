/*
 * Keeps one library handle and the factory bound from it between start-up and shutdown; lookups
 * and renderer creation test these for null, so calls outside that span give nullptr.
 */
#include "src/support/DspLibrary.h"

#include <dlfcn.h>

#include "platform/core/Platform.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/UnitLifetime.h"
#include "src/support/HostLibraries.h"

namespace DspLibrary {
namespace {

TUnitLifetime Lifetime;
void* Library = nullptr;
TAggCreateInstance CreateInstance = nullptr;

}  // namespace

void Initialization() {
  if (!Lifetime.Enter()) return;
  Library = HostLibraries::Load(FileName);
  // Must follow the load, because Bind searches the handle in Library.
  CreateInstance = Library ? Bind<TAggRenderer*(void*)>("AggCreateInstance") : nullptr;
}

void Finalization() {
  if (!Lifetime.Leave()) return;
  // Dropped before the unload, so it never points into unmapped code.
  CreateInstance = nullptr;
  if (Library) dlclose(Library);
  Library = nullptr;
}

bool Loaded() { return Library != nullptr; }

void* FindFunction(const char* name) {
  if (!Library) return nullptr;
  void* function = dlsym(Library, name);
  if (!function) Platform::OutputDebugText(u"IPP function not found: " + UTF8ToString(name));
  return function;
}

TAggRenderer* CreateAggRenderer(void* dib) { return CreateInstance ? CreateInstance(dib) : nullptr; }

}  // namespace DspLibrary
