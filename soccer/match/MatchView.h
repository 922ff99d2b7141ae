#pragma once
// The drawing half of a match frame: pitch tiles, markers, the depth-sorted
// sprites, the blinking indicator icon, the scoreboard, the pause picture and
// an open in-game dialog, then the flip. The match hands over what it shows
// as plain values.
#include <cstdint>
#include <functional>
#include <string>

class CDirectDrawSurface;
class CSprite;
class CSprites;

struct MatchViewFrame {
  // The match's sprites, in the order the match's depth sort left them.
  const CSprites* sprites = nullptr;
  // The drawing origin (the camera truncated) and the view's size.
  std::int32_t originX = 0;
  std::int32_t originY = 0;
  std::int32_t viewWidth = 640;
  std::int32_t viewHeight = 480;
  // The human team's selected player, the sprite under the mouse (and whether
  // it answers yes to its own test: an opponent), the ball owner. Any may be null.
  const CSprite* selected = nullptr;
  const CSprite* mouseOver = nullptr;
  bool mouseOverIsOpponent = false;
  const CSprite* owner = nullptr;
  // The mouse has rested on `mouseOver` for a second or more: its label shows
  // the full form.
  bool mouseOverRested = false;
  // The on-screen message 1-11 (0 for none) and whether it has a time limit.
  int messageNumber = 0;
  bool messageHasLimit = false;
  // Milliseconds of unpaused play: a message without limit blinks with bit 8.
  std::uint64_t runningTime = 0;
  bool scoreboardShown = true;
  std::string scoreLines[3];  // team 0, team 1, the clock
  bool frameRateShown = false;
  std::string frameRate;
  bool paused = false;
  // Draws the open in-game dialog over everything else (empty: none is open).
  std::function<void(CDirectDrawSurface& backBuffer)> dialog;
  // The palette is attached again after the flip (the first seconds of a match).
  bool reattachPalette = false;
  // Whether the finished picture is flipped to the screen (measurements of
  // the drawing alone leave it in the back buffer).
  bool flip = true;
};

// Draws the frame into the back buffer and flips it.
void DrawMatchFrame(const MatchViewFrame& frame);
// Restores the primary surface when it is lost and lets every registered
// surface restore its picture if it has to.
void PrepareSurfacesForDrawing();
