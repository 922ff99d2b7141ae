/*
 * Keeps 8-bit pictures in memory, copies and fills them, and sends the primary one to the
 * presenter. A DirectDraw object makes surfaces, palettes and clippers, and each registers itself
 * in its owner's child list until it is destroyed. Callers set the exclusive level before they
 * choose a mode or create a flipping primary surface. Drawing then goes through BltFast, Blt, Lock
 * or a device context, and Flip or a Blt to the primary presents the result with the palette in
 * effect. A surface that is locked or has a device context out refuses copies, fills and flips
 * until it is given back.
 */
#include "platform/display/DirectDraw.h"

#include <algorithm>
#include <cstring>

#include "platform/display/Gdi.h"

namespace platform {

// ---------------------------------------------------------------------------
// Reference counting

std::uint32_t Unknown::AddRef() { return ++m_refs; }

// Returns the references left. A count already at 0 stays there, so it cannot wrap round to a huge
// value and LastRelease does not run a second time.
std::uint32_t Unknown::Release() {
  if (m_refs == 0) return 0;
  const std::uint32_t left = --m_refs;
  if (left == 0) LastRelease();
  return left;
}

void Unknown::LastRelease() { delete this; }

// A null owner is allowed and leaves the object in no child list; DefaultPalette depends on this.
Child::Child(DirectDraw* owner) : m_owner(owner) {
  if (m_owner != nullptr) m_owner->m_children.push_back(this);
}

// Takes the object out of its owner's list, so that the owner's destructor does not delete it
// again. The owner is null here when the DirectDraw object is itself doing the deleting.
Child::~Child() {
  if (m_owner != nullptr) {
    auto& list = m_owner->m_children;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

// ---------------------------------------------------------------------------
// COM use count

namespace {
int g_comInit = 0;
}

HRESULT CoInitialize(void*) {
  ++g_comInit;
  return DD_OK;
}

void CoUninitialize() {
  // A surplus call leaves the count at 0, so the next CoInitialize still counts as the first.
  if (g_comInit > 0) --g_comInit;
}

int ComInitCount() { return g_comInit; }

// ---------------------------------------------------------------------------
// DirectDraw

HRESULT DirectDrawCreate(const void* driver, DirectDraw** directDraw, void* outer) {
  if (directDraw == nullptr) return DDERR_INVALIDPARAMS;
  *directDraw = nullptr;
  // The out pointer is cleared before this check, so a refused call leaves null behind and not a
  // stale pointer. The Create methods below follow the same order.
  if (driver != nullptr || outer != nullptr) return DDERR_INVALIDPARAMS;
  *directDraw = new DirectDraw();
  return DD_OK;
}

DirectDraw::~DirectDraw() {
  // Everything this object made dies with it. Links between the children are
  // cut first so that no child releases a sibling that is already gone.
  std::vector<Child*> children;
  // The list is moved to a local so that the loops below walk a vector that no child destructor
  // can change.
  children.swap(m_children);
  for (Child* child : children) {
    // With no owner, ~Child skips the list removal and ~Surface leaves m_primary alone.
    child->m_owner = nullptr;
    child->Orphan();
  }
  // The children go whatever their reference counts say. This needs its own loop: all links must
  // be cut before the first delete, since a surface could otherwise release a palette deleted just
  // before it.
  for (Child* child : children) delete child;
}

// Accepts two combinations: normal alone, or exclusive with full screen. For example 0x8 and 0x11
// pass, while 0x10, 0x19 and 0 are refused. Other bits are not checked and are stored with the
// rest; SetDisplayMode and CreateSurface later read the exclusive bit from there.
HRESULT DirectDraw::SetCooperativeLevel(WindowHandle window, std::uint32_t flags) {
  const bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
  const bool fullscreen = (flags & DDSCL_FULLSCREEN) != 0;
  const bool normal = (flags & DDSCL_NORMAL) != 0;
  // Exclusive and full screen go together, and neither with the normal level.
  if (exclusive != fullscreen || (normal && exclusive) || (!normal && !exclusive))
    return DDERR_INVALIDPARAMS;
  if (exclusive && window == 0) return DDERR_INVALIDPARAMS;
  m_window = window;
  m_cooperative = flags;
  return DD_OK;
}

HRESULT DirectDraw::SetDisplayMode(std::uint32_t width, std::uint32_t height,
                                   std::uint32_t bitsPerPixel) {
  if ((m_cooperative & DDSCL_EXCLUSIVE) == 0) return DDERR_NOEXCLUSIVEMODE;
  // The only mode the window shows.
  if (width != 640 || height != 480 || bitsPerPixel != 8) return DDERR_INVALIDMODE;
  // The stored size is what a primary surface created later gets as its width and height.
  m_modeWidth = width;
  m_modeHeight = height;
  m_modeBits = bitsPerPixel;
  return DD_OK;
}

HRESULT DirectDraw::RestoreDisplayMode() { return DD_OK; }

// Works in two branches. A primary surface takes its size from the display mode and may bring a
// back buffer; any other surface needs both width and height from the caller and cannot flip.
HRESULT DirectDraw::CreateSurface(const SurfaceDesc* desc, Surface** surface, void* outer) {
  if (surface == nullptr) return DDERR_INVALIDPARAMS;
  *surface = nullptr;
  if (desc == nullptr || desc->size != kSurfaceDescSize || outer != nullptr)
    return DDERR_INVALIDPARAMS;
  // A field of the description counts only when its flag is set, so caps without DDSD_CAPS are
  // read as 0.
  const std::uint32_t caps = (desc->flags & DDSD_CAPS) != 0 ? desc->caps : 0;

  if ((caps & DDSCAPS_PRIMARYSURFACE) != 0) {
    if (m_primary != nullptr) return DDERR_INVALIDCAPS;  // one primary surface only
    // The display mode fixes the size of a primary surface, so a caller that gives one is refused.
    if ((desc->flags & (DDSD_WIDTH | DDSD_HEIGHT)) != 0) return DDERR_INVALIDPARAMS;
    const bool flipping = (caps & DDSCAPS_FLIP) != 0;
    std::uint32_t backBuffers = (desc->flags & DDSD_BACKBUFFERCOUNT) != 0 ? desc->backBufferCount : 0;
    if (flipping) {
      if ((caps & DDSCAPS_COMPLEX) == 0 || backBuffers == 0) return DDERR_INVALIDCAPS;
      if ((m_cooperative & DDSCL_EXCLUSIVE) == 0) return DDERR_NOEXCLUSIVEMODE;
      // One back buffer is what the window presents; more would only queue.
      if (backBuffers > 1) return DDERR_INVALIDPARAMS;
    } else if (backBuffers != 0) {
      return DDERR_INVALIDCAPS;
    }
    auto* primary = new Surface(this, caps | (flipping ? DDSCAPS_FRONTBUFFER : 0), m_modeWidth,
                                m_modeHeight);
    if (flipping) {
      // The back buffer starts with a count of 1, and that reference belongs to the primary, whose
      // destructor releases it. The link back to the primary is not counted, as two counted links
      // would keep both alive.
      auto* back = new Surface(this, DDSCAPS_BACKBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX,
                               m_modeWidth, m_modeHeight);
      back->m_frontBuffer = primary;
      primary->m_backBuffer = back;  // the primary's reference
    }
    // Blocks a second primary and lets other surfaces find the primary's palette. ~Surface clears
    // it again.
    m_primary = primary;
    *surface = primary;
    return DD_OK;
  }

  if ((desc->flags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT))
    return DDERR_INVALIDPARAMS;
  if ((caps & (DDSCAPS_FLIP | DDSCAPS_BACKBUFFER | DDSCAPS_FRONTBUFFER)) != 0) return DDERR_INVALIDCAPS;
  if ((caps & DDSCAPS_SYSTEMMEMORY) != 0 && (caps & DDSCAPS_VIDEOMEMORY) != 0) return DDERR_INVALIDCAPS;
  // Rows are padded to a multiple of 4 bytes: width 5 gives (5 + 3) & ~3 = 8. The sum is done in
  // 64 bits so that a width near the 32-bit limit cannot wrap to a small pitch and pass the checks
  // below.
  const std::uint64_t pitch = (static_cast<std::uint64_t>(desc->width) + 3) & ~std::uint64_t{3};
  // Both limits are needed: 16384 x 16384 keeps to the side limit but would take 256 MiB, while
  // 16384 x 4096 is exactly 64 MiB and passes.
  if (desc->width > kMaxSurfaceSide || desc->height > kMaxSurfaceSide ||
      pitch * desc->height > kMaxSurfaceBytes)
    return DDERR_OUTOFMEMORY;
  auto* created = new Surface(this, caps == 0 ? DDSCAPS_OFFSCREENPLAIN : caps, desc->width, desc->height);
  if ((desc->flags & DDSD_CKSRCBLT) != 0) created->SetColorKey(DDCKEY_SRCBLT, &desc->srcBltKey);
  *surface = created;
  return DD_OK;
}

HRESULT DirectDraw::CreatePalette(std::uint32_t flags, const PaletteEntry* entries,
                                  Palette** palette, void* outer) {
  if (palette == nullptr) return DDERR_INVALIDPARAMS;
  *palette = nullptr;
  if (entries == nullptr || outer != nullptr || (flags & DDPCAPS_8BIT) == 0)
    return DDERR_INVALIDPARAMS;
  *palette = new Palette(this, flags, entries);
  return DD_OK;
}

HRESULT DirectDraw::CreateClipper(std::uint32_t flags, Clipper** clipper, void* outer) {
  if (clipper == nullptr) return DDERR_INVALIDPARAMS;
  *clipper = nullptr;
  if (flags != 0 || outer != nullptr) return DDERR_INVALIDPARAMS;
  *clipper = new Clipper(this);
  return DD_OK;
}

// ---------------------------------------------------------------------------
// Palette

Palette::Palette(DirectDraw* owner, std::uint32_t caps, const PaletteEntry* entries)
    : Child(owner), m_caps(caps), m_cacheKeys(1024, 0), m_cacheValues(1024, 0) {
  // Copies all 256 entries, so the caller's array must hold that many. The cache keys start at 0,
  // which marks a free slot.
  std::memcpy(m_entries, entries, sizeof(m_entries));
}

HRESULT Palette::GetEntries(std::uint32_t, std::uint32_t start, std::uint32_t count,
                            PaletteEntry* entries) const {
  // Testing start first keeps 256 - start from going below zero, and comparing count with the
  // remainder avoids a sum that could wrap. Start 250 with count 10 is refused (10 > 6); start 256
  // with count 0 passes and copies nothing.
  if (entries == nullptr || start > 256 || count > 256 - start) return DDERR_INVALIDPARAMS;
  std::memcpy(entries, m_entries + start, count * sizeof(PaletteEntry));
  return DD_OK;
}

HRESULT Palette::SetEntries(std::uint32_t, std::uint32_t start, std::uint32_t count,
                            const PaletteEntry* entries) {
  if (entries == nullptr || start > 256 || count > 256 - start) return DDERR_INVALIDPARAMS;
  std::memcpy(m_entries + start, entries, count * sizeof(PaletteEntry));
  // Cached answers were worked out from the old colours, so all slots are marked free.
  std::fill(m_cacheKeys.begin(), m_cacheKeys.end(), 0u);
  return DD_OK;
}

std::uint8_t Palette::NearestIndex(std::uint32_t colorRef) const {
  const std::uint32_t color = colorRef & 0x00FFFFFFu;
  // The top bit marks a used slot. Without it black would have key 0 and match an empty slot.
  const std::uint32_t key = color | 0x80000000u;
  // A small direct-mapped cache: text and boxes ask for a handful of colours
  // again and again.
  const std::size_t slot = ((color * 2654435761u) >> 22) & 1023u;
  if (m_cacheKeys[slot] == key) return m_cacheValues[slot];
  const int r = static_cast<int>(color & 0xFF);
  const int g = static_cast<int>((color >> 8) & 0xFF);
  const int b = static_cast<int>((color >> 16) & 0xFF);
  int best = 0;
  // Larger than any real distance, which is at most 3 * 255 * 255 = 195075, so entry 0 is taken as
  // the first candidate.
  int bestDistance = 1 << 30;
  for (int i = 0; i < 256; ++i) {
    const int dr = m_entries[i].red - r;
    const int dg = m_entries[i].green - g;
    const int db = m_entries[i].blue - b;
    const int distance = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the lowest index on a tie, which is also why an exact match can
    // end the search at once.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
      if (distance == 0) break;
    }
  }
  m_cacheKeys[slot] = key;
  m_cacheValues[slot] = static_cast<std::uint8_t>(best);
  return static_cast<std::uint8_t>(best);
}

Palette256 Palette::ToPresenterPalette() const {
  Palette256 out;
  for (int i = 0; i < 256; ++i) out[i] = {m_entries[i].red, m_entries[i].green, m_entries[i].blue};
  return out;
}

const Palette* DefaultPalette() {
  // Built once, on first use, and kept from then on. It has no owner, so the end of a DirectDraw
  // object does not destroy it.
  static const Palette* palette = [] {
    PaletteEntry entries[256];
    for (int i = 0; i < 256; ++i)
      entries[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                    static_cast<std::uint8_t>(i), 0};
    return new Palette(nullptr, DDPCAPS_8BIT, entries);
  }();
  return palette;
}

// ---------------------------------------------------------------------------
// Clipper

HRESULT Clipper::SetHWnd(std::uint32_t flags, WindowHandle window) {
  if (flags != 0) return DDERR_INVALIDPARAMS;
  // The window is only remembered for GetHWnd. Blt looks at whether a clipper is attached, not at
  // its window.
  m_window = window;
  return DD_OK;
}

HRESULT Clipper::GetHWnd(WindowHandle* window) const {
  if (window == nullptr) return DDERR_INVALIDPARAMS;
  *window = m_window;
  return DD_OK;
}

// ---------------------------------------------------------------------------
// Surface

namespace {

// True for a rectangle with ordered edges inside 0..width and 0..height. Right and bottom are
// exclusive, so an empty rectangle passes, even one at the far edge. The comparison uses 64 bits
// so that signed edges and unsigned sizes mix correctly.
bool RectInside(const Rect& r, std::uint32_t width, std::uint32_t height) {
  return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom &&
         static_cast<std::int64_t>(r.right) <= static_cast<std::int64_t>(width) &&
         static_cast<std::int64_t>(r.bottom) <= static_cast<std::int64_t>(height);
}

// One row of a colour-keyed copy: every source pixel but the key colour.
// Sixteen pixels at a time where the compiler offers vectors (a compare and
// a blend), the rest one by one.
void KeyedRow(std::uint8_t* to, const std::uint8_t* from, std::size_t n, std::uint8_t key) {
  std::size_t i = 0;
#if defined(__GNUC__)
  using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
  Bytes16 keys;
  for (int k = 0; k < 16; ++k) keys[k] = key;
  for (; i + 16 <= n; i += 16) {
    Bytes16 source, dest;
    // Going through memcpy lets rows start at any address, with no 16-byte alignment needed.
    std::memcpy(&source, from + i, 16);
    std::memcpy(&dest, to + i, 16);
    // The comparison gives 0xFF in each byte that equals the key and 0 elsewhere, so the next line
    // keeps the destination there and takes the source in the other bytes. A row of 20 pixels does
    // one such block and leaves 4 to the loop below.
    const Bytes16 transparent = reinterpret_cast<Bytes16>(source == keys);
    dest = (dest & transparent) | (source & ~transparent);
    std::memcpy(to + i, &dest, 16);
  }
#endif
  for (; i < n; ++i)
    if (from[i] != key) to[i] = from[i];
}

Rect WholeRect(const Surface& s) {
  return {0, 0, static_cast<std::int32_t>(s.Width()), static_cast<std::int32_t>(s.Height())};
}

}  // namespace

// The pixels start as zeros. Their size is computed from m_pitch, so m_pitch must stay declared
// before m_pixels in the class.
Surface::Surface(DirectDraw* owner, std::uint32_t caps, std::uint32_t width, std::uint32_t height)
    : Child(owner),
      m_caps(caps),
      m_width(width),
      m_height(height),
      m_pitch(static_cast<std::int32_t>((width + 3) & ~3u)),
      m_pixels(static_cast<std::size_t>(m_pitch) * height) {}

Surface::~Surface() {
  delete m_dc;
  if (m_palette != nullptr) m_palette->Release();
  if (m_clipper != nullptr) m_clipper->Release();
  // The back buffer may outlive this surface if a caller still holds a reference from
  // GetAttachedSurface, so its link to the front is cut before the release.
  if (m_backBuffer != nullptr) {
    m_backBuffer->m_frontBuffer = nullptr;
    m_backBuffer->Release();
  }
  // If the back buffer goes first, the primary must forget it, or it would later release a deleted
  // object.
  if (m_frontBuffer != nullptr && m_frontBuffer->m_backBuffer == this)
    m_frontBuffer->m_backBuffer = nullptr;
  // Lets the owner create a new primary surface after this one.
  if (Owner() != nullptr && Owner()->m_primary == this) Owner()->m_primary = nullptr;
}

// Called by the DirectDraw destructor before it deletes the children. With these pointers null,
// ~Surface has no sibling left to release.
void Surface::Orphan() {
  m_palette = nullptr;
  m_clipper = nullptr;
  m_backBuffer = nullptr;
  m_frontBuffer = nullptr;
}

// Gate for copying, filling, locking and flipping. A lost surface reports that first, even if it
// is busy as well.
HRESULT Surface::CheckUsable() const {
  if (m_lost) return DDERR_SURFACELOST;
  if (Busy()) return DDERR_SURFACEBUSY;
  return DD_OK;
}

// The wait flag is accepted but changes nothing, as a busy surface fails at once. This call does
// not present, not even when the target is the primary surface.
HRESULT Surface::BltFast(std::int32_t x, std::int32_t y, Surface* source, const Rect* sourceRect,
                         std::uint32_t flags) {
  if (source == nullptr) return DDERR_INVALIDPARAMS;
  if ((flags & ~(DDBLTFAST_SRCCOLORKEY | DDBLTFAST_DESTCOLORKEY | DDBLTFAST_WAIT)) != 0 ||
      (flags & DDBLTFAST_DESTCOLORKEY) != 0)
    return DDERR_INVALIDPARAMS;
  if (HRESULT hr = CheckUsable(); Failed(hr)) return hr;
  if (source != this) {
    if (HRESULT hr = source->CheckUsable(); Failed(hr)) return hr;
  }
  const Rect src = sourceRect != nullptr ? *sourceRect : WholeRect(*source);
  if (!RectInside(src, source->m_width, source->m_height)) return DDERR_INVALIDRECT;
  const std::int32_t w = src.right - src.left;
  const std::int32_t h = src.bottom - src.top;
  const Rect dst{x, y, static_cast<std::int32_t>(static_cast<std::int64_t>(x) + w),
                 static_cast<std::int32_t>(static_cast<std::int64_t>(y) + h)};
  // The 64-bit sums are tested before dst is used, because its edges were narrowed to 32 bits: x =
  // INT32_MAX with a width of 2 would give a negative right edge.
  if (static_cast<std::int64_t>(x) + w > INT32_MAX || static_cast<std::int64_t>(y) + h > INT32_MAX ||
      !RectInside(dst, m_width, m_height))
    return DDERR_INVALIDRECT;
  if (w == 0 || h == 0) return DD_OK;

  const std::size_t rowBytes = static_cast<std::size_t>(w);
  const std::uint8_t* from = source->m_pixels.data() + static_cast<std::size_t>(src.top) * source->m_pitch + src.left;
  std::uint8_t* to = m_pixels.data() + static_cast<std::size_t>(y) * m_pitch + x;
  std::ptrdiff_t fromStep = source->m_pitch;
  std::ptrdiff_t toStep = m_pitch;
  // Copying rows 0-2 to rows 1-3 from the top would overwrite row 1 before it is read, so the walk
  // starts with the last row. Overlap within a row is left to memmove.
  if (source == this && y > src.top) {
    // Overlapping copy within one surface downwards: walk the rows bottom up.
    from += static_cast<std::ptrdiff_t>(h - 1) * fromStep;
    to += static_cast<std::ptrdiff_t>(h - 1) * toStep;
    fromStep = -fromStep;
    toStep = -toStep;
  }
  // The key is a range of 32-bit values; one that no 8-bit pixel can match
  // makes nothing transparent.
  const std::uint32_t low = source->m_key.low;
  // A high end below the low end is raised to it, giving a one-value range and keeping high - low
  // from wrapping.
  const std::uint32_t high = std::max(low, source->m_key.high);
  // The limit on low also protects the narrowing to a byte below, where a key of 256 would turn
  // into 0 and hide the wrong pixels.
  const bool keyed = (flags & DDBLTFAST_SRCCOLORKEY) != 0 && source->m_hasKey && low <= 255;
  if (!keyed) {
    for (std::int32_t row = 0; row < h; ++row, from += fromStep, to += toStep)
      std::memmove(to, from, rowBytes);
    return DD_OK;
  }
  if (source == this) {
    // A keyed copy onto itself: go through a row buffer so overlaps stay right.
    std::vector<std::uint8_t> buffer(rowBytes);
    for (std::int32_t row = 0; row < h; ++row, from += fromStep, to += toStep) {
      std::memcpy(buffer.data(), from, rowBytes);
      for (std::size_t i = 0; i < rowBytes; ++i)
        if (static_cast<std::uint32_t>(buffer[i]) - low > high - low) to[i] = buffer[i];
    }
    return DD_OK;
  }
  if (low == high) {
    const std::uint8_t key = static_cast<std::uint8_t>(low);
    for (std::int32_t row = 0; row < h; ++row, from += fromStep, to += toStep)
      KeyedRow(to, from, rowBytes, key);
  } else {
    for (std::int32_t row = 0; row < h; ++row, from += fromStep, to += toStep)
      for (std::size_t i = 0; i < rowBytes; ++i)
        if (static_cast<std::uint32_t>(from[i]) - low > high - low) to[i] = from[i];
  }
  return DD_OK;
}

HRESULT Surface::Blt(const Rect* destRect, Surface* source, const Rect* sourceRect,
                     std::uint32_t flags, const BltFx* fx) {
  if (HRESULT hr = CheckUsable(); Failed(hr)) return hr;
  Rect dst = destRect != nullptr ? *destRect : WholeRect(*this);
  // Reversed edges are refused before clipping, so a clipper does not turn them into an empty
  // success.
  if (dst.left > dst.right || dst.top > dst.bottom) return DDERR_INVALIDRECT;

  if ((flags & DDBLT_COLORFILL) != 0) {
    if (fx == nullptr || fx->size != kBltFxSize) return DDERR_INVALIDPARAMS;
    // With a clipper the fill is cut to the surface, and a rectangle wholly outside counts as
    // success. Without one, the same rectangle is an error.
    if (m_clipper != nullptr) {
      dst.left = std::max(dst.left, 0);
      dst.top = std::max(dst.top, 0);
      dst.right = std::min<std::int64_t>(dst.right, m_width);
      dst.bottom = std::min<std::int64_t>(dst.bottom, m_height);
      if (dst.left >= dst.right || dst.top >= dst.bottom) return DD_OK;
    } else if (!RectInside(dst, m_width, m_height)) {
      return DDERR_INVALIDRECT;
    }
    // Only the low 8 bits of the fill colour are used, as a pixel is one palette index.
    const auto color = static_cast<std::uint8_t>(fx->fillColor);
    for (std::int32_t row = dst.top; row < dst.bottom; ++row)
      std::memset(m_pixels.data() + static_cast<std::size_t>(row) * m_pitch + dst.left, color,
                  static_cast<std::size_t>(dst.right - dst.left));
    if ((m_caps & DDSCAPS_PRIMARYSURFACE) != 0) Present();
    return DD_OK;
  }

  if (source == nullptr) return DDERR_INVALIDPARAMS;
  if (source != this) {
    if (HRESULT hr = source->CheckUsable(); Failed(hr)) return hr;
  }
  const Rect src = sourceRect != nullptr ? *sourceRect : WholeRect(*source);
  if (!RectInside(src, source->m_width, source->m_height)) return DDERR_INVALIDRECT;
  const std::int64_t sw = src.right - src.left;
  const std::int64_t sh = src.bottom - src.top;
  const std::int64_t dw = static_cast<std::int64_t>(dst.right) - dst.left;
  const std::int64_t dh = static_cast<std::int64_t>(dst.bottom) - dst.top;
  // Nothing to draw counts as success, and leaving here also keeps dw and dh from being zero
  // divisors below.
  if (sw == 0 || sh == 0 || dw == 0 || dh == 0) return DD_OK;
  // The visible part of the destination: all of it must be inside unless a
  // clipper cuts it to the surface (the window's client area here).
  std::int64_t cl = dst.left, ct = dst.top, cr = dst.right, cb = dst.bottom;
  if (m_clipper != nullptr) {
    cl = std::max<std::int64_t>(cl, 0);
    ct = std::max<std::int64_t>(ct, 0);
    cr = std::min<std::int64_t>(cr, m_width);
    cb = std::min<std::int64_t>(cb, m_height);
    if (cl >= cr || ct >= cb) return DD_OK;
  } else if (!RectInside(dst, m_width, m_height)) {
    return DDERR_INVALIDRECT;
  }
  const std::uint32_t low = source->m_key.low;
  const std::uint32_t high = std::max(low, source->m_key.high);
  const bool keyed = (flags & DDBLT_KEYSRC) != 0 && source->m_hasKey;
  // Copy through a temporary when the surfaces are the same one.
  std::vector<std::uint8_t> copy;
  const std::uint8_t* srcPixels = source->m_pixels.data();
  if (source == this) {
    // Scaling can read a source pixel after its place has been written, so the whole picture is
    // copied first. The copy has the same pitch, which keeps the row arithmetic valid.
    copy = m_pixels;
    srcPixels = copy.data();
  }
  for (std::int64_t y = ct; y < cb; ++y) {
    // Picks the nearest source row at or before the scaled position: 2 source rows over 4
    // destination rows give 0, 0, 1, 1. The offset counts from the unclipped top, so clipping
    // hides part of the picture without changing its scale.
    const std::int64_t sy = src.top + (y - dst.top) * sh / dh;
    const std::uint8_t* from = srcPixels + sy * source->m_pitch;
    std::uint8_t* to = m_pixels.data() + y * m_pitch;
    for (std::int64_t x = cl; x < cr; ++x) {
      const std::uint8_t p = from[src.left + (x - dst.left) * sw / dw];
      if (!keyed || static_cast<std::uint32_t>(p) - low > high - low) to[x] = p;
    }
  }
  if ((m_caps & DDSCAPS_PRIMARYSURFACE) != 0) Present();
  return DD_OK;
}

// Marks the surface busy and returns a pointer to the rectangle's top left pixel. Rows are m_pitch
// bytes apart even for a partial rectangle. A second Lock fails as busy until Unlock, since there
// is one lock per surface and not one per rectangle.
HRESULT Surface::Lock(const Rect* rect, SurfaceDesc* desc, std::uint32_t, void* event) {
  if (desc == nullptr || desc->size != kSurfaceDescSize || event != nullptr) return DDERR_INVALIDPARAMS;
  if (HRESULT hr = CheckUsable(); Failed(hr)) return hr;
  const Rect r = rect != nullptr ? *rect : WholeRect(*this);
  if (!RectInside(r, m_width, m_height)) return DDERR_INVALIDRECT;
  m_locked = true;
  desc->flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_LPSURFACE;
  desc->width = static_cast<std::uint32_t>(r.right - r.left);
  desc->height = static_cast<std::uint32_t>(r.bottom - r.top);
  desc->pitch = m_pitch;
  desc->caps = m_caps;
  desc->surface = m_pixels.data() + static_cast<std::size_t>(r.top) * m_pitch + r.left;
  return DD_OK;
}

HRESULT Surface::Unlock(void*) {
  if (!m_locked) return DDERR_NOTLOCKED;
  m_locked = false;
  return DD_OK;
}

HRESULT Surface::GetSurfaceDesc(SurfaceDesc* desc) const {
  if (desc == nullptr || desc->size != kSurfaceDescSize) return DDERR_INVALIDPARAMS;
  desc->flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH;
  desc->width = m_width;
  desc->height = m_height;
  desc->pitch = m_pitch;
  desc->caps = m_caps;
  // Pixel addresses are handed out by Lock, so this description carries none.
  desc->surface = nullptr;
  if (m_hasKey) {
    desc->flags |= DDSD_CKSRCBLT;
    desc->srcBltKey = m_key;
  }
  return DD_OK;
}

HRESULT Surface::SetColorKey(std::uint32_t flags, const ColorKey* key) {
  if (flags != DDCKEY_SRCBLT) return DDERR_INVALIDPARAMS;
  // A null key removes the colour key. The old value stays in m_key but is ignored while m_hasKey
  // is false.
  if (key == nullptr) {
    m_hasKey = false;
    return DD_OK;
  }
  m_key = *key;
  m_hasKey = true;
  return DD_OK;
}

HRESULT Surface::GetColorKey(std::uint32_t flags, ColorKey* key) const {
  if (flags != DDCKEY_SRCBLT || key == nullptr) return DDERR_INVALIDPARAMS;
  if (!m_hasKey) return DDERR_NOCOLORKEY;
  *key = m_key;
  return DD_OK;
}

HRESULT Surface::SetPalette(Palette* palette) {
  // A palette dies with the DirectDraw object that made it, so one from another owner could vanish
  // while still attached here.
  if (palette != nullptr && palette->Owner() != Owner()) return DDERR_INVALIDOBJECT;
  // The new reference is taken before the old one is dropped. If the same palette is set again and
  // this surface holds its last reference, the opposite order would delete it. SetClipper does the
  // same.
  if (palette != nullptr) palette->AddRef();
  if (m_palette != nullptr) m_palette->Release();
  m_palette = palette;
  return DD_OK;
}

HRESULT Surface::GetPalette(Palette** palette) const {
  if (palette == nullptr) return DDERR_INVALIDPARAMS;
  *palette = m_palette;
  if (m_palette == nullptr) return DDERR_NOTFOUND;
  // The caller gets a reference of its own and must release it.
  m_palette->AddRef();
  return DD_OK;
}

HRESULT Surface::SetClipper(Clipper* clipper) {
  if (clipper != nullptr && clipper->Owner() != Owner()) return DDERR_INVALIDOBJECT;
  if (clipper != nullptr) clipper->AddRef();
  if (m_clipper != nullptr) m_clipper->Release();
  m_clipper = clipper;
  return DD_OK;
}

HRESULT Surface::GetAttachedSurface(std::uint32_t caps, Surface** surface) {
  if (surface == nullptr) return DDERR_INVALIDPARAMS;
  *surface = nullptr;
  if (caps != DDSCAPS_BACKBUFFER || m_backBuffer == nullptr) return DDERR_NOTFOUND;
  m_backBuffer->AddRef();
  *surface = m_backBuffer;
  return DD_OK;
}

HRESULT Surface::Flip(Surface* override, std::uint32_t) {
  if (m_backBuffer == nullptr) return DDERR_NOTFLIPPABLE;
  if (override != nullptr && override != m_backBuffer) return DDERR_INVALIDPARAMS;
  if (HRESULT hr = CheckUsable(); Failed(hr)) return hr;
  // Both surfaces must be free, because a pointer from Lock would refer to the other surface's
  // memory after the swap.
  if (HRESULT hr = m_backBuffer->CheckUsable(); Failed(hr)) return hr;
  // As in DirectDraw, the memory changes places: the back buffer now holds
  // the picture that was shown before.
  m_pixels.swap(m_backBuffer->m_pixels);
  Present();
  return DD_OK;
}

// Without a presenter this does nothing, so drawing works with no window. The palette is converted
// anew each time, so changed entries show at the next present.
void Surface::Present() {
  IPresenter* presenter = GetPresenter();
  if (presenter == nullptr) return;
  const Palette* palette = EffectivePalette();
  presenter->Present(m_pixels.data(), m_pitch, static_cast<int>(m_width), static_cast<int>(m_height),
                     palette->ToPresenterPalette());
}

HRESULT Surface::IsLost() const { return m_lost ? DDERR_SURFACELOST : DD_OK; }

HRESULT Surface::Restore() {
  if (Busy()) return DDERR_SURFACEBUSY;
  if (!m_lost) return DD_OK;
  m_lost = false;
  // MarkLost takes the back buffer along, so restoring the primary brings both back. The pixels
  // stay zero and must be drawn again.
  if (m_backBuffer != nullptr) m_backBuffer->m_lost = false;
  return DD_OK;
}

void Surface::MarkLost() {
  m_lost = true;
  std::fill(m_pixels.begin(), m_pixels.end(), std::uint8_t{0});
  // The recursion ends after one step, as a back buffer has no back buffer of its own.
  if (m_backBuffer != nullptr) m_backBuffer->MarkLost();
}

HRESULT Surface::GetDC(DeviceContext** dc) {
  if (dc == nullptr) return DDERR_INVALIDPARAMS;
  *dc = nullptr;
  if (m_lost) return DDERR_SURFACELOST;
  // One device context per surface at a time. It keeps the surface busy until ReleaseDC deletes
  // it, after which the caller's pointer is dead.
  if (m_dc != nullptr) return DDERR_DCALREADYCREATED;
  if (m_locked) return DDERR_SURFACEBUSY;
  m_dc = new DeviceContext(this);
  *dc = m_dc;
  return DD_OK;
}

HRESULT Surface::ReleaseDC(DeviceContext* dc) {
  if (dc == nullptr || dc != m_dc) return DDERR_NODC;
  delete m_dc;
  m_dc = nullptr;
  return DD_OK;
}

// Does not return null, so Present can use the result unchecked. A back buffer takes its front
// surface's palette before the owner's primary is asked.
const Palette* Surface::EffectivePalette() const {
  if (m_palette != nullptr) return m_palette;
  if (m_frontBuffer != nullptr && m_frontBuffer->m_palette != nullptr) return m_frontBuffer->m_palette;
  if (Owner() != nullptr && Owner()->m_primary != nullptr && Owner()->m_primary->m_palette != nullptr)
    return Owner()->m_primary->m_palette;
  return DefaultPalette();
}

}  // namespace platform
