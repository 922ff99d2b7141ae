#pragma once
// Off-screen surfaces, the pictures loaded into them from BX2 items of the
// resource libraries, the surface registry and the clipped drawing primitive
// with its recolouring path.
#include <cstdint>
#include <functional>

#include "platform/display/DirectDraw.h"
#include "soccer/graphics/Array.h"
#include "soccer/graphics/Com.h"

class CDirectDraw;
class CLibrary;

using HRESULT = platform::HRESULT;

constexpr std::uint32_t kNoColorKey = 0xFFFFFFFFu;

class CDirectDrawSurface : public com<platform::Surface> {};

class CSurface : public CDirectDrawSurface {
 public:
  CSurface(std::uint32_t caps, std::uint32_t width, std::uint32_t height, std::uint32_t colorKey);

  // Makes the display surface (caps 0 means DDSCAPS_OFFSCREENPLAIN) and sets
  // the source colour key when there is one.
  virtual HRESULT Create(CDirectDraw& directDraw);
  virtual HRESULT Restore();
  // Restores the surface when the display reports it lost; 0 otherwise.
  virtual HRESULT RestoreIfLost();

  std::uint32_t m_caps;
  std::uint32_t m_width;
  std::uint32_t m_height;
  std::uint32_t m_colorKey;

 protected:
  HRESULT ApplyColorKey();
};

// A picture of a resource library: a BX2 item, or a Windows bitmap of the same
// name when the library has no raw-data item of that name.
class CBitmapSurface : public CSurface {
 public:
  enum Kind : std::uint32_t { kNotLoaded = 0, kWindowsBitmap = 1, kBx2 = 2, kBx2Compressed = 3 };

  CBitmapSurface(CLibrary& library, const char* name, std::uint32_t caps = 0,
                 std::uint32_t colorKey = kNoColorKey);

  HRESULT Create(CDirectDraw& directDraw) override;
  HRESULT Restore() override;

  CLibrary* m_library;
  const char* m_name;
  std::uint32_t m_kind = kNotLoaded;

 private:
  HRESULT LoadWindowsBitmap(CDirectDraw* directDraw);
  HRESULT ReadPixels(class CStream& stream, bool compressed);
};

// The registry of the surfaces a match draws (not owned).
class CSurfaces : public array<CSurface> {
 public:
  explicit CSurfaces(int capacity) : array<CSurface>(capacity) {}
  // Appends a surface; false when the registry is full.
  bool Register(CSurface& surface) { return Add(&surface); }
  // Creates every registered surface in registration order, calling
  // `progress` after each one made; stops at the first failure and returns it
  // (its index in *failedIndex when given).
  HRESULT CreateAll(CDirectDraw& directDraw, const std::function<void()>& progress = {},
                    int* failedIndex = nullptr);
  // Releases every registered surface, last first, and empties the registry.
  void ReleaseAll();
};

// A destination surface with its clip rectangle and the drawing space's
// origin (the scroll position).
struct CDrawTarget {
  CDirectDrawSurface* m_surface = nullptr;
  platform::Rect m_clip;
  std::int32_t m_originX = 0;
  std::int32_t m_originY = 0;
};

// Draws `source`'s rectangle with its hot spot (hotX, hotY) at the point
// (x, y) of the target's drawing space, clipped to the target, keyed with
// `colorKey` (kNoColorKey for none) and, with a table, recoloured through the
// scratch surface (whose key, 254, is then the transparent colour).
HRESULT DrawImage(const CDrawTarget& target, CDirectDrawSurface& source, const platform::Rect& rect,
                  std::int32_t hotX, std::int32_t hotY, std::uint32_t colorKey, std::int32_t x,
                  std::int32_t y, const std::uint8_t* table = nullptr);

// The surface recoloured pictures pass through (see DrawImage); none until set.
void SetScratchSurface(CSurface* surface);
CSurface* GetScratchSurface();

// The match's surface registry (capacity 128) and the 640 x 480 scratch
// surface in system memory with colour key 254.
extern CSurfaces g_Surfaces;
extern CSurface g_ScratchSurface;
