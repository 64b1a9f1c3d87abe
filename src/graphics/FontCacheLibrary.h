#pragma once

#include <string>

#include "hostlibs/fontcache/FontCache.h"

// The host installation's font-cache library: the rasteriser behind every text, and the process's
// animation timer. It is loaded once, when the vector-font unit starts up, from the places HostLibraries
// lists. Without it the user is told once; texts then draw and measure nothing, and the animation timer
// is one of this module's own, so controls still animate.
namespace FontCacheLibrary {

// Constant-initialised: the module's start-up may run before any dynamic initialiser.
constexpr const char* FileName = "RuvadUvezEdeza_x64.so";
constexpr const char16_t* MissingText = u"RuvadUvezEdeza DLL not found!";
constexpr const char16_t* MissingCaption = u"Failed to load RuvadUvezEdeza";

// The first start-up looks for the library under `fileName` (the installation's name unless told
// otherwise); later ones only count.
void Initialization(const std::string& fileName = FileName);
void Finalization();

bool Loaded();

// A font object for the file and attributes; nullptr without the library.
TFontObject* AcquireFont(const std::string& path, const TFontAttributes& attributes);
void ReleaseFont(TFontObject* font);
// Empties the glyph caches; nothing without the library.
void CleanUp();
// Zeros without the library.
TFontCacheStats GetStats();
// The library's thread bank; nullptr without the library.
TThreadBank* SharedThreadBank();
// The process's animation timer: the library's, or this module's own when the library is missing. Never
// nullptr.
TAnimTimer* SharedAnimTimer();

// The module's own animation timer: the library's timer code, run in this module, driven by the platform's
// display-frame tick.
TAnimTimer* FallbackAnimTimer();

}  // namespace FontCacheLibrary
