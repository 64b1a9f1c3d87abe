/*
 * Copies another brush's colour and style; any other source, null included, goes to the base.
 */
#include "platform/vcl/Brush.h"

void TBrush::Assign(const TPersistent* source) {
  const auto* brush = dynamic_cast<const TBrush*>(source);
  if (!brush) return TPersistent::Assign(source);
  Color = brush->Color, Style = brush->Style;
}
