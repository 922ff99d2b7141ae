/*
 * Checks how a team database is scanned into a catalogue and how one team's chunk is fetched, by
 * identifier or by byte offset. The files are built with the SDB writer, altered at chosen bytes,
 * written to the fixture's folder and given to the readers. The two halves meet in the offsets: a
 * scan yields those that ReadTeamChunkAt takes. A scan needs only the chunk headers, but the
 * readers need the whole chunk, so a file can pass the one and fail the other.
 */
#include <gtest/gtest.h>

#include <functional>

#include "soccer/match/TeamDatabase.h"
#include "soccer/match/tests/SdbFixtures.h"
#include "tools/sdbwriter/SdbWriter.h"

namespace {

using sdbwriter::FileBytes;
using sdbwriter::PutU32;
using sdbwriter::SampleTeam;
using sdbwriter::Team;
using Bytes = std::vector<std::uint8_t>;

// Offset of the i-th chunk in a file of teams written without surplus bytes.
std::uint32_t ChunkOffset(const std::vector<Team>& teams, std::size_t i) {
  // Chunks start behind the 12-byte file header. In ThreeTeams, 16 players make a chunk of 72 + 16
  // * 52 = 904 bytes, so the second starts at 916; 11 players make 644, so the third starts at
  // 1560. Extra bytes on a player are not counted here.
  std::uint32_t at = 12;
  for (std::size_t k = 0; k < i; ++k) at += ChunkBytes(teams[k].players.size()) + teams[k].extraHeaderBytes;
  return at;
}

std::vector<Team> ThreeTeams() {
  return {SampleTeam("AJA", "Ajaxen", 16), SampleTeam("BOR", "Borgholm", 11), SampleTeam("CEL", "Celvik", 22)};
}

// One database file and what a scan must make of it. The result and the names are checked
// separately, since a scan can return false and still list a team.
struct CatalogueCase {
  const char* what;
  std::function<Bytes()> file;
  bool usable;
  // Names of the catalogue; an empty list for a failed scan too.
  std::vector<std::string> names;
};

class Catalogue : public SdbFiles {};

TEST_F(Catalogue, ScanTable) {
  const CatalogueCase cases[] = {
      {"three playable teams", [] { return FileBytes(ThreeTeams()); }, true, {"Ajaxen", "Borgholm", "Celvik"}},
      {"ten players and the referees are left out",
       [] {
         // Ten is one player short of the eleven needed. The referees have twelve, so only their
         // identifier can keep them out.
         return FileBytes({SampleTeam("TEN", "Tenby", 10), SampleTeam("AJA", "Ajaxen", 11),
                           SampleTeam("REF", "Referees", 12), SampleTeam("BOR", "Borgholm", 11)});
       },
       true,
       {"Ajaxen", "Borgholm"}},
      {"one playable team is not enough",
       [] { return FileBytes({SampleTeam("AJA", "Ajaxen", 11), SampleTeam("REF", "Referees", 11)}); },
       false,
       {"Ajaxen"}},
      {"the referee exclusion is exact", [] {
         // Only REF in capitals is left out of the catalogue, although ReadTeamChunkById ignores
         // case.
         return FileBytes({SampleTeam("ref", "Lower", 11), SampleTeam("Ref", "Mixed", 11)});
       },
       true, {"Lower", "Mixed"}},
      {"a larger team header is stepped over by its size",
       [] {
         auto teams = ThreeTeams();
         // This and the longer player below are counted in the size fields of their chunks, so the
         // scan has to step by that size and not by one worked out from the player count.
         teams[0].extraHeaderBytes = 4;
         teams[1].players[3].extraBytes = 8;
         return FileBytes(teams);
       },
       true,
       {"Ajaxen", "Borgholm", "Celvik"}},
      {"no teams", [] { return FileBytes({}); }, false, {}},
      {"extra bytes after the last team are ignored",
       [] {
         Bytes b = FileBytes(ThreeTeams());
         b.insert(b.end(), 100, 0xEE);
         return b;
       },
       true,
       {"Ajaxen", "Borgholm", "Celvik"}},
      {"a name filling its whole field stays inside it",
       [] {
         Bytes b = FileBytes(ThreeTeams());
         // 12 bytes of file header and 16 bytes into the chunk lead to the name. All 32 bytes are
         // filled, so no zero ends the text before the kit colours that follow.
         for (int i = 0; i < 32; ++i) b[12 + 16 + i] = 'N';
         return b;
       },
       true,
       {std::string(32, 'N'), "Borgholm", "Celvik"}},
      // Damaged files: nothing is listed.
      {"empty file", [] { return Bytes(); }, false, {}},
      {"wrong file tag",
       [] {
         Bytes b = FileBytes(ThreeTeams());
         PutU32(b, 0, 0x0ACC201B);
         return b;
       },
       false,
       {}},
      {"file header cut short", [] {
         Bytes b = FileBytes(ThreeTeams());
         b.resize(11);
         return b;
       },
       false, {}},
      {"wrong team tag in the second chunk",
       [] {
         Bytes b = FileBytes(ThreeTeams());
         PutU32(b, ChunkOffset(ThreeTeams(), 1), sdbwriter::kPlayerTag);
         return b;
       },
       false,
       {}},
      {"more teams counted than the file holds",
       [] {
         Bytes b = FileBytes(ThreeTeams());
         PutU32(b, 8, 4);
         return b;
       },
       false,
       {}},
      {"a huge team count",
       [] {
         Bytes b = FileBytes(ThreeTeams());
         PutU32(b, 8, 0xFFFFFFFF);
         return b;
       },
       false,
       {}},
      {"last chunk cut inside its header",
       [] {
         Bytes b = FileBytes(ThreeTeams());
         b.resize(ChunkOffset(ThreeTeams(), 2) + 40);
         return b;
       },
       false,
       {}},
      // Only the chunk headers are read: a last team without all its players
      // is still listed (its chunk then fails to read when it is chosen).
      {"last chunk cut inside its players",
       [] {
         Bytes b = FileBytes(ThreeTeams());
         b.pop_back();
         return b;
       },
       true,
       {"Ajaxen", "Borgholm", "Celvik"}},
      {"chunk size pointing into the next chunk's header",
       [] {
         Bytes b = FileBytes(ThreeTeams());
         // The size field is 4 bytes into the chunk and leaves out the 8 bytes of tag and size.
         // Raised by 4, it sends the scan to byte 920 instead of 916, where the second chunk has
         // its size and not its tag.
         PutU32(b, 12 + 4, sdbwriter::GetU32(b, 12 + 4) + 4);
         return b;
       },
       false,
       {}},
      {"chunk size below its own header",
       [] {
         Bytes b = FileBytes(ThreeTeams());
         // A chunk without players has the size 64: 4 bytes of header size and 60 of header. 63 is
         // the first value that is too small.
         PutU32(b, 12 + 4, 63);
         return b;
       },
       false,
       {}},
      {"chunk size pointing past the end",
       [] {
         Bytes b = FileBytes(ThreeTeams());
         // Adding the 8 bytes of tag and size gives 2^32, which is 0 in 32 bits and would lead
         // back to the same chunk.
         PutU32(b, 12 + 4, 0xFFFFFFF8);
         return b;
       },
       false,
       {}},
  };
  for (const CatalogueCase& c : cases) {
    std::string path = WriteFile(c.file());
    std::vector<TeamCatalogueEntry> catalogue;
    EXPECT_EQ(ScanTeamCatalogue(path, catalogue), c.usable) << c.what;
    std::vector<std::string> names;
    for (const TeamCatalogueEntry& e : catalogue) names.push_back(e.m_name);
    EXPECT_EQ(names, c.names) << c.what;
  }
}

TEST_F(Catalogue, OffsetsAreThoseOfTheChunks) {
  auto teams = ThreeTeams();
  teams[0].extraHeaderBytes = 4;
  std::string path = WriteFile(FileBytes(teams));
  std::vector<TeamCatalogueEntry> catalogue;
  ASSERT_TRUE(ScanTeamCatalogue(path, catalogue));
  ASSERT_EQ(catalogue.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(catalogue[i].m_offset, ChunkOffset(teams, i));
}

TEST_F(Catalogue, GlobalFlagFollowsTheLastScan) {
  std::string good = WriteFile(FileBytes(ThreeTeams()), "GOOD.SDB");
  EXPECT_TRUE(ScanTeamCatalogue(good));
  EXPECT_TRUE(IsTeamCatalogueUsable());
  EXPECT_EQ(TeamCatalogue().size(), 3u);

  EXPECT_FALSE(ScanTeamCatalogue(Missing()));
  EXPECT_FALSE(IsTeamCatalogueUsable());
  EXPECT_TRUE(TeamCatalogue().empty());

  // Turns the flag on again, so that the folder scan is what turns it off.
  EXPECT_TRUE(ScanTeamCatalogue(good));
  EXPECT_FALSE(ScanTeamCatalogue(m_dir.string()));  // a folder is no database
  EXPECT_FALSE(IsTeamCatalogueUsable());
}

// What is wrong with a database that cannot be played, for the message the
// user reads.
TEST_F(Catalogue, AnUnusableFileSaysWhy) {
  struct Case {
    const char* what;
    std::function<std::string()> path;
    const char* problem;
  } cases[] = {
      {"missing", [this] { return Missing(); }, "cannot be read: No such file or directory"},
      {"not a database", [this] { return WriteFile(Bytes(40, 0x41)); },
       "is not a team database (it does not begin with the database tag)"},
      {"cut short",
       [this] {
         Bytes b = FileBytes(ThreeTeams());
         // The second chunk starts at 12 + 904 = 916 and keeps 30 bytes, which makes the file 946
         // long: the two numbers in the message.
         b.resize(12 + ChunkBytes(16) + 30);
         return WriteFile(b);
       },
       "is damaged: team 2 of 3 is not where the file says (no team header at byte 916 of 946)"},
      {"one team", [this] { return WriteFile(FileBytes({SampleTeam("AJA", "Ajaxen", 11)})); },
       "holds 1 team the game can play; a match needs two, each with at least 11 players (the referees' team "
       "REF does not count)"},
  };
  for (const Case& c : cases) {
    std::vector<TeamCatalogueEntry> catalogue;
    std::string problem;
    EXPECT_FALSE(ScanTeamCatalogue(c.path(), catalogue, &problem)) << c.what;
    EXPECT_EQ(problem, c.problem) << c.what;
  }
}

class ChunkReaders : public SdbFiles {};

// Identifiers match in either case but only as a whole: AJ is too short for AJA, and AJAX too
// long. The referees are found too, even with three players.
TEST_F(ChunkReaders, ByIdentifier) {
  std::vector<Team> teams = {SampleTeam("AJA", "Ajaxen", 16), SampleTeam("REF", "Referees", 3),
                             SampleTeam("BOR", "Borgholm", 11)};
  teams[0].extraHeaderBytes = 4;
  std::string path = WriteFile(FileBytes(teams));
  struct Case {
    const char* id;
    int team;  // -1: not found
  } cases[] = {{"AJA", 0}, {"aja", 0}, {"ref", 1}, {"REF", 1}, {"Bor", 2}, {"CEL", -1}, {"AJ", -1}, {"", -1},
               {"AJAX", -1}};
  for (const Case& c : cases) {
    // Filled beforehand, so that a reader which leaves the buffer untouched when it finds no team
    // is noticed.
    Bytes chunk = {1, 2, 3};
    bool found = ReadTeamChunkById(path, c.id, chunk);
    EXPECT_EQ(found, c.team >= 0) << c.id;
    if (c.team >= 0) {
      EXPECT_EQ(chunk, sdbwriter::TeamChunk(teams[c.team])) << c.id;
    } else {
      EXPECT_TRUE(chunk.empty()) << c.id;
    }
  }
}

// The team looked for is CEL, the last of three, so damage to the file header or to an earlier
// chunk lies on the way to it.
TEST_F(ChunkReaders, ByIdentifierInDamagedFiles) {
  auto teams = ThreeTeams();
  const std::uint32_t second = ChunkOffset(teams, 1);
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
  } cases[] = {
      {"count 0", [](Bytes& b) { PutU32(b, 8, 0); }},
      {"negative count", [](Bytes& b) { PutU32(b, 8, 0x80000000); }},
      {"wrong file tag", [](Bytes& b) { PutU32(b, 0, 0); }},
      {"wrong tag before the team", [&](Bytes& b) { PutU32(b, second, 0); }},
      {"chunk size below minimum before the team", [](Bytes& b) { PutU32(b, 16, 10); }},
      {"the team's chunk cut short", [](Bytes& b) { b.resize(b.size() - 1); }},
      {"the team's chunk size past the end", [&](Bytes& b) { PutU32(b, ChunkOffset(ThreeTeams(), 2) + 4, 0x7FFFFFF0); }},
      {"fewer teams than counted", [](Bytes& b) {
         // The third chunk is intact, but with a count of 2 the search ends before it.
         PutU32(b, 8, 2);
       }},
  };
  for (const auto& c : cases) {
    Bytes b = FileBytes(teams);
    c.damage(b);
    std::string path = WriteFile(b);
    Bytes chunk;
    EXPECT_FALSE(ReadTeamChunkById(path, "CEL", chunk)) << c.what;
    EXPECT_TRUE(chunk.empty()) << c.what;
  }
  Bytes chunk;
  EXPECT_FALSE(ReadTeamChunkById(Missing(), "CEL", chunk));
}

TEST_F(ChunkReaders, ATruncatedLastTeamIsListedButItsChunkIsNotRead) {
  auto teams = ThreeTeams();
  Bytes file = FileBytes(teams);
  file.resize(file.size() - 10);
  std::string path = WriteFile(file);
  std::vector<TeamCatalogueEntry> catalogue;
  ASSERT_TRUE(ScanTeamCatalogue(path, catalogue));
  ASSERT_EQ(catalogue.size(), 3u);
  Bytes chunk;
  EXPECT_TRUE(ReadTeamChunkAt(path, catalogue[1].m_offset, chunk));
  // The buffer still holds Borgholm's chunk from the call before, so this also shows that a
  // failure empties it.
  EXPECT_FALSE(ReadTeamChunkAt(path, catalogue[2].m_offset, chunk));
  EXPECT_TRUE(chunk.empty());
  EXPECT_FALSE(ReadTeamChunkById(path, "CEL", chunk));
}

TEST_F(ChunkReaders, AtOffset) {
  auto teams = ThreeTeams();
  Bytes file = FileBytes(teams);
  std::string path = WriteFile(file);
  for (std::size_t i = 0; i < teams.size(); ++i) {
    Bytes chunk;
    ASSERT_TRUE(ReadTeamChunkAt(path, ChunkOffset(teams, i), chunk));
    EXPECT_EQ(chunk, sdbwriter::TeamChunk(teams[i]));
  }
  // 0 is the file header, 13 is one byte into the first chunk, and the third lies on a size field.
  // The file's size and two bytes less leave no room for a tag, and 0xFFFFFFFF wraps once a length
  // is added in 32 bits.
  const std::uint32_t bad[] = {0, 13, ChunkOffset(teams, 1) + 4, static_cast<std::uint32_t>(file.size()),
                               static_cast<std::uint32_t>(file.size()) - 2, 0xFFFFFFFF};
  for (std::uint32_t offset : bad) {
    Bytes chunk;
    EXPECT_FALSE(ReadTeamChunkAt(path, offset, chunk)) << offset;
    EXPECT_TRUE(chunk.empty());
  }
}

TEST_F(ChunkReaders, RefuseChunksLargerThanTheCap) {
  // A chunk whose size claims more than any team can use is refused even when
  // the file really is that long.
  Team t = SampleTeam("BIG", "Bigtown", 11);
  t.extraHeaderBytes = sdb::kMaxChunkBytes;
  std::string path = WriteFile(FileBytes({t}));
  Bytes chunk;
  EXPECT_FALSE(ReadTeamChunkAt(path, 12, chunk));
  EXPECT_FALSE(ReadTeamChunkById(path, "BIG", chunk));
  // Just under the cap is still read whole.
  t.extraHeaderBytes = sdb::kMaxChunkBytes - ChunkBytes(11);
  path = WriteFile(FileBytes({t}));
  ASSERT_TRUE(ReadTeamChunkAt(path, 12, chunk));
  // 644 + (kMaxChunkBytes - 644) is exactly the cap, so the cap itself is the largest size
  // allowed.
  EXPECT_EQ(chunk.size(), sdb::kMaxChunkBytes);
}

}  // namespace
