#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/TemporaryFiles.h"

namespace zorir {

// The main density the plug-in's editor is drawn at, handed to it the way the user's shared settings
// hand it over: a settings store of this process's own (CORVANE_REGISTRY names it) that holds the user's
// store and then "Main PPI", whose last value wins. The library reads the settings when it is loaded, so
// this is made before the plug-in and kept until it is gone; the file is removed (also on an interrupt)
// and CORVANE_REGISTRY set back with the object.
class TDensitySetting {
 public:
  explicit TDensitySetting(int32_t pixelsPerInch);
  ~TDensitySetting();
  TDensitySetting(const TDensitySetting&) = delete;
  TDensitySetting& operator=(const TDensitySetting&) = delete;

  const std::string& StorePath() const { return FPath; }

 private:
  std::string FPath;
  std::optional<TTemporaryName> FRecorded;
  std::optional<std::string> FPreviousStore;
};

// The densities --ppi takes.
constexpr int32_t MinPixelsPerInch = 96;
constexpr int32_t MaxPixelsPerInch = 768;

}  // namespace zorir
