#pragma once

#include <cstdint>

namespace testcommon {

// Premultiplied 0xAARRGGBB colours the tests draw with.
constexpr uint32_t White = 0xFFFFFFFF;

}  // namespace testcommon
