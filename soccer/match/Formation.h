#pragma once
// Formations: where the players of a team stand in each of the four depth
// phases (0 deep defence ... 3 full attack). Positions are fractions of the
// pitch: x of the width, y of the length counted from the team's own goal
// line; entry i of a list belongs to the team's i-th player on the pitch
// (index 0 the goalkeeper).
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "soccer/geometry/Vector3.h"

struct Formation {
  static constexpr int kPhases = 4;
  static constexpr int kNameSize = 32;

  // Name "Default", eleven players, lines 1, 4, 4, 2 and four empty lists:
  // what every team starts with.
  Formation();

  std::array<std::vector<Vector3>, kPhases> m_positions;
  char m_name[kNameSize];
  std::int32_t m_playerCount;
  // 1, defenders, midfielders, forwards (the order of the SDB formation bytes).
  std::array<std::uint8_t, 4> m_lines;
};

// Fills a formation from the templates for d defenders (4-6), m midfielders
// (0-4) and f forwards (0-3): each phase's list is the goalkeeper-and-defence
// template, then the midfield one, then the attack one. The name spells
// "d-m-f". False (and the formation untouched) for counts without a template.
bool BuildFormation(Formation& formation, int defenders, int midfielders, int forwards);

// The twenty built-in formations in their fixed order ("4-3-3", "4-4-2", ...
// "6-0-0"): the search order of SelectFormation and the index the strategy
// dialog and the network use.
inline constexpr int kBuiltInFormationCount = 20;
const std::array<Formation, kBuiltInFormationCount>& BuiltInFormations();

// The row of eleven places a team takes when it is created: y = 0.4,
// x = -0.25 ... 0.25 in steps of 0.05.
std::span<const Vector3> LineUpRow();
