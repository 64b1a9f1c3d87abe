#include "host/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

#include "host/HostError.h"

namespace zorir {
namespace {

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// Names unique within this process; the exclusive creation below settles races with other processes.
std::filesystem::path TemporaryName(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  const std::string name =
      "." + target.filename().string() + ".zorir-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  return FolderOf(target) / name;
}

// The replacement keeps the permissions of the file it replaces; a new file gets the usual ones.
void KeepPermissions(int descriptor, const std::string& target) {
  struct stat status {};
  if (stat(target.c_str(), &status) == 0) fchmod(descriptor, status.st_mode & 07777);
}

// Makes the rename itself durable; a folder that cannot be synced still holds the renamed file.
void SyncFolder(const std::filesystem::path& folder) {
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  fsync(descriptor);
  close(descriptor);
}

bool IsFolder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

TAtomicFile::TAtomicFile(const std::string& path) : FPath(path) {
  const std::filesystem::path target(path);
  if (!target.has_filename() || IsFolder(path)) throw THostError(path, ErrorText(EISDIR));
  constexpr int Attempts = 100;
  for (int attempt = 0; attempt < Attempts && FDescriptor < 0; ++attempt) {
    FTemporaryPath = TemporaryName(target).string();
    FRecorded.emplace(FTemporaryPath);
    FDescriptor = open(FTemporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (FDescriptor >= 0) break;
    // The name is someone else's file: it must not be removed with ours.
    const int error = errno;
    FRecorded.reset();
    if (error != EEXIST) throw THostError(path, "cannot create a temporary file beside it: " + ErrorText(error));
  }
  if (FDescriptor < 0) throw THostError(path, "cannot find a free temporary name beside it");
  KeepPermissions(FDescriptor, path);
}

TAtomicFile::~TAtomicFile() {
  if (!FCommitted) Discard();
}

void WriteAll(int descriptor, const void* bytes, size_t count, const std::string& name) {
  const auto* next = static_cast<const uint8_t*>(bytes);
  while (count > 0) {
    const ssize_t written = write(descriptor, next, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) throw THostError(name, "cannot write: " + ErrorText(written < 0 ? errno : EIO));
    next += written;
    count -= static_cast<size_t>(written);
  }
}

void TAtomicFile::Write(const void* bytes, size_t count) { WriteAll(FDescriptor, bytes, count, FPath); }

void TAtomicFile::Commit() {
  // A failed commit leaves no temporary file behind, whatever the owner does next.
  const auto fail = [this](const std::string& problem) {
    const int error = errno;
    Discard();
    throw THostError(FPath, problem + ErrorText(error));
  };
  if (fsync(FDescriptor) != 0) fail("cannot write: ");
  const int closed = close(FDescriptor);
  FDescriptor = -1;
  if (closed != 0) fail("cannot write: ");
  if (rename(FTemporaryPath.c_str(), FPath.c_str()) != 0) fail("cannot replace it: ");
  FRecorded.reset();
  FCommitted = true;
  SyncFolder(FolderOf(FPath));
}

void TAtomicFile::Discard() noexcept {
  if (FDescriptor >= 0) close(FDescriptor);
  FDescriptor = -1;
  if (FRecorded) unlink(FTemporaryPath.c_str());
  FRecorded.reset();
}

}  // namespace zorir
