#pragma once

#include <stdexcept>
#include <string>

namespace zorir {

// Every failure on the host's side: one line naming the file (or other subject) and the problem.
class THostError : public std::runtime_error {
 public:
  THostError(const std::string& subject, const std::string& problem);
};

// The text of the C library's error number, for messages.
std::string ErrorText(int errorNumber);

// Runs a callback of the plug-in's: no exception may unwind through the plug-in's frames, so a failure
// (in practice, memory running out) becomes the fallback result.
template <class R, class F>
R Guarded(R fallback, F&& action) noexcept {
  try {
    return action();
  } catch (...) {
    return fallback;
  }
}

template <class F>
void Guarded(F&& action) noexcept {
  try {
    action();
  } catch (...) {
  }
}

}  // namespace zorir
