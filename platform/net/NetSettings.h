#pragma once
// Where the network layer listens, looks for sessions and which devices it
// opens, and how long its blocking steps may take. The defaults suit a LAN;
// the [network] section of soccer.ini sets them, and the environment sets
// them for one run (and for tests, which so stay on the loopback interface and
// never broadcast on a real network):
//   KORVALEN_NET_PORT            UDP port of the host (port; default 28540; 0 = any free port)
//   KORVALEN_NET_DISCOVERY       address LAN discovery asks (discovery; 255.255.255.255)
//   KORVALEN_NET_DISCOVERY_PORT  port LAN discovery asks (discoveryport; default: the host port)
//   KORVALEN_MODEM               the modem's device (modem; /dev/ttyACM0)
//   KORVALEN_COM1 ... KORVALEN_COM4  the serial port behind each port number
//                                (com1 ... com4; /dev/ttyS0 ... /dev/ttyS3; the menus' port
//                                chooser offers the same devices, SerialPorts.h)
//   KORVALEN_NET_TIMEOUT         ms without a word from the other side before
//                                it counts as gone (timeout; 10000)
#include <cstdint>
#include <string>

namespace platform::net {

struct NetSettings {
  std::uint16_t port = 28540;
  std::string discoveryAddress = "255.255.255.255";
  std::uint16_t discoveryPort = 28540;
  std::string modemDevice = "/dev/ttyACM0";
  std::string comDevices[4] = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};

  // Bounds of the blocking steps, in milliseconds.
  std::uint32_t lookupMs = 5000;     // host name look-up
  std::uint32_t discoveryMs = 1500;  // listening for sessions' answers
  std::uint32_t joinMs = 3000;       // the host's answer to a join
  std::uint32_t modemCommandMs = 3000;  // "OK" after a modem command
  std::uint32_t dialMs = 60000;      // "CONNECT" after dialling
  // Keep-alive: a word every keepAliveMs, the other side gone after timeoutMs of silence.
  std::uint32_t keepAliveMs = 500;
  std::uint32_t timeoutMs = 10000;

  // The defaults with what soccer.ini sets, then what the environment sets;
  // values that do not parse are passed over.
  static NetSettings ForThisRun();
  // The device of serial port number 1..4; empty for any other number.
  std::string ComDevice(int comPort) const;
};

}  // namespace platform::net
