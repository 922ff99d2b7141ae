#pragma once
// A match that is never started, for the team and player tests: they say
// which side is human, the network mode, which players the state leaves free
// and whether it allows control, and read what the teams showed or sent
// through the match's host.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "soccer/animation/TeamColours.h"
#include "soccer/geometry/Stadium.h"
#include "soccer/match/Match.h"
#include "soccer/match/TeamParser.h"
#include "soccer/rules/State.h"
#include "tools/sdbwriter/SdbWriter.h"

class FakeMatch : public CMatch {
 public:
  FakeMatch() : CMatch(&m_host), m_host(*this) {
    m_humanTeam = -1;
    SetState(std::make_unique<FakeState>(*this), true);
  }
  // The teams are the test's own.
  ~FakeMatch() { m_teams = {nullptr, nullptr}; }

  std::function<bool(const CPlayer&)> m_playerFree;
  bool m_allowsControl = false;
  std::vector<std::pair<int, int>> m_shown;
  std::vector<std::pair<int, int>> m_sent;
  std::vector<int> m_formationsShown;

 private:
  class FakeState : public CState {
   public:
    explicit FakeState(FakeMatch& match) : CState(&match), m_fake(match) {}
    CAction* GetAction(CPlayer*, std::int32_t&) override { return nullptr; }
    bool IsPlayerFree(CPlayer* player) override { return m_fake.m_playerFree && m_fake.m_playerFree(*player); }
    bool AllowsControl() override { return m_fake.m_allowsControl; }

   private:
    FakeMatch& m_fake;
  };
  class RecordingHost : public CMatchHost {
   public:
    explicit RecordingHost(FakeMatch& match) : m_fake(match) {}
    void ShowMessage(int number, int ms) override { m_fake.m_shown.emplace_back(number, ms); }
    void SendIconMessage(int number, int ms) override { m_fake.m_sent.emplace_back(number, ms); }
    void ShowFormation(int index) override { m_fake.m_formationsShown.push_back(index); }

   private:
    FakeMatch& m_fake;
  };
  RecordingHost m_host;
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
