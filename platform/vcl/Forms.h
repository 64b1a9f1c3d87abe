#pragma once

// The forms unit: forms, data modules, the screen and the application, each in its own header, and
// the module's one application and screen object.
#include "platform/vcl/Application.h"
#include "platform/vcl/CustomForm.h"
#include "platform/vcl/DataModule.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Screen.h"

// The module's application and screen objects; they exist from the start-up of this unit to its
// finalisation.
TApplication& Application();
TScreen& Screen();
// Whether the screen object exists: forms and data modules that outlive the unit have no list to leave.
bool ScreenExists();

namespace Forms {
void Initialization();
void Finalization();
}  // namespace Forms
