#pragma once
// Writes dialog template resources (the classic or the extended layout) from
// a description in code: the program's own dialogs are made this way, and so
// are the fixtures of the tests.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/DialogTemplate.h"
#include "platform/window/Messages.h"

namespace platform {

struct DialogItemSpec {
  std::uint32_t style = WS_CHILD | WS_VISIBLE;
  std::int16_t x = 0, y = 0, cx = 10, cy = 10;
  std::uint16_t id = 0;
  std::uint16_t classAtom = 0;  // 0x80 button ... 0x85 combobox, or 0 for className
  std::u16string className;
  std::u16string text;
};

struct DialogSpec {
  bool extended = false;
  std::uint32_t style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT;
  std::int16_t x = 0, y = 0, cx = 100, cy = 50;
  std::u16string title;
  std::uint16_t pointSize = 8;
  std::u16string typeface = u"MS Sans Serif";
  std::vector<DialogItemSpec> items;
};

class DialogTemplateBytes {
 public:
  void Word(std::uint16_t v) {
    m_b.push_back(static_cast<std::uint8_t>(v));
    m_b.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  void Dword(std::uint32_t v) {
    Word(static_cast<std::uint16_t>(v));
    Word(static_cast<std::uint16_t>(v >> 16));
  }
  void Text(const std::u16string& s) {
    for (char16_t c : s) Word(c);
    Word(0);
  }
  void Align() {
    while (m_b.size() % 4 != 0) m_b.push_back(0);
  }
  std::vector<std::uint8_t> m_b;
};

inline std::vector<std::uint8_t> WriteDialogTemplate(const DialogSpec& d) {
  DialogTemplateBytes b;
  if (d.extended) {
    b.Word(1);
    b.Word(0xFFFF);
    b.Dword(0);  // help id
    b.Dword(0);  // extended style
    b.Dword(d.style);
  } else {
    b.Dword(d.style);
    b.Dword(0);
  }
  b.Word(static_cast<std::uint16_t>(d.items.size()));
  for (std::int16_t v : {d.x, d.y, d.cx, d.cy}) b.Word(static_cast<std::uint16_t>(v));
  b.Word(0);  // no menu
  b.Word(0);  // the standard dialog class
  b.Text(d.title);
  if ((d.style & DS_SETFONT) != 0) {
    b.Word(d.pointSize);
    if (d.extended) {
      b.Word(400);
      b.m_b.push_back(0);
      b.m_b.push_back(0);
    }
    b.Text(d.typeface);
  }
  for (const DialogItemSpec& item : d.items) {
    b.Align();
    if (d.extended) {
      b.Dword(0);
      b.Dword(0);
      b.Dword(item.style);
    } else {
      b.Dword(item.style);
      b.Dword(0);
    }
    for (std::int16_t v : {item.x, item.y, item.cx, item.cy}) b.Word(static_cast<std::uint16_t>(v));
    if (d.extended) b.Dword(item.id);
    else b.Word(item.id);
    if (item.classAtom != 0) {
      b.Word(0xFFFF);
      b.Word(item.classAtom);
    } else {
      b.Text(item.className);
    }
    b.Text(item.text);
    b.Word(0);  // no creation data
  }
  return b.m_b;
}

}  // namespace platform
