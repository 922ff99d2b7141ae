#include "platform/base/SerialPorts.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/base/GameSettings.h"

namespace platform {

namespace {
std::function<bool(int)> g_probeHook;
}

std::string SerialPortDevice(int number) {
  if (number < 1 || number > 4) return {};
  const std::string n = std::to_string(number);
  // The environment for one run, else [network] comN of soccer.ini (default /dev/ttyS0 ...).
  const char* device = std::getenv(("KORVALEN_COM" + n).c_str());
  if (device != nullptr && *device != '\0') return device;
  const std::string set = GameSettings().Text("network", "com" + n);
  return set.empty() ? "/dev/ttyS" + std::to_string(number - 1) : set;
}

bool SerialDeviceAvailable(const std::string& path) {
  if (path.empty()) return false;
  // A blocking open of a serial line can wait for the carrier for ever.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const bool terminal = ::isatty(fd) == 1;
  ::close(fd);
  return terminal;
}

bool SerialPortAvailable(int number) {
  if (g_probeHook) return g_probeHook(number);
  return SerialDeviceAvailable(SerialPortDevice(number));
}

void SetSerialPortProbeHook(std::function<bool(int)> hook) { g_probeHook = std::move(hook); }

}  // namespace platform
