/*
 * Loads a shared library once, looks up its entry points and forwards calls through them, giving a
 * null or zero answer when an entry point is absent. Initialization must come first for the
 * exports to be set; SharedAnimTimer instead substitutes a timer of this module.
 */
#include "src/graphics/FontCacheLibrary.h"

#include <dlfcn.h>

#include "platform/core/Platform.h"
#include "platform/vcl/UnitLifetime.h"
#include "src/support/AnimTimer.h"
#include "src/support/HostLibraries.h"

namespace FontCacheLibrary {
namespace {

struct TExports {
  TFontCacheAcquireFont AcquireFont = nullptr;
  TFontCacheCleanUp CleanUp = nullptr;
  TFontCacheGetStats GetStats = nullptr;
  TAcquireSharedThreadBank AcquireSharedThreadBank = nullptr;
  TAcquireSharedAnimTimer AcquireSharedAnimTimer = nullptr;
};

TUnitLifetime Lifetime;
void* Library = nullptr;
TExports Exports;

template <typename TFunction>
void Bind(TFunction& function, const char* name) {
  // dlsym gives null for a name the library lacks, so the wrappers test their own pointer rather
  // than Loaded.
  function = reinterpret_cast<TFunction>(dlsym(Library, name));
}

void BindExports() {
  Bind(Exports.AcquireFont, "FontCache_AcquireFont");
  Bind(Exports.CleanUp, "FontCache_CleanUp");
  Bind(Exports.GetStats, "FontCache_GetStats");
  Bind(Exports.AcquireSharedThreadBank, "AcquireSharedThreadBank");
  Bind(Exports.AcquireSharedAnimTimer, "AcquireSharedAnimTimer");
}

}  // namespace

void Initialization(const std::string& fileName) {
  // A failed load is counted too, so later start-ups neither retry nor show the message again.
  if (!Lifetime.Enter()) return;
  Library = HostLibraries::Load(fileName);
  if (Library) {
    BindExports();
  } else {
    Platform::ShowMessageBox(0, MissingText, MissingCaption, Platform::mbOk);
  }
}

// Font objects must all be released by now: their operations live in the library.
void Finalization() {
  if (!Lifetime.Leave()) return;
  // Cleared before dlclose, so no wrapper can call into unloaded code.
  Exports = {};
  if (Library) dlclose(Library);
  Library = nullptr;
}

bool Loaded() { return Library != nullptr; }

TFontObject* AcquireFont(const std::string& path, const TFontAttributes& attributes) {
  return Exports.AcquireFont ? Exports.AcquireFont(path.c_str(), &attributes) : nullptr;
}

// A font object that outlived the library went with it.
void ReleaseFont(TFontObject* font) {
  // Release is reached through the object's own table, not an export, so Library itself is tested
  // here.
  if (font && Library) font->Operations->Release(font);
}

void CleanUp() {
  if (Exports.CleanUp) Exports.CleanUp();
}

TFontCacheStats GetStats() {
  TFontCacheStats stats{};
  if (Exports.GetStats) Exports.GetStats(&stats);
  return stats;
}

TThreadBank* SharedThreadBank() {
  return Exports.AcquireSharedThreadBank ? Exports.AcquireSharedThreadBank() : nullptr;
}

TAnimTimer* FallbackAnimTimer() { return &TSharedAnimTimer::Instance(); }

TAnimTimer* SharedAnimTimer() {
  TAnimTimer* timer = Exports.AcquireSharedAnimTimer ? Exports.AcquireSharedAnimTimer() : nullptr;
  // Covers both a missing export and one that returns null.
  return timer ? timer : FallbackAnimTimer();
}

}  // namespace FontCacheLibrary
