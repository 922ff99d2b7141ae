#pragma once
// A small DirectDraw-like display of 8-bit palette-index surfaces. The game's
// display code was written against DirectDraw's first interfaces; this layer
// keeps their calls, flags and HRESULT values so that the code above it reads
// (and fails) the same way, while the pixels live in plain memory owned here
// and a flip hands the front picture to the presenter (Presenter.h).
//
// Objects are reference counted like COM objects: AddRef/Release, and the last
// Release destroys. A DirectDraw object owns everything it created: when its
// last reference goes, every surface, palette and clipper it made dies with it
// (exactly as DirectDraw behaves), so a holder of such a pointer must not touch
// it afterwards.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/HResult.h"
#include "platform/display/Presenter.h"
#include "platform/window/WindowTypes.h"

namespace platform {

constexpr HRESULT MakeDDError(unsigned code) { return static_cast<HRESULT>(0x88760000u + code); }

constexpr HRESULT DD_OK = 0;
constexpr HRESULT DDERR_GENERIC = E_FAIL;
constexpr HRESULT DDERR_INVALIDPARAMS = E_INVALIDARG;
constexpr HRESULT DDERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DDERR_INVALIDCAPS = MakeDDError(100);
constexpr HRESULT DDERR_INVALIDMODE = MakeDDError(110);
constexpr HRESULT DDERR_INVALIDOBJECT = MakeDDError(130);
constexpr HRESULT DDERR_INVALIDRECT = MakeDDError(150);
constexpr HRESULT DDERR_NOCLIPPERATTACHED = MakeDDError(205);
constexpr HRESULT DDERR_NOCOLORKEY = MakeDDError(215);
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = MakeDDError(225);
constexpr HRESULT DDERR_NOTFOUND = MakeDDError(255);
constexpr HRESULT DDERR_SURFACEBUSY = MakeDDError(430);
constexpr HRESULT DDERR_SURFACELOST = MakeDDError(450);
constexpr HRESULT DDERR_SURFACENOTATTACHED = MakeDDError(568);
constexpr HRESULT DDERR_CANTCREATEDC = MakeDDError(581);
constexpr HRESULT DDERR_NOTFLIPPABLE = MakeDDError(582);
constexpr HRESULT DDERR_NOTLOCKED = MakeDDError(584);
constexpr HRESULT DDERR_NODC = MakeDDError(586);
constexpr HRESULT DDERR_DCALREADYCREATED = MakeDDError(620);

// Cooperative level.
constexpr std::uint32_t DDSCL_FULLSCREEN = 0x1;
constexpr std::uint32_t DDSCL_ALLOWREBOOT = 0x2;
constexpr std::uint32_t DDSCL_NOWINDOWCHANGES = 0x4;
constexpr std::uint32_t DDSCL_NORMAL = 0x8;
constexpr std::uint32_t DDSCL_EXCLUSIVE = 0x10;

// Surface description fields.
constexpr std::uint32_t DDSD_CAPS = 0x1;
constexpr std::uint32_t DDSD_HEIGHT = 0x2;
constexpr std::uint32_t DDSD_WIDTH = 0x4;
constexpr std::uint32_t DDSD_PITCH = 0x8;
constexpr std::uint32_t DDSD_BACKBUFFERCOUNT = 0x20;
constexpr std::uint32_t DDSD_LPSURFACE = 0x800;
constexpr std::uint32_t DDSD_CKSRCBLT = 0x10000;

// Surface capabilities.
constexpr std::uint32_t DDSCAPS_BACKBUFFER = 0x4;
constexpr std::uint32_t DDSCAPS_COMPLEX = 0x8;
constexpr std::uint32_t DDSCAPS_FLIP = 0x10;
constexpr std::uint32_t DDSCAPS_FRONTBUFFER = 0x20;
constexpr std::uint32_t DDSCAPS_OFFSCREENPLAIN = 0x40;
constexpr std::uint32_t DDSCAPS_PRIMARYSURFACE = 0x200;
constexpr std::uint32_t DDSCAPS_SYSTEMMEMORY = 0x800;
constexpr std::uint32_t DDSCAPS_VIDEOMEMORY = 0x4000;

// BltFast, Blt, Lock, Flip, colour keys, palettes.
constexpr std::uint32_t DDBLTFAST_NOCOLORKEY = 0x0;
constexpr std::uint32_t DDBLTFAST_SRCCOLORKEY = 0x1;
constexpr std::uint32_t DDBLTFAST_DESTCOLORKEY = 0x2;
constexpr std::uint32_t DDBLTFAST_WAIT = 0x10;
constexpr std::uint32_t DDBLT_COLORFILL = 0x400;
constexpr std::uint32_t DDBLT_KEYSRC = 0x8000;
constexpr std::uint32_t DDBLT_WAIT = 0x1000000;
constexpr std::uint32_t DDLOCK_WAIT = 0x1;
constexpr std::uint32_t DDLOCK_READONLY = 0x10;
constexpr std::uint32_t DDLOCK_WRITEONLY = 0x20;
constexpr std::uint32_t DDFLIP_WAIT = 0x1;
constexpr std::uint32_t DDCKEY_SRCBLT = 0x8;
constexpr std::uint32_t DDPCAPS_8BIT = 0x4;
constexpr std::uint32_t DDPCAPS_ALLOW256 = 0x40;
constexpr std::uint8_t PC_NOCOLLAPSE = 0x4;

// Size fields of the records, as the game fills them in.
constexpr std::uint32_t kSurfaceDescSize = 108;
constexpr std::uint32_t kBltFxSize = 100;

// The largest surface this layer makes; bigger requests (a garbled picture
// header, say) fail with DDERR_OUTOFMEMORY instead of allocating without bound.
constexpr std::uint32_t kMaxSurfaceSide = 16384;
constexpr std::uint64_t kMaxSurfaceBytes = 64ull << 20;

// Windows and rectangles are the window system's (WindowHandle, Rect).

struct ColorKey {
  std::uint32_t low = 0, high = 0;
};

struct SurfaceDesc {
  std::uint32_t size = kSurfaceDescSize;
  std::uint32_t flags = 0;
  std::uint32_t height = 0;
  std::uint32_t width = 0;
  std::int32_t pitch = 0;
  std::uint32_t backBufferCount = 0;
  std::uint8_t* surface = nullptr;  // filled in by Lock
  ColorKey srcBltKey;
  std::uint32_t caps = 0;
};

struct BltFx {
  std::uint32_t size = kBltFxSize;
  std::uint32_t fillColor = 0;
};

struct PaletteEntry {
  std::uint8_t red = 0, green = 0, blue = 0, flags = 0;
};

class DirectDraw;
class DeviceContext;
class Palette;
const Palette* DefaultPalette();

// Reference counting shared by every object of the display.
class Unknown {
 public:
  Unknown(const Unknown&) = delete;
  Unknown& operator=(const Unknown&) = delete;
  std::uint32_t AddRef();
  std::uint32_t Release();
  std::uint32_t RefCount() const { return m_refs; }

 protected:
  Unknown() = default;
  virtual ~Unknown() = default;
  // Called when the count reaches 0; the default deletes the object.
  virtual void LastRelease();

 private:
  std::uint32_t m_refs = 1;
};

// An object made by a DirectDraw object and destroyed with it.
class Child : public Unknown {
 public:
  DirectDraw* Owner() const { return m_owner; }

 protected:
  explicit Child(DirectDraw* owner);
  ~Child() override;
  // Drops references to siblings without releasing them (the owner is
  // destroying everything at once).
  virtual void Orphan() {}

 private:
  friend class DirectDraw;
  DirectDraw* m_owner;
};

class Palette final : public Child {
 public:
  // Entries [start, start + count) from or into `entries`.
  HRESULT GetEntries(std::uint32_t flags, std::uint32_t start, std::uint32_t count,
                     PaletteEntry* entries) const;
  HRESULT SetEntries(std::uint32_t flags, std::uint32_t start, std::uint32_t count,
                     const PaletteEntry* entries);
  std::uint32_t Caps() const { return m_caps; }
  const PaletteEntry* Entries() const { return m_entries; }
  // The palette index whose colour is nearest to the 0x00BBGGRR colour
  // (squared RGB distance; the lowest index wins a tie). Cached per colour
  // until the entries change.
  std::uint8_t NearestIndex(std::uint32_t colorRef) const;
  Palette256 ToPresenterPalette() const;

 private:
  friend class DirectDraw;
  friend const Palette* DefaultPalette();
  Palette(DirectDraw* owner, std::uint32_t caps, const PaletteEntry* entries);

  std::uint32_t m_caps;
  PaletteEntry m_entries[256];
  mutable std::vector<std::uint32_t> m_cacheKeys;  // colour | 0x80000000 when used
  mutable std::vector<std::uint8_t> m_cacheValues;
};

class Clipper final : public Child {
 public:
  HRESULT SetHWnd(std::uint32_t flags, WindowHandle window);
  HRESULT GetHWnd(WindowHandle* window) const;

 private:
  friend class DirectDraw;
  explicit Clipper(DirectDraw* owner) : Child(owner) {}
  WindowHandle m_window = 0;
};

class Surface final : public Child {
 public:
  // Copies `source` (the whole surface when `sourceRect` is null) to (x, y)
  // unscaled. Both rectangles must lie inside their surfaces: no clipping, as
  // with DirectDraw. DDBLTFAST_SRCCOLORKEY skips the source's key colour.
  HRESULT BltFast(std::int32_t x, std::int32_t y, Surface* source, const Rect* sourceRect,
                  std::uint32_t flags);
  // Colour fill (DDBLT_COLORFILL, fx->fillColor) or a scaled copy from
  // `source`. Null rectangles mean whole surfaces. With a clipper attached the
  // destination is clipped to the surface; without one it must lie inside.
  HRESULT Blt(const Rect* destRect, Surface* source, const Rect* sourceRect, std::uint32_t flags,
              const BltFx* fx);
  HRESULT Lock(const Rect* rect, SurfaceDesc* desc, std::uint32_t flags, void* event);
  HRESULT Unlock(void* pointer);
  HRESULT GetSurfaceDesc(SurfaceDesc* desc) const;
  HRESULT SetColorKey(std::uint32_t flags, const ColorKey* key);
  HRESULT GetColorKey(std::uint32_t flags, ColorKey* key) const;
  HRESULT SetPalette(Palette* palette);
  HRESULT GetPalette(Palette** palette) const;
  HRESULT SetClipper(Clipper* clipper);
  HRESULT GetAttachedSurface(std::uint32_t caps, Surface** surface);
  // Swaps the primary surface's memory with its back buffer's and hands the
  // new front picture and the palette to the presenter.
  HRESULT Flip(Surface* override, std::uint32_t flags);
  HRESULT IsLost() const;
  HRESULT Restore();
  // A device context for GDI-like drawing (Gdi.h) on this surface's pixels.
  HRESULT GetDC(DeviceContext** dc);
  HRESULT ReleaseDC(DeviceContext* dc);

  // This layer never loses surfaces by itself; MarkLost does what a mode
  // switch would (the pixels are gone until Restore), so that the restore
  // paths above can be exercised.
  void MarkLost();

  std::uint32_t Caps() const { return m_caps; }
  std::uint32_t Width() const { return m_width; }
  std::uint32_t Height() const { return m_height; }
  std::int32_t Pitch() const { return m_pitch; }
  bool HasColorKey() const { return m_hasKey; }
  const ColorKey& Key() const { return m_key; }
  // Raw pixels (rows of Pitch() bytes), for the presenter and tests.
  const std::uint8_t* Pixels() const { return m_pixels.data(); }
  std::uint8_t* Pixels() { return m_pixels.data(); }
  // The palette used to turn colours into indices on this surface: its own,
  // else the primary surface's, else the default palette.
  const Palette* EffectivePalette() const;

 private:
  friend class DirectDraw;
  Surface(DirectDraw* owner, std::uint32_t caps, std::uint32_t width, std::uint32_t height);
  ~Surface() override;
  void Orphan() override;
  bool Busy() const { return m_locked || m_dc != nullptr; }
  HRESULT CheckUsable() const;
  void Present();

  std::uint32_t m_caps;
  std::uint32_t m_width;
  std::uint32_t m_height;
  std::int32_t m_pitch;
  std::vector<std::uint8_t> m_pixels;
  bool m_hasKey = false;
  ColorKey m_key;
  bool m_locked = false;
  bool m_lost = false;
  Palette* m_palette = nullptr;      // referenced
  Clipper* m_clipper = nullptr;      // referenced
  Surface* m_backBuffer = nullptr;   // referenced; primary surfaces only
  Surface* m_frontBuffer = nullptr;  // not referenced; back buffers only
  DeviceContext* m_dc = nullptr;
};

class DirectDraw final : public Unknown {
 public:
  HRESULT SetCooperativeLevel(WindowHandle window, std::uint32_t flags);
  HRESULT SetDisplayMode(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel);
  HRESULT RestoreDisplayMode();
  HRESULT CreateSurface(const SurfaceDesc* desc, Surface** surface, void* outer);
  HRESULT CreatePalette(std::uint32_t flags, const PaletteEntry* entries, Palette** palette,
                        void* outer);
  HRESULT CreateClipper(std::uint32_t flags, Clipper** clipper, void* outer);

  std::uint32_t CooperativeLevel() const { return m_cooperative; }
  WindowHandle Window() const { return m_window; }
  std::uint32_t DisplayWidth() const { return m_modeWidth; }
  std::uint32_t DisplayHeight() const { return m_modeHeight; }
  // The primary surface made by this object, if any.
  Surface* Primary() const { return m_primary; }
  // Number of objects made by this DirectDraw object that are still alive.
  std::size_t ChildCount() const { return m_children.size(); }

 private:
  friend class Child;
  friend class Surface;
  friend HRESULT DirectDrawCreate(const void* driver, DirectDraw** directDraw, void* outer);
  DirectDraw() = default;
  ~DirectDraw() override;

  std::vector<Child*> m_children;
  Surface* m_primary = nullptr;
  WindowHandle m_window = 0;
  std::uint32_t m_cooperative = 0;
  std::uint32_t m_modeWidth = 640;
  std::uint32_t m_modeHeight = 480;
  std::uint32_t m_modeBits = 8;
};

// Creates the display object for the default (only) driver; `driver` must be null.
HRESULT DirectDrawCreate(const void* driver, DirectDraw** directDraw, void* outer);

// The process's COM use. The display needs no COM, but the game counts its
// users so that the first one initialises and the last one uninitialises.
HRESULT CoInitialize(void* reserved);
void CoUninitialize();
int ComInitCount();

// The palette surfaces use before one is attached: a grey ramp.
const Palette* DefaultPalette();

}  // namespace platform
