/*
 * Builds database files with sdbwriter, runs the sdb command of korvalen-res on them and compares
 * its exit status and whole standard output. Each test writes its bytes to the fixture's own path,
 * runs the tool through a pipe and reads back the result. The expected text has two parts, the
 * catalogue's teams and the file's chunks, and the cases are chosen so that the two differ.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>

#include "tools/sdbwriter/SdbWriter.h"

namespace {

using sdbwriter::SampleTeam;

struct SdbRun {
  int status;
  std::string out;
};

SdbRun RunSdb(const std::string& file) {
  std::string command = std::string(KORVALEN_RES) + " sdb '" + file + "' 2>/dev/null";
  SdbRun r{-1, {}};
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return r;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = pclose(p);
  // -1 marks a run that did not exit normally; it also remains when the pipe cannot be opened.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class CommandSdb : public ::testing::Test {
 protected:
  void SetUp() override {
    // One file per test: CTest runs the tests of this program side by side.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The random number also keeps apart two simultaneous runs of the same test.
    m_path = (std::filesystem::temp_directory_path() / ("korvalen-command-sdb-" + std::string(info->name()) + "-" +
                                                        std::to_string(std::random_device()()) + ".sdb"))
                 .string();
  }
  void TearDown() override { std::filesystem::remove(m_path); }
  void Write(const std::vector<std::uint8_t>& bytes) {
    std::ofstream f(m_path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::string m_path;
};

TEST_F(CommandSdb, ShowsCatalogueAndChunks) {
  sdbwriter::Team odd = SampleTeam("ODD", "Oddset", 11);
  // With the extra header bytes the catalogue still lists this team, but its chunk is reported as
  // rejected.
  odd.extraHeaderBytes = 4;
  // The single byte FC must come out as the UTF-8 pair C3 BC.
  sdbwriter::Team umlaut = SampleTeam("MUE", "M\xFCnde", 11);
  Write(sdbwriter::FileBytes({SampleTeam("AJA", "Ajaxen", 16), odd, SampleTeam("REF", "Referees", 3), umlaut,
                              SampleTeam("TEN", "Ten Men", 10)}));
  SdbRun r = RunSdb(m_path);
  EXPECT_EQ(r.status, 0);
  // The number after "team" or "chunk" is the chunk's offset. These fit 72 bytes plus 52 per
  // player: 12 + 72 + 16 * 52 = 916, and from there 644 + 4 extra bytes lead to 1564. The teams
  // with 3 and 10 players appear as chunks only.
  EXPECT_EQ(r.out,
            "catalogue usable\n"
            "team 12 Ajaxen\n"
            "team 916 Oddset\n"
            "team 1792 M\xC3\xBCnde\n"
            "chunk 12 AJA Ajaxen 16 parsed\n"
            "chunk 916 ODD Oddset 11 rejected\n"
            "chunk 1564 REF Referees 3 parsed\n"
            "chunk 1792 MUE M\xC3\xBCnde 11 parsed\n"
            "chunk 2436 TEN Ten Men 10 parsed\n");
}

TEST_F(CommandSdb, DamagedAndMissingFiles) {
  std::vector<std::uint8_t> b = sdbwriter::FileBytes({SampleTeam("AJA", "Ajaxen", 11), SampleTeam("BOR", "B", 11)});
  b.resize(b.size() - 1);
  Write(b);
  SdbRun r = RunSdb(m_path);
  EXPECT_EQ(r.status, 1);
  // The game lists a team whose last player is cut off (only its header is
  // read); the chunk list stops at the chunk that does not fit the file.
  EXPECT_EQ(r.out, "catalogue usable\nteam 12 Ajaxen\nteam 656 B\nchunk 12 AJA Ajaxen 11 parsed\n");

  Write({1, 2, 3});
  r = RunSdb(m_path);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "catalogue unusable\n");

  // A missing file prints nothing at all, whereas an unusable one still gets its catalogue line.
  r = RunSdb(m_path + ".missing");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
}

}  // namespace
