#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src/controls/QuickGraphicControl.h"

// What a bevel draws in its colour: nothing, frames, plain or rounded panels, or a soft light spot rising
// from its bottom edge (Up) or hanging from its top edge (Down).
enum TVectorBevelStyle : uint8_t {
  VB_Single,
  VB_OpaqueSingle,
  VB_Plain,
  VB_ShadowSplit_Up,
  VB_ShadowSplit_Down,
  VB_PlainRounded,
  VB_OpaqueDouble,
  VB_OpaqueDoubleRounded,
  VB_OpaqueSingleRounded,
  VB_PlainRoundedTop,
  VB_PlainRoundedBottom,
  VB_PlainRoundedGradient,
};

// A windowless backdrop for other controls: a panel, a frame or a light spot in its colour. The mouse
// passes through it, and in every style but VB_Plain what lies behind it shows where it does not paint.
class TVectorBevel : public TQuickGraphicControl {
 public:
  explicit TVectorBevel(TComponent* owner);

  TVectorBevelStyle Style() const { return FStyle; }
  // Only VB_Plain is opaque: it then hides what lies behind it.
  void SetStyle(TVectorBevelStyle style);

  void Paint() override;

 private:
  // The spot over the whole width, rising (or hanging) over the whole height from the edge row: its
  // linear fall-off on the edge row, a brighter line, and the steep one over the rest.
  void PaintLightSpot(TDIB& dib, const TRect& bounds, uint32_t colour) const;

  TVectorBevelStyle FStyle = VB_OpaqueSingle;
};

// The names form files give the styles, in ordinal order.
const std::vector<std::u16string>& VectorBevelStyleNames();

// The bevel's entry in the class registry, with its published properties and their stream defaults; once
// per process, after the quick bases' entries.
void RegisterVectorBevelClass();
