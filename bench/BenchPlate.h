#pragma once

#include <cstdint>

#include "src/controls/QuickControls.h"
#include "src/graphics/DIBmp.h"

// The bevel's plate colour that the editor's controls stand on, and a plain control of it, so that a
// benchmark paints a control over what the editor paints behind it.
constexpr uint32_t Plate = 0xFF3C4346;

class TPlate : public TQuickCustomControl {
 public:
  using TQuickCustomControl::TQuickCustomControl;
  void Paint() override { QuickCanvas()->DIB()->FillRect(LocalRect(this), Plate, 256); }
};
