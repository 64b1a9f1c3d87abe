/*
 * Splits a hint at its first bar: Save|Save the file gives Save and Save the file; without a bar
 * both functions return it whole.
 */
#include "platform/vcl/Controls.h"

std::u16string GetShortHint(std::u16string_view hint) { return std::u16string(hint.substr(0, hint.find(u'|'))); }

std::u16string GetLongHint(std::u16string_view hint) {
  const size_t bar = hint.find(u'|');
  return std::u16string(bar == std::u16string_view::npos ? hint : hint.substr(bar + 1));
}
