#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Geometry.h"

namespace lv2test {

// The largest size a window's normal hints allow, as an embedding host reads them; nothing when the
// hints name none.
std::optional<Platform::TSize> MaximumSizeHint(const std::string& displayName, uint64_t window);

}  // namespace lv2test
