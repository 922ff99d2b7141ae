// FRONTEND.DLL as the build wrote it: made again it comes out byte for byte
// the same, its palette and pictures keep what the menus rely on, and every
// text of its pictures was drawn whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/pe/ResourceModule.h"
#include "tools/assetgen/FrontEnd.h"
#include "tools/assetgen/FrontEndArt.h"

namespace assetgen {
namespace {

// An unset and an empty KORVALEN_DATA are treated alike: both fall back to the directory compiled
// in as ASSETGEN_DATA_DIR.
std::string DataDir() {
  const char* d = std::getenv("KORVALEN_DATA");
  return d && *d ? d : ASSETGEN_DATA_DIR;
}

// Holds two views of the same data: s_set is generated afresh in this process, s_library is read
// from the DLL on disk. Both are made once for the suite and shared, so a test must not change
// them.
class FrontEndData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_set = std::make_unique<FrontEndSet>(MakeFrontEnd());
    std::string error;
    s_library = platform::ResourceModule::LoadFile(DataDir() + "/FRONTEND.DLL", &error);
    ASSERT_NE(s_library, nullptr) << error;
  }
  static void TearDownTestSuite() {
    s_set.reset();
    s_library.reset();
  }
  // Copies the bytes out of the library. A missing entry or a library that failed to load gives an
  // empty result, so callers fail on a comparison or a decode instead of on a null pointer.
  static Bytes Item(const std::string& name) {
    std::span<const std::uint8_t> data;
    if (!s_library || !s_library->FindData(platform::kRtRcData, name, &data)) return {};
    return Bytes(data.begin(), data.end());
  }

  static std::unique_ptr<FrontEndSet> s_set;
  static std::unique_ptr<platform::ResourceModule> s_library;
};

std::unique_ptr<FrontEndSet> FrontEndData::s_set;
std::unique_ptr<platform::ResourceModule> FrontEndData::s_library;

TEST_F(FrontEndData, GenerationIsRepeatable) {
  const std::vector<Resource> items = FrontEndResources(*s_set);
  ASSERT_NE(s_library, nullptr);
  // The loop below walks only the generated items, so this count is what catches an extra entry in
  // the DLL.
  EXPECT_EQ(items.size(), s_library->Resources().size());
  for (const Resource& r : items) EXPECT_EQ(r.data, Item(r.name)) << r.name;
}

TEST_F(FrontEndData, PaletteAndPicturesKeepWhatTheMenusRelyOn) {
  const Bytes act = Item("FRONTEND.ACT");
  // 256 colours of three bytes each, so entry 255 starts at 765.
  ASSERT_EQ(act.size(), 768u);
  // The controls write their texts in black and white.
  EXPECT_EQ((std::array<int, 3>{act[0], act[1], act[2]}), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ((std::array<int, 3>{act[765], act[766], act[767]}), (std::array<int, 3>{255, 255, 255}));
  for (const FrontEndPicture& p : s_set->pictures) {
    const std::optional<Bx2Picture> bx2 = DecodeBx2(Item(p.name));
    ASSERT_TRUE(bx2.has_value()) << p.name;
    EXPECT_EQ(bx2->transparent, 254u) << p.name;
    EXPECT_EQ(bx2->flags, 1u) << p.name;  // compressed
    // The size is taken from the generated picture, while the pixels counted below come from the
    // DLL's copy.
    const bool background = p.image.Width() == 640 && p.image.Height() == 480;
    int opaque = 0;
    for (std::uint8_t c : bx2->image.Pixels()) opaque += c != 254;
    if (background) {
      EXPECT_EQ(opaque, 640 * 480) << p.name << ": a background covers the whole screen";
    } else {
      EXPECT_GT(opaque, 20) << p.name << ": a look shows something";
    }
  }
  // The loop above passes over a picture that was never generated, so these names are looked up
  // one by one.
  for (const char* name : {"TRANSITION0.BX2", "TRANSITION1.BX2", "MAINMENU.BX2", "FRIENDLY.BX2", "MULTIPLAYER.BX2",
                           "CREDITS.BX2"}) {
    const Image8* image = FindFrontEndPicture(*s_set, name);
    ASSERT_NE(image, nullptr) << name;
    EXPECT_EQ(image->Width(), 640) << name;
  }
}

TEST_F(FrontEndData, ElementsPlayOnceAndEndAtTheirPlaceOrOffTheScreen) {
  for (const FrontEndElement& e : s_set->elements) {
    SCOPED_TRACE(e.name);
    const std::optional<Ax2Animation> a = DecodeAx2(Item(e.name + ".AX2"));
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->flags & 1u, 0u) << "a looping element would never end its transition";
    ASSERT_EQ(a->directions.size(), 1u);
    EXPECT_EQ(a->layers, 2u);
    int ms = 0;
    // A frame duration of 0 stands for the animation's default: with a default of 60, durations 0
    // and 100 add up to 160 ms.
    for (const Ax2Frame& f : a->frames) ms += int(f.duration ? f.duration : a->defaultDuration);
    EXPECT_LE(ms, 800);
    const Ax2Image& first = a->Visual(0, 0).figure;
    const Ax2Image& last = a->Visual(a->frames.size() - 1, 0).figure;
    // The name alone decides the direction; an element without "_IN_" is checked as a leaving one.
    const bool in = e.name.find("_IN_") != std::string::npos;
    // An element arrives at rest and leaves from rest: picture whole, hot spot 0.
    const Ax2Image& rest = in ? last : first;
    EXPECT_EQ(rest.hotX, 0);
    EXPECT_EQ(rest.hotY, 0);
    EXPECT_EQ(rest.source.Width(), e.picture.Width());
    EXPECT_EQ(rest.source.Height(), e.picture.Height());
    // ... and starts or ends wholly off the screen.
    const Ax2Image& away = in ? first : last;
    // The hot spot is subtracted from the element's place. With x 100, hotX 740 and a width of
    // 200, the picture spans -640 to -440 and is off the screen. The right and bottom edges are
    // exclusive, so an edge at exactly 0 shows nothing.
    const int left = e.x - away.hotX, top = e.y - away.hotY;
    const bool off = left + away.source.Width() <= 0 || left >= 640 || top + away.source.Height() <= 0 || top >= 480;
    EXPECT_TRUE(off) << left << "," << top;
  }
}

TEST_F(FrontEndData, EveryTextWasDrawnWhole) {
  EXPECT_TRUE(fe::MissingLetters().empty());
  // The char32_t literal keeps each umlaut a single element, so the loop asks for whole letters
  // and not for bytes of an encoding.
  for (char32_t c : std::u32string(U"ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ0123456789-.:/")) EXPECT_TRUE(fe::LetteringHas(c)) << char(c);
}

}  // namespace
}  // namespace assetgen
