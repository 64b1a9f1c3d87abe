/*
 * Turns the exception being handled into one line of debug output, swallowing any failure on the
 * way.
 */
#include "src/support/BoundaryGuard.h"

#include <exception>
#include <string>

#include "platform/core/Platform.h"
#include "platform/core/TextConversion.h"

namespace BoundaryGuard {
namespace {

std::string CaughtExceptionText() {
  try {
    // Rethrows the current exception to learn its type; with none being handled, this would
    // terminate the process.
    throw;
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "an exception that is not a std::exception";
  }
}

}  // namespace

void ReportCaughtException(std::string_view operation) noexcept {
  try {
    std::string line(operation);
    line += " failed: ";
    line += CaughtExceptionText();
    Platform::OutputDebugText(Platform::FromUtf8(line));
  } catch (...) {
  }
}

}  // namespace BoundaryGuard
