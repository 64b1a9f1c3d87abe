#pragma once

#include <memory>

#include "platform/core/Backend.h"

namespace zorir {

// The windowing platform for as long as a host uses the plug-in: the plug-in's editor lives on it, as a
// sequencer's plug-ins live on the operating system's windows, so it is started before the library is
// loaded and stopped after it is gone. The first holder starts it with the given back end, or the
// headless one when none is given (pictures and audio need no display); where it runs already a holder
// only counts itself in, and a back end given then is dropped.
class THostPlatform {
 public:
  explicit THostPlatform(std::unique_ptr<Platform::TBackend> backend = nullptr);
  ~THostPlatform();
  THostPlatform(const THostPlatform&) = delete;
  THostPlatform& operator=(const THostPlatform&) = delete;
};

}  // namespace zorir
