#include "platform/base/SerialPorts.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {
std::function<bool(int)> g_probeHook;
}

std::string SerialPortDevice(int number) {
  if (number < 1 || number > 4) return {};
  return "/dev/ttyS" + std::to_string(number - 1);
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
