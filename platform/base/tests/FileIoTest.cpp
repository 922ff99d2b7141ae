#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/base/FileIo.h"
#include "platform/pe/tests/TestFiles.h"

namespace {

std::size_t Entries(const std::string& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

}  // namespace

// Replacing refuses what it must not replace and leaves it, and nothing else,
// behind; the tests run as root too, who may write anything, so read-only
// means no write permission at all.
TEST(ReplaceFile, RefusesReadOnlyFilesAndKeepsModes) {
  TempFolder folder;
  const std::string path = folder.Write("file.bin", "old");
  ::chmod(path.c_str(), 0640);
  platform::ReplaceFileError error;
  ASSERT_TRUE(platform::ReplaceFile(path, "new", &error)) << error.reason;
  EXPECT_EQ(ReadTestFile(path), "new");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  ::chmod(path.c_str(), 0444);
  EXPECT_EQ(platform::FileWriteProblem(path), "The file is read-only.");
  EXPECT_FALSE(platform::ReplaceFile(path, "newer", &error));
  EXPECT_EQ(error.step, platform::ReplaceFileError::kCheck);
  EXPECT_EQ(ReadTestFile(path), "new");

  std::filesystem::create_directory(folder.File("dir"));
  EXPECT_EQ(platform::FileWriteProblem(folder.File("dir")), "It is not a regular file.");
  EXPECT_NE(platform::FileWriteProblem(folder.File("missing/file.bin")).find("missing"), std::string::npos);
  EXPECT_EQ(platform::FileWriteProblem(folder.File("new.bin")), "");
  EXPECT_EQ(Entries(folder.Path()), 2u);
}
