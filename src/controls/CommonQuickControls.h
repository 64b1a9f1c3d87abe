#pragma once

// The value controls: the selector base, the wheel interaction, and the controls built on them; the shared
// control timer they repeat on; the captions and backdrops beside them.

#include "src/controls/ControlTimer.h"
#include "src/controls/CustomSelector.h"
#include "src/controls/CustomWheel.h"
#include "src/controls/MouseRelocation.h"
#include "src/controls/QuickLabel.h"
#include "src/controls/VectorBevel.h"
#include "src/controls/VectorSlider.h"
#include "src/controls/VectorWheel.h"

// The unit's start-up and shutdown (counted): the quick control framework, and the value controls' entries
// in the class registry.
namespace CommonQuickControls {
void Initialization();
void Finalization();
}  // namespace CommonQuickControls
