#include "src/graphics/QuickFont_Util.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <map>
#include <system_error>

#include "platform/vcl/SysUtils.h"
#include "platform/vcl/UnitLifetime.h"

namespace QuickFontUtil {
namespace {

TUnitLifetime Lifetime;
FcConfig* Config = nullptr;
TFontArray Table;
// What the start-up finds must not be constructed by this file's initialiser: in a module that runs the
// start-up from its constructor (the plug-in), that initialiser runs after it and would wipe the findings.
// So the string is constant-initialised and the map, which cannot be, is made on first use.
// Every font file the configuration knows, by its file name in lower case.
std::multimap<std::string, std::string>& KnownFiles() {
  static std::multimap<std::string, std::string> files;
  return files;
}
constinit std::u16string SystemFolder;
std::vector<std::u16string> Folders;

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

std::string FileNamePart(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ExtensionOf(std::string_view path) {
  const std::string name = FileNamePart(path);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

bool IsOutlineFontFile(std::string_view path) {
  const std::string extension = LowerAscii(ExtensionOf(path));
  return extension == ".ttf" || extension == ".ttc" || extension == ".otf";
}

std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// A face lists its names in several languages, the typographic family first and the legacy one (the face
// as it is asked for, with a style among regular, bold, italic and bold italic) last: the last English
// value is the one wanted.
std::string LastEnglishValue(FcPattern* pattern, const char* object, const char* langObject) {
  std::string chosen;
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; ++i) {
    FcChar8* lang = nullptr;
    const bool hasLang = FcPatternGetString(pattern, langObject, i, &lang) == FcResultMatch;
    const std::string language = hasLang ? LowerAscii(reinterpret_cast<const char*>(lang)) : std::string();
    if (i == 0 || language.empty() || language.starts_with("en")) chosen = reinterpret_cast<const char*>(value);
  }
  return chosen;
}

uint8_t StyleBits(std::string_view style) {
  uint8_t bits = 0;
  size_t start = 0;
  while (start < style.size()) {
    size_t end = style.find(' ', start);
    if (end == std::string_view::npos) end = style.size();
    const std::string word = LowerAscii(style.substr(start, end - start));
    if (word == "bold") bits |= frsBold;
    if (word == "italic" || word == "oblique") bits |= frsItalic;
    start = end + 1;
  }
  return bits;
}

void ReadInstalledFonts() {
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG, FC_FILE, nullptr);
  FcFontSet* fonts = FcFontList(Config, pattern, objects);
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    const std::string path = reinterpret_cast<const char*>(file);
    KnownFiles().emplace(LowerAscii(FileNamePart(path)), path);
    if (!IsOutlineFontFile(path)) continue;
    const std::string family = LastEnglishValue(fonts->fonts[i], FC_FAMILY, FC_FAMILYLANG);
    if (family.empty()) continue;
    Table.push_back({UTF8ToString(family), UTF8ToString(path),
                     StyleBits(LastEnglishValue(fonts->fonts[i], FC_STYLE, FC_STYLELANG))});
  }
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  std::sort(Table.begin(), Table.end(), [](const TFontRecord& a, const TFontRecord& b) {
    return std::tie(a.FileName, a.Name, a.Style) < std::tie(b.FileName, b.Name, b.Style);
  });
}

size_t FilesBelow(const std::string& folder) {
  return static_cast<size_t>(std::count_if(KnownFiles().begin(), KnownFiles().end(),
                                           [&](const auto& entry) { return entry.second.starts_with(folder); }));
}

// The configuration lists its font folders together with the folders found below them; the system's is
// the top folder that holds the most installed fonts (the users' own folders hold few or none).
std::u16string FindSystemFolder() {
  std::vector<std::string> folders;
  FcStrList* list = FcConfigGetFontDirs(Config);
  for (FcChar8* dir = list ? FcStrListNext(list) : nullptr; dir; dir = FcStrListNext(list))
    folders.push_back(WithSeparator(reinterpret_cast<const char*>(dir)));
  if (list) FcStrListDone(list);
  std::string best;
  size_t bestCount = 0;
  for (const std::string& folder : folders) {
    const bool nested = std::any_of(folders.begin(), folders.end(), [&](const std::string& other) {
      return other != folder && folder.starts_with(other);
    });
    if (nested) continue;
    const size_t count = FilesBelow(folder);
    if (best.empty() || count > bestCount) {
      best = folder;
      bestCount = count;
    }
  }
  return UTF8ToString(best);
}

bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

int32_t StyleDistance(uint8_t a, uint8_t b) {
  return std::popcount(static_cast<unsigned>((a ^ b) & (frsBold | frsItalic)));
}

// Fontconfig keeps process-wide caches that only FcFini releases, which a library must not call: the program
// that loaded it may use fontconfig too. A module that brought fontconfig into the process (the plug-in, in
// a host without it) would leave those caches behind at every unload; fontconfig stays loaded instead, and
// the next load finds them again.
void KeepFontconfigLoaded() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&FcInitLoadConfigAndFonts), &info) && info.dli_fname)
    dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace

void Initialization() {
  if (!Lifetime.Enter()) return;
  KeepFontconfigLoaded();
  Config = FcInitLoadConfigAndFonts();
  if (!Config) return;
  ReadInstalledFonts();
  SystemFolder = FindSystemFolder();
}

void Finalization() {
  if (!Lifetime.Leave()) return;
  Table.clear();
  KnownFiles().clear();
  SystemFolder.clear();
  Folders.clear();
  if (Config) FcConfigDestroy(Config);
  Config = nullptr;
}

const TFontArray& FontTable() { return Table; }

std::optional<TFontRecord> FindFontRecord(std::u16string_view name, uint8_t style) {
  const TFontRecord* best = nullptr;
  const TFontRecord* regular = nullptr;
  for (const TFontRecord& record : Table) {
    if (!SameText(record.Name, name)) continue;
    if (record.Style == style) return record;
    if (!best || StyleDistance(record.Style, style) < StyleDistance(best->Style, style)) best = &record;
    if (!regular && (record.Style & (frsBold | frsItalic)) == 0) regular = &record;
  }
  if (!best) return std::nullopt;
  if (StyleDistance(best->Style, style) > 0 && regular) return *regular;
  return *best;
}

std::vector<std::u16string> SubstituteFaces(std::u16string_view name) {
  std::vector<std::u16string> faces;
  if (!Config || name.empty()) return faces;
  FcPattern* pattern = FcPatternCreate();
  const std::string family = UTF8Encode(name);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(Config, pattern, FcMatchPattern);
  // The configuration's stand-ins follow the name with a strong binding; the first weakly bound family
  // begins the generic fall-backs, which any name gets.
  FcValue value;
  FcValueBinding binding;
  for (int i = 1; FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
    if (binding == FcValueBindingWeak) break;
    if (value.type == FcTypeString) faces.push_back(UTF8ToString(reinterpret_cast<const char*>(value.u.s)));
  }
  FcPatternDestroy(pattern);
  return faces;
}

std::u16string SystemFontFolder() { return SystemFolder; }

std::vector<std::u16string>& FontFolders() { return Folders; }

std::optional<std::u16string> FileInFolder(std::u16string_view folder, std::u16string_view fileName) {
  const std::string base = WithSeparator(UTF8Encode(folder));
  const std::string name = UTF8Encode(fileName);
  if (FileExists(base + name)) return UTF8ToString(base + name);
  if (base.empty()) return std::nullopt;
  const auto [first, last] = KnownFiles().equal_range(LowerAscii(name));
  for (auto entry = first; entry != last; ++entry)
    if (entry->second.starts_with(base) && FileExists(entry->second)) return UTF8ToString(entry->second);
  return std::nullopt;
}

namespace {

struct TFontFileName {
  std::string Path;  // as given when it has a folder, else in the first folder
  std::u16string Bare;
  std::string InFirstFolder;
};

TFontFileName FontFileName(std::u16string_view fileName) {
  std::string name = UTF8Encode(fileName);
  if (ExtensionOf(name).empty()) name += ".ttf";
  const std::string firstFolder = Folders.empty() ? std::string() : WithSeparator(UTF8Encode(Folders.front()));
  const std::string bare = FileNamePart(name);
  return {name.find('/') != std::string::npos ? name : firstFolder + name, UTF8ToString(bare), firstFolder + bare};
}

}  // namespace

std::optional<std::u16string> FindFontFile(std::u16string_view fileName) {
  const TFontFileName name = FontFileName(fileName);
  if (FileExists(name.Path)) return UTF8ToString(name.Path);
  for (auto folder = Folders.rbegin(); folder != Folders.rend(); ++folder)
    if (std::optional<std::u16string> found = FileInFolder(*folder, name.Bare)) return found;
  return std::nullopt;
}

std::u16string ResolveFontFile(std::u16string_view fileName) {
  if (std::optional<std::u16string> found = FindFontFile(fileName)) return *found;
  const TFontFileName name = FontFileName(fileName);
  return UTF8ToString(Folders.empty() ? name.Path : name.InFirstFolder);
}

std::optional<std::u16string> MatchFace(std::u16string_view face, std::u16string_view generic) {
  if (!Config) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  for (std::u16string_view family : {face, generic}) {
    const std::string name = UTF8Encode(family);
    if (!name.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  }
  FcConfigSubstitute(Config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(Config, pattern, &result);
  std::optional<std::u16string> file;
  FcChar8* path = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
      IsOutlineFontFile(reinterpret_cast<const char*>(path)))
    file = UTF8ToString(reinterpret_cast<const char*>(path));
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return file;
}

}  // namespace QuickFontUtil
