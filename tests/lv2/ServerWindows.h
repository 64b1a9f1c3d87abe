#pragma once

// What the tests ask of an X server about windows of other clients, beside what the X11 tests' look
// answers: normal size hints, and windows found by their size.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Geometry.h"

namespace lv2test {

// The largest size a window's normal hints allow, as an embedding host reads them; nothing when the
// hints name none.
std::optional<Platform::TSize> MaximumSizeHint(const std::string& displayName, uint64_t window);

// The viewable windows of exactly this size that have no children, in the order of a walk from the root.
std::vector<uint64_t> ViewableLeavesOfSize(const std::string& displayName, Platform::TSize size);

// The viewable windows on the root that no window manager would frame (popups), with their bounds on the
// screen, bottom first.
std::vector<std::pair<uint64_t, Platform::TRect>> ViewablePopups(const std::string& displayName);

}  // namespace lv2test
