/*
 * Loads one key of a text file into memory as typed values. OpenKeyReadOnly finds the file, walks
 * its lines and keeps the values in sections that match the root and key; the small parsers above
 * it return nothing for text they cannot read. The read methods then search only that list, so a
 * change to the file shows after the next open.
 */
#include "platform/vcl/Registry.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>

#include "platform/vcl/SysUtils.h"

namespace {

// Indexed by TRegistryRoot, so the order must match the enumeration.
constexpr std::string_view RootNames[] = {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"};

// Only A to Z are folded; accented letters that differ in case remain different names.
std::u16string Folded(std::u16string_view text) {
  std::u16string folded(text);
  for (char16_t& c : folded)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return folded;
}

bool SameName(std::u16string_view a, std::u16string_view b) { return Folded(a) == Folded(b); }

// The carriage return is trimmed too, since the file is read as binary and lines ending in CR LF
// keep it.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// "[ROOT\key\path]" -> the key path, when the section belongs to the root; nothing otherwise.
std::optional<std::u16string> SectionKey(std::string_view line, TRegistryRoot root) {
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  const std::string_view path = line.substr(1, line.size() - 2);
  const std::string_view rootName = RootNames[root];
  if (path.size() < rootName.size() || !SameName(UTF8ToString(path.substr(0, rootName.size())), UTF8ToString(rootName)))
    return std::nullopt;
  const std::string_view rest = path.substr(rootName.size());
  // The root name must end at a backslash or at the end, so a longer name that merely begins with
  // it is refused. The root alone gives an empty key path.
  if (!rest.empty() && rest.front() != '\\') return std::nullopt;
  return UTF8ToString(rest.empty() ? rest : rest.substr(1));
}

std::optional<int32_t> ParseNumber(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  int base = 10;
  // A bare "0x" is too short for this and is then refused as a decimal, because the parse stops at
  // the "x".
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2), base = 16;
  int64_t magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  // The whole text must be used up: "12px" stops after 12 and gives nothing.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  // Working in 64 bits leaves room to check the range: 0xFFFFFFFF becomes -1, decimal 4294967295
  // gives nothing, and -0x10 gives -16.
  const int64_t value = negative ? -magnitude : magnitude;
  // Hexadecimal values name the 32 bits, as a stored double word does; decimal ones must fit.
  if (base == 16 && !negative && value <= 0xFFFFFFFF) return static_cast<int32_t>(static_cast<uint32_t>(value));
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::optional<std::u16string> ParseText(std::string_view text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
  std::string unescaped;
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    // A backslash escapes only a quote or another backslash that lies before the closing quote;
    // elsewhere it stands for itself. So "a\"b" reads as a"b, and "C:\dir" keeps its backslash. A
    // bare quote inside refuses the whole text.
    if (text[i] == '\\' && i + 2 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\'))
      ++i;
    else if (text[i] == '"')
      return std::nullopt;
    unescaped.push_back(text[i]);
  }
  return UTF8ToString(unescaped);
}

std::optional<TRegistry::TValue> ParseValue(std::string_view text) {
  if (auto number = ParseNumber(text)) return TRegistry::TValue(*number);
  if (auto words = ParseText(text)) return TRegistry::TValue(std::move(*words));
  return std::nullopt;
}

}  // namespace

std::string TRegistry::FilePath() {
  // A variable that is set but empty counts as unset, here and for the configuration folder.
  if (const char* path = std::getenv("CORVANE_REGISTRY"); path && *path) return path;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder =
      config && *config ? config : std::string(std::getenv("HOME") ? std::getenv("HOME") : "") + "/.config";
  return folder + "/Corvane/registry.ini";
}

bool TRegistry::OpenKeyReadOnly(std::u16string_view key) {
  // Clearing first means a key that is not found leaves no values of the previous one behind.
  CloseKey();
  std::ifstream file(FilePath(), std::ios::binary);
  bool inKey = false, found = false;
  for (std::string raw; std::getline(file, raw);) {
    const std::string_view line = Trimmed(raw);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const auto section = SectionKey(line, FRoot);
      // A heading that is malformed or of another root also ends the current key, so the values
      // after it are not taken in. Sections that repeat the key add to the same list.
      inKey = section && SameName(*section, key);
      // A key counts as found by its heading alone, even with no values under it.
      found = found || inKey;
      continue;
    }
    // The first "=" divides the line, so a text value may contain more of them, but a name may
    // not.
    const auto equals = line.find('=');
    if (!inKey || equals == std::string_view::npos) continue;
    const std::u16string name = UTF8ToString(Trimmed(line.substr(0, equals)));
    auto value = ParseValue(Trimmed(line.substr(equals + 1)));
    if (!value) continue;
    // A name given twice keeps its last value, in the place it first had.
    if (const size_t earlier = IndexOf(name); earlier < FValues.size())
      FValues[earlier].Value = std::move(*value);
    else
      FValues.push_back({name, std::move(*value)});
  }
  return found;
}

size_t TRegistry::IndexOf(std::u16string_view name) const {
  const auto entry =
      std::find_if(FValues.begin(), FValues.end(), [&](const TEntry& e) { return SameName(e.Name, name); });
  return static_cast<size_t>(entry - FValues.begin());
}

// The pointer leads into FValues and is good only until a key is opened or closed.
const TRegistry::TEntry* TRegistry::Find(std::u16string_view name) const {
  const size_t index = IndexOf(name);
  return index < FValues.size() ? &FValues[index] : nullptr;
}

bool TRegistry::ValueExists(std::u16string_view name) const { return Find(name) != nullptr; }

std::optional<int32_t> TRegistry::ReadInteger(std::u16string_view name) const {
  const TEntry* entry = Find(name);
  // Nothing is converted between kinds: Size="144" is text and gives no integer.
  if (!entry || !std::holds_alternative<int32_t>(entry->Value)) return std::nullopt;
  return std::get<int32_t>(entry->Value);
}

std::optional<std::u16string> TRegistry::ReadString(std::u16string_view name) const {
  const TEntry* entry = Find(name);
  if (!entry || !std::holds_alternative<std::u16string>(entry->Value)) return std::nullopt;
  return std::get<std::u16string>(entry->Value);
}

std::vector<std::u16string> TRegistry::GetValueNames() const {
  std::vector<std::u16string> names;
  for (const TEntry& entry : FValues) names.push_back(entry.Name);
  return names;
}
