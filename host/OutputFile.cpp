#include "host/OutputFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "host/HostError.h"

namespace zorir {
namespace {

// As many links as the system itself follows before it gives up.
constexpr int MaxLinks = 40;

// The path that writing through `path` reaches: its links followed, each relative target taken from the
// folder of the link. The result need not exist.
std::string FollowLinks(const std::string& path, const std::string& name) {
  std::filesystem::path current(path);
  for (int links = 0; links <= MaxLinks; ++links) {
    struct stat status {};
    if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current.string();
    std::vector<char> target(static_cast<size_t>(status.st_size > 0 ? status.st_size : PATH_MAX) + 1);
    const ssize_t length = readlink(current.c_str(), target.data(), target.size());
    if (length < 0) throw THostError(name, ErrorText(errno));
    const std::filesystem::path next(std::string(target.data(), static_cast<size_t>(length)));
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  throw THostError(name, ErrorText(ELOOP));
}

// Why a file of this kind is not written, or null when it is.
const char* KindProblem(mode_t mode) {
  if (S_ISBLK(mode)) return "is a block device; zorir writes files, pipes and character devices";
  if (S_ISSOCK(mode)) return "is a socket; zorir writes files, pipes and character devices";
  return nullptr;
}

}  // namespace

std::string StreamName(const std::string& path, const char* standardName) {
  return path == TOutputFile::StandardStreamName ? standardName : path;
}

TOutputFile::TOutputFile(const std::string& path) : FName(StreamName(path, "standard output")) {
  if (path == StandardStreamName) {
    FDescriptor = STDOUT_FILENO;
    return;
  }
  const std::string target = FollowLinks(path, FName);
  struct stat status {};
  const bool exists = stat(target.c_str(), &status) == 0;
  if (exists && (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode))) {
    // Opening a pipe waits for its reader, as every writer of a pipe does.
    FDescriptor = open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (FDescriptor < 0) throw THostError(FName, ErrorText(errno));
    FOwnsDescriptor = true;
    return;
  }
  if (exists)
    if (const char* problem = KindProblem(status.st_mode)) throw THostError(FName, problem);
  FAtomic.emplace(target);
  FDescriptor = FAtomic->Descriptor();
}

TOutputFile::~TOutputFile() {
  if (FOwnsDescriptor) close(FDescriptor);
}

void TOutputFile::Write(const void* bytes, size_t count) { WriteAll(FDescriptor, bytes, count, FName); }

void TOutputFile::Commit() {
  if (FAtomic) {
    FAtomic->Commit();
    return;
  }
  if (!FOwnsDescriptor) return;
  const int closed = close(FDescriptor);
  FOwnsDescriptor = false;
  if (closed != 0) throw THostError(FName, "cannot write: " + ErrorText(errno));
}

}  // namespace zorir
