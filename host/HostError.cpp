#include "host/HostError.h"

#include <algorithm>
#include <cstring>

namespace zorir {
namespace {

// Messages end up on one line of a terminal; texts from the system or the plug-in may hold line breaks.
std::string OnOneLine(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return text;
}

}  // namespace

THostError::THostError(const std::string& subject, const std::string& problem)
    : std::runtime_error(OnOneLine(subject + ": " + problem)) {}

std::string ErrorText(int errorNumber) { return std::strerror(errorNumber); }

}  // namespace zorir
