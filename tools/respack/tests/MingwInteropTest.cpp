// A data-only DLL made by the mingw-w64 binutils (windres and ld), read back
// with our reader: the libraries of other tools must load too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/pe/ResourceModule.h"
#include "platform/pe/tests/TestFiles.h"
#include "tools/respack/PeWriter.h"

TEST(MingwInterop, ReadsADllMadeByWindresAndLd) {
  const std::string windres = MINGW_WINDRES;
  const std::string ld = MINGW_LD;
  ASSERT_FALSE(windres.empty() || ld.empty())
      << "i686-w64-mingw32-windres and i686-w64-mingw32-ld are needed (Debian package binutils-mingw-w64-i686)";
  TempFolder folder;
  folder.Write("data.bin", "bytes of run.ax2");
  folder.Write("referee.bin", std::string(120, 'R'));
  // A BMP file: file header, BITMAPINFOHEADER, 4 bytes of pixels.
  std::string bmp = "BM" + std::string(12, '\0');
  std::string info(40, '\0');
  info[0] = 40;
  folder.Write("pic.bmp", bmp + info + "pixl");
  folder.Write("lib.rc",
               "run.ax2 RCDATA \"data.bin\"\n"
               "127 RCDATA \"referee.bin\"\n"
               "BALL BITMAP \"pic.bmp\"\n"
               "LANGUAGE 7, 1\n"
               "KICK1.WAV RCDATA { \"RIFF\" }\n");
  // windres wants a C preprocessor; the file needs none, so cat stands in.
  const std::string compile = "cd '" + folder.Path() + "' && '" + windres +
                              "' --preprocessor=cat lib.rc -O coff -o lib.o && '" + ld +
                              "' --dll -shared -e 0 -o lib.dll lib.o";
  ASSERT_EQ(std::system(compile.c_str()), 0) << compile;

  std::string error;
  auto module = platform::ResourceModule::LoadFile(folder.File("lib.dll"), &error);
  ASSERT_TRUE(module) << error;
  std::span<const std::uint8_t> data;
  ASSERT_TRUE(module->FindData(platform::kRtRcData, "Run.Ax2", &data));
  EXPECT_EQ(std::string(data.begin(), data.end()), "bytes of run.ax2");
  ASSERT_TRUE(module->FindData(platform::kRtRcData, "#127", &data));
  EXPECT_EQ(data.size(), 120u);
  ASSERT_TRUE(module->FindData(platform::kRtBitmap, "ball", &data));
  EXPECT_EQ(data.size(), 44u);  // the file header is gone
  const platform::Resource* wave = module->Find(platform::kRtRcData, "kick1.wav");
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->language, 7 | (1 << 10));
  EXPECT_EQ(std::string(wave->data.begin(), wave->data.end()), "RIFF");
}

// And the other way round: windres reads the libraries our writer makes.
TEST(MingwInterop, WindresReadsOurLibraries) {
  const std::string windres = MINGW_WINDRES;
  ASSERT_FALSE(windres.empty()) << "i686-w64-mingw32-windres is needed (Debian package binutils-mingw-w64-i686)";
  TempFolder folder;
  respack::PeWriter writer;
  ASSERT_TRUE(writer.AddRcData("Run.ax2", std::vector<std::uint8_t>{'a', 'b', 'c'}));
  ASSERT_TRUE(writer.AddRcData(127, std::vector<std::uint8_t>(120, 'R')));
  ASSERT_TRUE(writer.AddBitmap("BALL", std::vector<std::uint8_t>(44, 0)));
  ASSERT_TRUE(writer.Write(folder.File("ours.dll"))) << writer.Error();
  const std::string command = "'" + windres + "' -i '" + folder.File("ours.dll") + "' -O rc -o '" +
                              folder.File("ours.rc") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(folder.File("ours.rc"));
  std::stringstream text;
  text << in.rdbuf();
  const std::string rc = text.str();
  EXPECT_NE(rc.find("\"RUN.AX2\" RCDATA"), std::string::npos) << rc;
  EXPECT_NE(rc.find("127 RCDATA"), std::string::npos) << rc;
  EXPECT_NE(rc.find("\"BALL\" 2"), std::string::npos) << rc;
}
