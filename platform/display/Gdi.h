#pragma once
// GDI-like drawing onto the 8-bit surfaces of the display: pens, brushes,
// fonts and bitmaps as objects selected into a surface's device context, text
// output and rectangles. Colours are 0x00BBGGRR values as in GDI; they are
// written as the index of the nearest colour of the surface's palette.
//
// Fonts are asked for by face name and mapped onto installed fonts ("Verdana"
// -> DejaVu Sans, "MS Sans Serif" -> Liberation Sans or DejaVu Sans, "Courier
// New" -> Nimbus Mono PS or FreeMono, Courier-style faces with a plain zero,
// else Liberation Mono or DejaVu Sans Mono) and rendered with SDL2_ttf
// without anti-aliasing, as text on a 256-colour display was. Texts are UTF-8;
// a text that is not valid UTF-8 is read as Windows-1252 (the team database's
// names are stored that way).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/DirectDraw.h"

namespace platform {

using COLORREF = std::uint32_t;
constexpr COLORREF RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
         (static_cast<COLORREF>(b) << 16);
}
constexpr std::uint8_t GetRValue(COLORREF c) { return static_cast<std::uint8_t>(c); }
constexpr std::uint8_t GetGValue(COLORREF c) { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t GetBValue(COLORREF c) { return static_cast<std::uint8_t>(c >> 16); }
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

// Pen styles, brush styles, background modes.
constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;
constexpr std::uint32_t BS_SOLID = 0;
constexpr std::uint32_t BS_NULL = 1;
constexpr std::uint32_t BS_HOLLOW = BS_NULL;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Font weights, pitch and family.
constexpr std::int32_t FW_DONTCARE = 0;
constexpr std::int32_t FW_NORMAL = 400;
constexpr std::int32_t FW_SEMIBOLD = 600;
constexpr std::int32_t FW_BOLD = 700;
constexpr std::uint8_t DEFAULT_PITCH = 0x0;
constexpr std::uint8_t FIXED_PITCH = 0x1;
constexpr std::uint8_t VARIABLE_PITCH = 0x2;
constexpr std::uint8_t FF_ROMAN = 0x10;
constexpr std::uint8_t FF_SWISS = 0x20;
constexpr std::uint8_t FF_MODERN = 0x30;

// DrawText formats.
constexpr std::uint32_t DT_TOP = 0x0;
constexpr std::uint32_t DT_LEFT = 0x0;
constexpr std::uint32_t DT_CENTER = 0x1;
constexpr std::uint32_t DT_RIGHT = 0x2;
constexpr std::uint32_t DT_VCENTER = 0x4;
constexpr std::uint32_t DT_BOTTOM = 0x8;
constexpr std::uint32_t DT_WORDBREAK = 0x10;
constexpr std::uint32_t DT_SINGLELINE = 0x20;
constexpr std::uint32_t DT_EXPANDTABS = 0x40;
constexpr std::uint32_t DT_NOCLIP = 0x100;
constexpr std::uint32_t DT_CALCRECT = 0x400;
constexpr std::uint32_t DT_NOPREFIX = 0x800;

// Raster operation of StretchBlt.
constexpr std::uint32_t SRCCOPY = 0x00CC0020;

struct LogBrush {
  std::uint32_t style = BS_SOLID;
  COLORREF color = 0;
  std::uintptr_t hatch = 0;
};

struct LogFont {
  std::int32_t height = 0;
  std::int32_t width = 0;
  std::int32_t escapement = 0;
  std::int32_t orientation = 0;
  std::int32_t weight = 0;
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strikeOut = 0;
  std::uint8_t charSet = 0;
  std::uint8_t outPrecision = 0;
  std::uint8_t clipPrecision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitchAndFamily = 0;
  char faceName[32] = {};
};

struct Size {
  std::int32_t cx = 0, cy = 0;
};

enum class GdiKind { Pen, Brush, Font, Bitmap };

// A GDI object; the handle types of the game are pointers to these.
class GdiObject {
 public:
  explicit GdiObject(GdiKind kind) : m_kind(kind) {}
  virtual ~GdiObject() = default;
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  GdiKind Kind() const { return m_kind; }

 private:
  GdiKind m_kind;
};

class Pen final : public GdiObject {
 public:
  Pen(int style, int width, COLORREF color)
      : GdiObject(GdiKind::Pen), m_style(style), m_width(width), m_color(color) {}
  int m_style;
  int m_width;
  COLORREF m_color;
};

class Brush final : public GdiObject {
 public:
  explicit Brush(const LogBrush& log) : GdiObject(GdiKind::Brush), m_log(log) {}
  LogBrush m_log;
};

class FontFace;  // the rendered face behind a font, opened on first use

class Font final : public GdiObject {
 public:
  explicit Font(const LogFont& log) : GdiObject(GdiKind::Font), m_log(log) {}
  ~Font() override;
  LogFont m_log;
  // The installed file this font maps to (empty when no font file is found).
  std::string FilePath() const;
  FontFace* Face() const;

 private:
  mutable FontFace* m_face = nullptr;
  mutable bool m_resolved = false;
};

// A device-independent bitmap, kept as 24-bit RGB rows, top row first.
class Bitmap final : public GdiObject {
 public:
  Bitmap(std::int32_t width, std::int32_t height)
      : GdiObject(GdiKind::Bitmap), m_width(width), m_height(height),
        m_rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {}
  std::int32_t m_width;
  std::int32_t m_height;
  std::vector<std::uint8_t> m_rgb;
  COLORREF PixelAt(std::int32_t x, std::int32_t y) const;
};

using HGDIOBJ = GdiObject*;
using HPEN = Pen*;
using HBRUSH = Brush*;
using HFONT = Font*;
using HBITMAP = Bitmap*;
using HDC = DeviceContext*;

HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateBrushIndirect(const LogBrush* brush);
HFONT CreateFontIndirectA(const LogFont* font);
// Deletes a pen, brush, font or bitmap; false for none or one selected into a
// device context.
bool DeleteObject(HGDIOBJ object);
// Reads a font's LOGFONT back; false for anything else.
bool GetFontObject(HFONT font, LogFont* log);

// The largest bitmap accepted from a resource (each pixel is kept as RGB).
constexpr std::int32_t kMaxBitmapSide = 16384;
constexpr std::int64_t kMaxBitmapPixels = 16ll << 20;

// A bitmap from a packed DIB (BITMAPINFOHEADER or BITMAPCOREHEADER, colour
// table, pixels), the way Windows stores RT_BITMAP resources. 1, 4, 8, 24 and
// 32 bits per pixel, uncompressed or BI_BITFIELDS; null for anything else or
// for data that ends early.
HBITMAP CreateBitmapFromDib(const std::uint8_t* data, std::size_t size);

// A device context. Either a surface's (Surface::GetDC) or a memory context
// (CreateCompatibleDC) that draws nothing but can hold a bitmap for StretchBlt.
class DeviceContext {
 public:
  explicit DeviceContext(Surface* surface);
  ~DeviceContext();
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  Surface* TargetSurface() const { return m_surface; }
  HPEN m_pen;
  HBRUSH m_brush;
  HFONT m_font;
  HBITMAP m_bitmap = nullptr;
  COLORREF m_textColor = RGB(0, 0, 0);
  COLORREF m_bkColor = RGB(255, 255, 255);
  int m_bkMode = OPAQUE;
  // The palette index of a colour on this context's surface.
  std::uint8_t IndexOf(COLORREF color) const;

 private:
  Surface* m_surface;
};

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
// The GDI defaults: black pen, white brush, the system font.
HGDIOBJ GetStockPen();
HGDIOBJ GetStockBrush();
HGDIOBJ GetStockFont();

// Text `count` bytes long (-1, or a count past the end: up to the terminating
// zero) with the cell's top left corner at (x, y), in the text colour; OPAQUE
// fills the cell first.
bool TextOutA(HDC dc, int x, int y, const char* text, int count);
bool GetTextExtentPoint32A(HDC dc, const char* text, int count, Size* size);
// Text laid out in a rectangle (formats DT_*); returns the height drawn or,
// with DT_CALCRECT, measured (and the rectangle grown or shrunk to fit).
int DrawTextA(HDC dc, const char* text, int count, Rect* rect, std::uint32_t format);
// A rectangle outlined with the pen and filled with the brush; the right and
// bottom edges are outside, as in GDI.
bool Rectangle(HDC dc, int left, int top, int right, int bottom);
int FillRect(HDC dc, const Rect* rect, HBRUSH brush);

HDC CreateCompatibleDC(HDC dc);
bool DeleteDC(HDC dc);
// Copies (nearest-neighbour scaling) a rectangle of the source context's
// bitmap or surface onto the destination surface through its palette.
bool StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                int sourceWidth, int sourceHeight, std::uint32_t rop);

// Decodes a text for output: UTF-8 when valid, else Windows-1252.
std::u32string DecodeText(const char* text, std::size_t length);

}  // namespace platform
