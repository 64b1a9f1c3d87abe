#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"
#include "platform/vcl/ShiftState.h"

// The hidden, wrapping pointer of a drag, one per process: while it runs the pointer is hidden, every
// step reports how far it moved since the last one, and a pointer that nears the monitor's edge is put
// back at the other side, so a drag never runs into the edge of the screen. At the end the pointer
// reappears where the drag began. A finger or a pen cannot be moved: for them it only measures, three
// times as far.

// False, with nothing changed, while a relocation runs already. `shift` is the press's state: touch and pen
// presses measure threefold and are never wrapped.
bool BeginMouseRelocation(Platform::TPoint screenPoint, TShiftState shift);
// The pointer's travel since the last step, times the multiplier, with y growing upwards and x to the
// left: (last - now). (0, 0) when the pointer could not be moved.
Platform::TPoint MouseRelocationDelta();
// The pointer comes back to where the relocation began (not for touch and pen) and shows again.
void EndMouseRelocation();

bool MouseRelocationRunning();
// The press's state the running relocation began with.
TShiftState MouseRelocationShift();
int32_t MouseRelocationMultiplier();
void SetMouseRelocationMultiplier(int32_t multiplier);
// The rectangle the pointer is kept in: its monitor (within the cursor clip) less 32 pixels on each side.
Platform::TRect MouseRelocationArea();
