/*
 * Runs the full-screen DirectDraw output: the device, the primary surface with its back buffer,
 * the palette and the registered surfaces, all held in shared globals. SetUpDisplayDevice comes
 * first, because the palette and the surfaces are created from g_DirectDraw. A frame is built in
 * the back buffer and shown by a flip. After a task switch, lost surfaces are looked for first and
 * their pictures reloaded in a second step.
 */
#include "soccer/app/AppDisplay.h"

#include <cstdint>

#include "soccer/graphics/Display.h"
#include "soccer/graphics/Surface.h"

using namespace platform;

namespace {

platform::WindowHandle NativeHandle(std::uint32_t window) { return window; }

}  // namespace

DisplayStep SetUpDisplayDevice(std::uint32_t window, std::uint32_t width, std::uint32_t height) {
  if (Failed(g_DirectDraw.Create(NativeHandle(window), DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE | DDSCL_ALLOWREBOOT))) {
    return DisplayStep::kDirectDraw;
  }
  // The last argument asks for 8 bits per pixel, so a pixel is a palette index; hence ClearDisplay
  // takes an index, not a colour.
  if (Failed(g_DirectDraw->SetDisplayMode(width, height, 8))) return DisplayStep::kDisplayMode;
  if (Failed(g_Screen.CreatePrimary(1, g_DirectDraw))) return DisplayStep::kDoubleBuffering;
  return DisplayStep::kOk;
}

bool IsDisplaySetUp() { return static_cast<bool>(g_DirectDraw) && static_cast<bool>(g_Screen); }

PaletteStep LoadDisplayPalette(CLibrary& library, const char* name) {
  if (Failed(g_Palette.Load(library, name, g_DirectDraw))) return PaletteStep::kLoad;
  if (!AttachDisplayPalette()) return PaletteStep::kAttach;
  return PaletteStep::kOk;
}

bool AttachDisplayPalette() {
  if (!g_Screen || !g_Palette) return false;
  return !Failed(g_Screen->SetPalette(g_Palette.Get()));
}

void ReleaseDisplayPalette() {
  if (g_Screen) g_Screen->SetPalette(nullptr);
  g_Palette.Release();
}

const std::uint8_t* DisplayPaletteEntries() {
  if (!g_Palette) return nullptr;
  // The byte view relies on four-byte entries: entry 10 starts at byte 40.
  static_assert(sizeof(PaletteEntry) == 4);
  return reinterpret_cast<const std::uint8_t*>(g_Palette->Entries());
}

void ClearDisplay(std::uint8_t index) {
  if (g_Screen) g_Screen.Clear(index);
}

void FlipDisplay() {
  if (g_Screen) g_Screen->Flip(nullptr, DDFLIP_WAIT);
}

void PresentDisplay() {
  // The back buffer is the picture being built; the front holds what is shown.
  // Copying front to back and flipping shows the same picture again with
  // whatever the window draws over it.
  if (!g_Screen || !g_Screen.m_backBuffer) return;
  g_Screen.m_backBuffer->BltFast(0, 0, g_Screen.Get(), nullptr, DDBLTFAST_WAIT);
  g_Screen->Flip(nullptr, DDFLIP_WAIT);
}

bool CreateRegisteredSurfaces(const std::function<void(int)>& progress) {
  int made = 0;
  // The count is raised before the call, so the first surface reports 1. progress must hold a
  // function, since calling an empty std::function throws.
  return !Failed(g_Surfaces.CreateAll(g_DirectDraw, [&] { progress(++made); }));
}

int RegisteredSurfaceCount() { return g_Surfaces.Count(); }

void ReleaseRegisteredSurfaces() { g_Surfaces.ReleaseAll(); }

void UseScratchSurface() { SetScratchSurface(&g_ScratchSurface); }

bool RestoreDisplaySurfaces() {
  if (g_Screen && g_Screen->IsLost() == DDERR_SURFACELOST) g_Screen->Restore();
  bool anyLost = false;
  for (int i = 0; i < g_Surfaces.Count(); ++i) {
    CSurface* surface = g_Surfaces[i];
    // Empty slots and surfaces without an interface do not count as lost.
    if (surface != nullptr && *surface && (*surface)->IsLost() == DDERR_SURFACELOST) anyLost = true;
  }
  return !anyLost;
}

void RestoreRegisteredPictures() {
  for (int i = 0; i < g_Surfaces.Count(); ++i) {
    if (CSurface* surface = g_Surfaces[i]) surface->RestoreIfLost();
  }
}

void PaintBackBuffer(std::uint32_t window, std::int32_t width, std::int32_t height) {
  if (!g_Screen || !g_Screen.m_backBuffer) return;
  CSurface picture(0, 0, 0, kNoColorKey);
  // CopyToWindow takes a CSurface; borrow the back buffer's interface for it.
  *picture.Out() = g_Screen.m_backBuffer.Get();
  // The pointer was copied without counting a reference; this gives picture one of its own, apart
  // from the one g_Screen.m_backBuffer holds.
  picture->AddRef();
  g_Screen.CopyToWindow(g_DirectDraw, NativeHandle(window), picture, platform::Rect{0, 0, width, height});
}

void ShutDownDisplay(std::uint32_t window) {
  if (g_DirectDraw) {
    g_DirectDraw->RestoreDisplayMode();
    // There is no GDI surface to flip back to: the window shows only what is presented.
    g_DirectDraw->SetCooperativeLevel(NativeHandle(window), DDSCL_NORMAL);
  }
  // Detaching the palette needs g_Screen, so it precedes the surface's release; g_DirectDraw goes
  // last because the others were created from it.
  ReleaseDisplayPalette();
  g_Screen.m_backBuffer.Release();
  g_Screen.Release();
  g_DirectDraw.Release();
}
