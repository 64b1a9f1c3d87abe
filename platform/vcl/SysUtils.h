#pragma once

#include <cstdint>
#include <stdexcept>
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

// The root of the class library's exceptions: a message in the module's own strings, and the same text as
// UTF-8 for whoever catches it as a standard exception.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::u16string& message) : std::runtime_error(UTF8Encode(message)), FMessage(message) {}
  const std::u16string& Message() const { return FMessage; }

 private:
  std::u16string FMessage;
};

// Raised to leave an operation silently: whoever reports errors to the user ignores this one.
class EAbort : public Exception {
 public:
  using Exception::Exception;
};
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};
class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
};
class EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
};

std::u16string IntToStr(int64_t value);
// Pascal identifiers compare without regard to the case of ASCII letters.
bool SameText(std::u16string_view a, std::u16string_view b);
// Integer (a * b) / c rounded to the nearest, halves away from zero; -1 when c is 0.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

namespace SysUtils {
void Initialization();
void Finalization();
}  // namespace SysUtils
