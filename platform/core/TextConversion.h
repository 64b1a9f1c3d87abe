#pragma once

#include <string>
#include <string_view>

// The platform's texts are UTF-16; what leaves the process as bytes (the error stream) is UTF-8, and so is
// what comes in as bytes (the texts of exceptions).
namespace Platform {

// Unpaired surrogates become U+FFFD.
inline std::string ToUtf8(const std::u16string& text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    const bool high = c >= 0xD800 && c < 0xDC00;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      bytes += static_cast<char>(c);
    } else if (c < 0x800) {
      bytes += static_cast<char>(0xC0 | (c >> 6));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      bytes += static_cast<char>(0xE0 | (c >> 12));
      bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      bytes += static_cast<char>(0xF0 | (c >> 18));
      bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return bytes;
}

// How many continuation bytes follow a lead byte of UTF-8; -1 for a byte that cannot lead.
inline int Utf8ContinuationCount(unsigned char lead) {
  if (lead < 0x80) return 0;
  if ((lead & 0xE0) == 0xC0) return 1;
  if ((lead & 0xF0) == 0xE0) return 2;
  if ((lead & 0xF8) == 0xF0) return 3;
  return -1;
}

// Malformed sequences (overlong forms, surrogates, values beyond U+10FFFF, cut sequences, stray bytes)
// become U+FFFD; the byte that cut a sequence short starts the next one.
inline std::u16string FromUtf8(std::string_view bytes) {
  constexpr char32_t Replacement = 0xFFFD;
  constexpr char32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
  std::u16string text;
  for (size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i++]);
    const int count = Utf8ContinuationCount(lead);
    char32_t c = Replacement;
    if (count >= 0) {
      c = lead & (0x7F >> count);
      int n = 0;
      for (; n < count && i < bytes.size() && (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80; ++n)
        c = (c << 6) | (static_cast<unsigned char>(bytes[i++]) & 0x3F);
      if (n < count || c < Smallest[count] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) c = Replacement;
    }
    if (c < 0x10000) {
      text += static_cast<char16_t>(c);
    } else {
      text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return text;
}

}  // namespace Platform
