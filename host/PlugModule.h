#pragma once

#include <string>

#include "host/PlugAbi.h"

namespace zorir {

// The plug-in library, loaded at run time as a sequencer loads it, and its entry.
class TPlugModule {
 public:
  // Throws THostError naming the path when the library cannot be loaded or lacks its entry.
  explicit TPlugModule(const std::string& path);
  ~TPlugModule();
  TPlugModule(const TPlugModule&) = delete;
  TPlugModule& operator=(const TPlugModule&) = delete;

  const std::string& Path() const { return FPath; }
  TCreatePlugInstance CreateEntry() const { return FCreate; }

  // The plug-in beside the running program.
  static std::string DefaultPath();

 private:
  std::string FPath;
  void* FHandle = nullptr;
  TCreatePlugInstance FCreate = nullptr;
};

}  // namespace zorir
