/*
 * Writes a desktop entry that starts a program. WriteShellLink checks its arguments, makes the
 * target absolute, derives the name, folder and icon from the paths, has DesktopEntryText build
 * the text, and puts it in place through a temporary file and a rename. A program path passes two
 * layers on the way: ExecValueFor quotes it as an argument, then EscapeEntryValue escapes the
 * result like the other string values. No state is kept between calls, and errno has to be taken
 * before any clean-up call can change it.
 */
#include "platform/shell/ShellLink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/base/Text.h"
#include "platform/shell/ShellErrors.h"

namespace platform {

namespace {

// Folds ASCII letters only, whatever the locale. The size test comes first because the subtraction
// below would otherwise reach before the start of the text.
bool EndsWithNoCase(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  return std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                    [](char a, char b) {
                      auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
                      return lower(a) == lower(b);
                    });
}

// Characters that make the desktop entry rules ask for a quoted argument.
bool IsReserved(char c) {
  // "%" is not in the list: ExecValueFor doubles it, which needs no quotes.
  return std::string_view(" \t\n\"'\\><~|&;$*?#()`").find(c) != std::string_view::npos;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Keeps at least one character, so "/soccer" gives "/" and not an empty string; a bare name gives
// ".".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, std::max<std::size_t>(slash, 1));
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether an entry can carry the text: UTF-8, and no control character but
// those with an escape.
bool Representable(std::string_view text) {
  if (!IsValidUtf8(text)) return false;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Compared as unsigned, since where char is signed the bytes of a multi-byte UTF-8 character
    // are negative and would count as control characters.
    if ((u < 0x20 && c != '\n' && c != '\t' && c != '\r') || u == 0x7F) return false;
  }
  return true;
}

// An empty result means that getcwd failed, with the reason still in errno. Parts such as ".." are
// left in the path.
std::string Absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  std::vector<char> cwd(4096);
  if (getcwd(cwd.data(), cwd.size()) == nullptr) return {};
  std::string base(cwd.data());
  if (base.size() > 1) base += '/';
  return base + path;
}

}  // namespace

std::string LinkEntryPath(std::string_view link) {
  if (EndsWithNoCase(link, ".lnk")) return std::string(link.substr(0, link.size() - 4)) + ".desktop";
  if (EndsWithNoCase(link, ".desktop")) return std::string(link);
  return std::string(link) + ".desktop";
}

std::string EscapeEntryValue(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      // Only a leading space needs the escape, because readers skip blanks after the "=".
      case ' ':
        out += i == 0 ? "\\s" : " ";
        break;
      default: out += c; break;
    }
  }
  return out;
}

// The path "/opt/a$b" needs quotes, so the first layer gives "/opt/a\$b" within quotes and
// EscapeEntryValue then doubles the backslash: "/opt/a\\$b".
std::string ExecValueFor(std::string_view program) {
  const bool quote = std::any_of(program.begin(), program.end(), IsReserved);
  std::string argument;
  if (quote) argument += '"';
  for (char c : program) {
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) argument += '\\';
    argument += c;
    if (c == '%') argument += '%';
  }
  if (quote) argument += '"';
  return EscapeEntryValue(argument);
}

std::string ProgramIcon(const std::string& program) {
  std::string name = BaseName(program);
  const std::size_t dot = name.rfind('.');
  // A dot in first place is part of the name, so ".soccer" stays whole; "soccer.bin" becomes
  // "soccer".
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  if (name.empty()) return {};
  const std::string folder = FolderOf(program);
  for (const char* size : {"256x256", "128x128", "64x64", "48x48", "32x32", "16x16"}) {
    const std::string icon = folder + "/icons/hicolor/" + size + "/apps/" + name + ".png";
    if (IsRegularFile(icon)) return icon;
  }
  return {};
}

std::string DesktopEntryText(const ShellLinkEntry& entry) {
  std::string text = "[Desktop Entry]\nType=Application\n";
  text += "Name=" + EscapeEntryValue(entry.name) + "\n";
  text += "Exec=" + ExecValueFor(entry.target) + "\n";
  text += "Path=" + EscapeEntryValue(entry.workingDirectory) + "\n";
  if (!entry.icon.empty()) text += "Icon=" + EscapeEntryValue(entry.icon) + "\n";
  text += "Terminal=false\n";
  if (!entry.categories.empty()) {
    text += "Categories=";
    // Names go in unescaped, which relies on the caller having checked them with IsCategoryName.
    // "Game" and "SportsGame" give "Game;SportsGame;".
    for (const std::string& category : entry.categories) text += category + ";";
    text += "\n";
  }
  return text;
}

bool IsCategoryName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

HRESULT WriteShellLink(const std::string& linkPath, const std::string& target,
                       const std::vector<std::string>& categories) {
  if (target.empty() || linkPath.empty()) return E_INVALIDARG;
  if (!std::all_of(categories.begin(), categories.end(), [](const std::string& c) { return IsCategoryName(c); })) {
    return E_INVALIDARG;
  }
  const std::string program = Absolute(target);
  if (program.empty()) return HResultFromErrno(errno);
  const std::string entryPath = LinkEntryPath(linkPath);
  std::string name = BaseName(entryPath);
  // LinkEntryPath has ensured an ending of this length, in whatever case, so the size cannot wrap.
  // A link called just ".lnk" leaves an empty name and is refused.
  name.resize(name.size() - std::string_view(".desktop").size());
  if (name.empty()) return E_INVALIDARG;

  ShellLinkEntry entry;
  entry.name = name;
  entry.target = program;
  entry.workingDirectory = FolderOf(program);
  if (entry.workingDirectory.back() != '/') entry.workingDirectory += '/';
  entry.icon = ProgramIcon(program);
  entry.categories = categories;
  // The working directory needs no check of its own: it is the target up to a slash.
  if (!Representable(entry.name) || !Representable(entry.target) || !Representable(entry.icon)) return E_INVALIDARG;
  const std::string text = DesktopEntryText(entry);

  // A hidden temporary file in the same folder, so that the rename replaces
  // the old entry in one step.
  std::string temporary = FolderOf(entryPath) + "/." + BaseName(entryPath) + ".XXXXXX";
  // mkstemp writes the chosen name over the X's in the string, so the later unlink and rename
  // calls act on the file it made.
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return HResultFromErrno(errno);
  // Takes the error by value, so that close and unlink cannot change the errno that is reported.
  auto fail = [&](int error) {
    close(fd);
    unlink(temporary.c_str());
    return HResultFromErrno(error);
  };
  std::size_t written = 0;
  while (written < text.size()) {
    // write may take fewer bytes than it was given, so the loop goes on from what was written; an
    // interrupted call is simply repeated.
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    written += static_cast<std::size_t>(n);
  }
  // Desktops start only entries that may be executed.
  if (fchmod(fd, 0755) != 0 || fsync(fd) != 0) return fail(errno);
  // Does not go through fail, which would close the descriptor a second time.
  if (close(fd) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    return HResultFromErrno(error);
  }
  // Comes after fsync and close, so the entry's name moves to the new file only when its contents
  // have been flushed.
  if (rename(temporary.c_str(), entryPath.c_str()) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    return HResultFromErrno(error);
  }
  return S_OK;
}

}  // namespace platform
