/*
 * Tests how resource modules are read, searched and refused, on images that respack::PeWriter
 * builds in memory. Load passes an image to ResourceModule::LoadImage, after Put16 and Put32 have
 * patched single fields where a test needs a damaged or unusual file. The patches use fixed
 * offsets into the writer's output, so a change of its layout breaks them. The data folder and the
 * program module are shared by the whole process, and what a test sets there outlasts it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/DataPaths.h"
#include "platform/pe/ResourceModule.h"
#include "platform/pe/tests/TestFiles.h"
#include "tools/respack/PeWriter.h"

using platform::ResourceId;
using platform::ResourceModule;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string Text(std::span<const std::uint8_t> data) { return {data.begin(), data.end()}; }

// The image is taken by value, so a test can go on using its own copy. Without an error argument
// the reason goes to a local string and is dropped.
std::unique_ptr<ResourceModule> Load(std::vector<std::uint8_t> image, std::string* error = nullptr) {
  std::string ignored;
  return ResourceModule::LoadImage(std::move(image), error != nullptr ? error : &ignored);
}

// Stores the low 16 bits in little-endian order, as PE fields are. at() throws for an offset
// outside the image, so a wrong offset fails the test instead of writing past the buffer.
void Put16(std::vector<std::uint8_t>& image, std::size_t at, std::uint32_t v) {
  image.at(at) = static_cast<std::uint8_t>(v);
  image.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::vector<std::uint8_t>& image, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) image.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

TEST(ResourceModule, RoundTripThroughTheWriter) {
  respack::PeWriter writer;
  ASSERT_TRUE(writer.AddRcData("Run.ax2", Bytes("run animation")));
  ASSERT_TRUE(writer.AddRcData("PALETTE.ACT", std::vector<std::uint8_t>(768, 7)));
  ASSERT_TRUE(writer.AddRcData("EMPTY", {}));
  ASSERT_TRUE(writer.AddRcData(127, Bytes("referee")));
  ASSERT_TRUE(writer.AddRcData(200, {}));  // empty, and last in the section
  ASSERT_TRUE(writer.AddBitmap("BALL", Bytes("dib bytes")));
  ASSERT_TRUE(writer.Add(ResourceId("CUSTOM"), "thing", Bytes("custom type")));
  // Both texts are seven bytes long, so in the listing only the language tells them apart (0x409
  // is 1033). English is added first, yet a lookup without a language must return the neutral one.
  ASSERT_TRUE(writer.Add(platform::kRtRcData, "MULTI", Bytes("english"), 0x409));
  ASSERT_TRUE(writer.Add(platform::kRtRcData, "MULTI", Bytes("neutral"), platform::kLanguageNeutral));
  std::string error;
  auto module = Load(writer.Bytes(), &error);
  ASSERT_TRUE(module) << error;

  // Directory order: named types first, then numbers; in each, names (in
  // upper case, sorted) before numbers; languages ascending.
  std::vector<std::string> listing;
  for (const platform::Resource& r : module->Resources()) {
    listing.push_back(r.type.ToString() + " " + r.name.ToString() + " " + std::to_string(r.language) + " " +
                      std::to_string(r.data.size()));
  }
  const std::vector<std::string> expected = {
      "CUSTOM THING 0 11",  "#2 BALL 0 9",        "#10 EMPTY 0 0",  "#10 MULTI 0 7",
      "#10 MULTI 1033 7",   "#10 PALETTE.ACT 0 768", "#10 RUN.AX2 0 13", "#10 #127 0 7", "#10 #200 0 0"};
  EXPECT_EQ(listing, expected);

  std::span<const std::uint8_t> data;
  ASSERT_TRUE(module->FindData(platform::kRtRcData, "run.AX2", &data));
  EXPECT_EQ(Text(data), "run animation");
  ASSERT_TRUE(module->FindData(platform::kRtRcData, "#127", &data));
  EXPECT_EQ(Text(data), "referee");
  ASSERT_TRUE(module->FindData(platform::kRtRcData, 127, &data));
  EXPECT_EQ(Text(data), "referee");
  ASSERT_TRUE(module->FindData(platform::kRtRcData, "multi", &data));
  EXPECT_EQ(Text(data), "neutral");
  ASSERT_TRUE(module->FindData("custom", "THING", &data));
  EXPECT_EQ(Text(data), "custom type");
  // An empty resource is found and has a non-null data pointer with size 0, so it can be told from
  // a missing one. Number 200 checks this at the section's end.
  const platform::Resource* empty = module->Find(platform::kRtRcData, "empty");
  ASSERT_NE(empty, nullptr);
  EXPECT_NE(empty->data.data(), nullptr);
  EXPECT_EQ(empty->data.size(), 0u);
  ASSERT_NE(module->Find(platform::kRtRcData, 200), nullptr);
  EXPECT_NE(module->Find(platform::kRtRcData, 200)->data.data(), nullptr);

  // The type matters, and a name is never a number.
  EXPECT_EQ(module->Find(platform::kRtBitmap, "RUN.AX2"), nullptr);
  EXPECT_NE(module->Find(platform::kRtBitmap, "ball"), nullptr);
  EXPECT_EQ(module->Find(platform::kRtRcData, "127"), nullptr);
  EXPECT_EQ(module->Find(platform::kRtRcData, 128), nullptr);
  EXPECT_EQ(module->Find(platform::kRtRcData, ResourceId()), nullptr);
}

// The last spelling in the table has the single byte 0xC4 before plain letters, which is not valid
// UTF-8; it must still be read as Ä. Case is ignored for Ä too, but a missing character or a
// trailing space makes a different name.
TEST(ResourceModule, NamesCompareWithoutRegardToCase) {
  respack::PeWriter writer;
  ASSERT_TRUE(writer.AddRcData("Ärger.wav", Bytes("umlaut")));
  ASSERT_TRUE(writer.AddRcData("MAINMENU.BX2", Bytes("menu")));
  auto module = Load(writer.Bytes());
  ASSERT_TRUE(module);
  struct Case {
    const char* name;
    bool found;
  } cases[] = {{"MAINMENU.BX2", true}, {"mainmenu.bx2", true}, {"MainMenu.Bx2", true}, {"MAINMENU.BX", false},
               {"MAINMENU.BX2 ", false}, {"ÄRGER.WAV", true},  {"ärger.wav", true},   {"\xC4rger.wav", true}};
  for (const Case& c : cases) {
    EXPECT_EQ(module->Find(platform::kRtRcData, c.name) != nullptr, c.found) << c.name;
  }
  // The name is stored in upper case, as the Windows resource compiler stores it.
  EXPECT_EQ(module->Resources()[0].name.ToString(), "MAINMENU.BX2");
  // Names sort by character code: M is 0x4D and Ä is 0xC4, so the name added second comes first.
  EXPECT_EQ(module->Resources()[1].name.ToString(), "ÄRGER.WAV");
}

// A number is a # followed by digits only, with a value that fits 16 bits. "#65535" is the
// largest; "#65536", "#12a" and a bare "#" stay names.
TEST(ResourceModule, ResourceIdReadsNumbersTheWayFindResourceDoes) {
  struct Case {
    const char* text;
    bool isNumber;
    std::uint16_t number;
  } cases[] = {{"#127", true, 127}, {"#0", true, 0}, {"#65535", true, 65535}, {"#65536", false, 0},
               {"#", false, 0},     {"#12a", false, 0}, {"127", false, 0},   {"##1", false, 0}};
  for (const Case& c : cases) {
    const ResourceId id(c.text);
    EXPECT_EQ(id.IsNumber(), c.isNumber) << c.text;
    if (c.isNumber) {
      EXPECT_EQ(id.Number(), c.number) << c.text;
    }
  }
  EXPECT_TRUE(ResourceId(static_cast<const char*>(nullptr)).IsEmpty());
  // FromName takes its text literally, so the name "#127" and the number 127 are different ids.
  EXPECT_FALSE(ResourceId("#127").SameAs(ResourceId::FromName(u"#127")));
}

// A bad file gives no module and a reason; each case spoils one field of a
// good library holding one resource "A.BIN".
TEST(ResourceModule, RefusesDamagedFiles) {
  respack::PeWriter writer;
  ASSERT_TRUE(writer.AddRcData("A.BIN", Bytes("data")));
  const std::vector<std::uint8_t> good = writer.Bytes();
  ASSERT_TRUE(Load(good));
  // Layout of the writer's output: PE header at 0x40, optional header at 0x58
  // (resource data directory at 0xC8), section table at 0x138, .rsrc at
  // 0x200 with the root directory at +0, the name level at +24, the language
  // level at +48, the name string at +72 and the data entry at +88.
  constexpr std::size_t rsrc = 0x200;
  // The error must contain the reason given here, which shows that the intended check refused the
  // file and not an earlier one.
  struct Case {
    const char* what;
    // Works on a copy of the good image. In a name field the high bit marks a string offset, so
    // 0x800FFFFF points to 0xFFFFF. A data size of 0xFFFFFFFF makes address plus size wrap in 32
    // bits.
    std::function<void(std::vector<std::uint8_t>&)> spoil;
    const char* reason;
  };
  // A directory has a 16-byte header and 8-byte entries, each with its id or name first and its
  // target at +4. The targets are therefore at 16 + 4 = 20 in the root, 24 + 20 = 44 in the name
  // level and 48 + 20 = 68 in the language level. The high bit of a target marks a subdirectory:
  // 24 without it is the right place but no directory, and 0x80000000 is a subdirectory at offset
  // 0, the root itself.
  const Case cases[] = {
      {"empty file", [](auto& f) { f.clear(); }, "too short"},
      {"DOS header cut", [](auto& f) { f.resize(63); }, "too short"},
      {"no MZ", [](auto& f) { f[0] = 'X'; }, "MZ"},
      {"PE header past the end", [](auto& f) { Put32(f, 0x3C, 0xFFFFFFF0); }, "PE header"},
      {"no PE signature", [](auto& f) { f[0x41] = 'X'; }, "PE signature"},
      {"optional header past the end", [](auto& f) { Put16(f, 0x54, 0xFFFF); }, "optional header"},
      {"unknown optional header", [](auto& f) { Put16(f, 0x58, 0x107); }, "neither PE32"},
      {"section table past the end", [](auto& f) { Put16(f, 0x46, 0xFFFF); }, "section table"},
      {"resources in no section", [](auto& f) { Put32(f, 0xC8, 0x9000); }, "resource directory"},
      {"section past the end", [](auto& f) { Put32(f, 0x138 + 20, 0x7FFFFF00); }, "resource directory"},
      {"too many entries", [](auto& f) { Put16(f, rsrc + 14, 0xFFFF); }, "entries"},
      {"type entry not a directory", [](auto& f) { Put32(f, rsrc + 20, 24); }, "not a directory"},
      {"name entry not a directory", [](auto& f) { Put32(f, rsrc + 44, 48); }, "not a directory"},
      {"loop back to the root", [](auto& f) { Put32(f, rsrc + 44, 0x80000000u); }, "loops back"},
      {"subdirectory outside", [](auto& f) { Put32(f, rsrc + 44, 0xFFFFFFF0u); }, "outside"},
      {"fourth level", [](auto& f) { Put32(f, rsrc + 68, 0x80000000u | 72); }, "deeper than three levels"},
      {"name outside", [](auto& f) { Put32(f, rsrc + 40, 0x800FFFFFu); }, "name lies outside"},
      {"name too long", [](auto& f) { Put16(f, rsrc + 72, 0xFFFF); }, "name runs past"},
      {"data entry outside", [](auto& f) { Put32(f, rsrc + 68, 0x7FFFFFF0u); }, "data entry"},
      {"data in no section", [](auto& f) { Put32(f, rsrc + 88, 0x50000); }, "data of resource A.BIN"},
      {"data past the section", [](auto& f) { Put32(f, rsrc + 92, 0x10000); }, "data of resource A.BIN"},
      {"data size wraps", [](auto& f) { Put32(f, rsrc + 92, 0xFFFFFFFFu); }, "data of resource A.BIN"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> image = good;
    c.spoil(image);
    std::string error;
    EXPECT_FALSE(Load(image, &error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

TEST(ResourceModule, EveryTruncationIsRefusedOrComplete) {
  respack::PeWriter writer;
  ASSERT_TRUE(writer.AddRcData("A.BIN", Bytes("data")));
  ASSERT_TRUE(writer.AddBitmap("B", Bytes("bitmap")));
  const std::vector<std::uint8_t> good = writer.Bytes();
  // One past the largest length stands for "nothing loaded" and would fail the check after the
  // loop. A cut file may be refused with a reason or load with both resources, but not with only
  // some.
  std::size_t firstLoadable = good.size() + 1;
  for (std::size_t n = 0; n <= good.size(); ++n) {
    std::string error;
    auto module = Load(std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)), &error);
    if (module) {
      firstLoadable = std::min(firstLoadable, n);
      // Once the resource data is in the file, it is all there.
      EXPECT_EQ(module->Resources().size(), 2u) << n;
    } else {
      EXPECT_FALSE(error.empty()) << n;
      EXPECT_LT(n, good.size()) << "the whole file was refused: " << error;
    }
  }
  // The section's padding may be cut, the resource data may not.
  EXPECT_LT(firstLoadable, good.size());
  EXPECT_GT(firstLoadable, 0x200u);
}

TEST(ResourceModule, ModuleWithoutResourcesLoadsEmpty) {
  respack::PeWriter writer;
  // The writer makes a library even with nothing added. It is loaded as it is, then with the
  // address and size of its resource directory zeroed, which in PE means there is none.
  std::vector<std::uint8_t> image = writer.Bytes();
  ASSERT_FALSE(image.empty());
  auto module = Load(image);
  ASSERT_TRUE(module);
  EXPECT_TRUE(module->Resources().empty());
  Put32(image, 0xC8, 0);
  Put32(image, 0xCC, 0);
  module = Load(image);
  ASSERT_TRUE(module);
  EXPECT_TRUE(module->Resources().empty());
  EXPECT_EQ(module->Find(platform::kRtRcData, "ANY"), nullptr);
}

// A PE32+ (64-bit) module built from the .rsrc section of the writer's PE32
// output: the optional header is longer and its directories sit further on.
TEST(ResourceModule, ReadsPe32Plus) {
  respack::PeWriter writer;
  ASSERT_TRUE(writer.AddRcData("WIDE.BIN", Bytes("sixty-four")));
  const std::vector<std::uint8_t> pe32 = writer.Bytes();
  // Keeping .rsrc at 0x200 leaves the file offset in the copied section header valid.
  std::vector<std::uint8_t> image(pe32.size(), 0);
  std::copy(pe32.begin(), pe32.begin() + 0x58, image.begin());      // DOS, PE and COFF headers
  std::copy(pe32.begin() + 0x200, pe32.end(), image.begin() + 0x200);  // .rsrc
  Put16(image, 0x44, 0x8664);
  Put16(image, 0x54, 240);  // optional header size
  Put16(image, 0x58, 0x20B);
  // In PE32+ the directory count stands at +108 and the directories start at +112, 8 bytes each.
  // Resources are the third, so their address goes to 0x58 + 112 + 16 = 0xD8, against 0xC8 in
  // PE32.
  Put32(image, 0x58 + 108, 16);
  // Must agree with the section header copied below, or the directory would lie in no section.
  Put32(image, 0x58 + 112 + 16, 0x1000);
  Put32(image, 0x58 + 112 + 20, 0x100);
  std::copy(pe32.begin() + 0x138, pe32.begin() + 0x160, image.begin() + 0x58 + 240);  // section header
  std::string error;
  auto module = Load(image, &error);
  ASSERT_TRUE(module) << error;
  std::span<const std::uint8_t> data;
  ASSERT_TRUE(module->FindData(platform::kRtRcData, "wide.bin", &data));
  EXPECT_EQ(Text(data), "sixty-four");
}

TEST(ResourceModule, LoadFileRefusesWhatIsNoLibrary) {
  TempFolder folder;
  std::string error;
  EXPECT_FALSE(ResourceModule::LoadFile(folder.File("absent.dll"), &error));
  EXPECT_NE(error.find("absent.dll"), std::string::npos);
  EXPECT_FALSE(ResourceModule::LoadFile(folder.Path(), &error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos);
  // A huge (sparse) file is refused before anything is read.
  const std::string huge = folder.Write("huge.dll", "MZ");
  std::filesystem::resize_file(huge, platform::kMaxModuleFileSize + 1);
  EXPECT_FALSE(ResourceModule::LoadFile(huge, &error));
  EXPECT_NE(error.find("too large"), std::string::npos);
}

TEST(ResourceModule, LibrariesAreFoundInTheDataFolderWithoutRegardToCase) {
  TempFolder folder;
  respack::PeWriter writer;
  ASSERT_TRUE(writer.AddRcData("PALETTE.ACT", std::vector<std::uint8_t>(768, 1)));
  const std::vector<std::uint8_t> image = writer.Bytes();
  // Stored in lower case but asked for in upper case. Path() must give the name as it is on disk,
  // not as it was asked for.
  folder.Write("video.dll", image);
  platform::SetDataFolder(folder.Path());
  std::string error;
  auto module = platform::LoadResourceLibrary("VIDEO.DLL", &error);
  ASSERT_TRUE(module) << error;
  EXPECT_EQ(module->Path(), folder.File("video.dll"));
  EXPECT_NE(module->Find(platform::kRtRcData, "palette.act"), nullptr);
  EXPECT_TRUE(platform::LoadResourceLibrary("Video", &error)) << error;  // .DLL added
  EXPECT_FALSE(platform::LoadResourceLibrary("VIDEO.", &error));         // no extension
  EXPECT_TRUE(platform::LoadResourceLibrary(folder.File("video.dll"), &error)) << error;
  EXPECT_FALSE(platform::LoadResourceLibrary("AUDIO.DLL", &error));
  EXPECT_NE(error.find("AUDIO.DLL not found in " + folder.Path() + " (--data)"), std::string::npos) << error;
  // The setting outlives this test while TempFolder deletes the folder, so it must not go on
  // pointing there.
  platform::SetDataFolder("");
}

TEST(ProgramModule, FindsRegisteredResourcesLikeAnyLibrary) {
  platform::ResourceModule* program = platform::ProgramModule();
  ASSERT_NE(program, nullptr);
  EXPECT_TRUE(program->IsProgram());
  EXPECT_EQ(program, platform::ProgramModule());
  // The module is one shared object, so this entry stays for later tests and its id must not clash
  // with theirs.
  platform::RegisterProgramResource(platform::kRtRcData, 4127, Bytes("first"));
  std::span<const std::uint8_t> first;
  ASSERT_TRUE(program->FindData(platform::kRtRcData, "#4127", &first));
  EXPECT_EQ(Text(first), "first");
  // A second registration replaces the first for lookups; bytes handed out
  // before stay readable.
  platform::RegisterProgramResource(platform::kRtRcData, 4127, Bytes("second"));
  std::span<const std::uint8_t> second;
  ASSERT_TRUE(program->FindData(platform::kRtRcData, 4127, &second));
  EXPECT_EQ(Text(second), "second");
  EXPECT_EQ(Text(first), "first");
  platform::RegisterProgramResource(platform::kRtGroupCursor, "Arrow", Bytes("cursor"));
  EXPECT_NE(program->Find(platform::kRtGroupCursor, "ARROW"), nullptr);
  EXPECT_EQ(program->Find(platform::kRtRcData, "ARROW"), nullptr);
}

// Registered during static initialisation of this (directly linked) object.
static const std::uint8_t kStaticBytes[] = {1, 2, 3};
// The constructor may run before the statics of other source files are set up, so registration
// must not depend on their order.
static const platform::ProgramResourceRegistrar kStaticRegistrar(platform::kRtRcData, "STATIC.BIN", kStaticBytes);

TEST(ProgramModule, RegistrationWorksDuringStaticInitialisation) {
  std::span<const std::uint8_t> data;
  ASSERT_TRUE(platform::ProgramModule()->FindData(platform::kRtRcData, "static.bin", &data));
  EXPECT_EQ(data.size(), 3u);
}

// What a hostile file may make the reader keep is bounded.
TEST(ResourceModule, RefusesTooManyResourcesAndTooMuchName) {
  respack::PeWriter many;
  // The counter has 32 bits because a 16-bit one would wrap from 0xFFFF to 0 and never end the
  // loop. One type holds 65535 entries here; a second type brings the total to the limit of 65536,
  // then one beyond it.
  for (std::uint32_t i = 1; i <= 0xFFFF; ++i) ASSERT_TRUE(many.AddRcData(static_cast<std::uint16_t>(i), {}));
  ASSERT_TRUE(many.Add(11, 1, {}));
  std::string error;
  EXPECT_TRUE(Load(many.Bytes(), &error)) << error;  // exactly the limit
  ASSERT_TRUE(many.Add(11, 2, {}));
  EXPECT_FALSE(Load(many.Bytes(), &error));
  EXPECT_NE(error.find("too many resources"), std::string::npos) << error;

  // Two hundred entries that all name one string of 65535 characters.
  respack::PeWriter writer;
  // Read as a resource string, FF FF is a length of 65535 characters. They take 131070 bytes,
  // which fit in the 140000, so no name can be refused for running past the section.
  std::vector<std::uint8_t> big(140000, 0x41);
  big[0] = big[1] = 0xFF;
  ASSERT_TRUE(writer.AddRcData("BIG", big));
  for (std::uint16_t i = 1; i <= 200; ++i) ASSERT_TRUE(writer.AddRcData(i, {}));
  std::vector<std::uint8_t> image = writer.Bytes();
  auto module = Load(image);
  ASSERT_TRUE(module);
  const std::size_t rsrc = 0x200;
  const auto found = std::search(image.begin() + rsrc, image.end(), big.begin(), big.begin() + 64);
  ASSERT_NE(found, image.end());
  const auto stringOffset = static_cast<std::uint32_t>(found - image.begin() - static_cast<std::ptrdiff_t>(rsrc));
  // Little-endian read. The top byte is widened before the shift, since 0x80, the subdirectory
  // bit, would reach the sign bit of an int.
  auto get32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(image[at] | (image[at + 1] << 8) | (image[at + 2] << 16)) |
           (static_cast<std::uint32_t>(image[at + 3]) << 24);
  };
  const std::uint32_t nameDirectory = get32(rsrc + 20) & 0x7FFFFFFFu;
  // Names come before numbers, so BIG is entry 0 and number i sits at 16 + i * 8. Only the name
  // field changes, with the high bit marking a string. One stored string then counts 200 times,
  // 13107000 characters in all, which only a bound on the total can stop.
  for (std::uint32_t i = 1; i <= 200; ++i) Put32(image, rsrc + nameDirectory + 16 + i * 8, 0x80000000u | stringOffset);
  EXPECT_FALSE(Load(image, &error));
  EXPECT_NE(error.find("names of the module are too long"), std::string::npos) << error;
}
