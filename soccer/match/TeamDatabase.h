#pragma once
// The team database (SOCCER.SDB): every team, its kits, formation and players
// in one chunked little-endian file that the team editor writes and the game
// only reads. The same team chunk travels over the network and stands in the
// program as the built-in referee team.
//
//   file header   u32 tag 0x0ACC201A, u32 total (ignored), u32 team count
//   team chunk    u32 tag 0x0ACC101A, u32 chunk size (bytes after this field),
//                 u32 header size (60), char[4] identifier, char[32] name,
//                 four kits of 4 bytes, 4 formation bytes, u32 player count,
//                 then the players
//   player chunk  u32 tag 0x0ACC001A, u32 size (44), char[32] name, 12 bytes
//
// This file holds the catalogue scan and the two chunk readers; CTeamParser
// (TeamParser.h) turns a chunk into a team description.
#include <cstdint>
#include <string>
#include <vector>

namespace sdb {

inline constexpr std::uint32_t kFileTag = 0x0ACC201A;
inline constexpr std::uint32_t kTeamTag = 0x0ACC101A;
inline constexpr std::uint32_t kPlayerTag = 0x0ACC001A;

inline constexpr std::uint32_t kFileHeaderBytes = 12;
// Tag through player count; the catalogue reads just this much of a chunk.
inline constexpr std::uint32_t kTeamHeaderBytes = 72;
// What the header-size field must hold for the game (counts offsets 12-71).
inline constexpr std::uint32_t kTeamHeaderSize = 60;
inline constexpr std::uint32_t kPlayerChunkBytes = 52;
// What the player-size field must hold for the game.
inline constexpr std::uint32_t kPlayerBodySize = 44;
inline constexpr std::uint32_t kMaxPlayers = 100;

inline constexpr std::uint32_t kIdentifierBytes = 4;
inline constexpr std::uint32_t kNameBytes = 32;

// Offsets inside a team chunk.
inline constexpr std::uint32_t kChunkSizeOffset = 4;
inline constexpr std::uint32_t kHeaderSizeOffset = 8;
inline constexpr std::uint32_t kIdentifierOffset = 12;
inline constexpr std::uint32_t kNameOffset = 16;
inline constexpr std::uint32_t kKitsOffset = 48;
inline constexpr std::uint32_t kFormationOffset = 64;
inline constexpr std::uint32_t kPlayerCountOffset = 68;

// The smallest chunk-size field a team chunk can have: its own header-size
// field and header, without players. Anything smaller would put the next
// chunk inside this one's header.
inline constexpr std::uint32_t kMinChunkSize = 4 + kTeamHeaderSize;
// The largest team chunk the readers copy. The biggest chunk the parser can
// use is 72 + 100 × 52 bytes; a field claiming more than this cap is damage,
// and refusing it keeps a bad file from asking for gigabytes.
inline constexpr std::uint32_t kMaxChunkBytes = 1u << 20;

// The team identifier that marks the referees' team (never offered for play).
inline constexpr char kRefereeIdentifier[] = "REF";

// The game needs eleven players on the pitch to offer a team for play.
inline constexpr std::uint32_t kMinPlayableCount = 11;

}  // namespace sdb

// One playable team of the database: where its chunk starts and its name.
struct TeamCatalogueEntry {
  std::uint32_t m_offset = 0;
  // The name as stored (Windows-1252 bytes), up to its NUL; at most 32 bytes.
  std::string m_name;
};

// Rebuilds `catalogue` from the file at path: every team with at least eleven
// players whose identifier is not exactly "REF", in file order. True when it
// holds more than one team. Only the first 72 bytes of each chunk are read; the
// scan steps to the next chunk by the chunk's size field. A file that is not a
// team database, or where a chunk's header cannot be read or carries no team
// tag, gives false and an empty catalogue. A team whose players are cut off is
// still listed (reading its chunk fails later, when it is chosen).
bool ScanTeamCatalogue(const std::string& path, std::vector<TeamCatalogueEntry>& catalogue);
// The same, with what is wrong, as the end of a sentence about the file ("is
// not a team database ..."), in *problem when the result is false.
bool ScanTeamCatalogue(const std::string& path, std::vector<TeamCatalogueEntry>& catalogue, std::string* problem);

// The same for the game's catalogue: rebuilds it and stores whether it is
// usable (more than one team) in the global flag, which it also returns.
bool ScanTeamCatalogue(const std::string& path, std::string* problem = nullptr);
const std::vector<TeamCatalogueEntry>& TeamCatalogue();
bool IsTeamCatalogueUsable();

// A copy of the whole chunk (tag through last player) of the team whose
// identifier equals teamId without regard to case. False, with `bytes` empty,
// when the file cannot be read, is not a team database, or no team matches.
bool ReadTeamChunkById(const std::string& path, const std::string& teamId, std::vector<std::uint8_t>& bytes);

// The same for the chunk that starts at a catalogue offset.
bool ReadTeamChunkAt(const std::string& path, std::uint32_t offset, std::vector<std::uint8_t>& bytes);
