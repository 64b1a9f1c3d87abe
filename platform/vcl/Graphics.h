#pragma once

// The graphics unit: colours, fonts, pens, brushes and the canvas, each in its own header, and the
// errors raised for pictures.
#include "platform/vcl/Brush.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Pen.h"
#include "platform/vcl/SysUtils.h"

class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};
class EInvalidGraphicOperation : public Exception {
 public:
  using Exception::Exception;
};
