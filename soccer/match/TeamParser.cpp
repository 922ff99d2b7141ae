#include "soccer/match/TeamParser.h"

#include <cstring>

namespace {

std::string FieldText(const char* field, std::size_t size) {
  std::size_t n = 0;
  while (n < size && field[n] != '\0') ++n;
  return std::string(field, n);
}

}  // namespace

std::string SdbPlayerRecord::Name() const { return FieldText(m_name, sizeof m_name); }

CTeamParser::CTeamParser() { Reset(); }

void CTeamParser::Reset() {
  m_tag = sdb::kTeamTag;
  m_chunkSize = sdb::kTeamHeaderSize;
  m_headerSize = sdb::kTeamHeaderSize;
  std::memset(m_identifier, 0, sizeof m_identifier);
  std::memset(m_name, 0, sizeof m_name);
  std::memset(m_kits, 0, sizeof m_kits);
  std::memset(m_formation, 0, sizeof m_formation);
  m_playerCount = 0;
  m_data.clear();
  m_data.shrink_to_fit();
  m_position = 0;
  m_players.clear();
  m_players.shrink_to_fit();
  m_valid = false;
}

std::string CTeamParser::Identifier() const { return FieldText(m_identifier, sizeof m_identifier); }

std::string CTeamParser::Name() const { return FieldText(m_name, sizeof m_name); }

bool CTeamParser::Read(void* out, std::size_t count) {
  if (count > m_data.size() - m_position) return false;
  std::memcpy(out, m_data.data() + m_position, count);
  m_position += count;
  return true;
}

bool CTeamParser::ReadU32(std::uint32_t& value) {
  std::uint8_t raw[4];
  if (!Read(raw, sizeof raw)) return false;
  value = static_cast<std::uint32_t>(raw[0]) | static_cast<std::uint32_t>(raw[1]) << 8 |
          static_cast<std::uint32_t>(raw[2]) << 16 | static_cast<std::uint32_t>(raw[3]) << 24;
  return true;
}

bool CTeamParser::Parse(const std::string& filename, const std::string& teamId) {
  std::vector<std::uint8_t> chunk;
  if (!ReadTeamChunkById(filename, teamId, chunk)) {
    Reset();
    return false;
  }
  return Parse(chunk.data(), chunk.size());
}

bool CTeamParser::ParseAt(const std::string& filename, std::uint32_t offset) {
  std::vector<std::uint8_t> chunk;
  if (!ReadTeamChunkAt(filename, offset, chunk)) {
    Reset();
    return false;
  }
  return Parse(chunk.data(), chunk.size());
}

bool CTeamParser::Parse(const void* data, std::size_t size) {
  Reset();
  if (size > 0 && data == nullptr) return false;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  if (size > 0) m_data.assign(bytes, bytes + size);
  if (ParseChunk()) {
    m_valid = true;
    return true;
  }
  Reset();
  return false;
}

bool CTeamParser::ParseChunk() {
  if (!ReadU32(m_tag) || m_tag != sdb::kTeamTag) return false;
  // The chunk size is compared with nothing: the parse reads what it needs
  // and every read is checked against the bytes there are.
  if (!ReadU32(m_chunkSize)) return false;
  if (!ReadU32(m_headerSize) || m_headerSize != sdb::kTeamHeaderSize) return false;
  if (!Read(m_identifier, sizeof m_identifier) || !Read(m_name, sizeof m_name)) return false;
  if (!Read(m_kits, sizeof m_kits) || !Read(m_formation, sizeof m_formation)) return false;
  if (!ReadU32(m_playerCount) || m_playerCount > sdb::kMaxPlayers) return false;
  // The texts and values are kept as stored. A text may fill its whole field
  // without a terminator (Identifier(), Name() and SdbPlayerRecord::Name()
  // stop at the field's end), and a kit, skin or hair byte outside its colour
  // set is the colour code's to handle (it falls back to the set's first
  // entry): the team is not refused for either.

  m_players.reserve(m_playerCount);
  for (std::uint32_t i = 0; i < m_playerCount; ++i) {
    SdbPlayerRecord p;
    if (!ReadU32(p.m_tag) || p.m_tag != sdb::kPlayerTag) return false;
    if (!ReadU32(p.m_size) || p.m_size != sdb::kPlayerBodySize) return false;
    std::uint8_t values[12];
    if (!Read(p.m_name, sizeof p.m_name) || !Read(values, sizeof values)) return false;
    p.m_number = values[0];
    p.m_skin = values[1];
    p.m_hair = values[2];
    p.m_function = values[3];
    p.m_speed = values[4];
    p.m_acceleration = values[5];
    p.m_dribbleSpeed = values[6];
    p.m_shootingAccuracy = values[7];
    p.m_groundPassAccuracy = values[8];
    p.m_airPassAccuracy = values[9];
    p.m_dribbling = values[10];
    p.m_defence = values[11];
    m_players.push_back(p);
  }
  return true;
}
