/*
 * Converts single characters between Windows-1252 bytes and Unicode, and reads and writes them as
 * UTF-8. The one table serves both directions of the code page, so a byte turned into a character
 * and back comes out the same. The UTF-8 reader takes one character at a time from a position the
 * caller holds, and the whole-text check is that reader run to the end.
 */
#include "platform/base/Text.h"

namespace platform {
namespace {

// Bytes 0x80 ... 0x9F; the rest of the code page is Latin-1.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

char32_t Windows1252ToUnicode(std::uint8_t byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : static_cast<char32_t>(byte);
}

bool IsWindows1252Defined(std::uint8_t byte) {
  return !(byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D);
}

// Searches the table from value to index: U+2122 stands at index 25 and so gives 0x99. U+0080 is
// not in the table and gives -1.
int UnicodeToWindows1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == c) return 0x80 + i;
  }
  return -1;
}

void AppendUtf8(std::string& out, char32_t c) {
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool NextUtf8(std::string_view text, std::size_t* pos, char32_t* c) {
  std::size_t i = *pos;
  if (i >= text.size()) return false;
  const auto b = static_cast<unsigned char>(text[i]);
  char32_t value;
  std::size_t extra;
  // The least value that needs this length: C0 80 decodes to 0, below 0x80, and is refused as
  // overlong.
  char32_t minimum;
  if (b < 0x80) {
    value = b, extra = 0, minimum = 0;
  } else if ((b & 0xE0) == 0xC0) {
    value = b & 0x1F, extra = 1, minimum = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    value = b & 0x0F, extra = 2, minimum = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    value = b & 0x07, extra = 3, minimum = 0x10000;
  } else {
    return false;
  }
  // The position is inside the text here, so the subtraction cannot wrap; a two-byte lead as the
  // last byte gives 1 >= 1 and fails.
  if (extra >= text.size() - i) return false;
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto cont = static_cast<unsigned char>(text[i + k]);
    if ((cont & 0xC0) != 0x80) return false;
    value = (value << 6) | (cont & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
  *c = value;
  *pos = i + extra + 1;
  return true;
}

bool IsValidUtf8(std::string_view text) {
  std::size_t pos = 0;
  char32_t c;
  while (pos < text.size()) {
    if (!NextUtf8(text, &pos, &c)) return false;
  }
  return true;
}

}  // namespace platform
