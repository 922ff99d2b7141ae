// The shortcut library through its C exports, loaded as the shared object it
// ships as.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/shell/ShellErrors.h"
#include "platform/shell/tests/ShellEnvironment.h"
#include "shortcut/KorvalenRM.h"

namespace {

TEST(ShortcutLibraryTest, ShipsAsKorvalenRmDllWithTwoCExports) {
  EXPECT_EQ(std::filesystem::path(SHORTCUT_LIBRARY).filename(), "KorvalenRM.DLL");
  void* library = dlopen(SHORTCUT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  EXPECT_NE(dlsym(library, "GetSpecialFolder"), nullptr);
  EXPECT_NE(dlsym(library, "CreateLink"), nullptr);
  dlclose(library);

  // The shell service inside is not part of its face: those two are the only
  // functions it exports.
  std::FILE* pipe = popen("nm -D --defined-only '" SHORTCUT_LIBRARY "'", "r");
  ASSERT_NE(pipe, nullptr);
  std::vector<std::string> functions;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::istringstream fields(line);
    std::string address, kind, name;
    if (fields >> address >> kind >> name && (kind == "T" || kind == "W")) functions.push_back(name);
  }
  ASSERT_EQ(pclose(pipe), 0);
  std::sort(functions.begin(), functions.end());
  EXPECT_EQ(functions, (std::vector<std::string>{"CreateLink", "GetSpecialFolder"}));
}

TEST(ShortcutLibraryTest, SpecialFoldersFitTheCallersBuffer) {
  ShellEnvironment env;
  char path[KORVALENRM_MAX_PATH + 8];
  EXPECT_EQ(GetSpecialFolder(nullptr, 2, path), 0);
  EXPECT_EQ(path, env.Applications());
  EXPECT_LT(GetSpecialFolder(nullptr, 16, path), 0) << "no desktop yet";
  EXPECT_STREQ(path, "");
  const std::string desktop = env.MakeDesktop();
  EXPECT_EQ(GetSpecialFolder(nullptr, 16, path), 0);
  EXPECT_EQ(path, desktop);
  EXPECT_EQ(GetSpecialFolder(nullptr, 4, path), static_cast<int32_t>(0x80070057u));
  EXPECT_LT(GetSpecialFolder(nullptr, 2, nullptr), 0);

  // A data folder whose applications path needs exactly 260 bytes with its
  // terminator, and one a byte longer: the first fits, the second is refused
  // and nothing is written past the buffer.
  for (const std::size_t length : {KORVALENRM_MAX_PATH - 1, KORVALENRM_MAX_PATH}) {
    std::string data = env.Root() + "/d";
    const std::size_t suffix = std::string("/applications").size();
    data.append(length - suffix - data.size(), 'x');
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    std::memset(path, '#', sizeof path);
    const int32_t result = GetSpecialFolder(nullptr, 2, path);
    if (length < KORVALENRM_MAX_PATH) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(std::strlen(path), length);
    } else {
      EXPECT_EQ(result, platform::HResultFromWin32(platform::ERROR_INSUFFICIENT_BUFFER));
      EXPECT_STREQ(path, "");
    }
    for (std::size_t i = KORVALENRM_MAX_PATH; i < sizeof path; ++i) EXPECT_EQ(path[i], '#');
  }
}

TEST(ShortcutLibraryTest, LinksBecomeEntriesInTheFolderAsked) {
  ShellEnvironment env;
  const std::string install = env.Folder().File("Program Files/Korvalen");
  std::filesystem::create_directories(install);
  const std::string target = install + "/soccer";

  ASSERT_EQ(CreateLink(nullptr, "Korvalen.lnk", target.c_str(), 2), 0);
  const std::string entry = env.Applications() + "/Korvalen.desktop";
  EXPECT_EQ(ReadTestFile(entry), "[Desktop Entry]\nType=Application\nName=Korvalen\nExec=\"" + target + "\"\nPath=" +
                                 install + "/\nTerminal=false\n");

  // The desktop, once there is one; a link of the same name is replaced.
  EXPECT_LT(CreateLink(nullptr, "Korvalen.lnk", target.c_str(), 16), 0);
  const std::string desktop = env.MakeDesktop();
  ASSERT_EQ(CreateLink(nullptr, "Korvalen.lnk", target.c_str(), 16), 0);
  ASSERT_EQ(CreateLink(nullptr, "Korvalen.lnk", (install + "/KADERED").c_str(), 16), 0);
  EXPECT_NE(ReadTestFile(desktop + "/Korvalen.desktop").find("/KADERED\"\n"), std::string::npos);

  // Folder -1: the name is the whole path.
  const std::string anywhere = env.Folder().File("Korvalen Team Editor.lnk");
  ASSERT_EQ(CreateLink(nullptr, anywhere.c_str(), (install + "/KADERED").c_str(), -1), 0);
  EXPECT_TRUE(std::filesystem::exists(env.Folder().File("Korvalen Team Editor.desktop")));

  EXPECT_EQ(CreateLink(nullptr, "Korvalen.lnk", target.c_str(), 4), static_cast<int32_t>(0x80070057u));
  EXPECT_LT(CreateLink(nullptr, nullptr, target.c_str(), 2), 0);
  EXPECT_LT(CreateLink(nullptr, "Korvalen.lnk", nullptr, 2), 0);
}

}  // namespace
