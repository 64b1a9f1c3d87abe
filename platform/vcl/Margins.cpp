/*
 * Changes margins and calls OnChange only when a value really differs, after storing it. Assign
 * goes through SetMargins.
 */
#include "platform/vcl/Margins.h"

void TMargins::Set(int32_t& field, int32_t value) {
  if (field == value) return;
  field = value;
  if (OnChange) OnChange(this);
}

void TMargins::SetMargins(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // All four are compared and stored together, so a handler runs once and never sees a
  // half-changed set.
  if (left == FLeft && top == FTop && right == FRight && bottom == FBottom) return;
  FLeft = left, FTop = top, FRight = right, FBottom = bottom;
  if (OnChange) OnChange(this);
}

void TMargins::Assign(const TPersistent* source) {
  const auto* margins = dynamic_cast<const TMargins*>(source);
  if (!margins) return TPersistent::Assign(source);
  SetMargins(margins->FLeft, margins->FTop, margins->FRight, margins->FBottom);
}
