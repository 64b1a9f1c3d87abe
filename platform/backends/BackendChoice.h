#pragma once

#include <memory>
#include <string>

#include "platform/core/Backend.h"
#include "platform/core/PlatformApi.h"

// Which back end a program runs on, chosen when the platform starts: the X11 back end when a display is
// named (DISPLAY) and can be reached, the headless one otherwise. VANTOR_BACKEND=headless or
// VANTOR_BACKEND=x11 forces either; forcing x11 without a reachable display is an error, not a quiet
// fall-back.
namespace Platform {

enum TBackendKind { bkHeadless, bkX11 };

// What the settings ask for. `forced` is VANTOR_BACKEND's value and `display` DISPLAY's (null when
// unset); `x11Built` tells whether the X11 back end is part of the library. Without a forced choice the
// answer is X11 when a display is named and the back end is built; a forced value other than the two
// names is an error (std::invalid_argument naming it), and so is forcing x11 when it is not built.
PLATFORM_API TBackendKind ChooseBackendKind(const char* forced, const char* display, bool x11Built);

// The back end for this process, by the environment: std::runtime_error when x11 is forced and cannot
// be opened; an unforced X11 choice that cannot reach its display falls back to headless.
PLATFORM_API std::unique_ptr<TBackend> CreateChosenBackend();

// Opens the display that DISPLAY names. Null, with the reason in `failure`, when it cannot be reached.
// Defined by the X11 back end (platform/backends/x11/) when it is built into the library; without it
// the symbol stays null and the choice is headless.
PLATFORM_API std::unique_ptr<TBackend> OpenX11Backend(std::string& failure) __attribute__((weak));

}  // namespace Platform
