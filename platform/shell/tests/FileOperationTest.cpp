/*
 * Runs DeletePaths on real trees in a temporary folder and checks what is gone, what is left and
 * what the result reports. MakeTree gives the tests the same installation to delete, and each test
 * adds the links, outside files or missing paths that its case needs.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/pe/tests/TestFiles.h"
#include "platform/shell/FileOperation.h"
#include "platform/shell/ShellErrors.h"

namespace {

namespace fs = std::filesystem;

// A folder like an installation: files, subfolders, an empty folder.
void MakeTree(const TempFolder& t, const std::string& name) {
  // The progress test counts these entries: besides the files, the folders are MUSIC, icons,
  // hicolor, 48x48, apps and empty. A change here changes its total.
  t.Write(name + "/soccer", std::string("program"));
  t.Write(name + "/VIDEO.DLL", std::string("data"));
  t.Write(name + "/MUSIC/TRACK01.WAV", std::string("music"));
  t.Write(name + "/icons/hicolor/48x48/apps/soccer.png", std::string("icon"));
  fs::create_directories(t.File(name + "/empty"));
}

TEST(FileOperationTest, DeletesTreesAndFilesWithProgress) {
  TempFolder t;
  MakeTree(t, "Korvalen");
  t.Write("links/Korvalen.desktop", std::string("entry"));
  t.Write("links/Other.desktop", std::string("someone else's"));
  std::vector<std::size_t> seen;
  std::size_t total = 0;
  const platform::DeleteResult r =
      platform::DeletePaths({t.File("Korvalen"), t.File("links/Korvalen.desktop")}, [&](std::size_t n, std::size_t all) {
        seen.push_back(n);
        total = all;
        return true;
      });
  EXPECT_EQ(r.error, 0u);
  EXPECT_FALSE(r.aborted);
  // 4 files, 6 folders below and the folder itself, and the link.
  EXPECT_EQ(total, 12u);
  EXPECT_EQ(r.removed, total);
  ASSERT_EQ(seen.size(), total);
  // The callback must run once for each entry removed, with a count that rises by one from 1 to
  // 12.
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], i + 1);
  EXPECT_FALSE(fs::exists(t.File("Korvalen")));
  EXPECT_FALSE(fs::exists(t.File("links/Korvalen.desktop")));
  EXPECT_TRUE(fs::exists(t.File("links/Other.desktop")));
}

TEST(FileOperationTest, SymbolicLinksGoButNeverWhatTheyPointAt) {
  TempFolder t;
  MakeTree(t, "Korvalen");
  t.Write("outside/precious.txt", std::string("keep me"));
  fs::create_directory_symlink(t.File("outside"), t.File("Korvalen/linked folder"));
  fs::create_symlink(t.File("outside/precious.txt"), t.File("Korvalen/MUSIC/linked file"));
  // The target does not exist, so a deletion that looked through the link would take the entry for
  // missing and could not empty the folder.
  fs::create_symlink(t.File("nowhere"), t.File("Korvalen/dangling"));
  // The folder to delete may itself be a link.
  fs::create_directory_symlink(t.File("outside"), t.File("link to outside"));

  const platform::DeleteResult r = platform::DeletePaths({t.File("Korvalen"), t.File("link to outside")}, nullptr);
  EXPECT_EQ(r.error, 0u) << r.failedPath;
  // symlink_status looks at the entry itself and does not follow it, so a link left behind would
  // be seen whatever became of its target.
  EXPECT_FALSE(fs::exists(fs::symlink_status(t.File("Korvalen"))));
  EXPECT_FALSE(fs::exists(fs::symlink_status(t.File("link to outside"))));
  EXPECT_TRUE(fs::is_regular_file(t.File("outside/precious.txt")));
}

TEST(FileOperationTest, AMissingPathDeletesNothing) {
  TempFolder t;
  MakeTree(t, "Korvalen");
  // The good path stands first in both lists: deleting as the list is read would already have
  // removed it when the bad one turns up. An empty path counts as missing.
  for (const std::vector<std::string>& list :
       {std::vector<std::string>{t.File("Korvalen"), t.File("missing.desktop")},
        std::vector<std::string>{t.File("Korvalen"), ""}}) {
    const platform::DeleteResult r = platform::DeletePaths(list, nullptr);
    EXPECT_EQ(r.error, platform::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(r.removed, 0u);
    EXPECT_TRUE(fs::exists(t.File("Korvalen/soccer")));
  }
}

TEST(FileOperationTest, AbortStopsWhereTheUserSaidSo) {
  TempFolder t;
  MakeTree(t, "Korvalen");
  const platform::DeleteResult r =
      platform::DeletePaths({t.File("Korvalen")}, [](std::size_t n, std::size_t) { return n < 3; });
  // The callback refuses at n = 3 and three entries are gone, so it is called after the removal it
  // reports, and nothing more is removed once it returns false.
  EXPECT_TRUE(r.aborted);
  EXPECT_EQ(r.error, 0u);
  EXPECT_EQ(r.removed, 3u);
  EXPECT_TRUE(fs::exists(t.File("Korvalen")));
}

}  // namespace
