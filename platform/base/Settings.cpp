/*
 * Keeps an ini file as a list of lines beside the values read from it, so that saving preserves
 * comments, order and lines it does not understand. Parse fills m_lines and m_values, and Set
 * keeps the two in step. Override stores into a third map, which Text asks first and Render never
 * reads. Values pass Accepts before they enter either map. Render works on a copy of the lines and
 * adds the keys that have none.
 */
#include "platform/base/Settings.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>

#include "platform/base/FileIo.h"

namespace platform {

namespace {

// The lambda takes an unsigned char because tolower is undefined for the negative values a plain
// char can have.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The boolean spellings people write; "" when `value` is none of them.
std::string BoolValue(const std::string& value) {
  const std::string v = Lower(value);
  if (v == "1" || v == "true" || v == "yes" || v == "on") return "1";
  if (v == "0" || v == "false" || v == "no" || v == "off") return "0";
  return {};
}

std::string KeyLine(const std::string& name, const std::string& value) { return name + " = " + value; }

}  // namespace

SettingsFile::SettingsFile(std::vector<SettingKey> keys, std::vector<std::string> header)
    : m_keys(std::move(keys)), m_header(std::move(header)) {}

// The newline keeps the two parts apart, so "ab" with "c" and "a" with "bc" give different keys.
// Lower makes section and name match in any case.
std::string SettingsFile::Key(const std::string& section, const std::string& name) const {
  return Lower(section) + '\n' + Lower(name);
}

// The pointer leads into m_keys, so it must not outlive this object.
const SettingKey* SettingsFile::Find(const std::string& section, const std::string& name) const {
  const std::string wanted = Key(section, name);
  for (const SettingKey& key : m_keys) {
    if (Key(key.section, key.name) == wanted) return &key;
  }
  return nullptr;
}

bool SettingsFile::Accepts(const SettingKey& key, const std::string& value, std::string* problem) {
  auto refuse = [problem](std::string reason) {
    if (problem != nullptr) *problem = std::move(reason);
    return false;
  };
  switch (key.kind) {
    case SettingKind::kBool:
      if (BoolValue(value).empty()) return refuse(key.name + " must be 1 or 0, not '" + value + "'");
      return true;
    case SettingKind::kInt: {
      long long n = 0;
      const char* end = value.data() + value.size();
      // from_chars takes no leading blank or plus sign and stops at the first character that is no
      // digit, so "12x" leaves ptr before end and is refused. A number too large for long long is
      // reported in ec.
      const auto [ptr, ec] = std::from_chars(value.data(), end, n);
      if (value.empty() || ec != std::errc{} || ptr != end || n < key.minimum || n > key.maximum) {
        return refuse(key.name + " must be a whole number from " + std::to_string(key.minimum) + " to " +
                      std::to_string(key.maximum) + ", not '" + value + "'");
      }
      return true;
    }
    case SettingKind::kText:
      // A line break would turn into a second line of the file at the next save and be read back
      // as something else.
      if (value.find('\n') != std::string::npos || value.find('\0') != std::string::npos) {
        return refuse(key.name + " must be one line");
      }
      return true;
  }
  return refuse("unknown kind");
}

bool SettingsFile::Load(const std::string& path, std::string* error, std::vector<std::string>* warnings) {
  struct stat info {};
  // Only ENOENT counts as a first run. Any other failure goes on to ReadWholeFile, which reports
  // it.
  if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) {
    // Nothing there: a first run.
    m_exists = false;
    return true;
  }
  std::vector<std::uint8_t> bytes;
  // Returns before Parse, so lines and values from an earlier load survive a failed one.
  if (!ReadWholeFile(path, &bytes, error, kMaxSettingsFileSize)) return false;
  m_exists = true;
  Parse(std::string(bytes.begin(), bytes.end()), path, warnings);
  return true;
}

// Replaces lines and values but leaves m_overrides alone, so the overrides outlast a reload.
void SettingsFile::Parse(const std::string& text, const std::string& name, std::vector<std::string>* warnings) {
  m_lines.clear();
  m_values.clear();
  std::string section;
  std::size_t start = 0;
  int number = 0;
  auto warn = [&](const std::string& what) {
    if (warnings != nullptr) warnings->push_back(name + ":" + std::to_string(number) + ": " + what);
  };
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string raw = text.substr(start, end - start);
    // For a last line without a line break, end is the text's size and this steps past it, which
    // ends the loop. A final line break adds no empty line.
    start = end + 1;
    ++number;
    // Accepts files with Windows line endings; Contents writes them back with a plain line break.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    Line line{raw, section, {}, {}};
    const std::string trimmed = Trim(raw);
    if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') {
      m_lines.push_back(line);
      continue;
    }
    if (trimmed.front() == '[') {
      // "[]" has only two characters and is refused. After a refused line, the settings that
      // follow still belong to the section before it.
      if (trimmed.back() != ']' || trimmed.size() < 3) {
        warn("not a [section] line; ignored");
      } else {
        section = Trim(trimmed.substr(1, trimmed.size() - 2));
        line.section = section;
      }
      m_lines.push_back(line);
      continue;
    }
    // Only the first equals sign splits the line, so "folder = a=b" gives the value "a=b".
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string::npos || Trim(trimmed.substr(0, equals)).empty()) {
      warn("not a 'name = value' line; ignored");
      m_lines.push_back(line);
      continue;
    }
    line.name = Trim(trimmed.substr(0, equals));
    line.value = Trim(trimmed.substr(equals + 1));
    // Stored before the checks, so that a line with an unknown name or a refused value is still
    // there after a save.
    m_lines.push_back(line);
    const SettingKey* key = Find(section, line.name);
    if (key == nullptr) {
      warn("unknown setting '" + line.name + "'" + (section.empty() ? "" : " in [" + section + "]") + "; ignored");
      continue;
    }
    std::string problem;
    if (!Accepts(*key, line.value, &problem)) {
      warn(problem + "; using " + key->defaultValue);
      continue;
    }
    // A later accepted line of the same key replaces an earlier one. "yes" is stored as "1" here,
    // while the line keeps the user's spelling.
    m_values[Key(key->section, key->name)] = key->kind == SettingKind::kBool ? BoolValue(line.value) : line.value;
  }
}

// Goes by the names on the lines, whatever their values. A setting that is commented out has no
// name and counts as missing.
bool SettingsFile::Complete() const {
  for (const SettingKey& key : m_keys) {
    const std::string wanted = Key(key.section, key.name);
    if (std::none_of(m_lines.begin(), m_lines.end(),
                     [&](const Line& l) { return !l.name.empty() && Key(l.section, l.name) == wanted; })) {
      return false;
    }
  }
  return true;
}

// An override wins over the file's value, and that over the default. An unknown key gives an empty
// text, which Bool turns into false and Int into 0.
std::string SettingsFile::Text(const std::string& section, const std::string& name) const {
  const SettingKey* key = Find(section, name);
  if (key == nullptr) return {};
  const std::string k = Key(section, name);
  if (auto it = m_overrides.find(k); it != m_overrides.end()) return it->second;
  if (auto it = m_values.find(k); it != m_values.end()) return it->second;
  return key->defaultValue;
}

bool SettingsFile::Bool(const std::string& section, const std::string& name) const {
  return BoolValue(Text(section, name)) == "1";
}

int SettingsFile::Int(const std::string& section, const std::string& name) const {
  const std::string text = Text(section, name);
  int n = 0;
  // n stays 0 when the text does not start with a number, as from_chars leaves it alone on
  // failure.
  std::from_chars(text.data(), text.data() + text.size(), n);
  return n;
}

bool SettingsFile::Set(const std::string& section, const std::string& name, const std::string& value) {
  const SettingKey* key = Find(section, name);
  if (key == nullptr || !Accepts(*key, value, nullptr)) return false;
  const std::string stored = key->kind == SettingKind::kBool ? BoolValue(value) : value;
  const std::string k = Key(section, name);
  // When no line has the key, the value stands only here until Render adds a line for it.
  m_values[k] = stored;
  // The last line of the key counts, as when the file is read.
  for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it) {
    if (!it->name.empty() && Key(it->section, it->name) == k) {
      it->value = stored;
      // The line is written anew in the standard form: "  vsync=1" set to 0 becomes "vsync = 0".
      it->text = KeyLine(it->name, stored);
      break;
    }
  }
  return true;
}

bool SettingsFile::Override(const std::string& section, const std::string& name, const std::string& value) {
  const SettingKey* key = Find(section, name);
  if (key == nullptr || !Accepts(*key, value, nullptr)) return false;
  m_overrides[Key(section, name)] = key->kind == SettingKind::kBool ? BoolValue(value) : value;
  return true;
}

std::vector<std::string> SettingsFile::Render() const {
  std::vector<Line> lines = m_lines;
  // The header goes only into a file without any lines, so one that the user deleted from an
  // existing file does not come back.
  if (lines.empty()) {
    for (const std::string& h : m_header) lines.push_back(Line{"; " + h, {}, {}, {}});
  }
  for (const SettingKey& key : m_keys) {
    const std::string wanted = Key(key.section, key.name);
    if (std::any_of(lines.begin(), lines.end(),
                    [&](const Line& l) { return !l.name.empty() && Key(l.section, l.name) == wanted; })) {
      continue;
    }
    // After the last written line of its section, else in a new section at the end.
    const std::string section = Lower(key.section);
    std::size_t at = lines.size();
    bool found = false;
    // Walks backwards to the section's last line that is not blank. With "[window]", "scale = 0",
    // a blank line and "[game]", the blank line first sets `at` to 3, then the scale line sets it
    // to 2, so a new window key lands before the blank line.
    for (std::size_t i = lines.size(); i-- > 0;) {
      if (Lower(lines[i].section) != section) continue;
      if (!found) at = i + 1;
      found = true;
      if (!Trim(lines[i].text).empty()) {
        at = i + 1;
        break;
      }
    }
    std::vector<Line> added;
    if (!found) {
      // A blank line sets the new section off, unless the text is empty or already ends in one.
      if (!lines.empty() && !Trim(lines.back().text).empty()) added.push_back(Line{"", key.section, {}, {}});
      added.push_back(Line{"[" + key.section + "]", key.section, {}, {}});
    }
    if (!key.comment.empty()) added.push_back(Line{"; " + key.comment, key.section, {}, {}});
    auto value = m_values.find(wanted);
    // Overrides are left out on purpose of this choice: the file gets the stored value or the
    // default.
    const std::string v = value != m_values.end() ? value->second : key.defaultValue;
    added.push_back(Line{KeyLine(key.name, v), key.section, key.name, v});
    // Inserted at once, so the next missing key of this section finds these lines and follows
    // them.
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
  }
  std::vector<std::string> out;
  for (const Line& l : lines) out.push_back(l.text);
  return out;
}

std::string SettingsFile::Contents() const {
  std::string text;
  for (const std::string& line : Render()) text += line + '\n';
  return text;
}

// Only the path and the reason reach *error; the step at which ReplaceFile failed is dropped.
bool SettingsFile::Save(const std::string& path, std::string* error) const {
  ReplaceFileError failure;
  if (ReplaceFile(path, Contents(), &failure)) return true;
  if (error != nullptr) *error = path + ": " + failure.reason;
  return false;
}

}  // namespace platform
