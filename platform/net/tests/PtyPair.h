#pragma once
// A null-modem cable for tests: two pseudo-terminals whose master sides a
// relay thread joins, so that what one slave device writes the other reads.
// The relay can also play a Hayes modem on each side, answering AT commands
// and, once one side dials, ringing the other (auto-answer) and connecting.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class PtyCable {
 public:
  explicit PtyCable(bool modems = false) : m_modems(modems) {
    for (int side = 0; side < 2; ++side) {
      int slave = -1;
      char name[128] = {};
      m_ok = m_ok && openpty(&m_master[side], &slave, name, nullptr, nullptr) == 0;
      if (slave >= 0) close(slave);
      m_device[side] = name;
      if (m_master[side] >= 0) fcntl(m_master[side], F_SETFL, O_NONBLOCK);
    }
    m_thread = std::thread([this] { Relay(); });
  }
  ~PtyCable() {
    m_stop = true;
    m_thread.join();
    for (int fd : m_master)
      if (fd >= 0) close(fd);
  }
  PtyCable(const PtyCable&) = delete;
  PtyCable& operator=(const PtyCable&) = delete;

  bool ok() const { return m_ok; }
  const std::string& Device(int side) const { return m_device[side]; }
  // Every n-th byte on the cable is flipped (0: none).
  void CorruptEvery(int n) { m_corruptEvery = n; }
  // How many bytes the cable has passed on, modem commands not counted.
  long Relayed() const { return m_relayed; }
  // What the modems were told, side by side.
  std::vector<std::string> Commands(int side) const { return m_commands[side]; }

 private:
  void Send(int side, const std::string& text) {
    [[maybe_unused]] ssize_t wrote = write(m_master[side], text.data(), text.size());
  }
  // A modem takes command lines until it is connected.
  void ModemText(int side, char c) {
    if (c != '\r') {
      m_line[side].push_back(c);
      return;
    }
    const std::string line = m_line[side];
    m_line[side].clear();
    if (line.empty()) return;
    m_commands[side].push_back(line);
    if (line.rfind("ATD", 0) == 0 && m_autoAnswer[1 - side]) {
      Send(1 - side, "\r\nRING\r\n\r\nCONNECT 57600\r\n");
      Send(side, "\r\nCONNECT 57600\r\n");
      m_online[0] = m_online[1] = true;
    } else if (line.rfind("ATD", 0) == 0) {
      Send(side, "\r\nNO CARRIER\r\n");
    } else {
      if (line == "ATS0=1") m_autoAnswer[side] = true;
      Send(side, "\r\nOK\r\n");
    }
  }
  void Relay() {
    long count = 0;
    while (!m_stop) {
      pollfd fds[2] = {{m_master[0], POLLIN, 0}, {m_master[1], POLLIN, 0}};
      poll(fds, 2, 10);
      for (int side = 0; side < 2; ++side) {
        char buffer[4096];
        const ssize_t got = read(m_master[side], buffer, sizeof buffer);
        if (got <= 0) continue;
        for (ssize_t i = 0; i < got; ++i) {
          if (m_modems && !m_online[side]) {
            ModemText(side, buffer[i]);
            continue;
          }
          char byte = buffer[i];
          if (m_corruptEvery > 0 && ++count % m_corruptEvery == 0) byte = static_cast<char>(byte ^ 0x5A);
          [[maybe_unused]] ssize_t wrote = write(m_master[1 - side], &byte, 1);
          ++m_relayed;
        }
      }
    }
  }

  bool m_modems;
  bool m_ok = true;
  int m_master[2] = {-1, -1};
  std::string m_device[2];
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_corruptEvery{0};
  std::atomic<long> m_relayed{0};
  std::string m_line[2];
  std::vector<std::string> m_commands[2];
  bool m_autoAnswer[2] = {false, false};
  std::atomic<bool> m_online[2] = {false, false};
  std::thread m_thread;
};
