#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TPlayers;

// Abilities of a player, in the order the database stores them.
enum TAbility : int {
  kSpeed,
  kAcceleration,
  kDribbleSpeed,
  kShooting,
  kGroundPasses,
  kAirPasses,
  kDribbling,
  kDefence,
  kAbilityCount
};

// Player functions as stored (0-3), and the roles a list position gives a player.
enum TRole : int { kGoalkeeper = 0, kDefender = 1, kMidfield = 2, kForward = 3, kReserve = 4, kReferee = 5 };

// Longest name and identifier the fixed fields of the file can hold.
inline constexpr std::size_t kMaxNameLength = 31;
inline constexpr std::size_t kMaxIdLength = 3;

class TPlayer {
 public:
  explicit TPlayer(std::uint8_t number = 0);

  std::string m_name;  // Windows-1252 bytes
  std::uint8_t m_number = 0;
  std::uint8_t m_skin = 0;
  std::uint8_t m_hair = 0;
  std::uint8_t m_function = 0;
  std::array<std::uint8_t, kAbilityCount> m_abilities{};
  std::uint8_t m_selected = 0;  // not stored: list row selected while the list is rebuilt
  std::uint8_t m_marked = 0;    // not stored: the player is on the editor's clipboard

  // The player's rating when he plays `role`; a reserve is rated in his own function.
  int Rating(TRole role) const;
};

using TPlayerList = std::vector<std::unique_ptr<TPlayer>>;

class TTeam {
 public:
  TTeam();
  ~TTeam();
  TTeam(const TTeam &) = delete;
  TTeam &operator=(const TTeam &) = delete;

  std::string m_id;    // Windows-1252 bytes, at most three stored
  std::string m_name;  // Windows-1252 bytes
  std::array<std::uint8_t, 16> m_kits{};     // home field, home keeper, away field, away keeper
  std::array<std::uint8_t, 4> m_formation{};  // 1, defenders, midfielders, forwards
  TPlayerList m_players;
  std::uint8_t m_selected = 0;  // not stored

  bool IsReferee() const { return m_id == "REF"; }

  // The four formation bytes as one little-endian word (4-4-2 is 0x02040401).
  std::uint32_t FormationValue() const;
  void SetFormationValue(std::uint32_t value);

  // Role of the player at list index `index` in this team's formation.
  TRole RoleAt(std::size_t index) const;
  // Rating of the player at `index` in the role of his position (the referee rating
  // in the referees' team).
  int RatingAt(std::size_t index) const;
  // Sum of the ratings of the first eleven players (or of all, when fewer).
  int Strength() const;

  // A copy of the stored data and of every player (clipboard marks cleared,
  // unless `keepMarks`: a copy to go back to).
  std::unique_ptr<TTeam> Copy(bool keepMarks = false) const;

  // The team's players document, made when first asked for; lives as long as the team.
  std::unique_ptr<TPlayers> m_document;
};

using TTeamList = std::vector<std::unique_ptr<TTeam>>;

// "%d-%d-%d" of the defenders, midfielders and forwards.
std::string FormationText(const TTeam &team);

// The eight formations the editor offers, in menu order, with their values.
struct TFormationChoice {
  const char *m_text;
  std::uint32_t m_value;
};
inline constexpr std::array<TFormationChoice, 8> kFormations = {{
    {"4-3-3", 0x03030401},
    {"4-4-2", 0x02040401},
    {"5-2-3", 0x03020501},
    {"5-3-2", 0x02030501},
    {"5-4-1", 0x01040501},
    {"6-1-3", 0x03010601},
    {"6-2-2", 0x02020601},
    {"6-3-1", 0x01030601},
}};

// Display names of functions and roles.
const char *FunctionName(int function);
const char *RoleName(TRole role);

// Unique names: the smallest "Player %d" / "Team %d" not in `names`, and the name of
// a copy of `name`: its base without trailing spaces and digits, a space and the
// smallest number from 2 that is free. Results fit the 31 bytes of the file.
std::string NewItemName(const char *prefix, const std::vector<std::string> &names);
std::string CopyName(const std::string &name, const std::vector<std::string> &names);

// Identifier made from `text`: its first three characters upper-cased, padded with
// "0", then advanced like a counter while one of `taken` has it.
std::string MakeTeamId(const std::string &text, const std::vector<std::string> &taken);

// One more than the highest shirt number of `players` (1 in an empty team). When 255 is
// taken the smallest unused number is given instead, so the byte never wraps to 0.
std::uint8_t NextFreeNumber(const TPlayerList &players);
bool NumberTaken(const TPlayerList &players, std::uint8_t number, const TPlayer *except);
