/*
 * Ties one start and one stop of the platform to an object's lifetime.
 */
#include "host/lv2/Lv2Platform.h"

#include "platform/core/Platform.h"

namespace zorir::lv2 {

TLv2PlatformUse::TLv2PlatformUse() { Platform::StartPlatform(); }

TLv2PlatformUse::~TLv2PlatformUse() { Platform::StopPlatform(); }

}  // namespace zorir::lv2
