// Starting a program and collecting it, probing serial devices, and telling
// a rewritten file by its stamp, on the real system.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "platform/base/FileIo.h"
#include "platform/base/ChildProcess.h"
#include "platform/base/SerialPorts.h"

namespace {

// Only makes up a name, with a random number against clashes between runs; nothing is created,
// which the stamp test relies on when it first expects no file.
std::filesystem::path TempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(std::random_device()()));
}

}  // namespace

TEST(Process, AStartedProgramRunsAndIsCollected) {
  const std::filesystem::path mark = TempPath("korvalen-started");
  std::string error;
  // With -c, the shell takes the argument after the script as $0, so the path reaches the
  // redirection as an argument and needs no quoting inside the script text.
  ASSERT_TRUE(platform::StartProcess("/bin/sh", {"-c", "echo started > \"$0\"", mark.string()}, &error)) << error;
  EXPECT_EQ(platform::RunningChildProcesses(), 1);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int collected = 0;
  // The child ends in its own time, so collecting is retried every 5 ms. The deadline turns a
  // child that is not collected into a failed check instead of a hang.
  while (collected == 0 && std::chrono::steady_clock::now() < deadline) {
    collected = platform::ReapChildProcesses();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(collected, 1);
  EXPECT_EQ(platform::RunningChildProcesses(), 0);
  // It ran with the arguments given.
  std::ifstream in(mark);
  std::string word;
  in >> word;
  EXPECT_EQ(word, "started");
  std::filesystem::remove(mark);
}

TEST(Process, WhatCannotRunIsRefusedWithTheReason) {
  const std::filesystem::path plain = TempPath("korvalen-not-a-program");
  // A file created this way has no execute permission, so starting it fails with "Permission
  // denied", even for root.
  std::ofstream(plain) << "text";
  struct Case {
    std::string path;
    const char* reason;
  } cases[] = {
      {"/nonexistent/KADERED", "No such file"},
      {plain.string(), "Permission denied"},
      {"", "No such file"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(platform::StartProcess(c.path, {}, &error)) << c.path;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  EXPECT_EQ(platform::RunningChildProcesses(), 0);
  std::filesystem::remove(plain);
}

// The hook receives the path and arguments in place of a real start, and its false becomes
// StartProcess's answer. /bin/true could have been started, so the refusal and the count of zero
// show that the hook was used.
TEST(Process, TheHookStandsInForTheStart) {
  std::vector<std::string> seen;
  platform::SetProcessStartHook([&](const std::string& path, const std::vector<std::string>& args, std::string*) {
    seen.push_back(path);
    seen.insert(seen.end(), args.begin(), args.end());
    return false;
  });
  EXPECT_FALSE(platform::StartProcess("/bin/true", {"--data", "/x"}));
  // The hook holds a reference to the local list, so it has to be removed before this test
  // returns.
  platform::SetProcessStartHook(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"/bin/true", "--data", "/x"}));
  EXPECT_EQ(platform::RunningChildProcesses(), 0);
}

TEST(SerialPorts, OnlyTerminalsThatOpenCount) {
  int master = -1, slave = -1;
  char name[256] = {};
  // A pseudo-terminal stands in for a serial port, so no hardware is needed. Both ends stay open
  // until the device has been probed by its name.
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  const std::filesystem::path plain = TempPath("korvalen-not-a-port");
  std::ofstream(plain) << "x";
  EXPECT_TRUE(platform::SerialDeviceAvailable(name));
  EXPECT_FALSE(platform::SerialDeviceAvailable(plain.string()));
  EXPECT_FALSE(platform::SerialDeviceAvailable("/nonexistent/ttyS0"));
  close(slave);
  close(master);
  std::filesystem::remove(plain);

  // Port numbers count from 1 and devices from 0; numbers outside 1 to 4 give an empty path.
  EXPECT_EQ(platform::SerialPortDevice(1), "/dev/ttyS0");
  EXPECT_EQ(platform::SerialPortDevice(4), "/dev/ttyS3");
  EXPECT_EQ(platform::SerialPortDevice(0), "");
  EXPECT_EQ(platform::SerialPortDevice(5), "");
  EXPECT_FALSE(platform::SerialPortAvailable(0));
}

TEST(FileStamp, ARewrittenFileHasAnotherStamp) {
  const std::filesystem::path file = TempPath("korvalen-stamp");
  EXPECT_FALSE(platform::GetFileStamp(file.string()).exists);
  std::ofstream(file) << "first";
  const platform::FileStamp first = platform::GetFileStamp(file.string());
  EXPECT_TRUE(first.exists);
  EXPECT_EQ(first, platform::GetFileStamp(file.string()));
  // Same size, later time.
  std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
  // The time was moved by hand, as a quick rewrite could fall within the file system's time
  // resolution and keep the old stamp.
  EXPECT_NE(first, platform::GetFileStamp(file.string()));
  std::filesystem::remove(file);
}
