// The real program under SDL's dummy video driver, run as a child process.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Starts the built program as a child process and judges it by its exit status, its two output
// files and the picture it saves. Start returns at once while the child runs on. Wait then
// collects it, and must come before Read, because the files are complete only when the child has
// ended. Wait is called once for a child, since its pid is gone after that.
struct Child {
  pid_t pid = -1;
  std::string out, err;  // files with the child's standard output and error
};

// The name keeps the output files of different tests apart in the shared temporary folder.
Child Start(const std::vector<std::string>& args, const std::string& name) {
  Child c;
  const std::filesystem::path dir = ::testing::TempDir();
  c.out = (dir / (name + ".out")).string();
  c.err = (dir / (name + ".err")).string();
  c.pid = fork();
  // Only the child enters this block, so the driver settings don't touch the test's own
  // environment. A successful execv doesn't return, so reaching the last line means the program
  // couldn't be started. _exit leaves without running the exit handlers copied from the test
  // process, and the test sees status 127.
  if (c.pid == 0) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!std::freopen(c.out.c_str(), "w", stdout) || !std::freopen(c.err.c_str(), "w", stderr)) _exit(127);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(SOCCER_PROGRAM));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(SOCCER_PROGRAM, argv.data());
    _exit(127);
  }
  return c;
}

// The exit status, or -1 when the child did not end within `seconds`.
int Wait(const Child& c, int seconds = 60) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    const pid_t done = waitpid(c.pid, &status, WNOHANG);
    // A child killed by a signal gives 128 plus its number, so SIGKILL, 9, gives 137.
    if (done == c.pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The second waitpid blocks until the killed child is collected, so no process is left behind.
  kill(c.pid, SIGKILL);
  waitpid(c.pid, nullptr, 0);
  return -1;
}

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool PngSize(const std::string& path, png_uint_32& width, png_uint_32& height) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // On an error libpng jumps back to this point, so a damaged picture ends in the cleanup and
  // false.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  width = png_get_image_width(png, info);
  height = png_get_image_height(png, info);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return true;
}

TEST(SoccerProgram, RunsItsFramesAndSavesTheLastOne) {
  const std::string shot = (std::filesystem::path(::testing::TempDir()) / "soccer-frames.png").string();
  // A picture from an earlier run would otherwise let the size check pass although nothing was
  // saved.
  std::filesystem::remove(shot);
  const Child c = Start({"--frames", "30", "--screenshot", shot, "--no-vsync"}, "frames");
  ASSERT_EQ(Wait(c), 0) << Read(c.err);
  png_uint_32 w = 0, h = 0;
  ASSERT_TRUE(PngSize(shot, w, h));
  EXPECT_EQ(w, 640u);
  EXPECT_EQ(h, 480u);
}

TEST(SoccerProgram, ATerminationRequestClosesItCleanly) {
  // SDL turns SIGTERM into its quit event, which closes the window.
  const Child c = Start({}, "term");
  // Before SDL has its handler in place, SIGTERM would simply kill the child, and Wait would give
  // 143, which is 128 + 15.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // well past SDL's start
  ASSERT_EQ(kill(c.pid, SIGTERM), 0);
  EXPECT_EQ(Wait(c), 0) << Read(c.err);
}

TEST(SoccerProgram, BadOptionsGiveOneLineAndTheUsage) {
  const Child c = Start({"--bogus"}, "bogus");
  EXPECT_EQ(Wait(c), 2);
  const std::string err = Read(c.err);
  // Searching backwards from position 0 can match only at the start, so nothing may be printed
  // before this line.
  EXPECT_EQ(err.rfind("soccer: unknown option '--bogus'\n", 0), 0u) << err;
  EXPECT_NE(err.find("Usage: soccer"), std::string::npos);
  EXPECT_TRUE(Read(c.out).empty());
}

TEST(SoccerProgram, HelpListsTheOptionsAndNamesTheSettingsFile) {
  const Child c = Start({"--help"}, "help");
  EXPECT_EQ(Wait(c), 0);
  EXPECT_NE(Read(c.out).find("--screenshot FILE"), std::string::npos);
  EXPECT_NE(Read(c.out).find("korvalen/soccer.ini"), std::string::npos);
}

TEST(SoccerProgram, VersionIsOneLine) {
  const Child c = Start({"--version"}, "version");
  EXPECT_EQ(Wait(c), 0);
  EXPECT_EQ(Read(c.out), std::string("soccer (Korvalen) ") + KORVALEN_VERSION + "\n");
}

// A scale larger than the display is cut to what fits, and said in one line;
// the first run writes the settings file with its defaults.
TEST(SoccerProgram, AScaleTooLargeForTheDisplayIsCut) {
  const std::filesystem::path home = std::filesystem::path(::testing::TempDir()) / "soccer-scale-home";
  std::filesystem::remove_all(home);
  // The child copies the environment when it is forked, so this must come before Start, and the
  // variable can be removed right after it.
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  const Child c = Start({"--scale", "16", "--frames", "2", "--no-vsync"}, "scale");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(Wait(c), 0) << Read(c.err);
  const std::string err = Read(c.err);
  EXPECT_NE(err.find("soccer: the window scale 16 does not fit the display ("), std::string::npos) << err;
  EXPECT_NE(err.find("usable); using scale 1\n"), std::string::npos) << err;
  const std::string settings = Read((home / "korvalen" / "soccer.ini").string());
  // The file holds the default 0, neither the 16 asked for nor the 1 used, because command line
  // values aren't written to it.
  EXPECT_NE(settings.find("\nscale = 0\n"), std::string::npos) << settings;
}

}  // namespace
