#pragma once

// The controls unit: windowless and windowed controls with the parts and notifications they share,
// each in its own header.
#include "platform/vcl/Control.h"
#include "platform/vcl/ControlCanvas.h"
#include "platform/vcl/ControlMessages.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/CustomControl.h"
#include "platform/vcl/GraphicControl.h"
#include "platform/vcl/KeyCodes.h"
#include "platform/vcl/Margins.h"
#include "platform/vcl/ShiftState.h"
#include "platform/vcl/SizeConstraints.h"
#include "platform/vcl/TouchInput.h"
#include "platform/vcl/TouchManager.h"
#include "platform/vcl/WinControl.h"
