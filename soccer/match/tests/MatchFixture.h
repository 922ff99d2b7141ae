#pragma once
// A stand-in for the match object that the team and player tests can steer:
// human side, network mode, which players the state leaves free, and a record
// of the messages the teams show or send.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "soccer/animation/TeamColours.h"
#include "soccer/match/MatchContext.h"
#include "soccer/match/Stadium.h"
#include "soccer/match/TeamParser.h"
#include "tools/sdbwriter/SdbWriter.h"

class FakeMatch : public CMatchContext {
 public:
  FakeMatch() { SetMatchContext(this); }
  ~FakeMatch() override { SetMatchContext(nullptr); }

  const Stadium& GetStadium() const override { return DefaultStadium(); }
  int GetNetworkMode() const override { return m_networkMode; }
  int GetHumanTeam() const override { return m_humanTeam; }
  CTeam* GetTeam(int index) const override { return index == 0 || index == 1 ? m_teams[index] : nullptr; }
  CPlayer* GetBallOwner() const override { return m_ballOwner; }
  bool IsPlayerFree(const CPlayer& player) const override {
    return m_playerFree ? m_playerFree(player) : false;
  }
  bool AllowsControl() const override { return m_allowsControl; }
  void ShowMessage(int number, int ms) override { m_shown.emplace_back(number, ms); }
  void SendIconMessage(int number, int ms) override { m_sent.emplace_back(number, ms); }
  void ShowFormation(int index) override { m_formationsShown.push_back(index); }
  CFrameTimers& Timers() override { return m_timers; }

  int m_networkMode = kLocal;
  int m_humanTeam = -1;
  std::array<CTeam*, 2> m_teams{};
  CPlayer* m_ballOwner = nullptr;
  std::function<bool(const CPlayer&)> m_playerFree;
  bool m_allowsControl = false;
  std::vector<std::pair<int, int>> m_shown;
  std::vector<std::pair<int, int>> m_sent;
  std::vector<int> m_formationsShown;
  CFrameTimers m_timers;
};

// A palette with distinct colours everywhere: a grey ramp, then the pure
// primaries and mixes at several strengths, so that every kit ramp finds
// different nearest entries.
inline const std::array<std::uint8_t, 1024>& TestPaletteEntries() {
  static const std::array<std::uint8_t, 1024> entries = [] {
    std::array<std::uint8_t, 1024> e{};
    for (int i = 0; i < 256; ++i) {
      const int level = (i % 32) * 8;
      const int kind = i / 32;  // 0 grey, then one mix per bit pattern
      e[4 * i + 0] = std::uint8_t(kind == 0 || (kind & 1) ? level : 0);
      e[4 * i + 1] = std::uint8_t(kind == 0 || (kind & 2) ? level : 0);
      e[4 * i + 2] = std::uint8_t(kind == 0 || (kind & 4) ? level : 0);
    }
    return e;
  }();
  return entries;
}

inline PaletteRange TestPalette() { return PaletteRange{TestPaletteEntries().data(), 0, 254}; }

// A parsed description of a team built by the SDB writer.
inline CTeamParser ParsedTeam(const sdbwriter::Team& team) {
  CTeamParser description;
  const std::vector<std::uint8_t> chunk = sdbwriter::TeamChunk(team);
  EXPECT_TRUE(description.Parse(chunk.data(), chunk.size()));
  return description;
}
