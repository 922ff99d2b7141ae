// Where the network settings come from: soccer.ini, then the environment.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/base/GameSettings.h"
#include "platform/net/NetSettings.h"

namespace {

using platform::GameSettings;
using platform::net::NetSettings;

TEST(NetSettings, TheSettingsFileSetsThemAndTheEnvironmentOverridesIt) {
  // A variable inherited from the shell would win over the defaults and the file values checked
  // below.
  for (const char* name : {"KORVALEN_NET_PORT", "KORVALEN_NET_DISCOVERY", "KORVALEN_NET_DISCOVERY_PORT",
                           "KORVALEN_MODEM", "KORVALEN_COM2", "KORVALEN_NET_TIMEOUT"})
    unsetenv(name);
  NetSettings settings = NetSettings::ForThisRun();
  EXPECT_EQ(settings.port, 28540);
  EXPECT_EQ(settings.discoveryPort, 28540);  // discoveryport 0: the server's port
  EXPECT_EQ(settings.discoveryAddress, "255.255.255.255");
  // Ports count from 1, so 2 names the second device; numbers outside the range, such as 0 and 5,
  // give an empty string.
  EXPECT_EQ(settings.ComDevice(2), "/dev/ttyS1");
  EXPECT_EQ(settings.ComDevice(0), "");
  EXPECT_EQ(settings.ComDevice(5), "");

  ASSERT_TRUE(GameSettings().Override("network", "port", "4000"));
  ASSERT_TRUE(GameSettings().Override("network", "com2", "/dev/ttyUSB0"));
  ASSERT_TRUE(GameSettings().Override("network", "modem", "/dev/ttyUSB1"));
  ASSERT_TRUE(GameSettings().Override("network", "timeout", "3000"));
  // Settings are a snapshot: an override shows up only in a fresh ForThisRun, not in the object
  // read earlier.
  settings = NetSettings::ForThisRun();
  EXPECT_EQ(settings.port, 4000);
  // With no discovery port set, this follows the server's port, here from 28540 to 4000.
  EXPECT_EQ(settings.discoveryPort, 4000);
  EXPECT_EQ(settings.ComDevice(2), "/dev/ttyUSB0");
  EXPECT_EQ(settings.modemDevice, "/dev/ttyUSB1");
  EXPECT_EQ(settings.timeoutMs, 3000u);

  setenv("KORVALEN_NET_PORT", "5000", 1);
  setenv("KORVALEN_COM2", "/dev/pts/7", 1);
  setenv("KORVALEN_NET_TIMEOUT", "soon", 1);  // not a number: passed over
  settings = NetSettings::ForThisRun();
  EXPECT_EQ(settings.port, 5000);
  // The discovery port follows the port that finally applies, so the environment's 5000 counts and
  // not the file's 4000.
  EXPECT_EQ(settings.discoveryPort, 5000);
  EXPECT_EQ(settings.ComDevice(2), "/dev/pts/7");
  // An unreadable variable falls back to the file's 3000.
  EXPECT_EQ(settings.timeoutMs, 3000u);

  // Once set, the discovery port stops following the server's port, which is still 5000 here.
  ASSERT_TRUE(GameSettings().Override("network", "discoveryport", "6000"));
  EXPECT_EQ(NetSettings::ForThisRun().discoveryPort, 6000);
  setenv("KORVALEN_NET_DISCOVERY_PORT", "7000", 1);
  EXPECT_EQ(NetSettings::ForThisRun().discoveryPort, 7000);
}

}  // namespace
