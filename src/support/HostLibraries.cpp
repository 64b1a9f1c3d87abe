/*
 * Turns a file name into an ordered list of candidate paths and opens the first one the loader
 * accepts. The list is built afresh from the settings on each call, without checking that the
 * files exist. Load finds that out by trying each path in turn.
 */
#include "src/support/HostLibraries.h"

#include <dlfcn.h>

#include <optional>

#include "platform/vcl/Registry.h"
#include "platform/vcl/SysUtils.h"

namespace HostLibraries {
namespace {

constexpr std::u16string_view PathsKey = u"Software\\Corvane\\Shared\\Paths";

// The value from the first root that has it.
std::optional<std::u16string> ReadPathSetting(const std::u16string& name) {
  for (TRegistryRoot root : {rrCurrentUser, rrLocalMachine}) {
    TRegistry registry(root);
    if (!registry.OpenKeyReadOnly(PathsKey)) continue;
    // Even an empty value ends the search, so the machine's value is then not read.
    if (std::optional<std::u16string> value = registry.ReadString(name)) return value;
  }
  return std::nullopt;
}

std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// The folder part of a path, separator included; nothing for a bare name.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  // "/opt/a/b.so" gives "/opt/a/", ready for a file name to be appended.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::vector<std::string> SearchPaths(const std::string& fileName) {
  std::vector<std::string> paths;
  if (std::optional<std::u16string> shared = ReadPathSetting(u"Shared DLLs"); shared && !shared->empty())
    paths.push_back(WithSeparator(UTF8Encode(*shared)) + fileName);
  if (std::optional<std::u16string> engine = ReadPathSetting(u"Harmonark engine")) {
    const std::string folder = FolderOf(UTF8Encode(*engine));
    if (!folder.empty()) paths.push_back(folder + fileName);
  }
  if (const std::string beside = ModuleFolder(); !beside.empty()) paths.push_back(beside + fileName);
  paths.push_back(fileName);
  return paths;
}

void* Load(const std::string& fileName) {
  // RTLD_NOW makes a library with unresolved functions fail here, where the next path can still be
  // tried.
  for (const std::string& path : SearchPaths(fileName))
    if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
  return nullptr;
}

std::string ModuleFolder() {
  Dl_info info{};
  // The function's own address identifies the module that contains it.
  if (!dladdr(reinterpret_cast<void*>(&ModuleFolder), &info) || !info.dli_fname) return {};
  return FolderOf(info.dli_fname);
}

}  // namespace HostLibraries
