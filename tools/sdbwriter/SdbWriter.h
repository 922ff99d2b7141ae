#pragma once
// Writes team databases (SOCCER.SDB) in the exact layout the game and the team
// editor read: a 12-byte file header, then one chunk per team with its players.
// Used by the data-set generator, the tests and the fuzz seeds.
//
// Texts are written as the bytes given (the file's names are Windows-1252);
// like the team editor, names are cut to 31 bytes and identifiers to 3, and
// each is stored with its NUL in a zero-filled field.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sdbwriter {

inline constexpr std::uint32_t kFileTag = 0x0ACC201A;
inline constexpr std::uint32_t kTeamTag = 0x0ACC101A;
inline constexpr std::uint32_t kPlayerTag = 0x0ACC001A;
inline constexpr std::uint32_t kFileHeaderSize = 12;
inline constexpr std::uint32_t kTeamHeaderSize = 60;    // the header-size field's value
inline constexpr std::uint32_t kTeamChunkFixed = 72;    // tag through player count
inline constexpr std::uint32_t kPlayerBodySize = 44;    // the player-size field's value
inline constexpr std::uint32_t kPlayerChunkSize = 52;

// Kit colours, skins, hair colours and functions as the file numbers them.
enum Colour : std::uint8_t { kBlack, kRed, kGreen, kBlue, kCyan, kMagenta, kYellow, kWhite };
enum Skin : std::uint8_t { kSkinWhite, kSkinBlack, kSkinBrown, kSkinYellow };
enum Hair : std::uint8_t { kHairBlack, kHairWhite, kHairGrey, kHairYellow, kHairBrown, kHairRed };
enum Function : std::uint8_t { kGoalkeeper, kDefender, kMidfield, kForward };

// T-shirt, shorts, socks, and a fourth byte that is 0 in every file.
struct Kit {
  std::uint8_t shirt = 0;
  std::uint8_t shorts = 0;
  std::uint8_t socks = 0;
  std::uint8_t spare = 0;
};

struct Player {
  std::string name;
  std::uint8_t number = 0;
  std::uint8_t skin = 0;
  std::uint8_t hair = 0;
  std::uint8_t function = 0;
  // 0-100 each.
  std::uint8_t speed = 50;
  std::uint8_t acceleration = 50;
  std::uint8_t dribbleSpeed = 50;
  std::uint8_t shooting = 50;
  std::uint8_t groundPasses = 50;
  std::uint8_t airPasses = 50;
  std::uint8_t dribbling = 50;
  std::uint8_t defence = 50;
  // Zero bytes after the defence byte, counted in the size field: a layout
  // that only the team editor accepts (the game needs exactly 44).
  std::uint32_t extraBytes = 0;
};

struct Team {
  std::string identifier;  // at most 3 bytes; "REF" is the referees' team
  std::string name;
  Kit homeKit;
  Kit homeKeeperKit;
  Kit awayKit;
  Kit awayKeeperKit;
  // 1, defenders, midfielders, forwards.
  std::array<std::uint8_t, 4> formation = {1, 4, 4, 2};
  // Index 0 plays in goal; players beyond the eleventh are reserves.
  std::vector<Player> players;
  // Zero bytes after the player count, counted in the header size: again a
  // layout only the team editor accepts (the game needs exactly 60).
  std::uint32_t extraHeaderBytes = 0;
};

// The bytes of one team chunk, tag through last player.
std::vector<std::uint8_t> TeamChunk(const Team& team);

class Writer {
 public:
  void AddTeam(Team team) { m_teams.push_back(std::move(team)); }
  const std::vector<Team>& Teams() const { return m_teams; }

  // The whole file. The header's total is the sum over teams of
  // 68 + 52 × players, as the team editor writes it.
  std::vector<std::uint8_t> Bytes() const;
  // Writes Bytes() to path; false when the file cannot be written whole.
  bool Write(const std::string& path) const;

 private:
  std::vector<Team> m_teams;
};

// A whole file with the given teams (shorthand for a Writer).
std::vector<std::uint8_t> FileBytes(const std::vector<Team>& teams);

// A playable team for tests and examples: `players` players named
// "<name> <n>", numbered 1 upwards, the first a goalkeeper.
Team SampleTeam(const std::string& identifier, const std::string& name, int players);

// The little-endian word at offset, and one written there (for tests that damage files).
std::uint32_t GetU32(const std::vector<std::uint8_t>& bytes, std::size_t offset);
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value);

}  // namespace sdbwriter
