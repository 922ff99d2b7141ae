#pragma once
// The registry: a small persistent store of keys with named string values,
// kept as a text file under the user's configuration folder
// ($XDG_CONFIG_HOME/korvalen/registry). Key paths are written as on Windows
// ("HKEY_LOCAL_MACHINE\Software\...") and compared without regard to case;
// a key holds the keys below it, and deleting it deletes them too.
//
// The file is outside input: the reader takes only what it understands,
// ignores any other line and never reads more than kMaxRegistryFile bytes.
// Writes go to a temporary file that replaces the old one, under a lock, so
// that two programs changing it at once lose neither's change.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

constexpr std::size_t kMaxRegistryFile = 1 << 20;

// The keys the installation writes and the uninstaller reads.
inline constexpr const char* kWindowsCurrentVersionKey = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion";
inline constexpr const char* kUninstallKey =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Korvalen";

class RegistryStore {
 public:
  std::optional<std::string> Get(std::string_view key, std::string_view name) const;
  // Names and values may hold any bytes; a key path with a line break is not stored.
  void Set(std::string_view key, std::string_view name, std::string_view value);
  // Removes the key and every key below it; false when there was none.
  bool DeleteKey(std::string_view key);
  bool HasKey(std::string_view key) const;

  // The file's text and back. Parse keeps what it can read of a damaged text.
  std::string Serialise() const;
  static RegistryStore Parse(std::string_view text);

 private:
  struct Key {
    std::string path;  // as first written
    std::map<std::string, std::pair<std::string, std::string>> values;  // lower-case name -> (name, value)
  };
  std::map<std::string, Key> m_keys;  // by lower-case path
};

// Where the store lives; empty when there is no configuration folder.
std::string RegistryPath();

// One value of the store on disk; nothing when the file, the key or the value is missing.
std::optional<std::string> RegistryGetString(std::string_view key, std::string_view name);
// Changes the store on disk; false with a reason in *error.
bool RegistrySetString(std::string_view key, std::string_view name, std::string_view value, std::string* error);
// Deletes a key and its subkeys on disk; true when it is gone afterwards (also
// when it was never there), false with a reason when the store cannot be written.
bool RegistryDeleteKey(std::string_view key, std::string* error);

}  // namespace platform
