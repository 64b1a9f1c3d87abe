/*
 * Writes a temporary copy of the user's settings with a density section added, and points
 * CORVANE_REGISTRY at it for the object's lifetime. The constructor changes the environment last,
 * so a failure before that leaves it as it was.
 */
#include "DensitySetting.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/AtomicFile.h"
#include "host/HostError.h"
#include "platform/vcl/Registry.h"

namespace zorir {
namespace {

// A store that cannot be opened reads as empty, which leaves the density as the only setting.
std::string UserStore() {
  std::ifstream file(TRegistry::FilePath(), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string TemporaryStorePath() {
  const char* folder = std::getenv("TMPDIR");
  return (std::filesystem::path(folder && *folder ? folder : "/tmp") /
          ("zorir-settings-" + std::to_string(getpid()) + ".ini"))
      .string();
}

}  // namespace

TDensitySetting::TDensitySetting(int32_t pixelsPerInch) : FPath(TemporaryStorePath()) {
  std::string store = UserStore();
  // Without a line end here, the section header would be glued to the user's last line.
  if (!store.empty() && store.back() != '\n') store += '\n';
  store += "[HKEY_CURRENT_USER\\Software\\Corvane\\Shared\\General]\nMain PPI=" + std::to_string(pixelsPerInch) + "\n";
  FRecorded.emplace(FPath);
  const int descriptor = open(FPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor < 0) throw THostError(FPath, ErrorText(errno));
  try {
    WriteAll(descriptor, store.data(), store.size(), FPath);
  } catch (...) {
    // The destructor does not run for a constructor that throws, so the file is closed and removed
    // here.
    close(descriptor);
    unlink(FPath.c_str());
    throw;
  }
  close(descriptor);
  if (const char* previous = std::getenv("CORVANE_REGISTRY")) FPreviousStore = previous;
  setenv("CORVANE_REGISTRY", FPath.c_str(), 1);
}

TDensitySetting::~TDensitySetting() {
  if (FPreviousStore)
    setenv("CORVANE_REGISTRY", FPreviousStore->c_str(), 1);
  else
    unsetenv("CORVANE_REGISTRY");
  unlink(FPath.c_str());
}

}  // namespace zorir
