/*
 * Ties one start and one stop of the windowing platform to each holder's lifetime, choosing a back
 * end only when none is running yet.
 */
#include "host/HostPlatform.h"

#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/Platform.h"

namespace zorir {

THostPlatform::THostPlatform(std::unique_ptr<Platform::TBackend> backend) {
  if (Platform::PlatformStarted()) {
    Platform::StartPlatform();
    return;
  }
  Platform::StartPlatform(backend ? std::move(backend) : std::make_unique<Platform::Headless::THeadlessBackend>());
}

THostPlatform::~THostPlatform() { Platform::StopPlatform(); }

}  // namespace zorir
