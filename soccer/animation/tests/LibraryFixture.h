#pragma once
// A resource library written by the test into its own temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "soccer/graphics/Library.h"
#include "tools/respack/PeWriter.h"

namespace ax2test {

using Items = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;

// The folders this test program made; removed when the program's tests end.
inline std::set<std::filesystem::path>& MadeFolders() {
  static std::set<std::filesystem::path> folders;
  return folders;
}

class FolderCleanup : public ::testing::Environment {
 public:
  void TearDown() override {
    std::error_code ignored;
    for (const auto& folder : MadeFolders()) std::filesystem::remove_all(folder, ignored);
  }
};
inline const bool kFolderCleanupRegistered =
    (::testing::AddGlobalTestEnvironment(new FolderCleanup), true);

// A folder of its own for the running test (ctest runs the cases side by side).
inline std::filesystem::path TestFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string("korvalen-animation-") + info->test_suite_name() + "-" + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(folder);
  MadeFolders().insert(folder);
  return folder;
}

// Writes the items as raw-data resources into FOLDER/fileName; returns the path.
inline std::string WriteLibrary(const Items& items, const std::string& fileName = "TEST.DLL") {
  respack::PeWriter writer;
  for (const auto& [name, bytes] : items) EXPECT_TRUE(writer.AddRcData(name, bytes)) << writer.Error();
  const std::string path = (TestFolder() / fileName).string();
  EXPECT_TRUE(writer.Write(path)) << writer.Error();
  return path;
}

inline std::unique_ptr<CLibrary> OpenLibrary(const Items& items) {
  auto library = std::make_unique<CLibrary>(WriteLibrary(items).c_str());
  EXPECT_TRUE(library->IsLoaded()) << library->LoadError();
  return library;
}

}  // namespace ax2test
