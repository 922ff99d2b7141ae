#pragma once
// A settings file in the INI style that ports of classic games use:
//
//   ; a comment
//   [window]
//   scale = 0
//
// The keys a program knows are declared up front (section, name, kind,
// default, range, the comment written above it). Reading keeps every line of
// the file, so that writing it back changes only the values that were set and
// adds the keys that are missing, each with its comment and default; what the
// user wrote (comments, order, keys of other versions) stays. Values for one
// run only (the command line) are overrides and are never written.
//
// The file is outside input: it is refused above kMaxSettingsFileSize, and a
// line that is not understood, an unknown key or a bad value is reported as a
// warning ("soccer.ini:7: ...") and leaves the key at its default.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace platform {

enum class SettingKind { kText, kBool, kInt };

struct SettingKey {
  std::string section;
  std::string name;
  SettingKind kind = SettingKind::kText;
  std::string defaultValue;  // as written in the file; a boolean is "0" or "1"
  int minimum = 0, maximum = 0;  // the accepted range of a whole number
  std::string comment;           // one line, written above the key
};

inline constexpr std::size_t kMaxSettingsFileSize = 64 * 1024;

class SettingsFile {
 public:
  SettingsFile() = default;
  // `header` is written at the top of a new file, one comment line each.
  SettingsFile(std::vector<SettingKey> keys, std::vector<std::string> header);

  // Reads `path`. A file that is not there is no error (Exists() stays false).
  // False with the reason in *error when it cannot be read: the values stay as
  // they were and the file must not be written over. Problems inside the file
  // go to *warnings, one line each.
  bool Load(const std::string& path, std::string* error, std::vector<std::string>* warnings);
  // Takes the text of a file named `name` (for the warnings), as Load does.
  void Parse(const std::string& text, const std::string& name, std::vector<std::string>* warnings);
  // Writes the file (replacing it whole, never half-written); the folder must exist.
  bool Save(const std::string& path, std::string* error) const;
  // The text Save writes.
  std::string Contents() const;

  // The file existed when it was read; every declared key is in it.
  bool Exists() const { return m_exists; }
  bool Complete() const;

  // The value for this run: the override, else the file's value when it is
  // valid, else the default. Asking for an undeclared key is a programming
  // error and gives "" / false / 0.
  std::string Text(const std::string& section, const std::string& name) const;
  bool Bool(const std::string& section, const std::string& name) const;
  int Int(const std::string& section, const std::string& name) const;

  // A value for the file, written by the next Save. False (nothing changed)
  // for an undeclared key or a value its kind does not accept.
  bool Set(const std::string& section, const std::string& name, const std::string& value);
  // A value for this run only. False as for Set.
  bool Override(const std::string& section, const std::string& name, const std::string& value);

  // Whether `value` is acceptable for `key`; a reason in *problem when not.
  static bool Accepts(const SettingKey& key, const std::string& value, std::string* problem);
  const std::vector<SettingKey>& Keys() const { return m_keys; }

 private:
  struct Line {
    std::string text;     // as in the file (for a key, rebuilt when its value is set)
    std::string section;  // the section it stands in
    std::string name;     // empty unless it is a key line
    std::string value;
  };
  const SettingKey* Find(const std::string& section, const std::string& name) const;
  std::string Key(const std::string& section, const std::string& name) const;
  std::vector<std::string> Render() const;

  std::vector<SettingKey> m_keys;
  std::vector<std::string> m_header;
  std::vector<Line> m_lines;
  std::map<std::string, std::string> m_values;     // valid values from the file or Set
  std::map<std::string, std::string> m_overrides;  // this run only
  bool m_exists = false;
};

}  // namespace platform
