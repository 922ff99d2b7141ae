/*
 * Checks CStream on resources and data-folder files, CZlibStream on plain and packed data, and the
 * loading of the resource libraries. The resource cases build a module with respack::PeWriter,
 * wrap it in a TestLibrary and read it back through OpenResource, while the file cases write into
 * a TempFolder that they make the data folder. A CZlibStream pulls its bytes from the current
 * position of the CStream it is attached to, so a plain header has to be read from the source
 * first. The data folder is shared by the whole process, so the tests that set it put it back to
 * the empty string as their last step.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <numeric>
#include <string>
#include <vector>

#include "platform/base/DataPaths.h"
#include "platform/pe/ResourceModule.h"
#include "platform/pe/tests/TestFiles.h"
#include "soccer/graphics/Library.h"
#include "soccer/graphics/Stream.h"
#include "tools/respack/PeWriter.h"

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Bytes that compress, but not to nothing.
std::vector<std::uint8_t> Pattern(std::size_t size) {
  // Every third byte comes from a random generator and the others are i / 64, which changes
  // slowly. Bytes 64 and 65 are both 1, for example, while byte 66 is a generated one. The fixed
  // start state gives the same bytes on each run.
  std::vector<std::uint8_t> bytes(size);
  std::uint32_t state = 12345;
  for (std::size_t i = 0; i < size; ++i) {
    state = state * 214013 + 2531011;
    bytes[i] = static_cast<std::uint8_t>((i % 3 == 0) ? (state >> 16) : i / 64);
  }
  return bytes;
}

std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& data) {
  // compress() takes the room available in size and puts the packed length there, so the buffer
  // starts at zlib's worst case and is cut to the real length afterwards.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::vector<std::uint8_t> out(size);
  EXPECT_EQ(compress(out.data(), &size, data.data(), static_cast<uLong>(data.size())), Z_OK);
  out.resize(size);
  return out;
}

// A library object whose module is built in memory.
struct TestLibrary : CModule {
  // EXPECT is used because ASSERT returns from its function and cannot stand in a constructor.
  // After a failed load the test therefore goes on with a null m_instance. Otherwise m_instance
  // points into m_module, so it is valid only while this object lives.
  explicit TestLibrary(const respack::PeWriter& writer) {
    std::string error;
    m_module = platform::ResourceModule::LoadImage(writer.Bytes(), &error);
    EXPECT_TRUE(m_module) << error;
    m_instance = m_module.get();
  }
  std::unique_ptr<platform::ResourceModule> m_module;
};

}  // namespace

TEST(CStream, ResourceModeReadsSkipsAndStopsAtTheEnd) {
  respack::PeWriter writer;
  ASSERT_TRUE(writer.AddRcData("TEN.BIN", Bytes("0123456789")));
  ASSERT_TRUE(writer.AddRcData("EMPTY.BIN", {}));
  ASSERT_TRUE(writer.AddBitmap("PIC", Bytes("bitmap")));
  TestLibrary library(writer);

  CStream stream;
  // The resource was added as TEN.BIN, so this also checks that the case of a name does not
  // matter.
  ASSERT_TRUE(stream.OpenResource(&library, "ten.bin"));
  EXPECT_EQ(stream.Remaining(), 10u);
  char buffer[16] = {};
  // Read returns the number of bytes it moved past, and a null buffer moves on without copying.
  // The calls here take 3, 2, 2 and 1 bytes, which leaves 2 for the request for 5.
  EXPECT_EQ(stream.Read(buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 3), "012");
  EXPECT_EQ(stream.Read(nullptr, 2), 2);  // skips "34"
  EXPECT_EQ(stream.Read(buffer, 2), 2);
  EXPECT_EQ(std::string(buffer, 2), "56");
  EXPECT_EQ(stream.Read(nullptr, 1), 1);
  EXPECT_EQ(stream.Read(buffer, 5), 2);  // short at the end
  EXPECT_EQ(std::string(buffer, 2), "89");
  EXPECT_EQ(stream.Read(buffer, 5), 0);
  EXPECT_EQ(stream.Read(nullptr, 5), 0);
  // Opening again without a Close starts over at the first byte, although the stream stood at its
  // end.
  ASSERT_TRUE(stream.OpenResource(&library, "TEN.BIN"));
  EXPECT_EQ(stream.Read(nullptr, 100), 10);  // never more than remain
  EXPECT_EQ(stream.Remaining(), 0u);

  // An empty resource opens; a closed stream reads -1.
  ASSERT_TRUE(stream.OpenResource(&library, "EMPTY.BIN"));
  // 0 means the end of an open stream and -1 means that nothing is open, so callers can tell the
  // two apart.
  EXPECT_EQ(stream.Read(buffer, 1), 0);
  stream.Close();
  EXPECT_EQ(stream.Read(buffer, 1), -1);
  EXPECT_EQ(stream.Read(nullptr, 1), -1);

  // Only raw data is opened; missing names and libraries fail.
  EXPECT_FALSE(stream.OpenResource(&library, "PIC"));
  EXPECT_FALSE(stream.OpenResource(&library, "ELEVEN.BIN"));
  CModule unloaded;
  EXPECT_FALSE(stream.OpenResource(&unloaded, "TEN.BIN"));
  EXPECT_FALSE(stream.OpenResource(nullptr, "TEN.BIN"));
  EXPECT_EQ(stream.Read(buffer, 1), -1);
}

TEST(CStream, FileModeReadsFromTheDataFolder) {
  TempFolder folder;
  folder.Write("Soccer.sdb", "abcdefgh");
  platform::SetDataFolder(folder.Path());
  CStream stream;
  // The file was written as Soccer.sdb, so the lookup in the data folder must ignore case even
  // where the file system does not.
  ASSERT_TRUE(stream.OpenFile("SOCCER.SDB"));
  char buffer[16] = {};
  EXPECT_EQ(stream.Read(buffer, 2), 2);
  EXPECT_EQ(std::string(buffer, 2), "ab");
  EXPECT_EQ(stream.Read(nullptr, 3), 3);
  EXPECT_EQ(stream.Read(buffer, 2), 2);
  // 2 read and 3 skipped put the stream at offset 5, the "f". After these two only the "h" is
  // left, so the skip of 100 returns 1.
  EXPECT_EQ(std::string(buffer, 2), "fg");
  // Skipping stops at the end of the file, like reading.
  EXPECT_EQ(stream.Read(nullptr, 100), 1);
  EXPECT_EQ(stream.Read(buffer, 4), 0);
  stream.Close();
  EXPECT_EQ(stream.Read(buffer, 1), -1);

  // An absolute path is opened as given; absent names fail.
  ASSERT_TRUE(stream.OpenFile(folder.File("Soccer.sdb").c_str()));
  EXPECT_EQ(stream.Read(buffer, 16), 8);
  // The file opened by its absolute path is still open here. The -1 at the end shows that a failed
  // open leaves the stream closed and does not fall back to the earlier file.
  EXPECT_FALSE(stream.OpenFile("MISSING.SDB"));
  EXPECT_FALSE(stream.OpenFile(nullptr));
  EXPECT_FALSE(stream.OpenFile(""));
  EXPECT_EQ(stream.Read(buffer, 1), -1);
  platform::SetDataFolder("");
}

TEST(CZlibStream, PassesUncompressedDataThrough) {
  respack::PeWriter writer;
  ASSERT_TRUE(writer.AddRcData("PLAIN", Bytes("header+body")));
  TestLibrary library(writer);
  CStream source;
  ASSERT_TRUE(source.OpenResource(&library, "PLAIN"));
  char buffer[16] = {};
  // Takes "header+" from the source, so the attached stream begins at "body".
  ASSERT_EQ(source.Read(buffer, 7), 7);
  CZlibStream zlib;
  ASSERT_TRUE(zlib.Attach(&source, false));
  EXPECT_EQ(zlib.Read(buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 3), "bod");
  EXPECT_EQ(zlib.Read(nullptr, 10), 1);
  EXPECT_EQ(zlib.Read(buffer, 10), 0);
  source.Close();
  EXPECT_EQ(zlib.Read(buffer, 1), -1);  // the source's result as it is
  zlib.Close();
  // -2 is the result of a stream with no source attached, as distinct from the -1 that came
  // through from a closed source.
  EXPECT_EQ(zlib.Read(buffer, 1), -2);
  // PLAIN is in the library, yet the open is refused: this stream gets its bytes through Attach.
  EXPECT_FALSE(zlib.OpenResource(&library, "PLAIN"));
  EXPECT_FALSE(zlib.OpenFile("PLAIN"));
}

// A header read plainly, then a body larger than several input blocks
// inflated in pieces of awkward sizes, some of them skipped.
TEST(CZlibStream, InflatesAfterAPlainHeader) {
  const std::vector<std::uint8_t> body = Pattern(200000);
  std::vector<std::uint8_t> resource = Bytes("HDR1");
  const std::vector<std::uint8_t> packed = Deflate(body);
  // Guards the test itself: with a smaller packed body the inflater would not have to refill its
  // input buffer in the middle of the data.
  ASSERT_GT(packed.size(), 2 * CZlibStream::kInputBufferSize);
  resource.insert(resource.end(), packed.begin(), packed.end());
  respack::PeWriter writer;
  ASSERT_TRUE(writer.AddRcData("BIG.BX2", resource));
  TestLibrary library(writer);

  CStream source;
  ASSERT_TRUE(source.OpenResource(&library, "BIG.BX2"));
  char header[4];
  ASSERT_EQ(source.Read(header, 4), 4);
  CZlibStream zlib;
  ASSERT_TRUE(zlib.Attach(&source, true));
  std::vector<std::uint8_t> out(body.size());
  std::size_t at = 0;
  // The pieces add up to 103414 bytes. With the 1000 skipped below, at becomes 104414 and the rest
  // is 95586.
  for (std::uint32_t piece : {1u, 639u, 32768u, 5u, 70001u}) {
    ASSERT_EQ(zlib.Read(out.data() + at, piece), static_cast<std::int32_t>(piece));
    at += piece;
  }
  const std::size_t skipped = at;
  ASSERT_EQ(zlib.Read(nullptr, 1000), 1000);
  at += 1000;
  const std::uint32_t rest = static_cast<std::uint32_t>(body.size() - at);
  // Asks for 50 bytes more than the body still has; the result is the count delivered, 95586, and
  // not an error.
  EXPECT_EQ(zlib.Read(out.data() + at, rest + 50), static_cast<std::int32_t>(rest));
  EXPECT_EQ(zlib.Read(out.data(), 10), 0);
  EXPECT_EQ(zlib.Read(out.data(), 0), 0);
  for (std::size_t i = 0; i < body.size(); ++i) {
    // The skipped bytes were inflated but not stored, so out still holds its initial zeros there.
    if (i >= skipped && i < skipped + 1000) continue;
    ASSERT_EQ(out[i], body[i]) << i;
  }
}

TEST(CZlibStream, ShortAndCorruptInput) {
  const std::vector<std::uint8_t> body = Pattern(5000);
  const std::vector<std::uint8_t> packed = Deflate(body);
  std::vector<std::uint8_t> corrupt = packed;
  // XOR with a nonzero value is certain to change a byte. The damage sits in the middle, so the
  // header stays valid and the error turns up only while inflating.
  corrupt[packed.size() / 2] ^= 0x55;
  corrupt[packed.size() / 2 + 1] ^= 0xAA;
  std::vector<std::uint8_t> badHeader = packed;
  // The low four bits of the first byte name the method, which is 8 for deflate; 0x12 gives 2.
  badHeader[0] = 0x12;  // not a zlib header
  respack::PeWriter writer;
  ASSERT_TRUE(writer.AddRcData("SHORT", std::span(packed).first(packed.size() / 2)));
  ASSERT_TRUE(writer.AddRcData("CORRUPT", corrupt));
  ASSERT_TRUE(writer.AddRcData("BADHEADER", badHeader));
  ASSERT_TRUE(writer.AddRcData("RAW", body));  // raw bytes are no zlib stream
  TestLibrary library(writer);
  std::vector<std::uint8_t> out(body.size());

  CStream source;
  CZlibStream zlib;
  ASSERT_TRUE(source.OpenResource(&library, "SHORT"));
  ASSERT_TRUE(zlib.Attach(&source, true));
  // Input that ends early is no error: the bytes inflated so far are delivered, and they must
  // match the start of the body.
  const std::int32_t got = zlib.Read(out.data(), static_cast<std::uint32_t>(out.size()));
  EXPECT_GE(got, 0);
  EXPECT_LT(got, static_cast<std::int32_t>(body.size()));  // the reader sees the short read
  EXPECT_TRUE(std::equal(out.begin(), out.begin() + got, body.begin()));

  // Both streams are used again without a Close, so Attach has to begin a new inflation each time.
  // -3, which is also zlib's Z_DATA_ERROR, marks bad data as opposed to a missing source.
  for (const char* name : {"CORRUPT", "BADHEADER", "RAW"}) {
    ASSERT_TRUE(source.OpenResource(&library, name));
    ASSERT_TRUE(zlib.Attach(&source, true));
    EXPECT_EQ(zlib.Read(out.data(), static_cast<std::uint32_t>(out.size())), -3) << name;
  }
  // Destroyed while attached and inflating: the inflater is ended (the leak
  // checker of the sanitizer build watches this).
  auto attached = std::make_unique<CZlibStream>();
  ASSERT_TRUE(source.OpenResource(&library, "SHORT"));
  ASSERT_TRUE(attached->Attach(&source, true));
  // Reading a few bytes leaves the inflater in the middle of its work, and no Close follows before
  // the destructor runs.
  EXPECT_GT(attached->Read(out.data(), 10), 0);
  attached.reset();
}

TEST(CLibrary, LoadsFromTheDataFolderInOrder) {
  TempFolder folder;
  respack::PeWriter writer;
  ASSERT_TRUE(writer.AddRcData("PALETTE.ACT", std::vector<std::uint8_t>(768, 3)));
  // Each library gets a different fate: two are written with names in another case than the
  // game's, GAMEUI.DLL is no PE file, and AUDIO.DLL is not written at all.
  folder.Write("video.dll", writer.Bytes());
  folder.Write("Frontend.Dll", writer.Bytes());
  folder.Write("GAMEUI.DLL", "not a library");
  platform::SetDataFolder(folder.Path());

  LoadResourceLibraries();
  const std::vector<CLibrary*> libraries = ResourceLibraries();
  ASSERT_EQ(libraries.size(), 4u);
  const char* names[] = {"VIDEO.DLL", "AUDIO.DLL", "GAMEUI.DLL", "FRONTEND.DLL"};
  const bool loaded[] = {true, false, false, true};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(libraries[i]->FileName(), names[i]);
    EXPECT_EQ(libraries[i]->IsLoaded(), loaded[i]) << names[i];
    // LoadError is empty exactly when the library is loaded.
    EXPECT_EQ(libraries[i]->LoadError().empty(), loaded[i]) << names[i];
  }
  EXPECT_EQ(libraries[0], &g_videoLibrary);
  EXPECT_NE(g_audioLibrary.LoadError().find("AUDIO.DLL not found"), std::string::npos);
  EXPECT_NE(g_gameUiLibrary.LoadError().find("DOS header"), std::string::npos);

  CStream stream;
  EXPECT_TRUE(stream.OpenResource(&g_videoLibrary, "palette.act"));
  EXPECT_EQ(stream.Remaining(), 768u);
  EXPECT_FALSE(stream.OpenResource(&g_audioLibrary, "KICK1.WAV"));

  FreeResourceLibraries();
  EXPECT_FALSE(g_videoLibrary.IsLoaded());
  // This library is loaded straight from its constructor, so it needs the data folder to be set
  // still.
  CLibrary direct("FRONTEND.DLL");
  EXPECT_TRUE(direct.IsLoaded());
  platform::SetDataFolder("");
}

TEST(CStream, ReadsTheProgramsOwnResources) {
  const std::uint8_t referee[] = {'S', 'D', 'B'};
  platform::RegisterProgramResource(platform::kRtRcData, 9127, referee);
  CModule program;
  program.m_instance = platform::ProgramModule();
  CStream stream;
  ASSERT_TRUE(stream.OpenResource(&program, 9127));
  EXPECT_EQ(stream.Remaining(), 3u);
  // "#9127" is the text form of the numeric id 9127, as in Windows resource names.
  ASSERT_TRUE(stream.OpenResource(&program, "#9127"));
  // A library never frees the program's module.
  CLibrary library("NOT-THERE.DLL");
  // Puts the program's module in place of one the library loaded itself. The open after Free shows
  // that the module and its resource are still there.
  library.m_instance = platform::ProgramModule();
  library.Free();
  EXPECT_TRUE(stream.OpenResource(&program, 9127));
}
