// The korvalen-res program, run as a user runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/pe/ResourceModule.h"
#include "platform/pe/tests/TestFiles.h"

namespace {

// Both streams are kept apart, so tests can require an empty err on success and search it for the
// message on failure.
struct Result {
  int status;
  std::string out;
  std::string err;
};

// A file that cannot be opened reads as an empty string.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs korvalen-res with arguments (quoted for the shell, none contain a quote).
Result RunTool(const TempFolder& folder, const std::vector<std::string>& args) {
  // The literals are joined at compile time, so KORVALEN_RES has to be a string literal.
  std::string command = "'" KORVALEN_RES "'";
  for (const std::string& a : args) command += " '" + a + "'";
  command += " >'" + folder.File("stdout") + "' 2>'" + folder.File("stderr") + "'";
  const int raw = std::system(command.c_str());
  // -1 means that the program did not exit normally, which no expected status equals.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(folder.File("stdout")), ReadText(folder.File("stderr"))};
}

// A .bmp file: file header, BITMAPINFOHEADER (40 bytes), 2 colours, 4 pixel bytes.
std::string BmpFile() {
  std::string info(40, '\0');
  // Lowest byte of the little-endian header size; the other three are zero, so it reads as 40. The
  // whole file is 14 + 40 + 8 + 4 = 66 bytes.
  info[0] = 40;
  std::string file = "BM";
  file += std::string(12, '\0');
  return file + info + "colrcolr" + "pixl";
}

}  // namespace

// Takes one folder through all three commands. The inputs mix upper and lower case, bitmap and raw
// data, and include a sub-folder that must not show up in the listing.
TEST(KorvalenRes, PackListExtract) {
  TempFolder folder;
  folder.Write("in/run.ax2", "animation");
  folder.Write("in/PALETTE.ACT", std::string(768, 'p'));
  folder.Write("in/Ball.BMP", BmpFile());
  folder.Write("in/sub/ignored.bin", "in a sub-folder");

  Result r = RunTool(folder, {"pack", folder.File("a.dll"), folder.File("in")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  r = RunTool(folder, {"pack", folder.File("b.dll"), folder.File("in")});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string first = ReadText(folder.File("a.dll"));
  // Compares whole images, so a time stamp or a dependence on directory order would show up here.
  EXPECT_EQ(first, ReadText(folder.File("b.dll"))) << "packing is not reproducible";
  EXPECT_EQ(first.substr(0, 2), "MZ");

  r = RunTool(folder, {"list", folder.File("a.dll")});
  ASSERT_EQ(r.status, 0) << r.err;
  // The bitmap lost its 14-byte file header.
  EXPECT_EQ(r.out, "2 BALL 52\n10 PALETTE.ACT 768\n10 RUN.AX2 9\n");

  // The spelling matches neither the file nor the stored name, so this also covers lookup
  // regardless of case.
  r = RunTool(folder, {"extract", folder.File("a.dll"), "Run.Ax2", folder.File("run.out")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadText(folder.File("run.out")), "animation");
}

TEST(KorvalenRes, FailuresGiveOneLineAndAStatus) {
  TempFolder folder;
  folder.Write("in/x.bin", "x");
  folder.Write("dup/a.bin", "1");
  // Differs from the file above only in case, so this needs a case-sensitive file system. A.BIN
  // sorts first and is added; a.bin then collides with it and is reported in its stored upper-case
  // form.
  folder.Write("dup/A.BIN", "2");
  // Only 12 bytes long: it has the BM signature but is too short for the headers.
  folder.Write("badbmp/PIC.bmp", "BMnot really");
  folder.Write("not.dll", "text");
  // Prepares the library for the last case, where extraction has to fail for the missing name and
  // not for a missing file.
  RunTool(folder, {"pack", folder.File("x.dll"), folder.File("in")});
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{}, 2, "usage: korvalen-res"},
      {{"frobnicate"}, 2, "unknown command 'frobnicate'"},
      {{"pack", folder.File("o.dll")}, 2, "usage: korvalen-res pack OUT.DLL DIR"},
      {{"list"}, 2, "usage: korvalen-res list FILE.DLL"},
      {{"extract", "a", "b"}, 2, "usage: korvalen-res extract"},
      {{"pack", folder.File("o.dll"), folder.File("absent")}, 1, "absent"},
      {{"pack", folder.File("o.dll"), folder.File("dup")}, 1, "duplicate resource #10 A.BIN"},
      {{"pack", folder.File("o.dll"), folder.File("badbmp")}, 1, "BMP"},
      {{"pack", folder.File("absent/o.dll"), folder.File("in")}, 1, "absent/o.dll"},
      {{"list", folder.File("not.dll")}, 1, "not.dll: too short"},
      {{"list", folder.File("absent.dll")}, 1, "No such file"},
      {{"extract", folder.File("x.dll"), "Y.BIN", folder.File("y")}, 1, "no raw-data resource Y.BIN"},
  };
  for (const Case& c : cases) {
    const Result r = RunTool(folder, c.args);
    const std::string what = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(r.status, c.status) << what << ": " << r.err;
    // The message needs only to occur somewhere in the error text, so paths and system wording
    // around it may vary.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << what << ": " << r.err;
    // Usage errors are exempt, as they may add usage lines after the reason.
    if (c.status == 1) {
      // The first newline must also be the last character, which means exactly one line.
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "not one line: " << r.err;
      EXPECT_EQ(r.err.rfind("korvalen-res: ", 0), 0u) << r.err;
    }
  }
  // A failed pack leaves no output behind.
  EXPECT_FALSE(std::filesystem::exists(folder.File("o.dll")));
  // A failed extraction must not create its output file either.
  EXPECT_FALSE(std::filesystem::exists(folder.File("y")));

  const Result help = RunTool(folder, {"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* command : {"pack OUT.DLL DIR", "list FILE.DLL", "extract FILE.DLL NAME OUT"}) {
    EXPECT_NE(help.out.find(command), std::string::npos) << command;
  }
  const Result version = RunTool(folder, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("korvalen-res (Korvalen) ") + KORVALEN_VERSION + "\n");
}
