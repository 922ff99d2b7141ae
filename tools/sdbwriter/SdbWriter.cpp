/*
 * Turns teams and players held in memory into the bytes of a team database, and builds sample
 * teams to fill one. Everything is appended in file order to a growing byte vector, so each size
 * field is worked out before the data it covers is written. Writer::Bytes puts the file header in
 * front of the chunks that TeamChunk makes, and Write and FileBytes both go through it. GetU32 and
 * PutU32 work on finished bytes and check their bounds.
 */
#include "tools/sdbwriter/SdbWriter.h"

#include <fstream>
#include <stdexcept>

namespace sdbwriter {

namespace {

// Lowest byte first whatever the host's byte order: 0x0ACC201A becomes 1A 20 CC 0A.
void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 24));
}

// A text in a zero-filled field of `size` bytes, cut so that its NUL fits.
void AppendText(std::vector<std::uint8_t>& out, const std::string& text, std::size_t size) {
  // The size must be at least 1, because size - 1 would wrap at 0. With size 4, "ABCD" gives n = 3
  // and is stored as A, B, C, NUL.
  std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
  for (std::size_t i = 0; i < size; ++i) out.push_back(i < n ? static_cast<std::uint8_t>(text[i]) : 0);
}

void AppendKit(std::vector<std::uint8_t>& out, const Kit& kit) {
  out.push_back(kit.shirt);
  out.push_back(kit.shorts);
  out.push_back(kit.socks);
  out.push_back(kit.spare);
}

// The 52 fixed bytes are the tag and size field (8) and the 44-byte body.
std::uint32_t PlayerChunkBytes(const Player& p) { return kPlayerChunkSize + p.extraBytes; }

}  // namespace

// The players are measured first because the chunk's size field stands before them. Two plain
// players give 2 * 52 = 104 bytes, so the size field holds 4 + 60 + 104 = 168 and the chunk takes
// 176.
std::vector<std::uint8_t> TeamChunk(const Team& team) {
  std::uint32_t playersBytes = 0;
  for (const Player& p : team.players) playersBytes += PlayerChunkBytes(p);
  std::uint32_t headerSize = kTeamHeaderSize + team.extraHeaderBytes;

  std::vector<std::uint8_t> out;
  out.reserve(12 + headerSize + playersBytes);
  AppendU32(out, kTeamTag);
  // Bytes after the size field: the header-size field, the header, the players.
  AppendU32(out, 4 + headerSize + playersBytes);
  // Counts from the identifier through the player count and not this field itself: 4 + 32 + 4 * 4
  // + 4 + 4 = 60, plus the extra bytes.
  AppendU32(out, headerSize);
  AppendText(out, team.identifier, 4);
  AppendText(out, team.name, 32);
  AppendKit(out, team.homeKit);
  AppendKit(out, team.homeKeeperKit);
  AppendKit(out, team.awayKit);
  AppendKit(out, team.awayKeeperKit);
  out.insert(out.end(), team.formation.begin(), team.formation.end());
  AppendU32(out, static_cast<std::uint32_t>(team.players.size()));
  // The padding follows the player count, so the fields before it keep their offsets and only the
  // players move.
  out.insert(out.end(), team.extraHeaderBytes, 0);
  for (const Player& p : team.players) {
    AppendU32(out, kPlayerTag);
    AppendU32(out, kPlayerBodySize + p.extraBytes);
    AppendText(out, p.name, 32);
    // The array's order is the order in the file; with the 32 bytes of the name these 12 values
    // make up the 44-byte body.
    const std::uint8_t values[12] = {p.number,       p.skin,      p.hair,         p.function,
                                     p.speed,        p.acceleration, p.dribbleSpeed, p.shooting,
                                     p.groundPasses, p.airPasses, p.dribbling,    p.defence};
    out.insert(out.end(), values, values + 12);
    out.insert(out.end(), p.extraBytes, 0);
  }
  return out;
}

std::vector<std::uint8_t> Writer::Bytes() const {
  std::uint32_t total = 0;
  // This total is 4 less per team than the 72 + 52 n bytes of a plain chunk, and it leaves out
  // extra bytes. Teams with two and no players give 172 + 68 = 240, while their chunks take 248.
  for (const Team& t : m_teams) total += 68 + 52 * static_cast<std::uint32_t>(t.players.size());
  std::vector<std::uint8_t> out;
  AppendU32(out, kFileTag);
  AppendU32(out, total);
  AppendU32(out, static_cast<std::uint32_t>(m_teams.size()));
  for (const Team& t : m_teams) {
    std::vector<std::uint8_t> chunk = TeamChunk(t);
    out.insert(out.end(), chunk.begin(), chunk.end());
  }
  return out;
}

bool Writer::Write(const std::string& path) const {
  std::vector<std::uint8_t> bytes = Bytes();
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the state is tested afterwards; a failure in the last flush
  // would otherwise go unnoticed.
  f.close();
  return static_cast<bool>(f);
}

std::vector<std::uint8_t> FileBytes(const std::vector<Team>& teams) {
  Writer w;
  for (const Team& t : teams) w.AddTeam(t);
  return w.Bytes();
}

Team SampleTeam(const std::string& identifier, const std::string& name, int players) {
  Team t;
  t.identifier = identifier;
  t.name = name;
  t.homeKit = {kRed, kWhite, kRed, 0};
  t.homeKeeperKit = {kGreen, kBlack, kGreen, 0};
  t.awayKit = {kBlue, kBlue, kWhite, 0};
  t.awayKeeperKit = {kYellow, kBlack, kYellow, 0};
  for (int i = 0; i < players; ++i) {
    Player p;
    p.name = name + " " + std::to_string(i + 1);
    p.number = static_cast<std::uint8_t>(i + 1);
    p.skin = static_cast<std::uint8_t>(i % 4);
    p.hair = static_cast<std::uint8_t>(i % 6);
    // Indexes 1 to 4 defend, 5 to 8 play in midfield and the rest attack, so eleven players match
    // the default 1-4-4-2.
    p.function = i == 0 ? kGoalkeeper : i <= 4 ? kDefender : i <= 8 ? kMidfield : kForward;
    // Speed rises and defence falls by one per player, which tells the players apart. Both stay
    // within 0 to 100 for up to 61 players.
    p.speed = static_cast<std::uint8_t>(40 + i);
    p.defence = static_cast<std::uint8_t>(80 - i);
    t.players.push_back(p);
  }
  return t;
}

std::uint32_t GetU32(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  // The offset is compared first because the unsigned subtraction would wrap for one past the end.
  // In 10 bytes, offset 6 is the last that passes.
  if (offset > bytes.size() || bytes.size() - offset < 4) throw std::out_of_range("GetU32 past the end");
  return static_cast<std::uint32_t>(bytes[offset]) | static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[offset + 2]) << 16 | static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

void PutU32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
  // The check comes before the first store, so a throw leaves the bytes unchanged.
  if (offset > bytes.size() || bytes.size() - offset < 4) throw std::out_of_range("PutU32 past the end");
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace sdbwriter
