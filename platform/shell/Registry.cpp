/*
 * Keeps a registry of keys and string values in one text file in the user's configuration folder.
 * RegistryStore is the content in memory, with Parse and Serialise turning it from and into text.
 * Reading loads the file afresh on each call and takes no lock. Writing goes through Change, which
 * loads, changes and saves under a lock, so that two processes do not lose each other's changes.
 */
#include "platform/shell/Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/base/FileIo.h"
#include "platform/base/UserFolders.h"

namespace platform {

namespace {

// Folds ASCII letters only. Other bytes stay as they are, so UTF-8 text is not damaged, but Ä and
// ä remain different.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Key paths are kept without empty parts: "A\\B\" is "A\B".
std::string NormaliseKey(std::string_view key) {
  std::string out;
  std::size_t start = 0;
  while (start <= key.size()) {
    std::size_t end = key.find('\\', start);
    if (end == std::string_view::npos) end = key.size();
    if (end > start) {
      if (!out.empty()) out += '\\';
      out.append(key.substr(start, end - start));
    }
    start = end + 1;
  }
  return out;
}

// Values and names may hold any byte but newline and backslash as they are.
std::string Escape(std::string_view text, bool name) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      // Must be escaped, because Parse drops a carriage return at the end of a line.
      case '\r': out += "\\r"; break;
      case '=':
        out += name ? "\\=" : "=";
        break;
      case '[':
      case '#':
      case ';':
        // At the start of a name these would read as a key or a comment.
        if (name && out.empty()) out += '\\';
        out += c;
        break;
      default: out += c; break;
    }
  }
  return out;
}

// Undoes Escape. After a backslash, n and r become line breaks and any other character stands for
// itself; a lone backslash at the end is kept.
std::string Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    out += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
  }
  return out;
}

// The first "=" that is not escaped, or npos.
std::size_t FindSeparator(std::string_view line) {
  // A backslash skips the character after it. In a\=b=c the first = is skipped and 4 is returned,
  // which gives the name a=b and the value c.
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\') {
      ++i;
    } else if (line[i] == '=') {
      return i;
    }
  }
  return std::string_view::npos;
}

// An open lock on the store's folder for a read-modify-write.
class StoreLock {
 public:
  // Waits until no other holder is left; closing the descriptor releases the lock. The lock needs
  // a file of its own, since Save replaces the registry file by a rename and a lock on the old
  // file would no longer keep others out.
  explicit StoreLock(const std::string& lockPath) {
    m_fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd >= 0 && flock(m_fd, LOCK_EX) != 0) {
      close(m_fd);
      m_fd = -1;
    }
  }
  ~StoreLock() {
    if (m_fd >= 0) close(m_fd);
  }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  bool Held() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
};

// Reads the store; a missing file is an empty store. False for a file that
// cannot be read (or is too large to be ours).
bool Load(const std::string& path, RegistryStore* store, std::string* error) {
  struct stat st {};
  // Only a missing file counts as empty. Other errors go on to ReadWholeFile, which fails and
  // reports them.
  if (lstat(path.c_str(), &st) != 0 && errno == ENOENT) {
    *store = RegistryStore();
    return true;
  }
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, &bytes, error, kMaxRegistryFile)) return false;
  *store = RegistryStore::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  return true;
}

// Writes a temporary file in the same folder and renames it over the old one. Readers, who hold no
// lock, thus see the old or the new content, never half of it.
bool Save(const std::string& path, const RegistryStore& store, std::string* error) {
  // Takes the error number as an argument, because the cleanup calls before it may change errno.
  auto fail = [&](const std::string& what, int code) {
    if (error) *error = what + ": " + std::strerror(code);
    return false;
  };
  const std::string text = store.Serialise();
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return fail(path, errno);
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int code = errno;
      close(fd);
      unlink(temporary.c_str());
      return fail(path, code);
    }
    written += static_cast<std::size_t>(n);
  }
  if (fsync(fd) != 0 || close(fd) != 0) {
    const int code = errno;
    unlink(temporary.c_str());
    return fail(path, code);
  }
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    const int code = errno;
    unlink(temporary.c_str());
    return fail(path, code);
  }
  return true;
}

// Load, change and save under the lock.
bool Change(const std::function<void(RegistryStore&)>& change, std::string* error) {
  const std::string path = RegistryPath();
  if (path.empty()) {
    if (error) *error = "no configuration folder (HOME is not set)";
    return false;
  }
  // The lock file lives in this folder, so the folder has to exist first.
  if (!MakeFolders(path.substr(0, path.rfind('/')), error)) return false;
  StoreLock lock(path + ".lock");
  if (!lock.Held()) {
    if (error) *error = path + ".lock: " + std::strerror(errno);
    return false;
  }
  RegistryStore store;
  // Stopping here keeps a store that could not be read from being overwritten with an almost empty
  // one.
  if (!Load(path, &store, error)) return false;
  change(store);
  return Save(path, store, error);
}

}  // namespace

std::optional<std::string> RegistryStore::Get(std::string_view key, std::string_view name) const {
  const auto k = m_keys.find(Lower(NormaliseKey(key)));
  if (k == m_keys.end()) return std::nullopt;
  const auto v = k->second.values.find(Lower(name));
  if (v == k->second.values.end()) return std::nullopt;
  return v->second.second;
}

// Lookup uses the lower-case forms, and the given spellings are kept for writing. A key keeps its
// first spelling, while a value takes the name's latest one.
void RegistryStore::Set(std::string_view key, std::string_view name, std::string_view value) {
  const std::string path = NormaliseKey(key);
  // Key lines are written as they stand: a key cannot hold a line break.
  if (path.empty() || path.find_first_of("\n\r") != std::string::npos) return;
  Key& k = m_keys[Lower(path)];
  if (k.path.empty()) k.path = path;
  k.values[Lower(name)] = {std::string(name), std::string(value)};
}

// A key also exists when only something below it is stored: A\B makes A exist. The check for the
// backslash keeps AB from counting as below A.
bool RegistryStore::HasKey(std::string_view key) const {
  const std::string lower = Lower(NormaliseKey(key));
  if (lower.empty()) return false;
  for (const auto& [path, k] : m_keys) {
    if (path == lower || (path.size() > lower.size() && path.compare(0, lower.size(), lower) == 0 &&
                          path[lower.size()] == '\\')) {
      return true;
    }
  }
  return false;
}

bool RegistryStore::DeleteKey(std::string_view key) {
  const std::string lower = Lower(NormaliseKey(key));
  if (lower.empty()) return false;
  bool removed = false;
  for (auto it = m_keys.begin(); it != m_keys.end();) {
    const std::string& path = it->first;
    const bool below = path.size() > lower.size() && path.compare(0, lower.size(), lower) == 0 && path[lower.size()] == '\\';
    if (path == lower || below) {
      it = m_keys.erase(it);
      removed = true;
    } else {
      ++it;
    }
  }
  return removed;
}

std::string RegistryStore::Serialise() const {
  std::string text = "# Korvalen's registry: keys and their values. Written by the installation.\n";
  for (const auto& [lower, k] : m_keys) {
    text += "\n[" + k.path + "]\n";
    for (const auto& [name, value] : k.values) text += Escape(value.first, true) + "=" + Escape(value.second, false) + "\n";
  }
  return text;
}

// Lines that make no sense are skipped and do not fail the load. Comments are not kept, so the
// next save drops those added by hand. A key line without values still creates its key.
RegistryStore RegistryStore::Parse(std::string_view text) {
  RegistryStore store;
  std::string key;  // the key the lines belong to; empty before the first
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    if (line.front() == '[') {
      if (line.size() < 2 || line.back() != ']') {
        key.clear();  // a damaged key line: its values belong nowhere
        continue;
      }
      key = NormaliseKey(line.substr(1, line.size() - 2));
      if (key.find('\r') != std::string::npos) key.clear();
      if (!key.empty()) {
        Key& k = store.m_keys[Lower(key)];
        if (k.path.empty()) k.path = key;
      }
      continue;
    }
    const std::size_t separator = FindSeparator(line);
    if (key.empty() || separator == std::string_view::npos) continue;
    store.Set(key, Unescape(line.substr(0, separator)), Unescape(line.substr(separator + 1)));
  }
  return store;
}

std::string RegistryPath() {
  const std::string folder = UserConfigFolder();
  return folder.empty() ? std::string() : folder + "/registry";
}

// An unreadable store gives the same answer as a missing value.
std::optional<std::string> RegistryGetString(std::string_view key, std::string_view name) {
  const std::string path = RegistryPath();
  if (path.empty()) return std::nullopt;
  RegistryStore store;
  if (!Load(path, &store, nullptr)) return std::nullopt;
  return store.Get(key, name);
}

bool RegistrySetString(std::string_view key, std::string_view name, std::string_view value, std::string* error) {
  // Checked here because RegistryStore::Set ignores an empty key without a word.
  if (NormaliseKey(key).empty()) {
    if (error) *error = "empty key";
    return false;
  }
  return Change([&](RegistryStore& store) { store.Set(key, name, value); }, error);
}

bool RegistryDeleteKey(std::string_view key, std::string* error) {
  // Nothing to write when the key is not there.
  const std::string path = RegistryPath();
  RegistryStore store;
  // This look needs no lock and creates neither folder nor file. If the store cannot be read,
  // Change runs and reports the reason.
  if (!path.empty() && Load(path, &store, nullptr) && !store.HasKey(key)) return true;
  return Change([&](RegistryStore& changed) { changed.DeleteKey(key); }, error);
}

}  // namespace platform
