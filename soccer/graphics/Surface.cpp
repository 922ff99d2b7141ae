/*
 * Creates, fills, restores and draws DirectDraw surfaces. A CBitmapSurface first looks for its BX2
 * resource, makes the surface from the header and then reads the rows, plain or inflated, into
 * locked memory; when there is no such resource it tries a Windows bitmap of the same name. The
 * registry creates a list of surfaces in order and releases them in reverse. DrawImage clips a
 * picture to its target and can recolour it by way of the shared scratch surface set with
 * SetScratchSurface.
 */
#include "soccer/graphics/Surface.h"

#include <algorithm>
#include <cstring>

#include "soccer/graphics/Display.h"
#include "soccer/graphics/Gdi.h"
#include "soccer/graphics/Library.h"
#include "soccer/graphics/Stream.h"

using platform::DD_OK;
using platform::E_FAIL;
using platform::Failed;

namespace {

constexpr std::uint16_t kBx2Magic = 0x5842;  // "BX"
// Layout, low byte first: magic at 0, header size at 2, flags at 4, width at 8, height at 12, a
// field at 16 that must be 8, and the colour key at 20.
constexpr std::uint32_t kBx2HeaderSize = 24;

// Builds the value byte by byte, so neither alignment nor the machine's byte order matters: 80 02
// 00 00 in hex gives 640.
std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Not owned. While it is null, DrawImage ignores colour tables.
CSurface* g_scratch = nullptr;

}  // namespace

CSurfaces g_Surfaces(128);
CSurface g_ScratchSurface(platform::DDSCAPS_SYSTEMMEMORY, 640, 480, 254);

// ---------------------------------------------------------------------------
// CSurface

CSurface::CSurface(std::uint32_t caps, std::uint32_t width, std::uint32_t height, std::uint32_t colorKey)
    : m_caps(caps), m_width(width), m_height(height), m_colorKey(colorKey) {}

HRESULT CSurface::Create(CDirectDraw& directDraw) {
  if (!directDraw) return platform::DDERR_INVALIDOBJECT;
  // Creating again replaces the old surface instead of leaking it.
  Release();
  platform::SurfaceDesc desc;
  desc.flags = platform::DDSD_CAPS | platform::DDSD_HEIGHT | platform::DDSD_WIDTH;
  // Caps of 0 stand for a plain offscreen surface.
  desc.caps = m_caps != 0 ? m_caps : platform::DDSCAPS_OFFSCREENPLAIN;
  desc.width = m_width;
  desc.height = m_height;
  const HRESULT hr = directDraw->CreateSurface(&desc, Out(), nullptr);
  if (Failed(hr)) return hr;
  ApplyColorKey();
  return hr;
}

HRESULT CSurface::ApplyColorKey() {
  if (m_colorKey == kNoColorKey || m_interface == nullptr) return DD_OK;
  // Low and high ends are equal, so exactly one palette index is transparent.
  platform::ColorKey key{m_colorKey, m_colorKey};
  return m_interface->SetColorKey(platform::DDCKEY_SRCBLT, &key);
}

// DirectDraw gives back the memory but not the pixels; CBitmapSurface::Restore reads those again.
HRESULT CSurface::Restore() {
  if (m_interface == nullptr) return E_FAIL;
  const HRESULT hr = m_interface->Restore();
  if (Failed(hr)) return hr;
  ApplyColorKey();
  return hr;
}

HRESULT CSurface::RestoreIfLost() {
  if (m_interface != nullptr && m_interface->IsLost() == platform::DDERR_SURFACELOST) return Restore();
  return DD_OK;
}

// ---------------------------------------------------------------------------
// CBitmapSurface

CBitmapSurface::CBitmapSurface(CLibrary& library, const char* name, std::uint32_t caps,
                               std::uint32_t colorKey)
    : CSurface(caps, 0, 0, colorKey), m_library(&library), m_name(name) {}

// Only a missing BX2 resource leads to the Windows bitmap; one that is present but has a short or
// unknown header fails with E_FAIL. The size must be set from the header before CSurface::Create,
// which passes m_width and m_height to DirectDraw.
HRESULT CBitmapSurface::Create(CDirectDraw& directDraw) {
  CStream stream;
  if (!stream.OpenResource(m_library, m_name)) return LoadWindowsBitmap(&directDraw);
  std::uint8_t header[kBx2HeaderSize];
  if (stream.Read(header, kBx2HeaderSize) != static_cast<std::int32_t>(kBx2HeaderSize)) {
    stream.Close();
    return E_FAIL;
  }
  const std::uint16_t magic = static_cast<std::uint16_t>(header[0] | (header[1] << 8));
  const std::uint16_t headerSize = static_cast<std::uint16_t>(header[2] | (header[3] << 8));
  const std::uint32_t flags = ReadU32(header + 4);
  // Bit 0 of the flags marks compressed pixels; any other bit set rejects the picture.
  if (magic != kBx2Magic || ReadU32(header + 16) != 8 || (flags & ~1u) != 0 || headerSize != kBx2HeaderSize) {
    stream.Close();
    return E_FAIL;
  }
  m_width = ReadU32(header + 8);
  m_height = ReadU32(header + 12);
  const bool compressed = (flags & 1u) != 0;
  // Remembered so that Restore knows which reader to use.
  m_kind = compressed ? kBx2Compressed : kBx2;
  // A key given to the constructor wins over the header's. Once taken from the header, the key
  // stays for later calls.
  if (m_colorKey == kNoColorKey) m_colorKey = ReadU32(header + 20);
  const HRESULT hr = CSurface::Create(directDraw);
  if (Failed(hr)) return hr;
  return ReadPixels(stream, compressed);
}

// Expects the stream to stand just after the header and the surface to exist already; Create and
// Restore both see to that.
HRESULT CBitmapSurface::ReadPixels(CStream& stream, bool compressed) {
  CZlibStream pixels;
  if (!pixels.Attach(&stream, compressed)) return E_FAIL;
  platform::SurfaceDesc desc;
  HRESULT hr = m_interface->Lock(nullptr, &desc, platform::DDLOCK_WAIT | platform::DDLOCK_WRITEONLY, nullptr);
  if (Failed(hr)) {
    pixels.Close();
    return hr;
  }
  // Each row goes straight into the surface memory; a short row ends the
  // picture with what has been written so far.
  for (std::uint32_t row = 0; row < m_height; ++row) {
    // Rows lie pitch bytes apart, which can be more than the width: with a pitch of 1024 and a
    // width of 1000, row 2 starts at byte 2048 and receives 1000 bytes.
    std::uint8_t* line = desc.surface + static_cast<std::size_t>(row) * desc.pitch;
    if (pixels.Read(line, m_width) != static_cast<std::int32_t>(m_width)) {
      hr = E_FAIL;
      break;
    }
  }
  // Reached after a short row as well, so the surface never stays locked.
  m_interface->Unlock(nullptr);
  pixels.Close();
  return hr;
}

// Works in two modes. With a display object it takes the size from the bitmap and creates the
// surface; with null, as Restore calls it, it keeps the surface and only repaints it, which
// requires the bitmap's size to match.
HRESULT CBitmapSurface::LoadWindowsBitmap(CDirectDraw* directDraw) {
  platform::HBITMAP bitmap = LoadBitmapResource(*m_library, m_name);
  if (bitmap == nullptr) return E_FAIL;
  HRESULT hr = DD_OK;
  if (directDraw != nullptr) {
    m_width = static_cast<std::uint32_t>(bitmap->m_width);
    m_height = static_cast<std::uint32_t>(bitmap->m_height);
    m_kind = kWindowsBitmap;
    hr = CSurface::Create(*directDraw);
  } else if (m_interface == nullptr || static_cast<std::int32_t>(m_width) != bitmap->m_width ||
             static_cast<std::int32_t>(m_height) != bitmap->m_height) {
    hr = E_FAIL;  // a restore must find the picture it loaded before
  }
  if (Failed(hr)) {
    platform::DeleteObject(bitmap);
    return hr;
  }
  platform::HDC memory = platform::CreateCompatibleDC(nullptr);
  platform::SelectObject(memory, bitmap);
  platform::HDC dc = nullptr;
  hr = m_interface->GetDC(&dc);
  if (!Failed(hr)) {
    const int w = static_cast<int>(m_width);
    const int h = static_cast<int>(m_height);
    platform::StretchBlt(dc, 0, 0, w, h, memory, 0, 0, w, h, platform::SRCCOPY);
    m_interface->ReleaseDC(dc);
  }
  // The memory DC goes first, because GDI does not delete a bitmap that is still selected into a
  // DC.
  platform::DeleteDC(memory);
  platform::DeleteObject(bitmap);
  return hr;
}

HRESULT CBitmapSurface::Restore() {
  if (Failed(CSurface::Restore())) return E_FAIL;
  if (m_kind == kBx2 || m_kind == kBx2Compressed) {
    CStream stream;
    if (!stream.OpenResource(m_library, m_name)) return E_FAIL;
    // Skips the header unread, since size, key and kind are still known from Create.
    if (stream.Read(nullptr, kBx2HeaderSize) != static_cast<std::int32_t>(kBx2HeaderSize)) return E_FAIL;
    return Failed(ReadPixels(stream, m_kind == kBx2Compressed)) ? E_FAIL : DD_OK;
  }
  if (m_kind == kWindowsBitmap) return Failed(LoadWindowsBitmap(nullptr)) ? E_FAIL : DD_OK;
  return DD_OK;
}

// ---------------------------------------------------------------------------
// Registry

HRESULT CSurfaces::CreateAll(CDirectDraw& directDraw, const std::function<void()>& progress, int* failedIndex) {
  // Stops at the first failure and leaves the earlier surfaces in place; ReleaseAll lets them go.
  // The progress callback runs after each surface that succeeds.
  for (int i = 0; i < m_count; ++i) {
    const HRESULT hr = m_items[i]->Create(directDraw);
    if (Failed(hr)) {
      if (failedIndex != nullptr) *failedIndex = i;
      return hr;
    }
    if (progress) progress();
  }
  return DD_OK;
}

void CSurfaces::ReleaseAll() {
  for (int i = m_count - 1; i >= 0; --i)
    if (m_items[i] != nullptr) m_items[i]->Release();
  // Empties the list too, so surfaces must be registered again before the next CreateAll.
  m_count = 0;
}

// ---------------------------------------------------------------------------
// Drawing primitive

void SetScratchSurface(CSurface* surface) { g_scratch = surface; }
CSurface* GetScratchSurface() { return g_scratch; }

// Places the hot spot of the picture at x, y relative to the target's origin, clips, then blits.
// The colorKey value merely switches transparency on or off; the blit uses the key set on the
// surface it copies from. A picture wholly outside the clip returns DD_OK without drawing.
HRESULT DrawImage(const CDrawTarget& target, CDirectDrawSurface& source, const platform::Rect& rect,
                  std::int32_t hotX, std::int32_t hotY, std::uint32_t colorKey, std::int32_t x,
                  std::int32_t y, const std::uint8_t* table) {
  if (target.m_surface == nullptr || !*target.m_surface || !source) return platform::DDERR_INVALIDOBJECT;
  // 64-bit arithmetic keeps the sums below from overflowing with extreme coordinates.
  std::int64_t l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  std::int64_t dx = static_cast<std::int64_t>(x) - target.m_originX - hotX;
  std::int64_t dy = static_cast<std::int64_t>(y) - target.m_originY - hotY;
  const platform::Rect& clip = target.m_clip;
  // Right and bottom edges are exclusive, so a picture that merely touches the clip is not drawn.
  if (dx >= clip.right || dx + (r - l) <= clip.left || dy >= clip.bottom || dy + (b - t) <= clip.top)
    return DD_OK;
  // Cutting the left side moves source and destination together: with dx = -10, clip.left = 0 and
  // a source from 0 to 32, l becomes 10 and dx becomes 0, leaving 22 columns.
  if (dx < clip.left) {
    l += clip.left - dx;
    dx = clip.left;
  }
  if (dy < clip.top) {
    t += clip.top - dy;
    dy = clip.top;
  }
  // With dx = 630, a width of 32 and clip.right = 640, the excess is 662 - 640 = 22, so 10 columns
  // remain.
  if (dx + (r - l) > clip.right) r -= dx + (r - l) - clip.right;
  if (dy + (b - t) > clip.bottom) b -= dy + (b - t) - clip.bottom;
  const std::uint32_t flags = colorKey != kNoColorKey
                                  ? platform::DDBLTFAST_SRCCOLORKEY | platform::DDBLTFAST_WAIT
                                  : platform::DDBLTFAST_WAIT;
  const platform::Rect part{static_cast<std::int32_t>(l), static_cast<std::int32_t>(t),
                            static_cast<std::int32_t>(r), static_cast<std::int32_t>(b)};
  platform::Surface* destination = target.m_surface->Get();
  CSurface* scratch = g_scratch;
  // Without a table or a usable scratch surface the picture is drawn directly in its own colours.
  if (table == nullptr || scratch == nullptr || !*scratch)
    return destination->BltFast(static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy), source.Get(),
                                &part, flags);

  // Recolouring: copy out to the scratch surface, map every pixel of the
  // copy, then draw the copy with the scratch surface's key (254).
  platform::Surface* work = scratch->Get();
  // Copied without a key, so transparent pixels arrive too and are mapped like the others; to stay
  // transparent they must map to the scratch surface's key.
  work->BltFast(0, 0, source.Get(), &part, platform::DDBLTFAST_WAIT);
  const platform::Rect copy{0, 0, static_cast<std::int32_t>(r - l), static_cast<std::int32_t>(b - t)};
  platform::SurfaceDesc desc;
  if (!Failed(work->Lock(&copy, &desc, platform::DDLOCK_WAIT, nullptr))) {
    // A local copy of the table: the compiler then knows the pixel stores
    // cannot change it and keeps the loop tight.
    std::uint8_t map[256];
    std::memcpy(map, table, sizeof(map));
    for (std::uint32_t row = 0; row < desc.height; ++row) {
      std::uint8_t* p = desc.surface + static_cast<std::size_t>(row) * desc.pitch;
      // The table needs 256 entries, because every byte value can occur as an index.
      for (std::uint32_t i = 0; i < desc.width; ++i) p[i] = map[p[i]];
    }
    work->Unlock(nullptr);
  }
  return destination->BltFast(static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy), work, &copy, flags);
}
