#pragma once
// CTeamParser turns one team chunk of the team database into the team
// description from which a match team is built. The chunk comes from the
// database file, from the network (the raw bytes the other side sent) or from
// the program's own referee resource; all of it is untrusted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "soccer/match/TeamDatabase.h"

// One player chunk, the 52 bytes as stored.
struct SdbPlayerRecord {
  std::uint32_t m_tag = sdb::kPlayerTag;
  std::uint32_t m_size = sdb::kPlayerBodySize;
  char m_name[sdb::kNameBytes] = {};  // Windows-1252, NUL-terminated
  std::uint8_t m_number = 0;
  std::uint8_t m_skin = 0;      // 0-3: white, black, brown, yellow
  std::uint8_t m_hair = 0;      // 0-5: black, white, grey, yellow, brown, red
  std::uint8_t m_function = 0;  // 0-3: goalkeeper, defender, midfield, forward
  std::uint8_t m_speed = 0;     // the abilities, 0-100 each
  std::uint8_t m_acceleration = 0;
  std::uint8_t m_dribbleSpeed = 0;
  std::uint8_t m_shootingAccuracy = 0;
  std::uint8_t m_groundPassAccuracy = 0;
  std::uint8_t m_airPassAccuracy = 0;
  std::uint8_t m_dribbling = 0;
  std::uint8_t m_defence = 0;

  std::string Name() const;
};
static_assert(sizeof(SdbPlayerRecord) == sdb::kPlayerChunkBytes);

class CTeamParser {
 public:
  // The four kits of a team, in file order; each is T-shirt, shorts, socks
  // and a spare byte, as colour indices 0-7.
  enum Kit { kHomeKit, kHomeKeeperKit, kAwayKit, kAwayKeeperKit, kKitCount };

  static constexpr std::uint8_t kKitColours = 8;
  static constexpr std::uint8_t kSkins = 4;
  static constexpr std::uint8_t kHairs = 6;
  static constexpr std::uint8_t kFunctions = 4;

  CTeamParser();

  // The team with this identifier (any case) from the database file.
  bool Parse(const std::string& filename, const std::string& teamId);
  // The team whose chunk starts at a catalogue offset.
  bool ParseAt(const std::string& filename, std::uint32_t offset);
  // The program's own RCDATA resource with this number: a whole database
  // image whose first team is parsed.
  bool ParseResource(int number);
  // One chunk held in memory.
  bool Parse(const void* data, std::size_t size);

  // Whether the last parse succeeded; a description that failed to parse is
  // back in its freshly constructed state.
  bool IsValid() const { return m_valid; }

  std::string Identifier() const;
  std::string Name() const;
  const std::uint8_t* KitBytes(Kit kit) const { return m_kits[kit]; }
  const std::vector<SdbPlayerRecord>& Players() const { return m_players; }
  // The chunk as it was handed over (what a network match sends).
  const std::vector<std::uint8_t>& ChunkBytes() const { return m_data; }

  // The header as read.
  std::uint32_t m_tag;
  std::uint32_t m_chunkSize;
  std::uint32_t m_headerSize;
  char m_identifier[sdb::kIdentifierBytes];
  char m_name[sdb::kNameBytes];
  std::uint8_t m_kits[kKitCount][4];
  // 1, defenders, midfielders, forwards.
  std::uint8_t m_formation[4];
  std::uint32_t m_playerCount;

 private:
  void Reset();
  bool ParseChunk();
  bool Read(void* out, std::size_t count);
  bool ReadU32(std::uint32_t& value);

  std::vector<std::uint8_t> m_data;
  std::size_t m_position = 0;
  std::vector<SdbPlayerRecord> m_players;
  bool m_valid = false;
};
