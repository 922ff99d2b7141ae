/*
 * Builds three dialog templates as byte vectors in memory and registers them as dialog resources
 * of the program's module. Each template function passes a style, a size and a list of controls to
 * Build, which serialises them through Writer. Registration has to come before a dialog is created
 * from its number; ShowMissingFilesDialog, for one, falls back to a message box when it finds no
 * template.
 */
#include "soccer/app/ProgramDialogs.h"

#include <string>

#include "platform/pe/ResourceModule.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/Messages.h"
#include "soccer/app/StartupTexts.h"

using namespace platform;

namespace {

constexpr std::uint32_t SS_LEFT = 0x0;
constexpr std::uint32_t BS_PUSHBUTTON = 0x0;
constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x1;
constexpr std::uint32_t WS_TABSTOP = 0x00010000;
constexpr std::uint32_t LVS_REPORT = 0x1;
constexpr std::uint16_t kButtonAtom = 0x80;
constexpr std::uint16_t kStaticAtom = 0x82;

struct Item {
  std::uint32_t style;
  std::int16_t x, y, cx, cy;
  std::uint16_t id;
  std::uint16_t atom;     // a predefined class, or 0 for `className`
  const char* className;  // ASCII
  std::string text;       // UTF-8
};

// Appends little-endian values whatever the host's byte order: Word(0x1234) stores 34 12, and
// Dword stores its low word first.
class Writer {
 public:
  void Word(std::uint16_t v) {
    m_bytes.push_back(static_cast<std::uint8_t>(v));
    m_bytes.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  void Dword(std::uint32_t v) {
    Word(static_cast<std::uint16_t>(v));
    Word(static_cast<std::uint16_t>(v >> 16));
  }
  void Text(const std::string& utf8) {
    std::u16string text;
    // Text that fails to convert leaves just the terminator, so the fields after it can still be
    // found.
    if (Utf8ToUtf16(utf8, &text)) {
      for (char16_t c : text) Word(c);
    }
    Word(0);
  }
  // Pads relative to the start of the template: 30 bytes grow to 32, while 32 stay as they are.
  void Align() {
    while (m_bytes.size() % 4 != 0) m_bytes.push_back(0);
  }
  std::vector<std::uint8_t> m_bytes;
};

std::vector<std::uint8_t> Build(std::uint32_t style, std::int16_t cx, std::int16_t cy, const std::vector<Item>& items) {
  Writer w;
  // DS_SETFONT announces the point size and typeface written after the title; without the flag a
  // reader would take them for the first control.
  w.Dword(style | DS_SETFONT);
  w.Dword(0);
  w.Word(static_cast<std::uint16_t>(items.size()));
  for (std::int16_t v : {std::int16_t(0), std::int16_t(0), cx, cy}) w.Word(static_cast<std::uint16_t>(v));
  w.Word(0);  // no menu
  w.Word(0);  // the standard dialog class
  w.Text(kProductName);
  w.Word(8);
  w.Text("MS Sans Serif");
  for (const Item& item : items) {
    // Each control must start on a 4-byte boundary, and the strings before it can end off one.
    w.Align();
    w.Dword(item.style);
    w.Dword(0);
    for (std::int16_t v : {item.x, item.y, item.cx, item.cy}) w.Word(static_cast<std::uint16_t>(v));
    w.Word(item.id);
    if (item.atom != 0) {
      // 0xFFFF marks the next word as a class atom instead of the first character of a class name.
      w.Word(0xFFFF);
      w.Word(item.atom);
    } else {
      w.Text(item.className);
    }
    w.Text(item.text);
    w.Word(0);  // no creation data
  }
  return w.m_bytes;
}

constexpr std::uint32_t kDialogStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER;
constexpr std::uint32_t kChild = WS_CHILD | WS_VISIBLE;

}  // namespace

std::vector<std::uint8_t> LoadingNoticeTemplate() {
  return Build(kDialogStyle, 314, 20,
               {{kChild | SS_LEFT, 4, 6, 70, 8, 0xFFFF, kStaticAtom, nullptr, "Spiel wird geladen..."},
                {kChild, 78, 3, 232, 14, static_cast<std::uint16_t>(kLoadingProgressId), 0, "msctls_progress32", ""}});
}

std::vector<std::uint8_t> MissingFilesTemplate() {
  // WS_SYSMENU adds the close button, which the dialog's procedure treats as quitting. The right
  // button ends at 292 + 50 = 342, level with the list's edge at 7 + 335.
  return Build(kDialogStyle | WS_SYSMENU, 349, 141,
               {{kChild | SS_LEFT, 7, 7, 335, 8, 0xFFFF, kStaticAtom, nullptr, kMissingFilesHeading},
                {kChild | WS_BORDER | LVS_REPORT, 7, 20, 335, 91, static_cast<std::uint16_t>(kMissingFilesListId), 0,
                 "SysListView32", ""},
                {kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 238, 120, 50, 14, static_cast<std::uint16_t>(kContinueId),
                 kButtonAtom, nullptr, kContinueButton},
                {kChild | WS_TABSTOP | BS_PUSHBUTTON, 292, 120, 50, 14, static_cast<std::uint16_t>(kQuitId),
                 kButtonAtom, nullptr, kQuitButton}});
}

std::vector<std::uint8_t> PreparingNoticeTemplate() {
  return Build(kDialogStyle, 186, 20,
               {{kChild | SS_LEFT, 7, 6, 172, 8, 0xFFFF, kStaticAtom, nullptr, "Spielstart wird vorbereitet..."}});
}

void RegisterProgramDialogs() {
  RegisterProgramResource(kRtDialog, kLoadingNoticeDialog, LoadingNoticeTemplate());
  RegisterProgramResource(kRtDialog, kMissingFilesDialog, MissingFilesTemplate());
  RegisterProgramResource(kRtDialog, kPreparingNoticeDialog, PreparingNoticeTemplate());
}
