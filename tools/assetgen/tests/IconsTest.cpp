// The programs' icons: round shapes on a clear background at every size, and
// written where the menu entries look for them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tools/assetgen/Icons.h"

namespace assetgen {
namespace {

// Paints every size of both programs' icons in memory and probes three corners and the centre,
// then checks that a PNG for that size and program lies in the data folder. Only the file's
// presence is tested; its pixels are not compared with the painted ones.
TEST(Icons, EverySizeIsOpaqueInTheMiddleAndClearInTheCorners) {
  const char* data = std::getenv("KORVALEN_DATA");
  // An empty KORVALEN_DATA counts as unset, so both cases use the compiled-in folder.
  const std::string dir = data && *data ? data : ASSETGEN_DATA_DIR;
  for (const char* program : {"soccer", "KADERED"}) {
    for (int size : IconSizes()) {
      SCOPED_TRACE(std::string(program) + " " + std::to_string(size));
      const std::vector<std::uint32_t> icon = PaintIcon(program, size);
      ASSERT_EQ(icon.size(), std::size_t(size) * std::size_t(size));
      // Pixels lie row by row with alpha in the top byte: 0xFF336699 >> 24 gives 0xFF.
      const auto alpha = [&](int x, int y) { return icon[std::size_t(y) * std::size_t(size) + std::size_t(x)] >> 24; };
      EXPECT_EQ(alpha(0, 0), 0u);
      EXPECT_EQ(alpha(size - 1, 0), 0u);
      EXPECT_EQ(alpha(0, size - 1), 0u);
      EXPECT_EQ(alpha(size / 2, size / 2), 0xFFu);
      const std::string name = std::to_string(size) + "x" + std::to_string(size);
      EXPECT_TRUE(std::filesystem::is_regular_file(dir + "/icons/hicolor/" + name + "/apps/" + program + ".png"));
    }
  }
  EXPECT_NE(PaintIcon("soccer", 32), PaintIcon("KADERED", 32));
  // An unknown program name yields no pixels, not a default picture.
  EXPECT_TRUE(PaintIcon("other", 32).empty());
}

}  // namespace
}  // namespace assetgen
