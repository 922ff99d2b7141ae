#pragma once
// Text on the widget layer: the font, colour and layout a control writes with,
// the static text control and the one-line edit field.
#include <cstddef>
#include <cstdint>
#include <string>

#include "soccer/frontend/UIControl.h"

class CFont;

class CUITextProperties {
 public:
  CUITextProperties(const CFont* font, platform::COLORREF colour, std::uint32_t format)
      : m_font(font), m_colour(colour), m_format(format) {}
  virtual ~CUITextProperties() = default;

  // Writes `text` (UTF-8, or Windows-1252 where it is not valid UTF-8) into
  // the rectangle with a transparent background.
  void DrawTextIn(platform::HDC dc, const std::string& text, platform::Rect rect, std::uint32_t format) const;
  void DrawTextIn(platform::HDC dc, const std::string& text, platform::Rect rect) const {
    DrawTextIn(dc, text, rect, m_format);
  }
  // The width the text takes in this font.
  int TextWidth(platform::HDC dc, const std::string& text) const;

  const CFont* m_font;
  platform::COLORREF m_colour;
  std::uint32_t m_format;
};

class CUIText : public CUIControl, public CUITextProperties {
 public:
  CUIText(platform::Point position, UIRect bounds, std::string text, const CFont* font, platform::COLORREF colour,
          std::uint32_t format);

  // The text in the rectangle origin + position + bounds.
  void DrawTextPart(platform::HDC dc, platform::Point origin) override;

  platform::Rect TextRect(platform::Point origin) const;

  std::string m_text;
};

// A one-line field the user types into while the mouse is over it (the
// keyboard follows the mouse). The text is kept in Windows-1252, the code page
// of the game's key input; characters are only appended and taken off the end.
class CUIEdit : public CUIText {
 public:
  // Longer texts than this are not typed in: a host name has at most 253
  // characters, a telephone number far fewer.
  static constexpr std::size_t kDefaultMaxLength = 253;

  CUIEdit(platform::Point position, UIRect bounds, std::string text, CSurface* hiPicture,
          std::size_t maxLength = kDefaultMaxLength);

  void DrawPicturePart(CDirectDrawSurface& surface, platform::Point origin) override;
  // While hovered the text ends in the caret "_"; when that is wider than the
  // field it is right-aligned so that the end stays in view.
  void DrawTextPart(platform::HDC dc, platform::Point origin) override;
  // Backspace (8) takes the last `repeat` characters off; a printable
  // Windows-1252 character is appended `repeat` times, up to the length limit;
  // everything else is ignored.
  void OnChar(std::uint32_t code, std::uint32_t repeat) override;

  CSurface* m_hiPicture;
  std::size_t m_maxLength;
};
