#pragma once

#include <stdexcept>
#include <string>

namespace zorir {

// Every failure on the host's side: one line naming the file (or other subject) and the problem.
class THostError : public std::runtime_error {
 public:
  THostError(const std::string& subject, const std::string& problem);
  // A failure with nothing to name first (a value of the command line the plug-in's range refuses).
  explicit THostError(const std::string& problem);
};

// The text of the C library's error number, in the words of this program's messages (lower case, "folder").
std::string ErrorText(int errorNumber);

// A library's message as the continuation of one of ours: without a leading "Error : " and a closing full
// stop, and in lower case unless it begins with an abbreviation.
std::string AsPartOfASentence(std::string text);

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
