#pragma once
// The serial ports COM1 ... COM4 of the game, as this system's devices
// (/dev/ttyS0 ... /dev/ttyS3 unless [network] com1 ... com4 of soccer.ini or
// KORVALEN_COM1 ... KORVALEN_COM4 name others), and whether one can be used.
#include <functional>
#include <string>

namespace platform {

// The device of COMn (n = 1 ... 4); empty for any other number.
std::string SerialPortDevice(int number);

// Whether COMn can be opened for reading and writing. The device is opened
// without waiting for a carrier and without becoming the game's controlling
// terminal, and closed again at once.
bool SerialPortAvailable(int number);
// The same check for a device path.
bool SerialDeviceAvailable(const std::string& path);

// A test seam: with a hook, SerialPortAvailable asks it (null: the devices).
void SetSerialPortProbeHook(std::function<bool(int number)> hook);

}  // namespace platform
