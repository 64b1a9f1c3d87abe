/*
 * Holds the four size limits as plain fields; SetConstraints writes them together and announces
 * the change, while Constrain applies them to a proposed size.
 */
#pragma once

#include <cstdint>

#include "platform/vcl/Method.h"
#include "platform/vcl/Persistent.h"

// Limits of a control's size; 0 means no limit.
class TSizeConstraints : public TPersistent {
 public:
  int32_t MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;
  void SetConstraints(int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight);
  void Constrain(int32_t& width, int32_t& height) const;
  TNotifyEvent OnChange;
  void Assign(const TPersistent* source) override;
};
