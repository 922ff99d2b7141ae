#pragma once
// Dialog template resources (RT_DIALOG, type 5) in both of their layouts: the
// classic DLGTEMPLATE and the extended DLGTEMPLATEEX. Reading is bounded by
// the resource's size; a broken template is refused with a reason.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

constexpr std::uint32_t kResourceTypeDialog = 5;
// More controls than any dialog of the game has; bigger counts are refused.
constexpr std::size_t kMaxDialogItems = 1024;

struct DialogItemTemplate {
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::uint32_t id = 0;
  // Lower-case class name; the predefined classes given by number become their
  // names: "button", "edit", "static", "listbox", "scrollbar", "combobox".
  std::string className;
  std::string text;                // UTF-8
  std::uint16_t textOrdinal = 0;   // a resource number instead of a text (icons), else 0
  std::vector<std::uint8_t> creationData;
};

struct DialogTemplate {
  bool extended = false;
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::string menu;
  std::string className;
  std::string title;  // UTF-8
  std::uint16_t pointSize = 0;
  std::uint16_t weight = 0;
  bool italic = false;
  std::string typeface;
  std::vector<DialogItemTemplate> items;
};

// Dialog styles the reader and the dialogs look at.
constexpr std::uint32_t DS_ABSALIGN = 0x01;
constexpr std::uint32_t DS_SETFONT = 0x40;
constexpr std::uint32_t DS_MODALFRAME = 0x80;
constexpr std::uint32_t DS_CENTER = 0x0800;
constexpr std::uint32_t DS_SHELLFONT = DS_SETFONT | 0x08;

bool ParseDialogTemplate(std::span<const std::uint8_t> bytes, DialogTemplate& out, std::string* error = nullptr);

}  // namespace platform
