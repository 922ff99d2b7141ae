// GAMEUI.DLL as the build wrote it: made again it comes out byte for byte the
// same; every picture the in-game dialogs load is there and reads with the
// game's own reader; the backgrounds hold their controls and fit the screen;
// every look wholly hides the normal look it is drawn over; the thumb is
// shorter than its track; the banners cover the title they replace; and the
// texts were written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/pe/ResourceModule.h"
#include "soccer/dialogs/DialogLayout.h"
#include "soccer/graphics/Display.h"
#include "soccer/graphics/Library.h"
#include "soccer/graphics/Surface.h"
#include "tools/assetgen/FrontEndArt.h"
#include "tools/assetgen/GameUi.h"
#include "tools/assetgen/Palette.h"

namespace assetgen {
namespace {

namespace dl = dialoglayout;

// An empty KORVALEN_DATA counts as unset. The fixture and the reader test both build their DLL
// path from this, so they open the same file.
std::string DataDir() {
  const char* d = std::getenv("KORVALEN_DATA");
  return d && *d ? d : ASSETGEN_DATA_DIR;
}

// The layout tests look at s_pictures, the freshly generated images, and not at the DLL.
// GenerationIsRepeatable ties the two together byte by byte, so what the layout tests find holds
// for the DLL only while that test passes too.
class GameUiData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    // The pictures come first: if generation fails, the assertion leaves this function and
    // s_library stays null, which Item() allows for.
    ASSERT_TRUE(MakeGameUi(&s_pictures, &error)) << error;
    s_library = platform::ResourceModule::LoadFile(DataDir() + "/GAMEUI.DLL", &error);
    ASSERT_NE(s_library, nullptr) << error;
  }
  static void TearDownTestSuite() {
    s_pictures.clear();
    s_library.reset();
  }
  // Gives an empty result for a missing entry or an unloaded library, so a comparison with
  // generated data fails under the entry's name.
  static Bytes Item(const std::string& name) {
    std::span<const std::uint8_t> data;
    if (!s_library || !s_library->FindData(platform::kRtRcData, name, &data)) return {};
    return Bytes(data.begin(), data.end());
  }
  // An unknown name is recorded as a failure and answered with a static empty image, so the
  // returned reference stays valid and the test can go on. EXPECT is needed here, since gtest's
  // ASSERT macros work only in functions returning void.
  static const Image8& Picture(const char* name) {
    const Image8* image = FindGameUiPicture(s_pictures, name);
    static const Image8 kNone;
    EXPECT_NE(image, nullptr) << name;
    return image != nullptr ? *image : kNone;
  }
  // Points outside the image count as transparent, so a look that is too small fails its cover
  // check instead of being read out of bounds. Inside() has to be asked before At().
  static bool Opaque(const Image8& image, int x, int y) {
    return image.Inside(x, y) && image.At(x, y) != pal::kTransparent;
  }

  static std::vector<GameUiPicture> s_pictures;
  static std::unique_ptr<platform::ResourceModule> s_library;
};

std::vector<GameUiPicture> GameUiData::s_pictures;
std::unique_ptr<platform::ResourceModule> GameUiData::s_library;

TEST_F(GameUiData, GenerationIsRepeatable) {
  const std::vector<Resource> items = GameUiResources(s_pictures);
  ASSERT_NE(s_library, nullptr);
  // Two separate counts: this one compares the generator with the list of pictures the dialogs
  // load, the next one compares it with the DLL and catches entries left over there.
  EXPECT_EQ(items.size(), std::size(dl::kAllPictures));
  EXPECT_EQ(items.size(), s_library->Resources().size());
  for (const Resource& r : items) EXPECT_EQ(r.data, Item(r.name)) << r.name;
}

TEST_F(GameUiData, EveryPictureTheDialogsLoadReadsWithTheGamesReader) {
  const platform::WindowHandle window = 1;
  ASSERT_EQ(g_DirectDraw.Create(window, 0x13), platform::DD_OK);
  // The display has to exist and be in its 8-bit mode before the loop creates surfaces on it,
  // hence the fatal assertions.
  ASSERT_EQ(g_DirectDraw->SetDisplayMode(640, 480, 8), platform::DD_OK);
  CLibrary library((DataDir() + "/GAMEUI.DLL").c_str());
  for (const char* name : dl::kAllPictures) {
    CBitmapSurface picture(library, name);
    EXPECT_EQ(picture.Create(g_DirectDraw), platform::DD_OK) << name;
    EXPECT_EQ(picture.m_kind, CBitmapSurface::kBx2Compressed) << name;
    EXPECT_EQ(picture.m_colorKey, pal::kTransparent) << name;
    // Each surface is given back before the next one is made and before the display itself is
    // released below.
    picture.Release();
  }
  g_DirectDraw.Release();
}

// Each dialog's background and the places of its controls.
struct DialogPlaces {
  const char* background;
  // A place's x and y are its position on the background; left, top, right and bottom are measured
  // from that position, not from the background's corner.
  std::vector<dl::Place> places;
};
// Collects the six dialogs for the bounds test. Menu entries, strategy choosers and scorer columns
// are taken from the layout tables, so one added there is checked without a change here.
std::vector<DialogPlaces> AllDialogs() {
  std::vector<DialogPlaces> dialogs;
  DialogPlaces menu{dl::kMenuBackground, {dl::kMenuTitle, dl::kMenuClose}};
  for (const dl::MenuButton& b : dl::kMenuButtons) menu.places.push_back(b.place);
  dialogs.push_back(menu);
  dialogs.push_back({dl::kHelpBackground, {dl::kHelpTitle, dl::kHelpClose}});
  dialogs.push_back({dl::kCreditsBackground, {dl::kCreditsTitle, dl::kCreditsClose}});
  dialogs.push_back({dl::kSubstitutionBackground,
                     {dl::kSubstitutionTitle, dl::kSubstitutionClose, dl::kSubstitutionOk, dl::kSubstitutionCancel,
                      dl::kPlayersChooser, dl::kPlayersLeft, dl::kPlayersRight, dl::kReservesChooser, dl::kReservesLeft,
                      dl::kReservesRight}});
  DialogPlaces strategy{dl::kStrategyBackground,
                        {dl::kStrategyTitle, dl::kStrategyClose, dl::kStrategyOk, dl::kStrategyCancel}};
  for (int i = 0; i < dl::kStrategyChoosers; ++i) {
    for (const dl::Place& p : {dl::StrategyChooser(i), dl::StrategyLeft(i), dl::StrategyRight(i)}) {
      strategy.places.push_back(p);
    }
  }
  dialogs.push_back(strategy);
  DialogPlaces statistics{dl::kStatisticsBackground, {dl::kStatisticsTitle, dl::kStatisticsClose}};
  for (const dl::ScorerColumn& c : dl::kScorerColumns) {
    for (const dl::Place& p : {c.up, c.thumb, c.down, c.list}) statistics.places.push_back(p);
  }
  for (const dl::Place& p : dl::kStatisticsTextPlaces) statistics.places.push_back(p);
  dialogs.push_back(statistics);
  return dialogs;
}

TEST_F(GameUiData, BackgroundsHoldTheirControlsAndFitTheScreen) {
  for (const DialogPlaces& d : AllDialogs()) {
    const Image8& background = Picture(d.background);
    EXPECT_LE(background.Width(), 640) << d.background;
    EXPECT_LE(background.Height(), 480) << d.background;
    for (const dl::Place& p : d.places) {
      // The far edge is the position plus the relative bound: x 100 with right 60 needs a
      // background at least 160 wide.
      EXPECT_GE(background.Width(), p.x + p.right) << d.background << " at " << p.x << ", " << p.y;
      EXPECT_GE(background.Height(), p.y + p.bottom) << d.background << " at " << p.x << ", " << p.y;
    }
  }
  // The help text is read across the whole width of its picture.
  EXPECT_GE(Picture(dl::kHelpBackground).Width(), 607);
}

TEST_F(GameUiData, EveryLookHidesTheNormalLookItIsDrawnOver) {
  // A control's look, drawn at its position with the colour key, must be
  // opaque wherever the background shows its normal look: its bounds, and
  // for a menu entry also the bullet left of them.
  struct Look {
    const char* background;
    dl::Place place;
    std::vector<const char*> pictures;
    // Starts the scan at column 0 of the place instead of at its left bound. With left 20 and
    // right 120, columns 0 to 119 are compared instead of 20 to 119, which takes in the bullet.
    bool withMargin;
  };
  std::vector<Look> looks;
  for (const dl::MenuButton& b : dl::kMenuButtons) {
    Look look{dl::kMenuBackground, b.place, {b.hi, b.down}, true};
    // Entries without a disabled look hold null here, and a null must not reach Picture() as a
    // name.
    if (b.disabled != nullptr) look.pictures.push_back(b.disabled);
    looks.push_back(look);
  }
  const std::vector<const char*> close{dl::kCloseHi, dl::kCloseDown};
  looks.push_back({dl::kMenuBackground, dl::kMenuClose, close, false});
  looks.push_back({dl::kHelpBackground, dl::kHelpClose, close, false});
  looks.push_back({dl::kCreditsBackground, dl::kCreditsClose, close, false});
  looks.push_back({dl::kStatisticsBackground, dl::kStatisticsClose, close, false});
  looks.push_back({dl::kSubstitutionBackground, dl::kSubstitutionClose, close, false});
  looks.push_back({dl::kSubstitutionBackground, dl::kSubstitutionOk, {dl::kOkHi, dl::kOkDown}, false});
  looks.push_back({dl::kSubstitutionBackground, dl::kSubstitutionCancel, {dl::kCancelHi, dl::kCancelDown}, false});
  looks.push_back({dl::kSubstitutionBackground, dl::kPlayersChooser, {dl::kChooserHi}, false});
  looks.push_back({dl::kSubstitutionBackground, dl::kReservesLeft, {dl::kLeftArrowHi, dl::kLeftArrowDown}, false});
  looks.push_back({dl::kSubstitutionBackground, dl::kReservesRight, {dl::kRightArrowHi, dl::kRightArrowDown}, false});
  looks.push_back({dl::kStrategyBackground, dl::kStrategyClose, close, false});
  looks.push_back({dl::kStrategyBackground, dl::kStrategyOk, {dl::kOkHi, dl::kOkDown}, false});
  for (int i = 0; i < dl::kStrategyChoosers; ++i) {
    looks.push_back({dl::kStrategyBackground, dl::StrategyChooser(i), {dl::kChooserHi}, false});
    looks.push_back({dl::kStrategyBackground, dl::StrategyLeft(i), {dl::kLeftArrowHi, dl::kLeftArrowDown}, false});
    looks.push_back({dl::kStrategyBackground, dl::StrategyRight(i), {dl::kRightArrowHi, dl::kRightArrowDown}, false});
  }
  for (const dl::ScorerColumn& c : dl::kScorerColumns) {
    looks.push_back({dl::kStatisticsBackground, c.up, {dl::kUpArrowHi, dl::kUpArrowDown}, false});
    looks.push_back({dl::kStatisticsBackground, c.down, {dl::kDownArrowHi, dl::kDownArrowDown}, false});
  }
  for (const Look& look : looks) {
    const Image8& background = Picture(look.background);
    const dl::Place& p = look.place;
    for (const char* name : look.pictures) {
      const Image8& picture = Picture(name);
      // The look is drawn from the place's x and y, so its width has to reach right itself, not
      // just right minus left.
      EXPECT_GE(picture.Width(), p.right) << name;
      EXPECT_GE(picture.Height(), p.bottom) << name;
      int shown = 0;
      for (int y = p.top; y < p.bottom; ++y) {
        for (int x = look.withMargin ? 0 : p.left; x < p.right; ++x) {
          // Where the background is transparent there is no normal look to hide, so the picture
          // may be transparent there too.
          if (!Opaque(background, p.x + x, p.y + y)) continue;
          ++shown;
          // The same pixel has two coordinates: for a place at 100, 50 the picture's 5, 3 lies
          // over the background's 105, 53. The fatal assertion ends the test at the first
          // uncovered pixel, so one bad look does not report thousands.
          ASSERT_TRUE(Opaque(picture, x, y)) << name << " over " << look.background << " at " << x << ", " << y;
        }
      }
      // Guards against an empty comparison: a place pointing at a blank part of the background
      // would otherwise pass without a pixel being checked.
      EXPECT_GT(shown, 20) << look.background << " shows the normal look under " << name;
    }
  }
}

TEST_F(GameUiData, TheThumbFitsItsTrackAndTheBannersCoverTheTitle) {
  const Image8& thumb = Picture(dl::kThumb);
  const dl::Place track = dl::kScorerColumns[0].thumb;
  // Strictly shorter, so that the thumb has room to move; in width it may fill the track.
  EXPECT_LT(thumb.Height(), track.bottom - track.top);
  EXPECT_LE(thumb.Width(), track.right - track.left);
  // In modes 1 to 3 the banner stands where the background writes its title.
  const Image8& background = Picture(dl::kStatisticsBackground);
  // Entry 0 of kBanners is left out, as the loop covers modes 1 to 3 only.
  for (int mode = 1; mode < 4; ++mode) {
    const Image8& banner = Picture(dl::kBanners[mode]);
    for (int y = 2; y < 31; ++y) {
      for (int x = 2; x < dl::kStatisticsTitle.right; ++x) {
        if (!Opaque(background, x, y)) continue;
        // Banner and background are read at the same coordinates, which holds only for a banner
        // drawn at the background's top left corner.
        ASSERT_TRUE(Opaque(banner, x, y)) << dl::kBanners[mode] << " at " << x << ", " << y;
      }
    }
  }
}

TEST_F(GameUiData, EveryTextWasWritten) {
  // The fixture has already generated the pictures in this process, so their texts have been
  // through the lettering by now.
  EXPECT_TRUE(fe::MissingLetters().empty());
  // The help and the credits are mostly their text: white pixels in plenty
  // below the title bar (a font that fails would leave none).
  for (const char* name : {dl::kHelpBackground, dl::kCreditsBackground}) {
    const Image8& image = Picture(name);
    int white = 0;
    // Starting at row 40 keeps the title bar's own white lettering out of the count, so only the
    // body text can reach the threshold.
    for (int y = 40; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x) white += image.At(x, y) == pal::kWhite;
    EXPECT_GT(white, 1000) << name;
  }
}

}  // namespace
}  // namespace assetgen
