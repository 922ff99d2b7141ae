/*
 * Defines the match pictures as global surfaces tied to the video library and enters the first
 * group in the surface registry. Constructing them stores just the library's address and reads
 * nothing, so it does not matter whether g_videoLibrary is constructed earlier or later.
 */
#include "soccer/graphics/MatchPictures.h"

#include "soccer/graphics/Library.h"

namespace {
constexpr std::uint32_t kSystemMemory = platform::DDSCAPS_SYSTEMMEMORY;
constexpr std::uint32_t kDefaultPlacement = platform::DDSCAPS_OFFSCREENPLAIN;
}  // namespace

// No colour key of their own: each takes the transparent colour of its header.
CBitmapSurface g_FieldPictures[4] = {
    {g_videoLibrary, "FIELD0.BX2", kDefaultPlacement},
    {g_videoLibrary, "FIELD1.BX2", kDefaultPlacement},
    {g_videoLibrary, "FIELD2.BX2", kDefaultPlacement},
    {g_videoLibrary, "FIELD3.BX2", kDefaultPlacement},
};
CBitmapSurface g_StaticPicture(g_videoLibrary, "STATIC.BX2", kSystemMemory);
CBitmapSurface g_FlagPicture(g_videoLibrary, "FLAG.BX2", kDefaultPlacement);
CBitmapSurface g_GamePausedPicture(g_videoLibrary, "GAMEPAUSED.BX2", kDefaultPlacement);
CBitmapSurface g_YellowCardPicture(g_videoLibrary, "YellowCard.bx2", kDefaultPlacement);
CBitmapSurface g_SplashPicture(g_videoLibrary, "SPLASH.BX2", kSystemMemory);

// Registration order is also creation order, since CSurfaces::CreateAll walks the registry from
// the front. The card and splash pictures are not entered here.
bool RegisterMatchPictures(CSurfaces& registry) {
  CSurface* const order[] = {&g_ScratchSurface,  &g_FieldPictures[1], &g_FieldPictures[2],
                             &g_FieldPictures[0], &g_FieldPictures[3], &g_StaticPicture,
                             &g_FlagPicture,      &g_GamePausedPicture};
  for (CSurface* surface : order) {
    if (!registry.Register(*surface)) return false;
  }
  return true;
}
