/*
 * Checks the database encoder, reader and file functions against exact bytes, damaged input and
 * real files in temporary folders. The byte tests encode sample teams, alter or cut the string and
 * read it through a stream, with a callback receiving each team as soon as it is complete. That
 * callback is how the tests see what was read before a failure. The offsets used follow from 12
 * bytes of file header, 72 for each team and 52 for each player.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "editor/doc/SdbFile.h"
#include "editor/tests/SdbFixture.h"

namespace {

// Reads a little-endian word. The cast to unsigned char comes first because a plain char may be
// signed, and a byte from 0x80 up would then fill the higher bits with ones.
std::uint32_t U32At(const std::string &b, std::size_t at) {
  return std::uint32_t(static_cast<unsigned char>(b[at])) | std::uint32_t(static_cast<unsigned char>(b[at + 1])) << 8 |
         std::uint32_t(static_cast<unsigned char>(b[at + 2])) << 16 |
         std::uint32_t(static_cast<unsigned char>(b[at + 3])) << 24;
}

// An exception from the reader passes through, so this is for input expected to be valid.
TTeamList Read(const std::string &bytes) {
  TTeamList teams;
  std::istringstream in(bytes);
  ReadDatabase(in, bytes.size(), [&](std::unique_ptr<TTeam> t) { teams.push_back(std::move(t)); });
  return teams;
}

// Covers a team without players, letters outside ASCII and a team of more than eleven. The sizes
// are 176, 72 and 696 bytes after the file header.
TTeamList Sample() {
  TTeamList teams;
  teams.push_back(MakeTeam("Nordstadt", "NOR", 2));
  teams.push_back(MakeTeam("Empty", "EMP", 0));
  teams.push_back(MakeTeam("M\xFCllerheim", "M\xDCL", 12));
  return teams;
}

}  // namespace

TEST(EditorSdbFile, WritesTheExactLayout) {
  TTeamList teams;
  // Name and identifier are both too long for their fields, to show where they are cut.
  teams.push_back(MakeTeam("A name that is far too long for the field", "LONG", 2));
  teams[0]->m_formation = {1, 5, 3, 2};
  const std::string b = EncodeDatabase(teams);
  ASSERT_EQ(b.size(), 12u + 72 + 2 * 52);
  EXPECT_EQ(U32At(b, 0), 0x0ACC201Au);
  // The file has 188 bytes, and this field holds 172: the 176 after the file header, less 4.
  EXPECT_EQ(U32At(b, 4), 68u + 2 * 52);  // total size
  EXPECT_EQ(U32At(b, 8), 1u);
  EXPECT_EQ(U32At(b, 12), 0x0ACC101Au);
  // The team's 176 bytes without its tag and this size word, 168.
  EXPECT_EQ(U32At(b, 16), 2u * 52 + 64);  // chunk size
  EXPECT_EQ(U32At(b, 20), 60u);
  EXPECT_EQ(b.substr(24, 4), std::string("LON\0", 4));  // identifier cut to 3
  // 31 characters and a closing zero fill the 32 bytes of the field.
  EXPECT_EQ(b.substr(28, 32), std::string("A name that is far too long for") + '\0');  // name cut to 31
  EXPECT_EQ(b.substr(60, 16), std::string(reinterpret_cast<const char *>(teams[0]->m_kits.data()), 16));
  EXPECT_EQ(b.substr(76, 4), std::string("\x01\x05\x03\x02", 4));
  EXPECT_EQ(U32At(b, 80), 2u);
  // The players begin at 12 + 72 = 84, and the first takes 52 bytes.
  const std::size_t p = 84 + 52;  // second player
  EXPECT_EQ(U32At(b, p), 0x0ACC001Au);
  EXPECT_EQ(U32At(b, p + 4), 44u);
  EXPECT_EQ(b.substr(p + 8, 32), std::string("P2") + std::string(30, '\0'));
  const TPlayer &p2 = *teams[0]->m_players[1];
  EXPECT_EQ(b[p + 40], static_cast<char>(p2.m_number));
  EXPECT_EQ(b[p + 43], static_cast<char>(p2.m_function));
  EXPECT_EQ(b.substr(p + 44, 8), std::string(reinterpret_cast<const char *>(p2.m_abilities.data()), 8));
}

TEST(EditorSdbFile, RoundTripIsByteExact) {
  const std::string first = EncodeDatabase(Sample());
  EXPECT_EQ(EncodeDatabase(Read(first)), first);
}

// Larger header and player sizes load with their surplus skipped, and the total
// size is never tested.
TEST(EditorSdbFile, ToleratesLargerSizesAndAnyTotal) {
  const std::string exact = EncodeDatabase(Sample());
  struct Case {
    // Header size, player size and total. {60, 48} gives each player four surplus bytes that must
    // be skipped to find the next tag.
    TRawLayout layout;
  } cases[] = {{{64, 44, 0}}, {{60, 48, 0xFFFFFFFF}}, {{200, 300, 7}}};
  for (const auto &c : cases) {
    TTeamList teams = Read(RawDatabase(Sample(), c.layout));
    EXPECT_EQ(EncodeDatabase(teams), exact) << c.layout.m_headerSize << "/" << c.layout.m_playerSize;
  }
}

TEST(EditorSdbFile, RejectsBadInput) {
  const std::string good = EncodeDatabase(Sample());
  // Overwrites one little-endian word in a copy, leaving the good bytes for the next case.
  auto patched = [&](std::size_t at, std::uint32_t v) {
    std::string b = good;
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
    return b;
  };
  const std::size_t team2 = 12 + 72 + 2 * 52;
  // Offsets 12, 20 and 80 are the first team's tag, header size and player count; 84 and 88 are
  // its first player's tag and size. An excessive team count fails only after the three real teams
  // were delivered, whereas a bad player count stops the first team from being delivered at all.
  struct Case {
    const char *what;
    std::string bytes;
    std::size_t teamsBefore;
  } cases[] = {
      {"file tag", patched(0, 0x0ACC201B), 0},
      {"team tag", patched(12, 0x0ACC001A), 0},
      {"player tag", patched(84, 0x0ACC101A), 0},
      {"header size 59", patched(20, 59), 0},
      {"player size 43", patched(88, 43), 0},
      {"team count beyond the file", patched(8, 0xFFFFFFFF), 3},
      {"player count beyond the file", patched(80, 0x7FFFFFFF), 0},
      {"header surplus beyond the file", patched(20, 0xFFFFFFF0), 0},
      {"player surplus beyond the file", patched(88, 0xFFFFFFF0), 0},
      {"second team tag", patched(team2, 0), 1},
      {"empty file", "", 0},
  };
  for (const auto &c : cases) {
    TTeamList teams;
    std::istringstream in(c.bytes);
    try {
      ReadDatabase(in, c.bytes.size(), [&](std::unique_ptr<TTeam> t) { teams.push_back(std::move(t)); });
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const EditorError &e) {
      EXPECT_STREQ(e.what(), "Invalid file format") << c.what;
    }
    EXPECT_EQ(teams.size(), c.teamsBefore) << c.what;
  }
}

// Cut anywhere, the file fails cleanly; the teams complete before the cut stay.
TEST(EditorSdbFile, EveryTruncationFails) {
  const std::string good = EncodeDatabase(Sample());
  for (std::size_t n = 0; n < good.size(); ++n) {
    std::size_t complete = 0;
    std::string cut = good.substr(0, n);
    std::istringstream in(cut);
    // The reader is told the shortened length, so size and stream agree.
    EXPECT_THROW(ReadDatabase(in, n, [&](std::unique_ptr<TTeam>) { ++complete; }), EditorError) << n;
    // The first team takes 72 + 2 x 52 bytes, the empty second one 72.
    std::size_t expected = n >= 12 + 176 + 72 ? 2 : n >= 12 + 176 ? 1 : 0;
    // From 188 bytes on the first team is complete, from 260 the second. The third never is, since
    // the loop stops one byte short of the full file.
    EXPECT_EQ(complete, expected) << n;
  }
}

TEST(EditorSdbFile, SaveReplacesTheFileWholeAndKeepsItsMode) {
  const std::string dir = TempFolder("save");
  const std::string path = dir + "/SOCCER.SDB";
  WriteFile(path, "old contents");
  ::chmod(path.c_str(), 0640);
  SaveDatabaseFile(path, Sample());
  EXPECT_EQ(ReadFile(path), EncodeDatabase(Sample()));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // Exactly one entry in the folder means no temporary file was left beside the target.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

TEST(EditorSdbFile, SaveThroughALinkKeepsTheLink) {
  const std::string dir = TempFolder("link");
  WriteFile(dir + "/real.sdb", "old");
  std::filesystem::create_symlink(dir + "/real.sdb", dir + "/link.sdb");
  SaveDatabaseFile(dir + "/link.sdb", Sample());
  // The data must go to the file the link points to, and the link itself must not be replaced by a
  // regular file.
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "/link.sdb"));
  EXPECT_EQ(ReadFile(dir + "/real.sdb"), EncodeDatabase(Sample()));
}

// A save that cannot finish says why and leaves what was there, without a
// temporary file behind.
TEST(EditorSdbFile, FailedSaveLeavesTheTargetAlone) {
  const std::string dir = TempFolder("fail");
  // A folder with something in it cannot be replaced by a file, which makes the save fail at its
  // target.
  std::filesystem::create_directories(dir + "/target.sdb/inside");
  try {
    SaveDatabaseFile(dir + "/target.sdb", Sample());
    ADD_FAILURE() << "saving over a folder succeeded";
  } catch (const EditorError &e) {
    EXPECT_NE(std::string(e.what()).find("target.sdb"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/target.sdb/inside"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
  EXPECT_THROW(SaveDatabaseFile(dir + "/missing/folder.sdb", Sample()), EditorError);
}

TEST(EditorSdbFile, OpenRefusesWhatIsNoFile) {
  std::uint64_t size = 0;
  const std::string dir = TempFolder("open");
  EXPECT_THROW(OpenDatabaseFile(dir + "/none.sdb", size), EditorError);
  // A folder exists but is no database file, so it must be refused like a missing path.
  EXPECT_THROW(OpenDatabaseFile(dir, size), EditorError);
}
