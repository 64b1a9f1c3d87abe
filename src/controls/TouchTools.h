#pragma once

// Touch input for the controls that take it directly: the process's touch engine and what the system
// reports about its touch hardware.

#include <cstdint>

#include "platform/core/Messages.h"
#include "src/controls/TouchEngine.h"
#include "src/controls/TouchPoint.h"

class TWinControl;

// The one engine of the process; nullptr outside the unit's lifetime.
TTouchEngine* TouchEngine();
// Hands a touch input message of the window to the engine, when there is one. The quick windows and the
// library's forms do so before the class library's handling.
void PassToTouchEngine(TWinControl* window, const Platform::TMessage& message);

// As found at start-up. Without the system's touch functions no window is registered for touch and no
// input is read.
bool TouchFunctionsFound();
// 2 for a touch screen used as a slate, 1 with a pen or on a tablet computer, else 0.
int32_t TouchLevel();
// The contacts the digitizer tells apart; at least 2 on a slate that reports none.
int32_t MaxTouches();

// The unit's start-up and shutdown (counted): the lookup of the touch functions, the touch level and the
// engine.
namespace TouchTools {
void Initialization();
void Finalization();
}  // namespace TouchTools
