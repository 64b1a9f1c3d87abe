#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "host/TemporaryFiles.h"

namespace zorir {

// Writes every byte to the descriptor, retrying short writes; throws THostError naming `name`.
void WriteAll(int descriptor, const void* bytes, size_t count, const std::string& name);

// A file that appears under its name complete or not at all. Everything is written to a new temporary
// file beside the target (same folder, so the final rename stays on one file system); Commit makes it
// durable and renames it over the target. Without a successful Commit the temporary file is removed and
// the target is untouched. The temporary file's name is recorded for RemoveTemporaryFiles from before it
// exists until it is renamed or removed, so an interrupt takes it away too. Failures throw THostError
// naming the target.
class TAtomicFile {
 public:
  explicit TAtomicFile(const std::string& path);
  ~TAtomicFile();
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;

  // The temporary file, open for writing.
  int Descriptor() const { return FDescriptor; }
  const std::string& Path() const { return FPath; }

  void Write(const void* bytes, size_t count);
  void Commit();

 private:
  void Discard() noexcept;

  std::string FPath;
  std::string FTemporaryPath;
  std::optional<TTemporaryName> FRecorded;
  int FDescriptor = -1;
  bool FCommitted = false;
};

}  // namespace zorir
