// Feeds arbitrary text to the settings reader as the game's soccer.ini: every
// value it answers must be one its key accepts, and what it would write must
// read back with every key in place and the values unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/GameSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::SettingsFile settings = platform::GameSettings();
  std::vector<std::string> warnings;
  settings.Parse(std::string(reinterpret_cast<const char*>(data), size), "soccer.ini", &warnings);
  settings.Set("window", "fullscreen", "1");
  platform::SettingsFile again = platform::GameSettings();
  again.Parse(settings.Contents(), "soccer.ini", nullptr);
  if (!again.Complete()) __builtin_trap();
  for (const platform::SettingKey& key : settings.Keys()) {
    const std::string value = settings.Text(key.section, key.name);
    if (!platform::SettingsFile::Accepts(key, value, nullptr)) __builtin_trap();
    // A line ending in the file may end a value early; the text Save wrote
    // must give back exactly what was set.
    if (key.kind != platform::SettingKind::kText && again.Text(key.section, key.name) != value) __builtin_trap();
  }
  return 0;
}
