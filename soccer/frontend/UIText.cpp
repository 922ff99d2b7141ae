/*
 * Writes text for the widget layer and handles typing into a one-line field. Each draw picks the
 * control's font into the device context, writes and puts the earlier font back. The static text
 * passes its string on as it is; the edit field keeps one Windows-1252 byte per character, so
 * lengths and deletions count bytes, and converts to UTF-8 only for drawing.
 */
#include "soccer/frontend/UIText.h"

#include <algorithm>

#include "platform/base/Text.h"
#include "platform/window/Messages.h"
#include "soccer/graphics/Gdi.h"
#include "soccer/match/Windows1252.h"

using platform::Point;

namespace {

// DEL and the five bytes Windows-1252 leaves undefined are no characters to type.
bool IsTypable(std::uint32_t code) {
  // The range test must stand before the cast, which would otherwise turn a code such as 0x141
  // into 0x41, the letter A.
  return code >= 32 && code <= 0xFF && code != 0x7F && platform::IsWindows1252Defined(static_cast<std::uint8_t>(code));
}

}  // namespace

// ---------------------------------------------------------------------------
// CUITextProperties

void CUITextProperties::DrawTextIn(platform::HDC dc, const std::string& text, platform::Rect rect,
                                   std::uint32_t format) const {
  if (dc == nullptr) return;
  // Without a usable font nothing is selected, old stays null and the text appears in whatever
  // font the context already has. Colour and background mode are left changed afterwards.
  platform::HGDIOBJ old = m_font != nullptr && m_font->Get() != nullptr ? platform::SelectObject(dc, m_font->Get())
                                                                        : nullptr;
  platform::SetBkMode(dc, platform::TRANSPARENT);
  platform::SetTextColor(dc, m_colour);
  platform::DrawTextA(dc, text.c_str(), -1, &rect, format);
  if (old != nullptr) platform::SelectObject(dc, old);
}

// Selects the same font as DrawTextIn, so that the measured width fits what is drawn. Without a
// device context the width is 0.
int CUITextProperties::TextWidth(platform::HDC dc, const std::string& text) const {
  if (dc == nullptr) return 0;
  platform::HGDIOBJ old = m_font != nullptr && m_font->Get() != nullptr ? platform::SelectObject(dc, m_font->Get())
                                                                        : nullptr;
  platform::Size size;
  platform::GetTextExtentPoint32A(dc, text.c_str(), -1, &size);
  if (old != nullptr) platform::SelectObject(dc, old);
  return size.cx;
}

// ---------------------------------------------------------------------------
// CUIText

CUIText::CUIText(Point position, UIRect bounds, std::string text, const CFont* font, platform::COLORREF colour,
                 std::uint32_t format)
    : CUIControl(position, bounds), CUITextProperties(font, colour, format), m_text(std::move(text)) {}

platform::Rect CUIText::TextRect(Point origin) const {
  const int x = origin.x + m_position.x;
  const int y = origin.y + m_position.y;
  return platform::Rect{x + m_bounds.left, y + m_bounds.top, x + m_bounds.right, y + m_bounds.bottom};
}

void CUIText::DrawTextPart(platform::HDC dc, Point origin) { DrawTextIn(dc, m_text, TextRect(origin)); }

// ---------------------------------------------------------------------------
// CUIEdit

CUIEdit::CUIEdit(Point position, UIRect bounds, std::string text, CSurface* hiPicture, std::size_t maxLength)
    : CUIText(position, bounds, std::move(text), &g_FontControls, platform::RGB(0, 0, 0),
              platform::DT_SINGLELINE | platform::DT_VCENTER),
      m_hiPicture(hiPicture),
      m_maxLength(maxLength) {
  // Holds a preset text to the same limit as typing.
  if (m_text.size() > m_maxLength) m_text.resize(m_maxLength);
}

void CUIEdit::DrawPicturePart(CDirectDrawSurface& surface, Point origin) {
  if (Has(kUIHover)) DrawUIPicture(surface, m_hiPicture, origin.x + m_position.x, origin.y + m_position.y);
}

void CUIEdit::DrawTextPart(platform::HDC dc, Point origin) {
  // DrawTextIn reads valid UTF-8 as such, so raw bytes could be mistaken: the two typed characters
  // 0xC3 and 0xA4 would show as one "ä". Converting first prevents that.
  const std::string shown = Windows1252ToUtf8(m_text);
  if (!Has(kUIHover)) {
    DrawTextIn(dc, shown, TextRect(origin));
    return;
  }
  const std::string withCaret = shown + "_";
  // The alignment is added to a copy, so m_format stays as it was and the text goes back to its
  // usual side once it fits or the mouse leaves.
  std::uint32_t format = m_format;
  if (TextWidth(dc, withCaret) > m_bounds.right - m_bounds.left) format |= platform::DT_RIGHT;
  DrawTextIn(dc, withCaret, TextRect(origin), format);
}

void CUIEdit::OnChar(std::uint32_t code, std::uint32_t repeat) {
  if (code == platform::VK_BACK) {
    // The smaller of the two counts keeps the unsigned subtraction from wrapping: five backspaces
    // on three characters leave an empty text.
    m_text.resize(m_text.size() - std::min<std::size_t>(repeat, m_text.size()));
    return;
  }
  if (!IsTypable(code)) return;
  // Tested before subtracting, because m_text can be set from outside to more than the limit. With
  // 250 of 253 characters used, a repeat of 5 appends 3; in a full field it appends none.
  const std::size_t room = m_maxLength > m_text.size() ? m_maxLength - m_text.size() : 0;
  m_text.append(std::min<std::size_t>(repeat, room), static_cast<char>(code));
}
