#pragma once
// What SDL's keys and text become in the game's terms: Windows virtual-key
// codes and Windows-1252 characters. Plain functions of SDL's numbers (the
// values of SDL_Keycode and SDL_Scancode) so that they can be tested alone.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The virtual-key code of a key, 0 for keys the game's keyboard never had.
// Letters follow the keyboard layout (the key that types "a" is 'A'); digits,
// numeric pad, function and editing keys follow the key's position.
std::uint32_t VirtualKeyFromSdl(std::int32_t sdlKeycode, std::int32_t sdlScancode);
// The same with the state of Num Lock: with it off the numeric pad's digit and
// decimal keys are the editing and arrow keys printed on them (7 is Home, 1 End,
// the decimal point Delete, 3 Page Down, 5 Clear ...), as Windows reports them.
std::uint32_t VirtualKeyFromSdl(std::int32_t sdlKeycode, std::int32_t sdlScancode, bool numLock);

// UTF-8 text to Windows-1252 bytes; characters the code page lacks and broken
// sequences are left out.
std::string Utf8ToWindows1252(std::string_view utf8);

}  // namespace platform
