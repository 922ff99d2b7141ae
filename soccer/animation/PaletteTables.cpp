/*
 * Recomputes the colour tables from the display's palette, and darkens a rectangle by way of the
 * scratch surface. DarkenRect reads the dark table that BuildPaletteTables fills, so the tables
 * must be built first.
 */
#include "soccer/animation/PaletteTables.h"

HRESULT BuildPaletteTables(const CDirectDrawPalette& palette, MatchPalette& entries) {
  if (!palette) return platform::E_FAIL;
  const HRESULT hr = palette->GetEntries(0, 0, 256, entries.m_entries.data());
  if (platform::Failed(hr)) return hr;
  BuildPaletteTables(entries.Range());
  return hr;
}

HRESULT DarkenRect(CDirectDrawSurface& surface, const platform::Rect& rect) {
  CSurface* scratch = GetScratchSurface();
  if (scratch == nullptr || !*scratch || !surface) return platform::E_FAIL;
  const std::int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return platform::DD_OK;
  HRESULT hr = (*scratch)->BltFast(0, 0, surface.Get(), &rect, platform::DDBLTFAST_WAIT);
  if (platform::Failed(hr)) return hr;
  const platform::Rect area{0, 0, width, height};
  platform::SurfaceDesc desc;
  hr = (*scratch)->Lock(&area, &desc, platform::DDLOCK_WAIT, nullptr);
  if (platform::Failed(hr)) return hr;
  for (std::int32_t y = 0; y < height; ++y) {
    // Rows lie `pitch` bytes apart, which may be more than the width.
    std::uint8_t* row = desc.surface + std::size_t(y) * desc.pitch;
    for (std::int32_t x = 0; x < width; ++x) row[x] = g_DarkTable[row[x]];
  }
  (*scratch)->Unlock(nullptr);
  // A darkened pixel equal to the scratch surface's colour key is not copied, so the original
  // pixel stays there.
  return surface->BltFast(rect.left, rect.top, scratch->Get(), &area,
                          platform::DDBLTFAST_SRCCOLORKEY | platform::DDBLTFAST_WAIT);
}
