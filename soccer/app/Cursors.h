#pragma once
// The cursors of the program (resources 103-118, 123 and 126) and its icon
// (101), drawn in code and stored as the program's own cursor and icon
// resources: the normal arrow, the four scrolling arrows, the four "cannot
// scroll further" arrows, the dragging cross, the hand over a dialog's title,
// the arrow with a ball while the selected player holds it, the aiming cross
// where a shot can go, the hourglass of the menus' waits and a ball.
#include <cstdint>

#include "platform/window/Cursor.h"

inline constexpr std::uint16_t kProgramIcon = 101;
// The hourglass the menus show while the team editor starts or a network
// game is joined.
inline constexpr int kCursorWait = 126;
// The mouse is on the goal mouth while a shot is possible.
inline constexpr int kCursorShot = 115;
// The mouse is over an in-game dialog's title, which drags the dialog.
inline constexpr int kCursorTitle = 118;
// The selected player holds the ball.
inline constexpr int kCursorHoldingBall = 123;

// Registers the cursor and icon resources with the program's module. The
// front door calls it once before the game starts.
void RegisterProgramCursorsAndIcon();

// The cursor of a resource number, read from the program's resources once and
// kept; the system arrow for a number the program has no cursor for.
platform::CursorHandle ProgramCursor(int resource);
// The window's icon, resource 101 (the system's icon when it is missing).
platform::IconHandle ProgramIcon();
