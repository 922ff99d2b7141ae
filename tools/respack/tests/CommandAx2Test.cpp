// korvalen-res ax2, run as the data-set reviewers run it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "soccer/animation/tests/Ax2Builder.h"
#include "tools/respack/PeWriter.h"

namespace {

struct ToolRun {
  int status;
  std::string out;
};

ToolRun RunTool(const std::string& arguments) {
  // Standard error is discarded, so out holds standard output alone. The arguments are not quoted,
  // which lets one string carry several words.
  const std::string command = std::string(KORVALEN_RES_PATH) + " ax2 " + arguments + " 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  ToolRun run{-1, {}};
  if (pipe == nullptr) return run;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.out += buffer;
  const int status = pclose(pipe);
  // WEXITSTATUS yields 0 to 255, so -1 stands apart as "did not exit normally".
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(CommandAx2, PrintsTheDescriptionAndFailsOnBadOnes) {
  ax2test::Description d;
  d.flags = 1;
  d.defaultDuration = 90;
  // Both directions have length 1: 0.36 + 0.64 = 1. The skewed copy below has 0.36 + 0.36 = 0.72
  // in its second one.
  d.directions = {{0.0, -1.0}, {0.6, 0.8}};
  d.frames = {{2, 0.0, 3.5, 0.0, 0, 0}, {0xC, -0.25, 3.0, 1.0, 120, 0}};
  d.compressed = true;
  ax2test::Description threeLayers = d;
  threeLayers.layers = 3;
  ax2test::Description skewed = d;
  skewed.directions[1] = {0.6, 0.6};
  respack::PeWriter writer;
  ASSERT_TRUE(writer.AddRcData("RUN.AX2", ax2test::Build(d)));
  ASSERT_TRUE(writer.AddRcData("ODD.AX2", ax2test::Build(threeLayers)));
  ASSERT_TRUE(writer.AddRcData("BAD.AX2", ax2test::Build(skewed)));
  const std::string dll = (std::filesystem::temp_directory_path() / "korvalen-ax2-command.dll").string();
  ASSERT_TRUE(writer.Write(dll)) << writer.Error();

  // The lower-case name finds RUN.AX2, and the output repeats it as typed.
  const ToolRun good = RunTool(dll + " run.ax2");
  EXPECT_EQ(good.status, 0);
  EXPECT_EQ(good.out,
            "animation run.ax2 valid flags=0x1 directions=2 frames=2 layers=2 duration=90\n"
            "direction 0 0 -1\n"
            "direction 1 0.6 0.8\n"
            "frame 0 flags=0x2 0 3.5 0 0\n"
            "frame 1 flags=0xC -0.25 3 1 120\n");
  // Three layers make the animation invalid, yet it is still described and the status stays 0,
  // unlike the skewed one below.
  const ToolRun odd = RunTool(dll + " ODD.AX2");
  EXPECT_EQ(odd.status, 0);
  EXPECT_EQ(odd.out.substr(0, odd.out.find('\n')),
            "animation ODD.AX2 invalid flags=0x1 directions=2 frames=2 layers=3 duration=90");
  // A bad direction, an absent name, too few and too many arguments: each must fail and leave
  // standard output empty.
  for (const char* failing : {" BAD.AX2", " MISSING.AX2", "", " RUN.AX2 extra"}) {
    SCOPED_TRACE(failing);
    const ToolRun bad = RunTool(dll + failing);
    EXPECT_NE(bad.status, 0);
    EXPECT_EQ(bad.out, "");
  }
  EXPECT_NE(RunTool("/nonexistent/NONE.DLL RUN.AX2").status, 0);
  std::filesystem::remove(dll);
}

}  // namespace
