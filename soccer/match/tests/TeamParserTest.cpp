/*
 * Checks that a team chunk is decoded field by field and that one of the wrong shape is refused as
 * a whole. The chunks come from the SDB writer, are altered at fixed byte offsets and go to Parse
 * as a buffer; the last test reads them from a file by identifier or offset instead. Parse is
 * strict about tags, header and player sizes and the number of players present, but it keeps odd
 * field values. A new parse replaces the team before it, and a failed one leaves the description
 * empty and not valid.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "soccer/match/TeamParser.h"
#include "soccer/match/tests/SdbFixtures.h"
#include "tools/sdbwriter/SdbWriter.h"

namespace {

using sdbwriter::PutU32;
using sdbwriter::SampleTeam;
using sdbwriter::Team;
using sdbwriter::TeamChunk;
using Bytes = std::vector<std::uint8_t>;

// A team whose every byte differs, so that a field read from the wrong place shows.
Team DistinctTeam() {
  Team t;
  t.identifier = "KRV";
  t.name = "Korvalen \xC4lv";  // Windows-1252 A-umlaut
  t.homeKit = {1, 2, 3, 0};
  t.homeKeeperKit = {4, 5, 6, 0};
  t.awayKit = {7, 0, 1, 0};
  t.awayKeeperKit = {2, 3, 4, 9};
  t.formation = {1, 5, 3, 2};
  for (int i = 0; i < 2; ++i) {
    sdbwriter::Player p;
    p.name = "Spieler " + std::to_string(i);
    p.number = static_cast<std::uint8_t>(10 + i);
    // The values that depend on i tell the two players apart, so reading the first record in place
    // of the second shows too.
    p.skin = static_cast<std::uint8_t>(1 + i);
    p.hair = static_cast<std::uint8_t>(3 + i);
    p.function = static_cast<std::uint8_t>(2 + i);
    p.speed = 61;
    p.acceleration = 62;
    p.dribbleSpeed = 63;
    p.shooting = 64;
    p.groundPasses = 65;
    p.airPasses = 66;
    p.dribbling = 67;
    p.defence = static_cast<std::uint8_t>(68 + i);
    t.players.push_back(p);
  }
  return t;
}

// A description that has read nothing already has its team tag and sizes, so IsValid, not the tag,
// tells whether a team is loaded.
TEST(TeamParser, FreshDescription) {
  CTeamParser d;
  EXPECT_EQ(d.m_tag, sdb::kTeamTag);
  EXPECT_EQ(d.m_chunkSize, 60u);
  EXPECT_EQ(d.m_headerSize, 60u);
  EXPECT_EQ(d.Identifier(), "");
  EXPECT_EQ(d.Name(), "");
  EXPECT_EQ(d.m_playerCount, 0u);
  EXPECT_TRUE(d.Players().empty());
  EXPECT_FALSE(d.IsValid());
}

TEST(TeamParser, ReadsEveryFieldInOrder) {
  Bytes chunk = TeamChunk(DistinctTeam());
  CTeamParser d;
  ASSERT_TRUE(d.Parse(chunk.data(), chunk.size()));
  EXPECT_TRUE(d.IsValid());
  // The chunk size leaves out the tag and itself: 4 for the header size, 60 of header and 52 for
  // each player give 168, in a chunk of 176 bytes.
  EXPECT_EQ(d.m_chunkSize, 4u + 60u + 2u * 52u);
  EXPECT_EQ(d.m_headerSize, 60u);
  EXPECT_EQ(d.Identifier(), "KRV");
  EXPECT_EQ(d.Name(), "Korvalen \xC4lv");
  const std::uint8_t kits[4][4] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 0, 1, 0}, {2, 3, 4, 9}};
  EXPECT_EQ(std::memcmp(d.m_kits, kits, sizeof kits), 0);
  EXPECT_EQ(d.KitBytes(CTeamParser::kAwayKit)[0], 7);
  const std::uint8_t formation[4] = {1, 5, 3, 2};
  EXPECT_EQ(std::memcmp(d.m_formation, formation, 4), 0);
  EXPECT_EQ(d.m_playerCount, 2u);
  ASSERT_EQ(d.Players().size(), 2u);
  const SdbPlayerRecord& p = d.Players()[1];
  EXPECT_EQ(p.m_tag, sdb::kPlayerTag);
  EXPECT_EQ(p.m_size, 44u);
  EXPECT_EQ(p.Name(), "Spieler 1");
  // For i = 1, DistinctTeam gives number 10 + 1, skin 1 + 1, hair 3 + 1, function 2 + 1 and
  // defence 68 + 1; the seven abilities between are the same for both players.
  const std::uint8_t values[12] = {11, 2, 4, 3, 61, 62, 63, 64, 65, 66, 67, 69};
  const std::uint8_t got[12] = {p.m_number,           p.m_skin,          p.m_hair,
                                p.m_function,         p.m_speed,         p.m_acceleration,
                                p.m_dribbleSpeed,     p.m_shootingAccuracy, p.m_groundPassAccuracy,
                                p.m_airPassAccuracy,  p.m_dribbling,     p.m_defence};
  EXPECT_EQ(std::memcmp(got, values, 12), 0);
  // The record is the player chunk byte for byte.
  EXPECT_EQ(std::memcmp(&p, chunk.data() + 72 + 52, 52), 0);
  EXPECT_EQ(d.ChunkBytes(), chunk);
}

struct ChunkCase {
  const char* what;
  std::function<Bytes()> chunk;
  bool parses;
};

// The offsets that damage uses count from the start of the chunk, so they are 12 lower than in a
// file with this team first.
Bytes Damaged(Team t, const std::function<void(Bytes&)>& damage) {
  Bytes b = TeamChunk(t);
  damage(b);
  return b;
}

TEST(TeamParser, AcceptsAndRejects) {
  const Team base = SampleTeam("AJA", "Ajaxen", 12);
  const std::size_t p0 = 72;  // first player chunk
  // The lambdas refer to base and p0 in this function and run in the loop below. In the chunk, the
  // header size is at 8, the identifier at 12, the name at 16, the kits at 48 and the player count
  // at 68; in a player, the size is at 4, the name at 8, the skin at 41 and the abilities from 44.
  const ChunkCase cases[] = {
      {"a sample team", [&] { return TeamChunk(base); }, true},
      {"no players", [] { return TeamChunk(SampleTeam("NUL", "Leer", 0)); }, true},
      {"100 players", [] { return TeamChunk(SampleTeam("HUN", "Hundert", 100)); }, true},
      {"101 players", [] { return TeamChunk(SampleTeam("HUN", "Hundert", 101)); }, false},
      {"bytes after the last player", [&] { return Damaged(base, [](Bytes& b) { b.insert(b.end(), 9, 0); }); }, true},
      {"a chunk size that is not the real one", [&] { return Damaged(base, [](Bytes& b) { PutU32(b, 4, 7); }); }, true},
      {"wrong team tag", [&] { return Damaged(base, [](Bytes& b) { PutU32(b, 0, sdb::kFileTag); }); }, false},
      {"header size 64",
       [&] {
         Team t = base;
         // This makes the header size 64. The catalogue scan steps over such a team, but the
         // parser takes only 60.
         t.extraHeaderBytes = 4;
         return TeamChunk(t);
       },
       false},
      {"header size 59", [&] { return Damaged(base, [](Bytes& b) { PutU32(b, 8, 59); }); }, false},
      {"player size 45",
       [&] {
         Team t = base;
         t.players[5].extraBytes = 1;
         return TeamChunk(t);
       },
       false},
      {"player size 43", [&] { return Damaged(base, [&](Bytes& b) { PutU32(b, p0 + 52 * 3 + 4, 43); }); }, false},
      {"wrong player tag", [&] { return Damaged(base, [&](Bytes& b) { PutU32(b, p0 + 52 * 11, sdb::kTeamTag); }); },
       false},
      {"more players counted than there are", [&] { return Damaged(base, [](Bytes& b) { PutU32(b, 68, 13); }); },
       false},
      {"a huge player count", [&] { return Damaged(base, [](Bytes& b) { PutU32(b, 68, 0xFFFFFFFF); }); }, false},
      {"identifier without terminator",
       [&] { return Damaged(base, [](Bytes& b) { std::memcpy(b.data() + 12, "AJAX", 4); }); }, true},
      {"team name without terminator",
       [&] { return Damaged(base, [](Bytes& b) { std::memset(b.data() + 16, 'A', 32); }); }, true},
      {"31-character team name", [&] { return Damaged(base, [](Bytes& b) { std::memset(b.data() + 16, 'A', 31); }); },
       true},
      {"player name without terminator",
       [&] { return Damaged(base, [&](Bytes& b) { std::memset(b.data() + p0 + 52 * 7 + 8, 'P', 32); }); }, true},
      // Values outside their sets are kept; the colour code falls back to
      // the first entry of a set.
      {"kit colour 8", [&] { return Damaged(base, [](Bytes& b) { b[48 + 4 * 2 + 1] = 8; }); }, true},
      {"kit colour 7 and any spare byte",
       [&] {
         return Damaged(base, [](Bytes& b) {
           std::memset(b.data() + 48, 7, 16);
           // 48 + 3 is the fourth byte of the first kit, the spare one.
           b[51] = 200;
         });
       },
       true},
      {"skin 4", [&] { return Damaged(base, [&](Bytes& b) { b[p0 + 41] = 4; }); }, true},
      {"hair 6", [&] { return Damaged(base, [&](Bytes& b) { b[p0 + 52 + 42] = 6; }); }, true},
      {"function 4", [&] { return Damaged(base, [&](Bytes& b) { b[p0 + 52 * 11 + 43] = 4; }); }, true},
      {"largest skin, hair and function",
       [&] {
         return Damaged(base, [&](Bytes& b) {
           // The first player gets the highest skin, hair and function of their sets; 4, 6 and 4
           // in the cases above are the first values beyond them.
           b[p0 + 41] = 3;
           b[p0 + 42] = 5;
           b[p0 + 43] = 3;
         });
       },
       true},
      {"abilities above 100 are kept", [&] { return Damaged(base, [&](Bytes& b) { std::memset(b.data() + p0 + 44, 255, 8); }); },
       true},
      {"empty input", [] { return Bytes(); }, false},
  };
  for (const ChunkCase& c : cases) {
    Bytes chunk = c.chunk();
    CTeamParser d;
    bool ok = d.Parse(chunk.data(), chunk.size());
    EXPECT_EQ(ok, c.parses) << c.what;
    EXPECT_EQ(d.IsValid(), c.parses) << c.what;
    if (!ok) {
      // Nothing of a failed parse stays behind.
      EXPECT_TRUE(d.Players().empty()) << c.what;
      EXPECT_EQ(d.Name(), "") << c.what;
      EXPECT_EQ(d.m_playerCount, 0u) << c.what;
      EXPECT_TRUE(d.ChunkBytes().empty()) << c.what;
    }
  }
}

TEST(TeamParser, TextsFillingTheirFieldsStopAtTheFieldEnd) {
  Bytes chunk = TeamChunk(SampleTeam("AJA", "Ajaxen", 2));
  std::memcpy(chunk.data() + 12, "AJAX", 4);
  std::memset(chunk.data() + 16, 'T', 32);
  // The second player starts at 72 + 52, with the name 8 bytes in. The number follows the 32 bytes
  // directly, so reading on for a terminator would add it to the name.
  std::memset(chunk.data() + 72 + 52 + 8, 'P', 32);
  chunk[72 + 52 + 41] = 200;  // skin far outside its set
  CTeamParser d;
  ASSERT_TRUE(d.Parse(chunk.data(), chunk.size()));
  EXPECT_EQ(d.Identifier(), "AJAX");
  EXPECT_EQ(d.Name(), std::string(32, 'T'));
  ASSERT_EQ(d.Players().size(), 2u);
  EXPECT_EQ(d.Players()[1].Name(), std::string(32, 'P'));
  EXPECT_EQ(d.Players()[1].m_skin, 200);
}

TEST(TeamParser, EveryCutFails) {
  // Cut anywhere, in the header or in the middle of a player record, the chunk
  // fails to parse instead of being read beyond its end. Each cut is copied
  // into a buffer of its own size so that the sanitizers see any overrun.
  Bytes chunk = TeamChunk(SampleTeam("AJA", "Ajaxen", 3));
  // Tries 0 to 227 bytes of a chunk that is 72 + 3 * 52 = 228 long.
  for (std::size_t size = 0; size < chunk.size(); ++size) {
    std::vector<std::uint8_t> cut(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(size));
    CTeamParser d;
    EXPECT_FALSE(d.Parse(cut.data(), cut.size())) << size;
  }
  // The uncut chunk parses, so the failures above come from the missing bytes alone.
  CTeamParser d;
  EXPECT_TRUE(d.Parse(chunk.data(), chunk.size()));
}

TEST(TeamParser, AFailedParseForgetsTheTeamBefore) {
  Bytes good = TeamChunk(SampleTeam("AJA", "Ajaxen", 11));
  CTeamParser d;
  ASSERT_TRUE(d.Parse(good.data(), good.size()));
  Bytes bad = good;
  // Keeps the 72-byte header, which still counts 11 players, and ends 28 bytes into the first of
  // them.
  bad.resize(100);
  EXPECT_FALSE(d.Parse(bad.data(), bad.size()));
  EXPECT_TRUE(d.Players().empty());
  EXPECT_EQ(d.Identifier(), "");
  // A null pointer is refused even when the length is not zero.
  EXPECT_FALSE(d.Parse(nullptr, 10));
}

class TeamParserFiles : public SdbFiles {};

TEST_F(TeamParserFiles, ByIdentifierAndOffset) {
  Team odd = SampleTeam("ODD", "Oddset", 11);
  odd.extraHeaderBytes = 4;  // the search steps over it; the parser would refuse it
  std::vector<Team> teams = {SampleTeam("AJA", "Ajaxen", 16), odd, SampleTeam("REF", "Referees", 4)};
  std::string path = WriteFile(sdbwriter::FileBytes(teams));

  CTeamParser d;
  ASSERT_TRUE(d.Parse(path, "ref"));
  EXPECT_EQ(d.Name(), "Referees");
  EXPECT_EQ(d.Players().size(), 4u);
  // ODD is found in the file, but its header size of 64 makes the parse fail; XYZ is not found at
  // all.
  EXPECT_FALSE(d.Parse(path, "ODD"));
  EXPECT_FALSE(d.Parse(path, "XYZ"));

  std::vector<TeamCatalogueEntry> catalogue;
  ASSERT_TRUE(ScanTeamCatalogue(path, catalogue));
  // The referees are left out, so AJA and ODD are what remains.
  ASSERT_EQ(catalogue.size(), 2u);
  ASSERT_TRUE(d.ParseAt(path, catalogue[0].m_offset));
  EXPECT_EQ(d.Identifier(), "AJA");
  EXPECT_EQ(d.Players().size(), 16u);
  EXPECT_EQ(d.Players()[15].Name(), "Ajaxen 16");
  // The scan lists ODD from its header, but parsing it fails and drops the AJA team loaded just
  // before.
  EXPECT_FALSE(d.ParseAt(path, catalogue[1].m_offset));
  EXPECT_FALSE(d.IsValid());
  // Offset 5 lies inside the 12-byte file header, where no chunk can start.
  EXPECT_FALSE(d.ParseAt(path, 5));
  EXPECT_FALSE(d.ParseAt(Missing(), 12));
}

}  // namespace
