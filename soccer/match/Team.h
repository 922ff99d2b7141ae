#pragma once
// One side of a match: its players on the pitch and on the bench, its kits,
// its formation and the tactics that bend it. Players do not choose where to
// stand: each has a home position, and the team moves them all together by
// switching between the four depth phases of its formation, by shifting them
// towards one touchline and by re-fitting the formation when the number of
// players on the pitch changes.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "soccer/animation/TeamColours.h"
#include "soccer/match/Formation.h"
#include "soccer/geometry/Vector3.h"

class CMatch;
class CPlayer;
struct Stadium;
class CSprites;
class CTeamParser;

class CTeam {
 public:
  // Codes of the goal line a team defends.
  static constexpr std::int32_t kDefendsFarGoal = 1;   // y = L
  static constexpr std::int32_t kDefendsNearGoal = 5;  // y = 0
  // A team takes the first eleven of its players onto the pitch, or all of
  // them when it has fewer (the formation is then fitted to the number); a team
  // without players has no goalkeeper and fails the construction.
  static constexpr std::size_t kMinPlayers = 1;
  static constexpr std::size_t kPlayersOnPitch = 11;
  // At most this many reserves go on the bench; the rest of a longer list is
  // left out, so that two full teams and the match's own sprites always fit
  // the sprite list.
  static constexpr std::size_t kMaxReserves = 16;
  // How long the depth and shift messages stay on screen.
  static constexpr int kMessageMs = 2000;

  // Builds the team from a parsed description: the goalkeeper from record 0,
  // field players from the next records up to the eleventh, every further
  // record (up to kMaxReserves) on the bench; figure colours from the home
  // kits in `range`; players on the pitch visible at their starting places
  // beside the pitch, home positions from the line-up row. IsValid() is false
  // (and the team holds no players) when the description did not parse or has
  // fewer than eleven players. The team and its players belong to `match`
  // (may be null: a team of no match, on the default stadium).
  CTeam(CMatch* match, const CTeamParser& description, std::int32_t index, std::int32_t goalLine,
        const PaletteRange& range);
  // Frees the lists; the players belong to the sprite list once handed to it
  // (AddToSpriteList), otherwise the team deletes them.
  ~CTeam();
  CTeam(const CTeam&) = delete;
  CTeam& operator=(const CTeam&) = delete;

  bool IsValid() const { return m_valid; }

  // Fits the built-in formation closest to the team's wish (`lines`) to the
  // number of players on the pitch. Returns the index chosen, -1 when none
  // has that many players (the formation is then unchanged).
  int SelectFormation();
  // Takes a copy of `formation`; its lines become the team's wish. A set
  // phase is re-applied and announced.
  void SetFormation(const Formation& formation);
  // Home positions from one list (fractions, seen from the own goal line).
  // Players the state binds keep theirs unless `force` is set. Leaves no
  // phase set.
  void ApplyPositions(std::span<const Vector3> list, bool force);
  // Goes to depth phase 0-3 of the formation (other values are ignored).
  void SetPhase(int phase, bool force, bool announce);
  // Tactical command 0-3: one phase up or down the screen, shift left or right.
  void Command(int code);
  // The i-th player on the pitch leaves for good.
  void DeletePlayer(int i);
  // The reserve takes the place and home position of the player on the
  // pitch, who goes to the end of the list (he still has to walk off).
  void ReserveToPlayer(int reserveIndex, int playerIndex);
  // The field player (index 1 onwards) nearest to the point; the earlier one
  // wins a tie; null without field players.
  CPlayer* NearestPlayerTo(const Vector3& point) const;
  // Of the players on the pitch the user may take over (IsSelectable), the
  // one nearest to the point, the earlier on a tie; the first player when
  // none is selectable; null without players.
  CPlayer* NearestSelectablePlayer(const Vector3& point, const CPlayer* exclude = nullptr) const;
  // Every player on the pitch is at most `tolerance` metres from home.
  bool AllAtHomePositions(double tolerance) const;

  // The once-a-frame pass to the players on the pitch.
  void Update(std::int32_t ms);
  // Every player on the pitch back to phase 0 with no decision pending and no
  // waiting order (a change of the match state).
  void ResetActions();
  // After a half: the team defends the other goal line.
  void ChangeEnds();

  // Appends players on the pitch, then reserves (then any already sent off).
  // All or nothing: false when they do not all fit (the team keeps them then).
  bool AddToSpriteList(CSprites& sprites);

  bool DefendsNearGoal() const { return m_goalLine != kDefendsFarGoal; }
  int PlayerCount() const { return int(m_players.size()); }
  int ReserveCount() const { return int(m_reserves.size()); }
  // The place every player starts from, beyond the right-hand touchline.
  Vector3 StartingPlace() const;

  CMatch* m_match;  // not owned
  std::int32_t m_index;
  std::int32_t m_goalLine;
  char m_identifier[4] = {};
  char m_name[32] = {};
  char m_displayName[32] = {};
  std::vector<CPlayer*> m_players;
  std::vector<CPlayer*> m_reserves;
  Formation m_formation;
  std::int32_t m_phase = -1;
  std::int32_t m_lateralShift = 0;
  std::int32_t m_tacticsOwnHalf = 0;       // 0 "Normal", 1 "Aggressiv"
  std::int32_t m_tacticsOpponentHalf = 0;  // 0 "Normal", 1 "Aggressiv"
  std::int32_t m_reaction = 0;             // 0 "Normal", 1 "Keine Reaktion"
  TeamKits m_kits;
  std::array<std::uint8_t, 4> m_lines = {};

 private:
  bool MayMove(const CPlayer& player, bool force) const;
  const Stadium& CurrentStadium() const;
  void Announce(int message) const;
  void Renumber();

  bool m_valid = false;
  // Every player the team built, also those sent off since: until they are
  // handed to the sprite list they are the team's to delete.
  std::vector<CPlayer*> m_built;
  bool m_playersHandedOver = false;
};

// The kit clash rule between the two teams of a match: when both home shirts
// have the same colour, team 1 changes into its away kits. Returns whether it
// changed.
bool ResolveKitClash(const CTeam& team0, CTeam& team1, const PaletteRange& range);
