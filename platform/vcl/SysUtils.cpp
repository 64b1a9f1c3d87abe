/*
 * Converts text between UTF-16 and UTF-8, formats integers, compares identifiers and scales
 * numbers. Both conversions go by way of single code points: one is read from the source, and an
 * Append helper writes it in the other form. Initialization fills the shared FormatSettings, which
 * holds its built-in point until then.
 */
#include "platform/vcl/SysUtils.h"

#include <algorithm>
#include <clocale>
#include <cstdint>

#include "platform/vcl/UnitLifetime.h"

namespace {

// Takes the first byte of the C locale's decimal point; an empty or missing text gives a full
// stop.
TFormatSettings LocaleFormatSettings() {
  const std::lconv* conventions = std::localeconv();
  const char point = conventions && conventions->decimal_point ? conventions->decimal_point[0] : '.';
  return {static_cast<char16_t>(point ? point : '.')};
}

constexpr char32_t ReplacementCharacter = 0xFFFD;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendUtf8(std::string& out, char32_t code) {
  auto byte = [&out](char32_t value) { out.push_back(static_cast<char>(static_cast<uint8_t>(value))); };
  if (code < 0x80) {
    byte(code);
  } else if (code < 0x800) {
    byte(0xC0 | (code >> 6));
    byte(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    byte(0xE0 | (code >> 12));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  } else {
    byte(0xF0 | (code >> 18));
    byte(0x80 | ((code >> 12) & 0x3F));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  }
}

// Values from 0x10000 up are split into two halves of ten bits: 0x1F600 less 0x10000 is 0xF600,
// which gives 0xD83D and 0xDE00.
void AppendUtf16(std::u16string& out, char32_t code) {
  if (code < 0x10000) {
    out.push_back(static_cast<char16_t>(code));
  } else {
    code -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
  }
}

// Decodes one UTF-8 sequence at text[at], advancing at; rejects overlong forms, surrogates and values past
// U+10FFFF.
char32_t DecodeUtf8(std::string_view text, size_t& at) {
  const auto lead = static_cast<uint8_t>(text[at++]);
  if (lead < 0x80) return lead;
  int continuation;
  char32_t code;
  char32_t smallest;
  if ((lead & 0xE0) == 0xC0) {
    continuation = 1, code = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    continuation = 2, code = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    continuation = 3, code = lead & 0x07, smallest = 0x10000;
  } else {
    return ReplacementCharacter;
  }
  for (int i = 0; i < continuation; ++i) {
    // A byte that does not continue the sequence is left unread and starts the next one: E2 41
    // gives U+FFFD and then A.
    if (at >= text.size() || (static_cast<uint8_t>(text[at]) & 0xC0) != 0x80) return ReplacementCharacter;
    code = (code << 6) | (static_cast<uint8_t>(text[at++]) & 0x3F);
  }
  // The smallest value catches overlong forms: C0 80 yields 0, below 0x80, and is replaced.
  const bool valid = code >= smallest && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
  return valid ? code : ReplacementCharacter;
}

int32_t SaturateResult(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

}  // namespace

TFormatSettings FormatSettings;

namespace SysUtils {

TUnitLifetime UnitLifetime;

void Initialization() {
  // The locale is read when Enter returns true; other calls leave FormatSettings as it is.
  if (UnitLifetime.Enter()) FormatSettings = LocaleFormatSettings();
}

void Finalization() { UnitLifetime.Leave(); }

}  // namespace SysUtils

std::string UTF8Encode(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t unit = text[i];
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      // The increment uses up the low surrogate too, so the loop goes on after the pair.
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[++i] - 0xDC00));
    } else {
      AppendUtf8(out, IsHighSurrogate(unit) || IsLowSurrogate(unit) ? ReplacementCharacter : unit);
    }
  }
  return out;
}

std::u16string UTF8ToString(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) AppendUtf16(out, DecodeUtf8(utf8, at));
  return out;
}

std::u16string IntToStr(int64_t value) {
  const std::string digits = std::to_string(value);
  return {digits.begin(), digits.end()};
}

bool SameText(std::u16string_view a, std::u16string_view b) {
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; };
  // Folding maps one unit to one unit, so texts of different length cannot match.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  const int64_t product = int64_t{a} * b;
  // Half the divisor is added to the magnitude because the division cuts toward zero: 5 * 1 / 2
  // gives (5 + 1) / 2 = 3, and -5 gives -3. The 64-bit product cannot overflow, and a result
  // outside 32 bits is held at the nearest limit.
  const int64_t half = (c < 0 ? -int64_t{c} : int64_t{c}) / 2;
  const bool negative = (product < 0) != (c < 0);
  const int64_t magnitude = ((product < 0 ? -product : product) + half) / (c < 0 ? -int64_t{c} : int64_t{c});
  return SaturateResult(negative ? -magnitude : magnitude);
}
