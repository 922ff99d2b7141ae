#pragma once
// Shell links as freedesktop desktop entries. A link "X.lnk" is stored as the
// desktop entry "X.desktop" beside where the link would be: LinkEntryPath
// makes that name for both the code that writes links and the code that
// looks for them. The entry starts its target from the target's folder, as
// a link's working directory does, and shows the target's own icon where
// the program has one.
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/HResult.h"

namespace platform {

// The desktop entry that stands for a link path or name: a final ".lnk" (in
// any case) becomes ".desktop"; a name that already ends in ".desktop" stays;
// anything else gets ".desktop" added.
std::string LinkEntryPath(std::string_view link);

// The Exec value that runs one program path: quoted when it holds a reserved
// character, with the characters the quotes do not protect escaped, "%"
// doubled, and then escaped as every string value is (so a backslash in the
// path becomes four).
std::string ExecValueFor(std::string_view program);
// A string value as a desktop entry stores it: backslash, newline, tab and
// carriage return escaped, a leading space as \s.
std::string EscapeEntryValue(std::string_view text);

// The icon a program shows: <folder>/icons/hicolor/<size>/apps/<name>.png
// beside it (the largest size there is; <name> is the program's file name
// without its extension), or empty when it has none.
std::string ProgramIcon(const std::string& program);

struct ShellLinkEntry {
  std::string name;              // shown in the menu
  std::string target;            // absolute path of the program
  std::string workingDirectory;  // with a trailing slash
  std::string icon;              // absolute path, or empty
  // Where the menus file the entry ("Game", "SportsGame"); none: no
  // Categories line, and the desktop files it under "Other".
  std::vector<std::string> categories;
};
// The whole text of the entry.
std::string DesktopEntryText(const ShellLinkEntry& entry);

// Whether a desktop-entry category name can be written as it is: ASCII
// letters, digits, "-" and "_" ("Game", "X-Korvalen").
bool IsCategoryName(std::string_view name);

// Creates or replaces the link at `linkPath` (mapped by LinkEntryPath) to
// `target`, filed under `categories`: the entry is written to a temporary
// file beside it and renamed over the old one, so that a failed write leaves
// the old entry whole. A relative target is taken from the working
// directory. E_INVALIDARG for an empty target, one that is not UTF-8 or
// holds control characters that an entry cannot carry, or a category that is
// no category name; the HRESULT of the failing call otherwise.
HRESULT WriteShellLink(const std::string& linkPath, const std::string& target,
                       const std::vector<std::string>& categories = {});

}  // namespace platform
