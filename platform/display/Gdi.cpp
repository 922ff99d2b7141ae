// GDI objects, device contexts, rectangles, bitmaps and StretchBlt on the
// 8-bit surfaces. Text and fonts are in Text.cpp.
#include "platform/display/Gdi.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace platform {

namespace {

// Objects selected into a device context and asked to be deleted meanwhile
// are deleted when the last context lets go of them, so that no context ever
// holds a dangling object.
struct SelectionState {
  // Number of context slots holding the object, plus one permanent hold for a stock object. An
  // entry stays in the map only while this is above zero.
  int selected = 0;
  bool deletePending = false;
};

// The map is allocated once and never freed, so a context destroyed during program exit can still
// look up its objects here.
std::unordered_map<const GdiObject*, SelectionState>& Selections() {
  static auto* map = new std::unordered_map<const GdiObject*, SelectionState>();
  return *map;
}

// Indexing the map creates a missing entry with a count of zero, so the first hold brings it to 1.
// Each hold must be matched by one release, in LetGo or in SelectObject.
void Hold(GdiObject* object) {
  if (object != nullptr) ++Selections()[object].selected;
}

void LetGo(GdiObject* object);

// Built on first use. The extra hold keeps the count at 1 or more however often contexts select
// and release the pen, so the release code never reaches its delete.
Pen* StockPen() {
  static Pen* pen = [] {
    auto* p = new Pen(PS_SOLID, 1, RGB(0, 0, 0));
    Hold(p);  // stock objects are never deleted
    return p;
  }();
  return pen;
}

Brush* StockBrush() {
  static Brush* brush = [] {
    auto* b = new Brush(LogBrush{BS_SOLID, RGB(255, 255, 255), 0});
    Hold(b);
    return b;
  }();
  return brush;
}

Font* StockFont() {
  static Font* font = [] {
    LogFont log;
    log.height = 16;
    log.weight = FW_BOLD;
    std::strcpy(log.faceName, "System");
    auto* f = new Font(log);
    Hold(f);
    return f;
  }();
  return font;
}

// Drops one hold; the last one removes the entry and carries out a deletion that DeleteObject had
// postponed. Null and untracked objects are ignored, which lets the context destructor pass a
// bitmap slot that was never filled.
void LetGo(GdiObject* object) {
  if (object == nullptr) return;
  auto& map = Selections();
  auto it = map.find(object);
  if (it == map.end()) return;
  if (--it->second.selected > 0) return;
  // Read before the erase, which invalidates the iterator.
  const bool remove = it->second.deletePending;
  map.erase(it);
  if (remove) delete object;
}

// Assembles a little-endian value byte by byte, so the data needs no particular alignment and the
// host's byte order does not matter.
std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t ReadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// One channel of a 16- or 32-bit pixel picked out by a bit mask, scaled to 0..255.
std::uint8_t MaskedChannel(std::uint32_t pixel, std::uint32_t mask) {
  // An absent mask has no set bit, so the loop below would find no place to stop and the division
  // would be by zero.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1u) == 0) ++shift;
  // For a contiguous mask this is the channel's largest value, and half of it is added below to
  // round to nearest. With mask 0x7C00 the shift is 10 and the field 31; a channel value of 16
  // gives (4080 + 15) / 31 = 132.
  const std::uint32_t field = mask >> shift;
  const std::uint32_t value = (pixel & mask) >> shift;
  return static_cast<std::uint8_t>((value * 255u + field / 2) / field);
}

}  // namespace

// The font's face is opened by the text renderer (Text.cpp), which only the
// programs that draw text link; the faces stay cached there for the run.
Font::~Font() = default;

// ---------------------------------------------------------------------------
// Objects

HPEN CreatePen(int style, int width, COLORREF color) { return new Pen(style, width, color); }

HBRUSH CreateBrushIndirect(const LogBrush* brush) {
  if (brush == nullptr) return nullptr;
  return new Brush(*brush);
}

HFONT CreateFontIndirectA(const LogFont* font) {
  if (font == nullptr) return nullptr;
  LogFont copy = *font;
  // Forces a terminator into the copy, since the caller's 32 bytes may be filled completely; later
  // string reads then stop inside the array.
  copy.faceName[sizeof(copy.faceName) - 1] = '\0';
  return new Font(copy);
}

// Deletes at once only when no context holds the object. A selected object is marked instead and
// true is returned; whichever of LetGo or SelectObject drops the last hold then frees it. Stock
// objects report success and stay untouched.
bool DeleteObject(HGDIOBJ object) {
  if (object == nullptr) return false;
  if (object == StockPen() || object == StockBrush() || object == StockFont()) return true;
  auto& map = Selections();
  auto it = map.find(object);
  if (it != map.end()) {
    it->second.deletePending = true;
    return true;
  }
  delete object;
  return true;
}

bool GetFontObject(HFONT font, LogFont* log) {
  if (font == nullptr || log == nullptr) return false;
  *log = font->m_log;
  return true;
}

HGDIOBJ GetStockPen() { return StockPen(); }
HGDIOBJ GetStockBrush() { return StockBrush(); }
HGDIOBJ GetStockFont() { return StockFont(); }

// Coordinates outside the bitmap give 0, which is black, so callers that must tell the two apart
// check the bounds themselves.
COLORREF Bitmap::PixelAt(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
  // The row offset is widened to size_t before multiplying, so it is not computed in 32 bits.
  const std::uint8_t* p = m_rgb.data() + (static_cast<std::size_t>(y) * m_width + x) * 3;
  return RGB(p[0], p[1], p[2]);
}

// ---------------------------------------------------------------------------
// Device contexts

DeviceContext::DeviceContext(Surface* surface)
    : m_pen(StockPen()), m_brush(StockBrush()), m_font(StockFont()), m_surface(surface) {
  // Every context starts with a hold on the three stock objects, matching the releases in the
  // destructor. The bitmap slot starts null and needs none.
  Hold(m_pen);
  Hold(m_brush);
  Hold(m_font);
}

// Releasing the slots can delete objects whose deletion was requested while this context was their
// last holder.
DeviceContext::~DeviceContext() {
  LetGo(m_pen);
  LetGo(m_brush);
  LetGo(m_font);
  LetGo(m_bitmap);
}

std::uint8_t DeviceContext::IndexOf(COLORREF color) const {
  const Palette* palette = m_surface != nullptr ? m_surface->EffectivePalette() : DefaultPalette();
  return palette->NearestIndex(color);
}

// Puts the object in the slot for its kind and returns the one it replaces. Null comes back on
// failure, but also when a memory context had no bitmap yet or when the replaced object was
// deleted here.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (dc == nullptr || object == nullptr) return nullptr;
  GdiObject* previous = nullptr;
  switch (object->Kind()) {
    case GdiKind::Pen:
      previous = dc->m_pen;
      dc->m_pen = static_cast<Pen*>(object);
      break;
    case GdiKind::Brush:
      previous = dc->m_brush;
      dc->m_brush = static_cast<Brush*>(object);
      break;
    case GdiKind::Font:
      previous = dc->m_font;
      dc->m_font = static_cast<Font*>(object);
      break;
    case GdiKind::Bitmap:
      // Only memory contexts hold bitmaps.
      if (dc->TargetSurface() != nullptr) return nullptr;
      previous = dc->m_bitmap;
      dc->m_bitmap = static_cast<Bitmap*>(object);
      break;
  }
  // The new object is held before the old one is released. Selecting the same object again
  // therefore moves its count from 1 to 2 and back to 1, instead of through zero, where a pending
  // deletion would free it while still in the slot.
  Hold(object);
  // The previous object goes back to the caller, who may still delete it; it
  // stays alive here only if another context holds it.
  if (previous != nullptr) {
    // Does the same release as LetGo, but has to know whether the object was deleted so that the
    // caller gets null and not a dangling pointer.
    auto& map = Selections();
    auto it = map.find(previous);
    if (it != map.end() && --it->second.selected <= 0) {
      const bool remove = it->second.deletePending;
      map.erase(it);
      if (remove) {
        delete previous;
        previous = nullptr;
      }
    }
  }
  return previous;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  if (dc == nullptr) return CLR_INVALID;
  // The top byte is cleared, so a colour stored here can never equal CLR_INVALID and a later
  // call's return value stays distinguishable from the failure result.
  return std::exchange(dc->m_textColor, color & 0x00FFFFFFu);
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  if (dc == nullptr) return CLR_INVALID;
  return std::exchange(dc->m_bkColor, color & 0x00FFFFFFu);
}

int SetBkMode(HDC dc, int mode) {
  if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  return std::exchange(dc->m_bkMode, mode);
}

HDC CreateCompatibleDC(HDC) { return new DeviceContext(nullptr); }

// Destroys memory contexts only; a context with a surface is refused and left alone.
bool DeleteDC(HDC dc) {
  if (dc == nullptr || dc->TargetSurface() != nullptr) return false;
  delete dc;
  return true;
}

// ---------------------------------------------------------------------------
// Boxes

namespace {

// Fills the half-open area [left, right) by [top, bottom) after clipping it to the surface.
// Coordinates are 64-bit so that callers can add pen widths to extreme int values without
// overflow.
void FillSpan(Surface& s, std::int64_t left, std::int64_t top, std::int64_t right,
              std::int64_t bottom, std::uint8_t index) {
  left = std::max<std::int64_t>(left, 0);
  top = std::max<std::int64_t>(top, 0);
  right = std::min<std::int64_t>(right, s.Width());
  bottom = std::min<std::int64_t>(bottom, s.Height());
  // An empty or inverted area ends here; otherwise the negative width would turn into a huge
  // memset length.
  if (left >= right || top >= bottom) return;
  for (std::int64_t y = top; y < bottom; ++y)
    std::memset(s.Pixels() + y * s.Pitch() + left, index, static_cast<std::size_t>(right - left));
}

}  // namespace

bool Rectangle(HDC dc, int left, int top, int right, int bottom) {
  if (dc == nullptr) return false;
  Surface* s = dc->TargetSurface();
  if (s == nullptr) return true;  // a memory context draws nowhere
  // Corners may come in any order; the fill and border arithmetic below relies on left <= right
  // and top <= bottom.
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  const Pen* pen = dc->m_pen;
  const Brush* brush = dc->m_brush;
  const bool outlined = pen != nullptr && pen->m_style != PS_NULL;
  const bool filled = brush != nullptr && brush->m_log.style != BS_NULL;
  std::int64_t l = left, t = top, r = right, b = bottom;
  if (!outlined) {
    // Without a pen the filled area is one pixel smaller on the right and bottom.
    if (filled) FillSpan(*s, l, t, r - 1, b - 1, dc->IndexOf(brush->m_log.color));
    return true;
  }
  // Widths of zero or less draw as one pixel. For a box from 10 to 20 and width 1, the fill covers
  // 11 to 18 and the borders land on 10 and 19. With a pen too wide to leave an interior, the fill
  // area is empty and FillSpan skips it.
  const std::int64_t w = std::max(1, pen->m_width);
  if (filled) FillSpan(*s, l + w, t + w, r - w, b - w, dc->IndexOf(brush->m_log.color));
  const std::uint8_t ink = dc->IndexOf(pen->m_color);
  // Four bands, top, bottom, left and right, grown inwards. The min and max keep a band thicker
  // than the box from spilling over the opposite edge.
  FillSpan(*s, l, t, r, std::min(b, t + w), ink);
  FillSpan(*s, l, std::max(t, b - w), r, b, ink);
  FillSpan(*s, l, t, std::min(r, l + w), b, ink);
  FillSpan(*s, std::max(l, r - w), t, r, b, ink);
  return true;
}

// Unlike Rectangle, this does not swap reversed edges, so such a rectangle fills nothing. The
// result is still 1 then, as it is for a hollow brush or a memory context.
int FillRect(HDC dc, const Rect* rect, HBRUSH brush) {
  if (dc == nullptr || rect == nullptr || brush == nullptr) return 0;
  Surface* s = dc->TargetSurface();
  if (s != nullptr && brush->m_log.style != BS_NULL)
    FillSpan(*s, rect->left, rect->top, rect->right, rect->bottom, dc->IndexOf(brush->m_log.color));
  return 1;
}

// ---------------------------------------------------------------------------
// Bitmaps

HBITMAP CreateBitmapFromDib(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size < 12) return nullptr;
  const std::uint32_t headerSize = ReadU32(data);
  std::int64_t width = 0, height = 0;
  std::uint32_t planes = 0, bits = 0, compression = 0, colorsUsed = 0;
  std::size_t entrySize = 4;
  std::uint32_t masks[3] = {0, 0, 0};
  // Where the colour table starts; moved further on when separate masks follow a 40-byte header.
  std::size_t offset = headerSize;
  // The 12-byte header has unsigned 16-bit sizes, so its rows are always bottom-up, and its colour
  // table entries take 3 bytes instead of 4.
  if (headerSize == 12) {
    width = ReadU16(data + 4);
    height = ReadU16(data + 6);
    planes = ReadU16(data + 8);
    bits = ReadU16(data + 10);
    entrySize = 3;
  } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 ||
             headerSize == 124) {
    // From here the whole header is known to be present, which covers every fixed field read
    // below, the last ending at byte 36.
    if (size < headerSize) return nullptr;
    width = static_cast<std::int32_t>(ReadU32(data + 4));
    height = static_cast<std::int32_t>(ReadU32(data + 8));
    planes = ReadU16(data + 12);
    bits = ReadU16(data + 14);
    compression = ReadU32(data + 16);
    colorsUsed = ReadU32(data + 32);
    if (compression == 3) {
      if (headerSize == 40) {
        // The three masks follow the short header.
        if (size < 52) return nullptr;
        offset = 52;
      }
      // The masks sit at byte 40 in both cases: right after a 40-byte header, or inside a longer
      // one.
      masks[0] = ReadU32(data + 40);
      masks[1] = ReadU32(data + 44);
      masks[2] = ReadU32(data + 48);
    }
  } else {
    return nullptr;
  }
  if (planes != 1 || width <= 0 || height == 0) return nullptr;
  const bool bottomUp = height > 0;
  // A negative height marks rows stored top first. The value is 64-bit, so even the smallest
  // 32-bit height can be negated.
  if (height < 0) height = -height;
  // Bounding the size here keeps the later stride and offset arithmetic far from overflow and
  // limits the allocation.
  if (width > kMaxBitmapSide || height > kMaxBitmapSide || width * height > kMaxBitmapPixels) return nullptr;
  const bool indexed = bits == 1 || bits == 4 || bits == 8;
  if (!indexed && bits != 16 && bits != 24 && bits != 32) return nullptr;
  if (compression == 3 ? (bits != 16 && bits != 32) : compression != 0) return nullptr;
  if (compression == 0 && bits == 16) {
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  }
  if (compression == 0 && bits == 32) {
    masks[0] = 0x00FF0000;
    masks[1] = 0x0000FF00;
    masks[2] = 0x000000FF;
  }

  std::uint32_t tableCount = 0;
  if (indexed) {
    const std::uint32_t most = 1u << bits;
    // Zero colours used means a full table, for example 16 entries at 4 bits. A count above that
    // is refused, which also keeps the index within the 256-entry local table.
    tableCount = colorsUsed == 0 ? most : colorsUsed;
    if (tableCount > most) return nullptr;
  } else if (colorsUsed <= 256) {
    tableCount = colorsUsed;  // an optional table that the pixels do not use
  } else {
    return nullptr;
  }
  const std::uint64_t tableBytes = static_cast<std::uint64_t>(tableCount) * entrySize;
  // Rows are padded to 4 bytes. A 24-bit row 5 pixels wide has 120 bits: (120 + 31) / 32 = 4
  // words, so 16 bytes.
  const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bits + 31) / 32) * 4;
  const std::uint64_t pixelStart = offset + tableBytes;
  // This single check covers the colour table and all pixel rows, including the padding of the
  // last row, so the loops below read without further bounds tests.
  if (pixelStart + stride * static_cast<std::uint64_t>(height) > size) return nullptr;

  std::uint8_t table[256][3] = {};
  for (std::uint32_t i = 0; i < tableCount && indexed; ++i) {
    const std::uint8_t* e = data + offset + static_cast<std::size_t>(i) * entrySize;
    // Table entries are stored blue, green, red and are turned into RGB here.
    table[i][0] = e[2];
    table[i][1] = e[1];
    table[i][2] = e[0];
  }

  // The pixel vector starts zeroed, so pixels that are not written below stay black. The caller
  // owns the returned bitmap.
  auto* bitmap = new Bitmap(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
  for (std::int64_t y = 0; y < height; ++y) {
    // Output rows run top first: in a bottom-up bitmap 10 rows high, output row 0 comes from
    // stored row 9.
    const std::int64_t stored = bottomUp ? height - 1 - y : y;
    const std::uint8_t* row = data + pixelStart + static_cast<std::size_t>(stored) * stride;
    std::uint8_t* out = bitmap->m_rgb.data() + static_cast<std::size_t>(y * width) * 3;
    for (std::int64_t x = 0; x < width; ++x, out += 3) {
      if (indexed) {
        const std::uint64_t bit = static_cast<std::uint64_t>(x) * bits;
        const std::uint32_t byte = row[bit / 8];
        // The leftmost pixel occupies the highest bits of a byte. At 4 bits, pixel 2 starts at bit
        // 8 and takes byte 1 shifted right by 4; pixel 3 starts at bit 12 and takes the same byte
        // unshifted.
        const std::uint32_t index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        // An index past a shortened colour table leaves the pixel black.
        if (index < tableCount) std::memcpy(out, table[index], 3);
      } else if (bits == 24) {
        out[0] = row[x * 3 + 2];
        out[1] = row[x * 3 + 1];
        out[2] = row[x * 3];
      } else {
        const std::uint32_t pixel = bits == 16 ? ReadU16(row + x * 2) : ReadU32(row + x * 4);
        out[0] = MaskedChannel(pixel, masks[0]);
        out[1] = MaskedChannel(pixel, masks[1]);
        out[2] = MaskedChannel(pixel, masks[2]);
      }
    }
  }
  return bitmap;
}

bool StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                int sourceWidth, int sourceHeight, std::uint32_t rop) {
  if (dest == nullptr || source == nullptr || rop != SRCCOPY) return false;
  if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return false;
  Surface* to = dest->TargetSurface();
  if (to == nullptr) return true;
  const Bitmap* bitmap = source->m_bitmap;
  const Surface* from = source->TargetSurface();
  if (bitmap == nullptr && from == nullptr) return false;
  // Only the destination is clipped up front. The source position is still computed from the
  // unclipped x and y, so a partly hidden copy keeps its scale and alignment.
  const std::int64_t x0 = std::max<std::int64_t>(x, 0);
  const std::int64_t y0 = std::max<std::int64_t>(y, 0);
  const std::int64_t x1 = std::min<std::int64_t>(static_cast<std::int64_t>(x) + width, to->Width());
  const std::int64_t y1 = std::min<std::int64_t>(static_cast<std::int64_t>(y) + height, to->Height());
  for (std::int64_t dy = y0; dy < y1; ++dy) {
    // Rounds down to the nearest earlier source row: scaling 5 rows to 10, destination row 7 reads
    // source row 7 * 5 / 10 = 3. The 64-bit difference keeps the product from overflowing.
    const std::int64_t py = sy + (dy - y) * sourceHeight / height;
    std::uint8_t* row = to->Pixels() + dy * to->Pitch();
    for (std::int64_t dx = x0; dx < x1; ++dx) {
      const std::int64_t px = sx + (dx - x) * sourceWidth / width;
      if (from != nullptr) {
        // Destination pixels whose source lies outside the surface keep their old value. Indices
        // are copied as they are, without a colour lookup.
        if (px >= 0 && py >= 0 && px < from->Width() && py < from->Height())
          row[dx] = from->Pixels()[py * from->Pitch() + px];
      } else if (px >= 0 && py >= 0 && px < bitmap->m_width && py < bitmap->m_height) {
        // Bitmap pixels are true colours, so each one is matched to the destination's palette; the
        // bounds test above keeps PixelAt's black fallback from being drawn.
        row[dx] = dest->IndexOf(bitmap->PixelAt(static_cast<std::int32_t>(px), static_cast<std::int32_t>(py)));
      }
    }
  }
  return true;
}

}  // namespace platform
