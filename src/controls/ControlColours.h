#pragma once

#include <cstdint>

#include "platform/vcl/Colors.h"

// A control's colour as the bitmaps take it: system colours resolved, red and blue exchanged, opaque.
uint32_t ColorToDIB(TColor color);
