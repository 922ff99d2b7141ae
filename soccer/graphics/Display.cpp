/*
 * Sets up DirectDraw output: the display object, a primary surface with its back buffer and a
 * 256-entry palette, plus a colour fill and a clipped copy into a window. CDirectDraw::Create
 * comes first, because the screen and palette return DDERR_INVALIDOBJECT when handed a display
 * object that holds no interface. Methods that make an interface release the old one before
 * filling the pointer again through Out().
 */
#include "soccer/graphics/Display.h"

#include "soccer/graphics/Library.h"
#include "soccer/graphics/Stream.h"

using platform::DD_OK;
using platform::E_FAIL;
using platform::Failed;

namespace {
// Null before any constructor runs, so the first CDirectDraw built finds it empty and claims it.
CDirectDraw* g_current = nullptr;
}

// Globals of one source file are destroyed in reverse order, so the palette and the screen go
// before this display object.
CDirectDraw g_DirectDraw;
CScreen g_Screen;
CDirectDrawPalette g_Palette;

// ---------------------------------------------------------------------------
// CDirectDraw

CDirectDraw::CDirectDraw() {
  if (g_current == nullptr) g_current = this;
}

CDirectDraw::~CDirectDraw() {
  if (g_current == this) g_current = nullptr;
}

CDirectDraw* CDirectDraw::Current() { return g_current; }

HRESULT CDirectDraw::Create(platform::WindowHandle window, std::uint32_t cooperativeFlags) {
  // A second Create lets the old display go first.
  Release();
  const HRESULT hr = platform::DirectDrawCreate(nullptr, Out(), nullptr);
  if (Failed(hr)) return hr;
  return m_interface->SetCooperativeLevel(window, cooperativeFlags);
}

// ---------------------------------------------------------------------------
// CDirectDrawPalette

HRESULT CDirectDrawPalette::Load(CLibrary& library, const char* name, CDirectDraw& directDraw) {
  CStream stream;
  if (!stream.OpenResource(&library, name)) return E_FAIL;
  std::uint8_t rgb[768];
  // All 768 bytes are needed, 256 entries of 3; a shorter item fails here, while the old palette
  // is still held.
  if (stream.Read(rgb, sizeof(rgb)) != static_cast<std::int32_t>(sizeof(rgb))) {
    stream.Close();
    return E_FAIL;
  }
  platform::PaletteEntry entries[256];
  // Entry i takes bytes 3i to 3i + 2, so entry 10 reads bytes 30, 31 and 32.
  for (int i = 0; i < 256; ++i)
    entries[i] = {rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2], platform::PC_NOCOLLAPSE};
  HRESULT hr = platform::DDERR_INVALIDOBJECT;
  if (directDraw) {
    // Loading again replaces the palette held before instead of leaking it.
    Release();
    hr = directDraw->CreatePalette(platform::DDPCAPS_8BIT, entries, Out(), nullptr);
  }
  stream.Close();
  return hr;
}

// ---------------------------------------------------------------------------
// CScreen

CScreen::CScreen() : CSurface(0, 0, 0, kNoColorKey) {}

// The inherited version would release the primary surface and put an offscreen one in its place.
HRESULT CScreen::Create(CDirectDraw&) { return DD_OK; }

std::uint32_t CScreen::Release() {
  m_backBuffer.Release();
  return CSurface::Release();
}

HRESULT CScreen::CreatePrimary(std::uint32_t backBuffers, CDirectDraw& directDraw) {
  if (!directDraw) return platform::DDERR_INVALIDOBJECT;
  Release();
  platform::SurfaceDesc desc;
  desc.flags = platform::DDSD_CAPS | platform::DDSD_BACKBUFFERCOUNT;
  desc.backBufferCount = backBuffers;
  desc.caps = platform::DDSCAPS_PRIMARYSURFACE | platform::DDSCAPS_FLIP | platform::DDSCAPS_COMPLEX;
  HRESULT hr = directDraw->CreateSurface(&desc, Out(), nullptr);
  if (Failed(hr)) return hr;
  // The request carries no size, so width and height are read back from the surface that was made.
  m_width = m_interface->Width();
  m_height = m_interface->Height();
  return m_interface->GetAttachedSurface(platform::DDSCAPS_BACKBUFFER, m_backBuffer.Out());
}

HRESULT CScreen::Clear(std::uint8_t index) { return ClearSurface(*this, index); }

HRESULT CScreen::CopyToWindow(CDirectDraw& directDraw, platform::WindowHandle window, CSurface& picture,
                              const platform::Rect& dest) {
  if (!directDraw || m_interface == nullptr || !picture) return platform::DDERR_INVALIDOBJECT;
  platform::Clipper* clipper = nullptr;
  HRESULT hr = directDraw->CreateClipper(0, &clipper, nullptr);
  if (Failed(hr)) return hr;
  hr = clipper->SetHWnd(0, window);
  if (!Failed(hr)) hr = m_interface->SetClipper(clipper);
  if (!Failed(hr)) {
    const platform::Rect source{0, 0, static_cast<std::int32_t>(picture->Width()),
                                static_cast<std::int32_t>(picture->Height())};
    hr = m_interface->Blt(&dest, picture.Get(), &source, platform::DDBLT_WAIT, nullptr);
    // The clipper is attached for this one Blt; BltFast, which DrawImage uses, refuses a
    // destination with a clipper.
    m_interface->SetClipper(nullptr);
  }
  clipper->Release();
  return hr;
}

// The null rectangles make the fill cover the whole surface, and no source surface is needed.
HRESULT ClearSurface(CDirectDrawSurface& surface, std::uint8_t index) {
  if (!surface) return platform::DDERR_INVALIDOBJECT;
  platform::BltFx fx;
  fx.fillColor = index;
  return surface->Blt(nullptr, nullptr, nullptr, platform::DDBLT_COLORFILL | platform::DDBLT_WAIT, &fx);
}
