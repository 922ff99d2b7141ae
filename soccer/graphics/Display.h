#pragma once
// The DirectDraw object, the primary surface with its back buffer, the
// palette read from ACT items, and the helpers to clear a surface and to copy
// a picture into the window.
#include <cstdint>

#include "platform/display/DirectDraw.h"
#include "soccer/graphics/Com.h"
#include "soccer/graphics/Surface.h"

class CLibrary;

class CDirectDraw : public com<platform::DirectDraw> {
 public:
  // The first DirectDraw object constructed is the program's current one.
  CDirectDraw();
  ~CDirectDraw() override;

  HRESULT Create(platform::WindowHandle window, std::uint32_t cooperativeFlags);

  // The current DirectDraw object, or null.
  static CDirectDraw* Current();
};

class CDirectDrawPalette : public com<platform::Palette> {
 public:
  // Reads 256 RGB entries from the ACT item `name` of `library` and creates the
  // palette; E_FAIL for a missing or short item.
  HRESULT Load(CLibrary& library, const char* name, CDirectDraw& directDraw);
};

class CScreen : public CSurface {
 public:
  class backbuffer : public CDirectDrawSurface {};

  CScreen();

  // Does nothing: the primary surface is made by CreatePrimary only.
  HRESULT Create(CDirectDraw& directDraw) override;
  // Lets the primary surface go with its back buffer: the back buffer's
  // interface first, then the screen's own (as the destructor does).
  std::uint32_t Release() override;
  // The primary surface with `backBuffers` attached back buffers.
  HRESULT CreatePrimary(std::uint32_t backBuffers, CDirectDraw& directDraw);
  // Colour fill of the whole primary surface.
  HRESULT Clear(std::uint8_t index);
  // Paints `picture` into the window's rectangle `dest` through a clipper.
  HRESULT CopyToWindow(CDirectDraw& directDraw, platform::WindowHandle window, CSurface& picture,
                       const platform::Rect& dest);

  backbuffer m_backBuffer;
};

// Fills a whole surface with one palette index.
HRESULT ClearSurface(CDirectDrawSurface& surface, std::uint8_t index);

// The program's DirectDraw object, screen and palette in use.
extern CDirectDraw g_DirectDraw;
extern CScreen g_Screen;
extern CDirectDrawPalette g_Palette;
