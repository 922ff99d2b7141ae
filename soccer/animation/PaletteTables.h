#pragma once
// The whole-palette tables at work on the display: the match palette read
// back for the colour searches, and darkening part of a picture in place
// through the dark table (the back buffer under an in-game dialog).
#include <array>

#include "soccer/animation/TeamColours.h"
#include "soccer/graphics/Display.h"
#include "soccer/graphics/Surface.h"

// The entries of the match palette, kept for as long as the match builds its
// figure tables from them.
struct MatchPalette {
  std::array<platform::PaletteEntry, 256> m_entries{};

  // The search range of the match: entries 0 ... 253.
  PaletteRange Range() const {
    return {reinterpret_cast<const std::uint8_t*>(m_entries.data()), 0, 254};
  }
};
static_assert(sizeof(platform::PaletteEntry) == 4, "palette entries are red, green, blue, flags");

// Reads the 256 entries of the palette in use (GetEntries(0, 0, 256)) and
// recomputes g_DarkTable and g_GoalTable from them. The tables stay as they
// were when the palette cannot be read; the display's result is returned.
HRESULT BuildPaletteTables(const CDirectDrawPalette& palette, MatchPalette& entries);

// Copies the rectangle of `surface` to the scratch surface, maps every pixel
// through g_DarkTable there and copies it back to the same place (keyed with
// the scratch surface's colour key). The display's result of the first step
// that fails; E_FAIL without a scratch surface.
HRESULT DarkenRect(CDirectDrawSurface& surface, const platform::Rect& rect);
