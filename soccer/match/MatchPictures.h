#pragma once
// The pictures of a match in VIDEO.DLL and their places on the surface
// registry, and the images cut from the interface sheet STATIC.BX2 (the goal
// pictures the match's goal sprites show among them). Only plain types here:
// the display's own types stay inside the .cpp files.
#include <cstdint>

class CBitmapSurface;
class CImage;

// The pictures the view draws itself (the figure sheets are the animations').
extern CBitmapSurface g_Field0, g_Field1, g_Field2, g_Field3;  // the pitch, top to bottom
extern CBitmapSurface g_StaticSheet;                          // interface images
extern CBitmapSurface g_FlagSheet;                            // the corner flags
extern CBitmapSurface g_GamePaused;                           // the pause picture
extern CBitmapSurface g_YellowCard;

// Appends the match's pictures to the surface registry in their loading
// order: the scratch surface, FIELD1, FIELD2, FIELD0, FIELD3, STATIC, FLAG,
// GAMEPAUSED, the figure sheets, "YellowCard.bx2" before the last four sheets.
// False when the registry cannot take them all.
bool RegisterMatchSurfaces();
// The number RegisterMatchSurfaces appends.
int MatchSurfaceCount();

// The application's animations (markers, corner flags) and the 48 match
// animations, after the pictures have been created.
bool LoadMatchAnimations();
void FreeMatchAnimations();

// Cuts the three goal pictures (near goal, far goal, far goal's net) from the
// created interface sheet; they live for the whole run.
void CutGoalPictures(const CImage* pictures[3]);

// The images of STATIC.BX2 the view draws.
enum class SheetImage {
  kSelectionMarker,
  kHoverMarker1,
  kSelectionHoverMarker,
  kHoverMarker2,
  kScoreboardPanel,
  kGoalNear,
  kGoalFar,
  kGoalFarNet,
};
struct SheetRect {
  std::int32_t left, top, right, bottom;
  std::int32_t hotX, hotY;
};
SheetRect SheetImageRect(SheetImage image);
// Indicator icons 1-11 (a zero rectangle outside that range).
SheetRect IndicatorIconRect(int number);
