#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "host/AtomicFile.h"

namespace zorir {

// Where an output goes, chosen by what its name is when it is opened:
// - "-" is standard output;
// - a pipe or a character device (a named pipe, /dev/null, a terminal) is written straight;
// - a symbolic link is followed to its target, whose folder and name the rest applies to;
// - anything else, a regular file or a name not taken yet, is written beside its name and renamed into
//   place on Commit (TAtomicFile), so it appears complete or not at all.
// What is written straight cannot be taken back: a failure leaves whatever had gone out. Failures throw
// THostError naming the output as the user gave it.
class TOutputFile {
 public:
  static constexpr const char* StandardStreamName = "-";

  explicit TOutputFile(const std::string& path);
  ~TOutputFile();
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  int Descriptor() const { return FDescriptor; }
  // The name for messages: the path as given, or "standard output".
  const std::string& Name() const { return FName; }
  // Written straight into a pipe, a device or standard output.
  bool Straight() const { return !FAtomic; }

  void Write(const void* bytes, size_t count);
  // Puts a file in place, or closes what was written straight (standard output stays open).
  void Commit();

 private:
  std::string FName;
  std::optional<TAtomicFile> FAtomic;
  int FDescriptor = -1;
  bool FOwnsDescriptor = false;
};

// How messages name a path that may be "-" for one of the standard streams.
std::string StreamName(const std::string& path, const char* standardName);

}  // namespace zorir
