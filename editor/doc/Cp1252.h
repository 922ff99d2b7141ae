#pragma once

#include <optional>
#include <string>
#include <string_view>

// Names in the team database are Windows-1252 bytes; the editor shows and edits
// them as UTF-8 text. The five byte values that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control characters of the same
// value, as Windows does, so that every file survives a load and save unchanged.

// Converts Windows-1252 bytes to UTF-8. Never fails.
std::string Cp1252ToUtf8(std::string_view bytes);

// Converts UTF-8 text to Windows-1252 bytes. Fails (nullopt) when the text is not
// valid UTF-8 or holds a character that has no Windows-1252 form; `bad` then
// receives the first such character as UTF-8 (or the offending bytes).
std::optional<std::string> Utf8ToCp1252(std::string_view text, std::string *bad = nullptr);
