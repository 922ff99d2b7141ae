#include "platform/net/NetSettings.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "platform/base/GameSettings.h"
#include "platform/base/SerialPorts.h"

namespace platform::net {

namespace {

template <typename T>
bool ReadNumber(const char* name, T* value) {
  const char* text = std::getenv(name);
  if (text == nullptr) return false;
  const std::string_view view(text);
  T parsed{};
  const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), parsed);
  if (error != std::errc() || end != view.data() + view.size()) return false;
  *value = parsed;
  return true;
}

void ReadText(const char* name, std::string* value) {
  const char* text = std::getenv(name);
  if (text != nullptr && *text != '\0') *value = text;
}

}  // namespace

NetSettings NetSettings::ForThisRun() {
  NetSettings settings;
  const SettingsFile& file = GameSettings();
  settings.port = static_cast<std::uint16_t>(file.Int("network", "port"));
  const int discoveryPort = file.Int("network", "discoveryport");
  settings.discoveryPort = discoveryPort != 0 ? static_cast<std::uint16_t>(discoveryPort) : settings.port;
  settings.discoveryAddress = file.Text("network", "discovery");
  settings.modemDevice = file.Text("network", "modem");
  for (int i = 0; i < 4; ++i) settings.comDevices[i] = SerialPortDevice(i + 1);
  settings.timeoutMs = static_cast<std::uint32_t>(file.Int("network", "timeout"));

  const bool portFromEnvironment = ReadNumber("KORVALEN_NET_PORT", &settings.port);
  if (portFromEnvironment && discoveryPort == 0) settings.discoveryPort = settings.port;
  ReadNumber("KORVALEN_NET_DISCOVERY_PORT", &settings.discoveryPort);
  ReadText("KORVALEN_NET_DISCOVERY", &settings.discoveryAddress);
  ReadText("KORVALEN_MODEM", &settings.modemDevice);
  ReadNumber("KORVALEN_NET_TIMEOUT", &settings.timeoutMs);
  return settings;
}

std::string NetSettings::ComDevice(int comPort) const {
  if (comPort < 1 || comPort > 4) return {};
  return comDevices[comPort - 1];
}

}  // namespace platform::net
