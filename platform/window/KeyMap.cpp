/*
 * Turns SDL key events and typed text into Windows virtual-key codes and Windows-1252 bytes. A key
 * is looked up in stages, by the letter it types, by its position, then by its punctuation, and
 * the first stage that knows it decides. The overload with numLock runs that lookup first and then
 * rewrites numeric pad results. Text takes a separate path, one character at a time. Nothing is
 * remembered between calls.
 */
#include "platform/window/KeyMap.h"

#include <SDL.h>

#include <array>

#include "platform/base/Text.h"
#include "platform/window/Messages.h"

namespace platform {

namespace {

// One row of the position table. The search stops at the first match, so a scancode should appear
// only once, while several may share a code, as both Shift keys do.
struct ScancodeKey {
  SDL_Scancode scancode;
  std::uint32_t vk;
};

// Keys known by their position.
constexpr ScancodeKey kByPosition[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN},       {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, VK_BACK},      {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_SPACE, VK_SPACE},         {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_F1, VK_F1},               {SDL_SCANCODE_F2, VK_F1 + 1},
    {SDL_SCANCODE_F3, VK_F1 + 2},           {SDL_SCANCODE_F4, VK_F1 + 3},
    {SDL_SCANCODE_F5, VK_F1 + 4},           {SDL_SCANCODE_F6, VK_F1 + 5},
    {SDL_SCANCODE_F7, VK_F1 + 6},           {SDL_SCANCODE_F8, VK_F1 + 7},
    {SDL_SCANCODE_F9, VK_F1 + 8},           {SDL_SCANCODE_F10, VK_F1 + 9},
    {SDL_SCANCODE_F11, VK_F1 + 10},         {SDL_SCANCODE_F12, VK_F1 + 11},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT}, {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},         {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_HOME, VK_HOME},           {SDL_SCANCODE_PAGEUP, VK_PRIOR},
    {SDL_SCANCODE_DELETE, VK_DELETE},       {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},       {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_LEFT, VK_LEFT},           {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_UP, VK_UP},               {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},   {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN},     {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2},    {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4},    {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6},    {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8},    {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0},        {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
    {SDL_SCANCODE_KP_COMMA, VK_SEPARATOR},  {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
    {SDL_SCANCODE_APPLICATION, VK_APPS},    {SDL_SCANCODE_LCTRL, VK_CONTROL},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},        {SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_LGUI, VK_LWIN},           {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT},        {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_RGUI, VK_RWIN},           {SDL_SCANCODE_1, '1'},
    {SDL_SCANCODE_2, '2'},                  {SDL_SCANCODE_3, '3'},
    {SDL_SCANCODE_4, '4'},                  {SDL_SCANCODE_5, '5'},
    {SDL_SCANCODE_6, '6'},                  {SDL_SCANCODE_7, '7'},
    {SDL_SCANCODE_8, '8'},                  {SDL_SCANCODE_9, '9'},
    {SDL_SCANCODE_0, '0'},
};

// Punctuation keys take the code Windows gives them on a US layout.
std::uint32_t PunctuationKey(std::int32_t keycode) {
  // Looks at the character the key types, not its place. Zero means no match and lets the caller
  // try the next stage. Both '=' and '+' are listed because some layouts have a key that types '+'
  // unshifted.
  switch (keycode) {
    case ';': return VK_OEM_1;
    case '=': case '+': return VK_OEM_PLUS;
    case ',': return VK_OEM_COMMA;
    case '-': return VK_OEM_MINUS;
    case '.': return VK_OEM_PERIOD;
    case '/': return VK_OEM_2;
    case '`': return VK_OEM_3;
    case '[': return VK_OEM_4;
    case '\\': return VK_OEM_5;
    case ']': return VK_OEM_6;
    case '\'': return VK_OEM_7;
    default: return 0;
  }
}

// Last resort for keys whose character is not in PunctuationKey. The German ß key sits at the
// minus position and so becomes VK_OEM_MINUS.
std::uint32_t PunctuationByPosition(std::int32_t scancode) {
  switch (scancode) {
    case SDL_SCANCODE_SEMICOLON: return VK_OEM_1;
    case SDL_SCANCODE_EQUALS: return VK_OEM_PLUS;
    case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
    case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
    case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH: return VK_OEM_2;
    case SDL_SCANCODE_GRAVE: return VK_OEM_3;
    case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_4;
    case SDL_SCANCODE_BACKSLASH: return VK_OEM_5;
    case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_6;
    case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;
    default: return 0;
  }
}

}  // namespace

std::uint32_t VirtualKeyFromSdl(std::int32_t sdlKeycode, std::int32_t sdlScancode) {
  // Letters come first so that the layout decides: on a German keyboard the key at position Y
  // types 'z' and gives 'Z'.
  if (sdlKeycode >= 'a' && sdlKeycode <= 'z') return static_cast<std::uint32_t>(sdlKeycode - 'a' + 'A');
  // Must run before the punctuation lookup. On a French layout the 6 key types '-', and it would
  // otherwise become VK_OEM_MINUS instead of '6'.
  for (const ScancodeKey& k : kByPosition) {
    if (k.scancode == sdlScancode) return k.vk;
  }
  // Letter keys whose layout types something else (an umlaut, say) keep their position.
  if (sdlScancode >= SDL_SCANCODE_A && sdlScancode <= SDL_SCANCODE_Z) {
    // A letter position may type punctuation: the French key at position M types ',' and gives
    // VK_OEM_COMMA. Only when that finds nothing does the position name the letter.
    const std::uint32_t punct = PunctuationKey(sdlKeycode);
    return punct ? punct : static_cast<std::uint32_t>(sdlScancode - SDL_SCANCODE_A + 'A');
  }
  if (const std::uint32_t punct = PunctuationKey(sdlKeycode)) return punct;
  return PunctuationByPosition(sdlScancode);
}

std::uint32_t VirtualKeyFromSdl(std::int32_t sdlKeycode, std::int32_t sdlScancode, bool numLock) {
  const std::uint32_t vk = VirtualKeyFromSdl(sdlKeycode, sdlScancode);
  if (numLock) return vk;
  // The second labels of the pad, 0 ... 9, then the decimal point.
  static constexpr std::uint32_t kEditing[] = {VK_INSERT, VK_END,  VK_DOWN, VK_NEXT,  VK_LEFT,
                                               VK_CLEAR,  VK_RIGHT, VK_HOME, VK_UP,   VK_PRIOR};
  // The table is indexed by digit: pad 7 is 0x67 - 0x60 = 7, which is VK_HOME. Letter and top-row
  // digit codes lie below this range, so they pass through unchanged.
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return kEditing[vk - VK_NUMPAD0];
  if (vk == VK_DECIMAL && sdlScancode == SDL_SCANCODE_KP_PERIOD) return VK_DELETE;
  return vk;
}

std::string Utf8ToWindows1252(std::string_view utf8) {
  // Typed text: characters the code page has no byte for, and malformed bytes,
  // are dropped rather than turned into something the user did not type.
  std::string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t c = 0;
    if (!NextUtf8(utf8, &pos, &c)) {
      // A malformed sequence skips a single byte, which keeps the loop moving and lets decoding
      // resume at the next valid character.
      ++pos;
      continue;
    }
    const int code = UnicodeToWindows1252(c);
    // The sign is tested before the narrowing cast, since -1 would otherwise turn into 0xFF, a
    // valid character. The euro sign, three bytes in UTF-8, comes out as the single byte 0x80.
    if (code >= 0 && IsWindows1252Defined(static_cast<std::uint8_t>(code))) out.push_back(static_cast<char>(code));
  }
  return out;
}

}  // namespace platform
