/*
 * Holds the line settings a canvas reads; a new pen is black, solid and 1 wide.
 */
#pragma once

#include <cstdint>

#include "platform/vcl/Colors.h"
#include "platform/vcl/Persistent.h"

enum TPenStyle { psSolid };

// How a canvas draws lines.
class TPen : public TPersistent {
 public:
  TColor Color = clBlack;
  int32_t Width = 1;
  TPenStyle Style = psSolid;
  void Assign(const TPersistent* source) override;
};
