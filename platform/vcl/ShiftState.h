#pragma once

#include <cstdint>

#include "platform/core/Input.h"

// The keys and buttons held during an input event, and whether it came from a touch or a pen.
enum TShiftStateMember : uint32_t {
  ssShift = 1u << 0,
  ssAlt = 1u << 1,
  ssCtrl = 1u << 2,
  ssLeft = 1u << 3,
  ssRight = 1u << 4,
  ssMiddle = 1u << 5,
  ssDouble = 1u << 6,
  ssTouch = 1u << 7,
  ssPen = 1u << 8,
  ssCommand = 1u << 9,
  ssHorizontal = 1u << 10,
};
using TShiftState = uint32_t;

// The platform reports shift states with the same members in the same bits.
constexpr TShiftState ShiftStateOf(Platform::TShiftState shift) { return shift; }
static_assert(uint32_t{ssShift} == Platform::shShift && uint32_t{ssAlt} == Platform::shAlt &&
              uint32_t{ssCtrl} == Platform::shCtrl && uint32_t{ssLeft} == Platform::shLeft &&
              uint32_t{ssRight} == Platform::shRight && uint32_t{ssMiddle} == Platform::shMiddle &&
              uint32_t{ssDouble} == Platform::shDouble && uint32_t{ssTouch} == Platform::shTouch &&
              uint32_t{ssPen} == Platform::shPen && uint32_t{ssCommand} == Platform::shCommand &&
              uint32_t{ssHorizontal} == Platform::shHorizontal);
