/*
 * Converts names between database bytes and UTF-8 one character at a time; the way back gives no
 * partial text.
 */
#include "editor/doc/Cp1252.h"

#include <cstdint>

#include "platform/base/Text.h"

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) platform::AppendUtf8(out, platform::Windows1252ToUnicode(static_cast<std::uint8_t>(ch)));
  return out;
}

std::optional<std::string> Utf8ToCp1252(std::string_view text, std::string *bad) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    char32_t c = 0;
    const bool valid = platform::NextUtf8(text, &pos, &c);
    const int byte = valid ? platform::UnicodeToWindows1252(c) : -1;
    if (byte < 0) {
      // A valid character is reported whole, such as the three bytes of U+2192; after a decoding
      // failure just the first byte is.
      if (bad) *bad = std::string(text.substr(start, valid ? pos - start : 1));
      return std::nullopt;
    }
    out += static_cast<char>(byte);
  }
  return out;
}
