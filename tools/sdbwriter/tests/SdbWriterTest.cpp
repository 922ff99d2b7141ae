/*
 * Checks the database writer byte by byte: the layout of a whole file, the size fields when extra
 * bytes are added, and the round trip through a real file. The expected offsets and sizes are
 * written out as numbers instead of taken from the writer's constants, so a changed constant makes
 * a test fail.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "tools/sdbwriter/SdbWriter.h"

namespace {

using namespace sdbwriter;

TEST(SdbWriter, LayoutAsTheEditorWritesIt) {
  Team a = SampleTeam("ABCD", std::string(40, 'x'), 2);  // both texts too long
  Team b = SampleTeam("B", "Bee", 0);
  Writer w;
  w.AddTeam(a);
  w.AddTeam(b);
  std::vector<std::uint8_t> f = w.Bytes();
  // File header 12, first chunk 72 + 104 = 176, second chunk 72: 260 bytes in all.
  ASSERT_EQ(f.size(), 12u + (72 + 2 * 52) + 72);
  EXPECT_EQ(GetU32(f, 0), 0x0ACC201Au);
  EXPECT_EQ(GetU32(f, 4), (68u + 2 * 52) + 68u);
  EXPECT_EQ(GetU32(f, 8), 2u);
  // First team: tag, chunk size 64 + 52 n, header size 60, identifier cut to 3.
  EXPECT_EQ(GetU32(f, 12), 0x0ACC101Au);
  EXPECT_EQ(GetU32(f, 16), 64u + 2 * 52);
  EXPECT_EQ(GetU32(f, 20), 60u);
  EXPECT_EQ(std::memcmp(f.data() + 24, "ABC\0", 4), 0);
  // Building the string stops at the first NUL, so equality shows that the name was cut to 31
  // bytes.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.data() + 28)), std::string(31, 'x'));
  EXPECT_EQ(f[28 + 31], 0);
  // The kits start at 12 + 12 + 4 + 32 = 60, and their 16 bytes put the formation at 76.
  EXPECT_EQ(f[60], kRed);  // home T-shirt
  EXPECT_EQ(f[76], 1);     // formation 1-4-4-2
  EXPECT_EQ(f[79], 2);
  EXPECT_EQ(GetU32(f, 80), 2u);
  // First player: tag, size 44, name, number 1, goalkeeper.
  EXPECT_EQ(GetU32(f, 84), 0x0ACC001Au);
  EXPECT_EQ(GetU32(f, 88), 44u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.data() + 92)), std::string(31, 'x'));
  // The 12 values follow the name field at 92 + 32 = 124; the function is the fourth of them.
  EXPECT_EQ(f[124], 1);
  EXPECT_EQ(f[127], kGoalkeeper);
  // Second team follows at once.
  EXPECT_EQ(GetU32(f, 12 + 176), 0x0ACC101Au);
  EXPECT_EQ(GetU32(f, 12 + 176 + 4), 64u);
}

TEST(SdbWriter, SurplusBytesAreCountedInTheSizes) {
  Team t = SampleTeam("SUR", "Surplus", 1);
  t.extraHeaderBytes = 4;
  t.players[0].extraBytes = 6;
  std::vector<std::uint8_t> c = TeamChunk(t);
  ASSERT_EQ(c.size(), 72u + 4 + 52 + 6);
  // The size field leaves out the tag and itself: 134 - 8 = 126.
  EXPECT_EQ(GetU32(c, 4), c.size() - 8);
  EXPECT_EQ(GetU32(c, 8), 64u);
  // The four extra header bytes move the first player from 72 to 76, and its size becomes 44 + 6 =
  // 50.
  EXPECT_EQ(GetU32(c, 76), 0x0ACC001Au);
  EXPECT_EQ(GetU32(c, 80), 50u);
}

TEST(SdbWriter, WritesTheFile) {
  auto path = std::filesystem::temp_directory_path() / ("korvalen-sdbwriter-" + std::to_string(std::random_device()()) + ".sdb");
  Writer w;
  w.AddTeam(SampleTeam("AJA", "Ajaxen", 11));
  ASSERT_TRUE(w.Write(path.string()));
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(back, w.Bytes());
  std::filesystem::remove(path);
  // Opening a file does not create its folder, so the write must report failure.
  EXPECT_FALSE(w.Write((std::filesystem::temp_directory_path() / "no-such-dir" / "x.sdb").string()));
}

}  // namespace
