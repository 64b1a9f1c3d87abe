/*
 * Copies one pen to another; any other source, null included, goes to the base class.
 */
#include "platform/vcl/Pen.h"

void TPen::Assign(const TPersistent* source) {
  const auto* pen = dynamic_cast<const TPen*>(source);
  if (!pen) return TPersistent::Assign(source);
  Color = pen->Color, Width = pen->Width, Style = pen->Style;
}
