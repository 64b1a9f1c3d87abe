/*
 * Stores the limits and clamps a proposed size to them, telling OnChange once the four values are
 * in place.
 */
#include "platform/vcl/SizeConstraints.h"

#include <algorithm>

void TSizeConstraints::SetConstraints(int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight) {
  MinWidth = minWidth, MinHeight = minHeight, MaxWidth = maxWidth, MaxHeight = maxHeight;
  if (OnChange) OnChange(this);
}

void TSizeConstraints::Constrain(int32_t& width, int32_t& height) const {
  if (MaxWidth > 0) width = std::min(width, MaxWidth);
  if (MaxHeight > 0) height = std::min(height, MaxHeight);
  // Minimums come last and so win over a smaller maximum: width 150 with maximum 100 and minimum
  // 200 becomes 200.
  width = std::max(width, MinWidth);
  height = std::max(height, MinHeight);
}

void TSizeConstraints::Assign(const TPersistent* source) {
  const auto* c = dynamic_cast<const TSizeConstraints*>(source);
  if (!c) return TPersistent::Assign(source);
  SetConstraints(c->MinWidth, c->MinHeight, c->MaxWidth, c->MaxHeight);
}
