/*
 * Holds the bitmap surfaces a match draws from, enters them and the figure sheets in the shared
 * surface registry in one fixed order, and serves smaller images from the interface sheet by pixel
 * rectangle. The registry order is the loading order, while LoadMatchAnimations and
 * CutGoalPictures expect the pictures to be created already. The goal images are kept in this
 * unit's own storage, and callers receive pointers into it.
 */
#include "soccer/match/MatchPictures.h"

#include <array>

#include "soccer/animation/MatchAnimations.h"
#include "soccer/graphics/Library.h"
#include "soccer/graphics/Surface.h"

using platform::DDSCAPS_OFFSCREENPLAIN;
using platform::DDSCAPS_SYSTEMMEMORY;

// The match's pictures; their surfaces are created at every match start.
CBitmapSurface g_Field0(g_videoLibrary, "FIELD0.BX2", DDSCAPS_OFFSCREENPLAIN);
CBitmapSurface g_Field1(g_videoLibrary, "FIELD1.BX2", DDSCAPS_OFFSCREENPLAIN);
CBitmapSurface g_Field2(g_videoLibrary, "FIELD2.BX2", DDSCAPS_OFFSCREENPLAIN);
CBitmapSurface g_Field3(g_videoLibrary, "FIELD3.BX2", DDSCAPS_OFFSCREENPLAIN);
CBitmapSurface g_StaticSheet(g_videoLibrary, "STATIC.BX2", DDSCAPS_SYSTEMMEMORY);
CBitmapSurface g_FlagSheet(g_videoLibrary, "FLAG.BX2", DDSCAPS_OFFSCREENPLAIN);
CBitmapSurface g_GamePaused(g_videoLibrary, "GAMEPAUSED.BX2", DDSCAPS_OFFSCREENPLAIN);
CBitmapSurface g_YellowCard(g_videoLibrary, "YellowCard.bx2", DDSCAPS_OFFSCREENPLAIN);

namespace {

// Figure sheets by animation id, in the registry's order; 0 stands for the
// yellow card, which goes in before the referee's and the last shots' sheets.
constexpr std::array<std::uint32_t, 49> kSheetOrder = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 40, 41, 42, 43, 19, 21, 20,
    22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 44, 0,  45, 46, 47, 48};

// Indexed by the value of SheetImage, so the rows must keep that enum's order: kGoalNear is 5 and
// takes the row that starts at 0, 110. The last two numbers of a row are the hot spot, counted
// from the rectangle's own corner.
constexpr SheetRect kSheetImages[] = {
    {205, 30, 233, 45, 14, 7},  {205, 46, 233, 61, 14, 7},   {205, 62, 233, 77, 14, 7},
    {205, 78, 233, 93, 14, 7},  {527, 14, 591, 81, 10, 10},
    // The goal pictures of the data set, anchored on the projection of the
    // goal sprite's position.
    {0, 110, 178, 198, 88, 57}, {186, 110, 365, 174, 88, 63}, {373, 110, 549, 176, 88, 37},
};

// Row n - 1 belongs to icon n. Hot spots may lie outside the rectangle: icons 5, 6 and 7 put
// theirs at sheet column 266 (257 + 9, 257 + 9, 267 - 1), so the two narrow ones line up with the
// halves of the wide one.
constexpr SheetRect kIcons[11] = {
    {236, 67, 251, 75, 7, 8},  {236, 67, 251, 83, 7, 16}, {236, 50, 251, 58, 7, 0}, {236, 50, 251, 66, 7, 0},
    {257, 30, 265, 45, 9, 7},  {257, 30, 275, 45, 9, 7},  {267, 30, 275, 45, -1, 7}, {259, 50, 274, 66, 7, 8},
    {259, 69, 274, 85, 7, 8},  {277, 30, 289, 46, 6, 8},  {190, 81, 202, 94, 6, 6},
};

CImage g_goalPictures[3];

// Reads the sheet's colour key at the moment of the cut, so the sheet has to be created before
// this runs.
CImage CutFromStatic(SheetImage which) {
  const SheetRect r = SheetImageRect(which);
  return CImage(&g_StaticSheet, PixelRect{r.left, r.top, r.right, r.bottom}, PixelPoint{r.hotX, r.hotY},
                g_StaticSheet.m_colorKey);
}

}  // namespace

SheetRect SheetImageRect(SheetImage image) { return kSheetImages[static_cast<int>(image)]; }

SheetRect IndicatorIconRect(int number) {
  if (number < 1 || number > 11) return SheetRect{0, 0, 0, 0, 0, 0};
  return kIcons[number - 1];
}

// The 8 is the length of the surface list in RegisterMatchSurfaces and must change with it; with
// the 49 entries of kSheetOrder, yellow card included, the sum is 57.
int MatchSurfaceCount() { return 8 + static_cast<int>(kSheetOrder.size()); }

bool RegisterMatchSurfaces() {
  // Asked before the first Register, so a registry without enough room is refused while nothing
  // has been appended.
  if (g_Surfaces.Count() + MatchSurfaceCount() > g_Surfaces.Capacity()) return false;
  for (CSurface* surface : {static_cast<CSurface*>(&g_ScratchSurface), static_cast<CSurface*>(&g_Field1),
                            static_cast<CSurface*>(&g_Field2), static_cast<CSurface*>(&g_Field0),
                            static_cast<CSurface*>(&g_Field3), static_cast<CSurface*>(&g_StaticSheet),
                            static_cast<CSurface*>(&g_FlagSheet), static_cast<CSurface*>(&g_GamePaused)}) {
    if (!g_Surfaces.Register(*surface)) return false;
  }
  for (std::uint32_t id : kSheetOrder) {
    CSurface* sheet = id == 0 ? &g_YellowCard : MatchAnimationSheet(id);
    if (sheet == nullptr || !g_Surfaces.Register(*sheet)) return false;
  }
  return true;
}

bool LoadMatchAnimations() { return InitAnimations(ApplicationSheets{&g_StaticSheet, &g_FlagSheet}); }

void FreeMatchAnimations() { ::FreeAnimations(); }

// A later call overwrites the same three images in place, so pointers handed out earlier stay
// valid and show the new cut.
void CutGoalPictures(const CImage* pictures[3]) {
  g_goalPictures[0] = CutFromStatic(SheetImage::kGoalNear);
  g_goalPictures[1] = CutFromStatic(SheetImage::kGoalFar);
  g_goalPictures[2] = CutFromStatic(SheetImage::kGoalFarNet);
  for (int i = 0; i < 3; ++i) pictures[i] = &g_goalPictures[i];
}
