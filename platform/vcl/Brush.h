/*
 * Holds a fill colour and style, solid white at first; with bsClear, TCanvas fills and frames
 * nothing.
 */
#pragma once

#include "platform/vcl/Colors.h"
#include "platform/vcl/Persistent.h"

enum TBrushStyle { bsSolid, bsClear };

// How a canvas fills areas.
class TBrush : public TPersistent {
 public:
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
  void Assign(const TPersistent* source) override;
};
