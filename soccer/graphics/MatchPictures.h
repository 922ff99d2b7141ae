#pragma once
// The pictures of "VIDEO.DLL" that are not figure sheets: the four pitch
// tiles, the sheet of small interface images, the corner flag, the pause
// picture, the card and the splash picture. Each lives for the whole run; its
// surface is made at every match start through the surface registry. The
// figure sheets of the match animations live with the animations.
#include "soccer/graphics/Surface.h"

// "FIELD0.BX2" ... "FIELD3.BX2": the pitch picture in four tiles of 1024 x 256,
// top tile first; default placement.
extern CBitmapSurface g_FieldPictures[4];
// "STATIC.BX2" (system memory): the markers and other small images.
extern CBitmapSurface g_StaticPicture;
// "FLAG.BX2": the corner flag's sheet.
extern CBitmapSurface g_FlagPicture;
// "GAMEPAUSED.BX2": shown while the match is paused.
extern CBitmapSurface g_GamePausedPicture;
// "YellowCard.bx2": the card the referee shows.
extern CBitmapSurface g_YellowCardPicture;
// "SPLASH.BX2" (system memory).
extern CBitmapSurface g_SplashPicture;

// The first part of the match start's registration: the 640 x 480 scratch
// surface, then "FIELD1.BX2", "FIELD2.BX2", "FIELD0.BX2", "FIELD3.BX2",
// "STATIC.BX2", "FLAG.BX2" and "GAMEPAUSED.BX2". The figure sheets follow, with
// g_YellowCardPicture after the sheet of animation 44. False (and the registry
// as far as it got) when the registry fills up.
bool RegisterMatchPictures(CSurfaces& registry);
