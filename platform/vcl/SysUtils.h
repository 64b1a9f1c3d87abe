#pragma once

#include <string>
#include <string_view>

// The default number format of the module, taken from the C library's locale at the unit's start-up, as
// the platform takes it from the user's regional settings.
struct TFormatSettings {
  char16_t DecimalSeparator = u'.';
};

extern TFormatSettings FormatSettings;

// Conversions for texts that leave or enter the module as UTF-8. Malformed input (a lone surrogate, an
// invalid or truncated byte sequence) becomes U+FFFD instead of being passed on.
std::string UTF8Encode(std::u16string_view text);
std::u16string UTF8ToString(std::string_view utf8);

namespace SysUtils {
void Initialization();
void Finalization();
}  // namespace SysUtils
