/*
 * Converts text between the database's single-byte code page and UTF-8 one character at a time,
 * writing a substitute where there is no counterpart.
 */
#include "soccer/match/Windows1252.h"

#include <cstdint>

#include "platform/base/Text.h"

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const auto b = static_cast<std::uint8_t>(ch);
    platform::AppendUtf8(out, platform::IsWindows1252Defined(b) ? platform::Windows1252ToUnicode(b) : U'\uFFFD');
  }
  return out;
}

std::string Utf8ToWindows1252(std::string_view text) {
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t c;
    if (!platform::NextUtf8(text, &pos, &c)) {
      out.push_back('?');
      // The loop ends when pos reaches the end, so a failed decode has to move it too.
      ++pos;
      continue;
    }
    const int byte = platform::UnicodeToWindows1252(c);
    // The sign is tested before the cast: -1 would otherwise turn into byte 255.
    const bool defined = byte >= 0 && platform::IsWindows1252Defined(static_cast<std::uint8_t>(byte));
    out.push_back(defined ? static_cast<char>(byte) : '?');
  }
  return out;
}
