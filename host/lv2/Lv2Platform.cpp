#include "host/lv2/Lv2Platform.h"

#include <memory>

#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/Platform.h"

namespace zorir::lv2 {

TLv2PlatformUse::TLv2PlatformUse() {
  if (Platform::PlatformStarted())
    Platform::StartPlatform();
  else
    Platform::StartPlatform(std::make_unique<Platform::Headless::THeadlessBackend>());
}

TLv2PlatformUse::~TLv2PlatformUse() { Platform::StopPlatform(); }

}  // namespace zorir::lv2
