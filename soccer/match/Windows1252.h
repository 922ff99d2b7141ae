#pragma once
// The team database stores its names as Windows-1252 bytes. The game keeps
// them as bytes and converts only where a name is shown.
#include <string>
#include <string_view>

// Windows-1252 bytes -> UTF-8. The five bytes that code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become U+FFFD.
std::string Windows1252ToUtf8(std::string_view bytes);

// UTF-8 -> Windows-1252. Characters the code page has no byte for, and bytes
// that are not UTF-8, become '?'.
std::string Utf8ToWindows1252(std::string_view text);
