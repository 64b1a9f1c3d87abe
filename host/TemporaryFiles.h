#pragma once

#include <cstddef>
#include <string>

namespace zorir {

// The names of the temporary files this process has made and not yet renamed or removed, kept where a
// signal handler can reach them: RemoveTemporaryFiles reads only fixed memory and calls unlink, so an
// interrupted run can take its half-written files with it.
class TTemporaryName {
 public:
  // Records the name before the file is created, so that no moment passes in which the file exists and
  // is not recorded. Throws THostError when every place is taken or the name is longer than a path can be.
  explicit TTemporaryName(const std::string& path);
  // Forgets the name; the file itself is left alone.
  ~TTemporaryName();
  TTemporaryName(const TTemporaryName&) = delete;
  TTemporaryName& operator=(const TTemporaryName&) = delete;

  // Names that may be recorded at once: every output of one command with room to spare.
  static constexpr size_t Capacity = 8;

 private:
  size_t FSlot;
};

// Removes every recorded file. Async-signal-safe.
void RemoveTemporaryFiles() noexcept;

}  // namespace zorir
