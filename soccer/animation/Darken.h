#pragma once
// Darkening part of a picture in place through the whole-palette dark table:
// the back buffer under an in-game dialog before the dialog is drawn.
#include "soccer/graphics/Surface.h"

// Copies the rectangle of `surface` to the scratch surface, maps every pixel
// through g_DarkTable there and copies it back to the same place (keyed with
// the scratch surface's colour key). The display's result of the first step
// that fails; E_FAIL without a scratch surface.
HRESULT DarkenRect(CDirectDrawSurface& surface, const platform::Rect& rect);
