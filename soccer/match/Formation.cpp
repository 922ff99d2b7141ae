/*
 * Builds formations by joining fixed place templates. For each phase BuildFormation takes one
 * defence row, one midfield row and one attack row and appends them in that order, so a player's
 * index decides which place he gets. The built-in table and the line-up row are made from
 * constants on first use and then shared read-only by all callers.
 */
#include "soccer/match/Formation.h"

#include <cstdio>
#include <cstring>

namespace {

// A plain pair, so that the templates can be constexpr; Append adds the zero height. An x of 0 is
// the middle of the pitch, with negative and positive values on either side.
struct Place {
  double x, y;
};

// Goalkeeper and defence, per phase, for 4, 5 and 6 defenders; the first
// place is always the goalkeeper's.
constexpr Place kDefence4[4][5] = {
    {{0, 0.03}, {-0.2, 0.03}, {-0.1, 0.05}, {0.2, 0.03}, {0.1, 0.05}},
    {{0, 0.03}, {-0.26, 0.1}, {-0.1, 0.15}, {0.26, 0.1}, {0.1, 0.15}},
    {{0, 0.03}, {-0.3, 0.3}, {-0.15, 0.2}, {0.3, 0.3}, {0.15, 0.2}},
    {{0, 0.03}, {-0.3, 0.45}, {-0.15, 0.25}, {0.3, 0.45}, {0.15, 0.25}},
};
// The order within a row matters, because the index is the player: the wide defenders are entries
// 1 and 3, the central one is 2 and the inner pair is 4 and 5. Reordering a row in one phase only
// would make players swap places when the phase changes.
constexpr Place kDefence5[4][6] = {
    {{0, 0.03}, {-0.2, 0.03}, {0, 0.05}, {0.2, 0.03}, {-0.1, 0.05}, {0.1, 0.05}},
    {{0, 0.03}, {-0.26, 0.1}, {0, 0.1}, {0.26, 0.1}, {-0.14, 0.15}, {0.14, 0.15}},
    {{0, 0.03}, {-0.3, 0.35}, {0, 0.15}, {0.3, 0.35}, {-0.15, 0.25}, {0.15, 0.25}},
    {{0, 0.03}, {-0.3, 0.45}, {0, 0.2}, {0.3, 0.45}, {-0.15, 0.3}, {0.15, 0.3}},
};
// Phases 1 to 3 repeat the five-defender rows and add a seventh place on the middle line, which
// moves up from 0.07 to 0.55 over the phases.
constexpr Place kDefence6[4][7] = {
    {{0, 0.03}, {-0.2, 0.03}, {0, 0.03}, {0.2, 0.03}, {-0.1, 0.05}, {0.1, 0.05}, {0, 0.07}},
    {{0, 0.03}, {-0.26, 0.1}, {0, 0.1}, {0.26, 0.1}, {-0.14, 0.15}, {0.14, 0.15}, {0, 0.2}},
    {{0, 0.03}, {-0.3, 0.35}, {0, 0.15}, {0.3, 0.35}, {-0.15, 0.25}, {0.15, 0.25}, {0, 0.35}},
    {{0, 0.03}, {-0.3, 0.45}, {0, 0.2}, {0.3, 0.45}, {-0.15, 0.3}, {0.15, 0.3}, {0, 0.55}},
};

// Midfield for 1 to 4 players (row k-1 holds k places), per phase.
constexpr Place kMidfield[4][4][4] = {
    {{{0, 0.15}},
     {{-0.1, 0.1}, {0.1, 0.1}},
     {{-0.15, 0.1}, {0, 0.15}, {0.15, 0.1}},
     {{-0.2, 0.12}, {-0.08, 0.1}, {0.08, 0.1}, {0.2, 0.12}}},
    {{{0, 0.3}},
     {{-0.2, 0.3}, {0.2, 0.3}},
     {{-0.35, 0.2}, {0, 0.25}, {0.35, 0.2}},
     {{-0.35, 0.28}, {-0.18, 0.25}, {0.18, 0.25}, {0.35, 0.28}}},
    {{{0, 0.6}},
     {{-0.2, 0.5}, {0.2, 0.5}},
     {{-0.4, 0.5}, {0, 0.45}, {0.4, 0.5}},
     {{-0.4, 0.55}, {-0.2, 0.5}, {0.2, 0.5}, {0.4, 0.55}}},
    {{{0, 0.8}},
     {{-0.2, 0.7}, {0.2, 0.7}},
     {{-0.25, 0.8}, {0, 0.75}, {0.25, 0.8}},
     {{-0.25, 0.85}, {-0.2, 0.8}, {0.2, 0.8}, {0.25, 0.85}}},
};

// Attack for 1 to 3 players, per phase.
constexpr Place kAttack[4][3][3] = {
    {{{0, 0.3}}, {{-0.1, 0.25}, {0.1, 0.25}}, {{-0.2, 0.25}, {0.2, 0.25}, {0, 0.3}}},
    {{{0, 0.5}}, {{-0.15, 0.4}, {0.15, 0.4}}, {{-0.35, 0.4}, {0.35, 0.4}, {0, 0.45}}},
    {{{0, 0.8}}, {{-0.2, 0.8}, {0.2, 0.8}}, {{-0.35, 0.75}, {0.35, 0.75}, {0, 0.8}}},
    {{{0, 0.9}}, {{-0.15, 0.9}, {0.15, 0.9}}, {{-0.2, 0.95}, {0.2, 0.95}, {0, 0.9}}},
};

// The count has to come from the caller: template rows for fewer players are filled up with zero
// places, and copying those would put extra players on the goal line.
void Append(std::vector<Vector3>& list, const Place* places, int count) {
  for (int i = 0; i < count; ++i) list.emplace_back(places[i].x, places[i].y, 0.0);
}

// Defenders, midfielders, forwards of the built-in table, in its order.
constexpr int kTableLines[kBuiltInFormationCount][3] = {
    {4, 3, 3}, {4, 4, 2}, {4, 3, 2}, {4, 2, 2}, {4, 2, 1}, {4, 2, 0}, {5, 2, 3},
    {5, 3, 2}, {5, 4, 1}, {5, 2, 2}, {5, 2, 1}, {5, 2, 0}, {5, 1, 0}, {6, 1, 3},
    {6, 2, 2}, {6, 3, 1}, {6, 2, 1}, {6, 2, 0}, {6, 1, 0}, {6, 0, 0},
};

// The result of BuildFormation can be ignored here because each row of kTableLines lies within the
// ranges it accepts.
std::array<Formation, kBuiltInFormationCount> MakeTable() {
  std::array<Formation, kBuiltInFormationCount> table;
  for (int i = 0; i < kBuiltInFormationCount; ++i)
    BuildFormation(table[i], kTableLines[i][0], kTableLines[i][1], kTableLines[i][2]);
  return table;
}

// The x of the line-up row as written, not summed up in steps of 0.05 (which
// would miss several of them by a rounding step).
constexpr double kLineUpX[11] = {-0.25, -0.2, -0.15, -0.1, -0.05, 0.0,
                                 0.05,  0.1,  0.15,  0.2,  0.25};

std::array<Vector3, 11> MakeLineUpRow() {
  std::array<Vector3, 11> row;
  for (int i = 0; i < 11; ++i) row[i] = Vector3(kLineUpX[i], 0.4, 0.0);
  return row;
}

}  // namespace

Formation::Formation() : m_name{}, m_playerCount(11), m_lines{1, 4, 4, 2} {
  std::strcpy(m_name, "Default");
}

bool BuildFormation(Formation& formation, int defenders, int midfielders, int forwards) {
  // All counts are checked before the first write, which is what leaves the formation untouched on
  // failure. Each count is checked alone; their sum is not limited here.
  if (defenders < 4 || defenders > 6 || midfielders < 0 || midfielders > 4 || forwards < 0 ||
      forwards > 3)
    return false;
  for (int phase = 0; phase < Formation::kPhases; ++phase) {
    std::vector<Vector3>& list = formation.m_positions[phase];
    // Clearing first lets a formation that is already filled be rebuilt without keeping old
    // places.
    list.clear();
    switch (defenders) {
      case 4: Append(list, kDefence4[phase], 5); break;
      case 5: Append(list, kDefence5[phase], 6); break;
      default: Append(list, kDefence6[phase], 7); break;
    }
    // Row k-1 holds k places, so a count of 0 has no row and must skip the lookup. For 4-4-2 the
    // list becomes entry 0 for the goalkeeper, 1 to 4 defenders, 5 to 8 midfielders and 9 to 10
    // forwards.
    if (midfielders > 0) Append(list, kMidfield[phase][midfielders - 1], midfielders);
    if (forwards > 0) Append(list, kAttack[phase][forwards - 1], forwards);
  }
  std::snprintf(formation.m_name, sizeof formation.m_name, "%d-%d-%d", defenders, midfielders,
                forwards);
  // The goalkeeper is not among the three counts, hence the 1: 4-2-0 gives 7 players.
  formation.m_playerCount = 1 + defenders + midfielders + forwards;
  formation.m_lines = {1, std::uint8_t(defenders), std::uint8_t(midfielders),
                       std::uint8_t(forwards)};
  return true;
}

const std::array<Formation, kBuiltInFormationCount>& BuiltInFormations() {
  // Built once, on the first call; the reference stays valid until the program ends.
  static const std::array<Formation, kBuiltInFormationCount> table = MakeTable();
  return table;
}

std::span<const Vector3> LineUpRow() {
  // Static because the returned span does not own its elements; a local array would be gone when
  // the caller reads it.
  static const std::array<Vector3, 11> row = MakeLineUpRow();
  return row;
}
