#include "host/PlugModule.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "host/HostError.h"

namespace zorir {
namespace {

constexpr const char* PlugFileName = "VantorPlug_x64.so";

// A name without a folder would make the loader search its library paths; the user named a file.
std::string AsFilePath(const std::string& path) { return path.find('/') == std::string::npos ? "./" + path : path; }

// The highest error number the C library has a text for.
constexpr int LastErrorNumber = 133;

// The loader's messages usually begin with the path, which the caller names already, and may end with the
// system's text of an error number, which is given in the program's words instead.
std::string LoaderProblem(const std::string& loadedPath) {
  const char* text = dlerror();
  std::string problem = text ? text : "unknown loader error";
  const std::string prefix = loadedPath + ": ";
  if (problem.starts_with(prefix)) problem.erase(0, prefix.size());
  for (int errorNumber = 1; errorNumber <= LastErrorNumber; ++errorNumber) {
    const std::string systemText = std::string(": ") + std::strerror(errorNumber);
    if (problem.ends_with(systemText)) {
      problem.replace(problem.size() - systemText.size(), systemText.size(), ": " + ErrorText(errorNumber));
      break;
    }
  }
  return problem;
}

}  // namespace

TPlugModule::TPlugModule(const std::string& path) : FPath(path) {
  const std::string loadedPath = AsFilePath(path);
  FHandle = dlopen(loadedPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!FHandle) throw THostError(path, LoaderProblem(loadedPath));
  dlerror();
  void* entry = dlsym(FHandle, CreatePlugInstanceName);
  if (!entry) {
    const std::string problem = LoaderProblem(loadedPath);
    dlclose(FHandle);
    throw THostError(path, problem);
  }
  FCreate = reinterpret_cast<TCreatePlugInstance>(entry);
}

TPlugModule::~TPlugModule() { dlclose(FHandle); }

std::string TPlugModule::DefaultPath() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return PlugFileName;
  return (program.parent_path() / PlugFileName).string();
}

}  // namespace zorir
