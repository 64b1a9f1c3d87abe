#include "host/HostError.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace zorir {
namespace {

// How the sound library begins some of its messages.
constexpr std::string_view LibraryErrorPrefix = "Error : ";

// Messages end up on one line of a terminal; texts from the system or the plug-in may hold line breaks.
std::string OnOneLine(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return text;
}

}  // namespace

THostError::THostError(const std::string& subject, const std::string& problem)
    : std::runtime_error(OnOneLine(subject + ": " + problem)) {}

THostError::THostError(const std::string& problem) : std::runtime_error(OnOneLine(problem)) {}

std::string ErrorText(int errorNumber) {
  // The system's texts say "directory"; this program says "folder" throughout.
  switch (errorNumber) {
    case ENOENT:
      return "no such file or folder";
    case ENOTDIR:
      return "a part of the path is not a folder";
    case EISDIR:
      return "is a folder, not a file";
    case ENOTEMPTY:
      return "the folder is not empty";
    default:
      return AsPartOfASentence(std::strerror(errorNumber));
  }
}

std::string AsPartOfASentence(std::string text) {
  if (text.starts_with(LibraryErrorPrefix)) text.erase(0, LibraryErrorPrefix.size());
  while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
  // "Permission denied" continues a sentence in lower case; an abbreviation ("WAV ...") keeps its capitals.
  const bool abbreviation = text.size() > 1 && std::isupper(static_cast<unsigned char>(text[1]));
  if (!text.empty() && !abbreviation) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace zorir
