#pragma once
// The cursors of the program (resources 103-117), drawn in code: the normal
// arrow, the four scrolling arrows, the four "cannot scroll further" arrows and
// the dragging cross.
#include "platform/window/Cursor.h"

// The cursor of a resource number; the system arrow for a number the program
// has no cursor for. Cursors are made once and kept.
platform::CursorHandle ProgramCursor(int resource);
