#pragma once
// Text encodings the game meets: Windows-1252 (the team database's names, the
// original program's texts and key input) and UTF-8 (our sources, SDL, Qt).
// One table and one UTF-8 coder for every part of the program.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The character of a Windows-1252 byte. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) give the C1 control of the same
// value, as Windows' own conversion does, so that every byte survives a round
// trip.
char32_t Windows1252ToUnicode(std::uint8_t byte);
// False for those five undefined bytes.
bool IsWindows1252Defined(std::uint8_t byte);
// The byte of a character, or -1 when Windows-1252 has none.
int UnicodeToWindows1252(char32_t c);

// Appends one character as UTF-8 (surrogates and values past U+10FFFF as U+FFFD).
void AppendUtf8(std::string& out, char32_t c);
// Decodes the UTF-8 character at *pos and moves *pos past it. False, with *pos
// unchanged, for a malformed, overlong, surrogate or truncated sequence.
bool NextUtf8(std::string_view text, std::size_t* pos, char32_t* c);
// Whether the whole text is valid UTF-8.
bool IsValidUtf8(std::string_view text);

}  // namespace platform
