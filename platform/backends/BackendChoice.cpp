/*
 * Picks the back end in two steps: ChooseBackendKind decides from its arguments alone, and
 * CreateChosenBackend feeds it the environment and opens the result. An empty variable counts as
 * unset in both.
 */
#include "platform/backends/BackendChoice.h"

#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "platform/backends/headless/HeadlessBackend.h"

namespace Platform {

TBackendKind ChooseBackendKind(const char* forced, const char* display, bool x11Built) {
  if (forced && *forced) {
    const std::string_view name(forced);
    if (name == "headless") return bkHeadless;
    if (name != "x11") throw std::invalid_argument("VANTOR_BACKEND names no back end: " + std::string(name));
    if (!x11Built) throw std::invalid_argument("VANTOR_BACKEND=x11, but the X11 back end is not built");
    return bkX11;
  }
  return x11Built && display && *display ? bkX11 : bkHeadless;
}

std::unique_ptr<TBackend> CreateChosenBackend() {
  const char* forced = std::getenv("VANTOR_BACKEND");
  // The weak function's address is tested here, so the call below is reached only when it is
  // defined.
  if (ChooseBackendKind(forced, std::getenv("DISPLAY"), OpenX11Backend != nullptr) == bkHeadless)
    return std::make_unique<Headless::THeadlessBackend>();
  std::string failure;
  if (std::unique_ptr<TBackend> x11 = OpenX11Backend(failure)) return x11;
  // A forced name that gets this far can only be "x11", since the others have returned or thrown.
  if (forced && *forced) throw std::runtime_error("VANTOR_BACKEND=x11: " + failure);
  return std::make_unique<Headless::THeadlessBackend>();
}

}  // namespace Platform
