#pragma once

#include <cstdint>

#include "platform/vcl/Colors.h"

// A control's colour as the bitmaps take it: system colours resolved, red and blue exchanged, opaque.
uint32_t ColorToDIB(TColor color);
// A colour taken as it stands, red and blue exchanged, opaque: system colours are not resolved.
uint32_t PlainColorToDIB(TColor color);
