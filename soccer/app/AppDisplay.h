#pragma once
// The display steps of the application (DirectDraw, the primary surface and
// its palette, the match's surfaces), kept apart from the window code: the
// display layer and the window layer each have their own small rectangle and
// handle types.
#include <cstdint>
#include <functional>

class CLibrary;

enum class DisplayStep { kOk, kDirectDraw, kDisplayMode, kDoubleBuffering };
// DirectDraw for the window (full screen, exclusive, allow reboot), the mode
// width × height × 8 and the primary surface with one back buffer.
DisplayStep SetUpDisplayDevice(std::uint32_t window, std::uint32_t width, std::uint32_t height);
bool IsDisplaySetUp();

enum class PaletteStep { kOk, kLoad, kAttach };
// Reads the ACT palette into the program's palette and attaches it to the
// primary surface.
PaletteStep LoadDisplayPalette(CLibrary& library, const char* name);
// Attaches the program's palette to the primary surface again.
bool AttachDisplayPalette();
// Detaches the palette from the primary surface and releases it.
void ReleaseDisplayPalette();
// The 256 entries (red, green, blue, flags) of the program's palette, or null.
const std::uint8_t* DisplayPaletteEntries();

// Colour fill of the whole primary surface.
void ClearDisplay(std::uint8_t index);
// Shows the back buffer (a flip that waits).
void FlipDisplay();
// Flips the current picture again without drawing (the loading notice).
void PresentDisplay();

// Creates every surface of the match's registry, calling `progress` with the
// number made after each. False at the first failure.
bool CreateRegisteredSurfaces(const std::function<void(int)>& progress);
int RegisteredSurfaceCount();
// Releases them, last first, and empties the registry.
void ReleaseRegisteredSurfaces();
// Makes the 640 × 480 surface the scratch surface of recoloured drawing.
void UseScratchSurface();

// After a task switch: restores the primary surface when it is lost and
// checks every registered surface; true when none is lost any more.
bool RestoreDisplaySurfaces();
// Lets every registered surface reload its picture.
void RestoreRegisteredPictures();
// Copies the back buffer into the window's area (WM_PAINT in the match and the menus).
void PaintBackBuffer(std::uint32_t window, std::int32_t width, std::int32_t height);

// Program end: restore the display mode, flip to the GDI surface, normal
// cooperation, release palette, primary surface and DirectDraw.
void ShutDownDisplay(std::uint32_t window);
