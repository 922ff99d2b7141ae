#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/display/Gdi.h"

using namespace platform;

namespace {

// A display with one 64 x 32 surface whose palette has a few distinct colours
// on a grey ramp, so that "nearest colour" has one right answer.
struct Canvas {
  DirectDraw* dd = nullptr;
  Surface* surface = nullptr;
  Palette* palette = nullptr;
  HDC dc = nullptr;

  explicit Canvas(std::uint32_t w = 64, std::uint32_t h = 32) {
    EXPECT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DD_OK);
    SurfaceDesc desc;
    desc.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.width = w;
    desc.height = h;
    EXPECT_EQ(dd->CreateSurface(&desc, &surface, nullptr), DD_OK);
    PaletteEntry entries[256];
    for (int i = 0; i < 256; ++i)
      entries[i] = {static_cast<std::uint8_t>(i / 2), static_cast<std::uint8_t>(i / 2),
                    static_cast<std::uint8_t>(i / 2), PC_NOCOLLAPSE};
    entries[200] = {250, 250, 250, PC_NOCOLLAPSE};  // nearest to white
    entries[201] = {250, 10, 10, PC_NOCOLLAPSE};    // nearest to red
    entries[202] = {0, 96, 0, PC_NOCOLLAPSE};       // the label green
    EXPECT_EQ(dd->CreatePalette(DDPCAPS_8BIT, entries, &palette, nullptr), DD_OK);
    EXPECT_EQ(surface->SetPalette(palette), DD_OK);
    EXPECT_EQ(surface->GetDC(&dc), DD_OK);
  }
  ~Canvas() {
    if (dc != nullptr) surface->ReleaseDC(dc);
    palette->Release();
    surface->Release();
    dd->Release();
  }
  std::uint8_t At(int x, int y) const { return surface->Pixels()[y * surface->Pitch() + x]; }
  std::map<int, int> Histogram() const {
    std::map<int, int> h;
    for (std::uint32_t y = 0; y < surface->Height(); ++y)
      for (std::uint32_t x = 0; x < surface->Width(); ++x) ++h[At(static_cast<int>(x), static_cast<int>(y))];
    return h;
  }
};

HFONT MakeFont(const char* face, int height, std::uint8_t pitch, int weight = 400) {
  LogFont log;
  log.height = height;
  log.weight = weight;
  log.pitchAndFamily = pitch;
  std::strncpy(log.faceName, face, sizeof(log.faceName) - 1);
  return CreateFontIndirectA(&log);
}

void Put32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + i] = static_cast<std::uint8_t>(x >> (8 * i));
}

// A packed DIB as RT_BITMAP stores it: BITMAPINFOHEADER, colour table, rows.
std::vector<std::uint8_t> Dib(int width, int height, int bits,
                              const std::vector<std::uint32_t>& table,
                              const std::vector<std::uint8_t>& rowsBottomUp) {
  std::vector<std::uint8_t> v(40 + table.size() * 4);
  Put32(v, 0, 40);
  Put32(v, 4, static_cast<std::uint32_t>(width));
  Put32(v, 8, static_cast<std::uint32_t>(height));
  v[12] = 1;
  v[14] = static_cast<std::uint8_t>(bits);
  Put32(v, 32, static_cast<std::uint32_t>(table.size()));
  for (std::size_t i = 0; i < table.size(); ++i) Put32(v, 40 + i * 4, table[i]);
  v.insert(v.end(), rowsBottomUp.begin(), rowsBottomUp.end());
  return v;
}

}  // namespace

TEST(Text, IsDrawnInTheNearestPaletteColour) {
  Canvas c;
  HFONT font = MakeFont("Verdana", 16, FF_SWISS);
  ASSERT_FALSE(font->FilePath().empty()) << "no font file found for Verdana";
  SelectObject(c.dc, font);
  SetTextColor(c.dc, RGB(255, 0, 0));
  SetBkMode(c.dc, TRANSPARENT);
  ASSERT_TRUE(TextOutA(c.dc, 2, 2, "Tor!", -1));
  auto h = c.Histogram();
  EXPECT_GT(h[201], 10);           // red ink, in the palette's nearest entry
  EXPECT_EQ(h[0] + h[201], 64 * 32);  // and nothing else
  SelectObject(c.dc, GetStockFont());
  DeleteObject(font);
}

TEST(Text, OpaqueModeFillsTheCellAndCountCutsTheText) {
  Canvas c;
  HFONT font = MakeFont("Courier New", 16, FF_MODERN | FIXED_PITCH, 700);
  HGDIOBJ old = SelectObject(c.dc, font);
  Size whole, cut;
  ASSERT_TRUE(GetTextExtentPoint32A(c.dc, "ABC12345", -1, &whole));
  ASSERT_TRUE(GetTextExtentPoint32A(c.dc, "ABC12345", 5, &cut));
  EXPECT_EQ(whole.cy, 16);  // a positive height is the whole cell
  EXPECT_LT(cut.cx, whole.cx);
  EXPECT_EQ(cut.cx * 8, whole.cx * 5);  // fixed pitch
  SetBkMode(c.dc, OPAQUE);
  SetBkColor(c.dc, RGB(0, 96, 0));
  SetTextColor(c.dc, RGB(255, 255, 255));
  ASSERT_TRUE(TextOutA(c.dc, 0, 0, "ABC12345", 5));
  EXPECT_EQ(c.At(0, 0), 202);  // the background of the cell
  EXPECT_EQ(c.At(cut.cx - 1, 15), 202);
  EXPECT_EQ(c.At(cut.cx + 1, 1), 0);  // nothing beyond the five characters
  EXPECT_GT(c.Histogram()[200], 10);
  SelectObject(c.dc, old);
  DeleteObject(font);
}

TEST(Text, DrawTextAlignsInItsRectangleAndClips) {
  Canvas c(100, 40);
  HFONT font = MakeFont("MS Sans Serif", 12, FF_SWISS);
  SelectObject(c.dc, font);
  SetBkMode(c.dc, TRANSPARENT);
  SetTextColor(c.dc, RGB(255, 255, 255));
  Size size;
  ASSERT_TRUE(GetTextExtentPoint32A(c.dc, "Wechsel", -1, &size));

  struct Case {
    std::uint32_t format;
    int expectedLeft;  // first column with ink, give or take the glyph's side bearing
  } cases[] = {
      {DT_SINGLELINE | DT_VCENTER, 10},
      {DT_SINGLELINE | DT_VCENTER | DT_CENTER, 10 + (80 - size.cx) / 2},
      {DT_SINGLELINE | DT_VCENTER | DT_RIGHT, 90 - size.cx},
  };
  for (const Case& k : cases) {
    std::memset(c.surface->Pixels(), 0, c.surface->Pitch() * c.surface->Height());
    Rect r{10, 5, 90, 35};
    DrawTextA(c.dc, "Wechsel", -1, &r, k.format);
    int left = 100, top = 40, bottom = -1;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 100; ++x)
        if (c.At(x, y) == 200) {
          left = std::min(left, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    SCOPED_TRACE(k.format);
    EXPECT_NEAR(left, k.expectedLeft, 2);
    EXPECT_GE(top, 5 + (30 - 12) / 2);  // vertically centred
    EXPECT_LE(bottom, 5 + (30 - 12) / 2 + 12);
  }
  // The rectangle clips: nothing outside it.
  std::memset(c.surface->Pixels(), 0, c.surface->Pitch() * c.surface->Height());
  Rect narrow{0, 0, 8, 40};
  DrawTextA(c.dc, "Wechsel", -1, &narrow, DT_SINGLELINE);
  for (int y = 0; y < 40; ++y)
    for (int x = 8; x < 100; ++x) ASSERT_EQ(c.At(x, y), 0);
  Rect calc{0, 0, 0, 0};
  EXPECT_EQ(DrawTextA(c.dc, "Wechsel", -1, &calc, DT_SINGLELINE | DT_CALCRECT), 12);
  EXPECT_EQ(calc.right, size.cx);
  SelectObject(c.dc, GetStockFont());
  DeleteObject(font);
}

TEST(Text, FacesMapOntoInstalledFonts) {
  struct Case {
    const char* face;
    std::uint8_t pitch;
    int weight;
    const char* fileHas;
  } cases[] = {
      {"Verdana", FF_SWISS, 400, "DejaVuSans"},
      {"verdana", FF_SWISS, 700, "DejaVuSans-Bold"},
      {"MS Sans Serif", FF_SWISS, 400, "LiberationSans"},
      {"Courier New", FF_MODERN, 700, "NimbusMonoPS-Bold"},
      {"No Such Face", FF_MODERN | FIXED_PITCH, 400, "Mono"},
  };
  for (const Case& k : cases) {
    HFONT font = MakeFont(k.face, 14, k.pitch, k.weight);
    EXPECT_NE(font->FilePath().find(k.fileHas), std::string::npos) << k.face << " -> " << font->FilePath();
    DeleteObject(font);
  }
}

// The scoreboard's bold zero must not read as an eight: its middle is empty,
// where a dotted or slashed zero has ink.
TEST(Text, TheScoreboardsZeroIsPlain) {
  for (const char* face : {"Courier New", "DejaVu Sans Mono"}) {
    Canvas c(32, 24);
    HFONT font = MakeFont(face, 16, FF_MODERN | FIXED_PITCH, 700);
    SelectObject(c.dc, font);
    SetBkMode(c.dc, TRANSPARENT);
    SetTextColor(c.dc, RGB(255, 255, 255));
    ASSERT_TRUE(TextOutA(c.dc, 4, 2, "0", 1));
    int left = 32, right = -1, top = 24, bottom = -1;
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 32; ++x) {
        if (c.At(x, y) == 0) continue;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
    ASSERT_GT(right, left) << face;
    int middle = 0;
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    for (int y = cy - 1; y <= cy + 1; ++y) {
      for (int x = cx - 1; x <= cx + 1; ++x) middle += c.At(x, y) != 0;
    }
    // The dotted zero of DejaVu Sans Mono shows that the test sees a dot.
    if (std::string(face) == "Courier New") {
      EXPECT_EQ(middle, 0) << font->FilePath();
    } else {
      EXPECT_GT(middle, 0) << font->FilePath();
    }
    SelectObject(c.dc, GetStockFont());
    DeleteObject(font);
  }
}

TEST(Text, DecodesUtf8AndFallsBackToWindows1252) {
  EXPECT_EQ(DecodeText("M\xC3\xBC" "ller", 7), U"M\u00FCller");
  EXPECT_EQ(DecodeText("M\xFCller", 6), U"M\u00FCller");  // a team database name
  EXPECT_EQ(DecodeText("\x80" "5", 2), U"\u20AC" "5");
  EXPECT_EQ(DecodeText("A\xC3", 2), U"A");  // a count that cuts a character off
}

TEST(Boxes, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  Canvas c;
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  LogBrush lb{BS_SOLID, RGB(0, 96, 0), 0};
  HBRUSH brush = CreateBrushIndirect(&lb);
  HGDIOBJ oldPen = SelectObject(c.dc, pen);
  HGDIOBJ oldBrush = SelectObject(c.dc, brush);
  ASSERT_TRUE(Rectangle(c.dc, 2, 3, 10, 8));
  EXPECT_EQ(c.At(2, 3), 200);
  EXPECT_EQ(c.At(9, 7), 200);   // right and bottom edges are inside ...
  EXPECT_EQ(c.At(10, 8), 0);    // ... but the given corner is not
  EXPECT_EQ(c.At(5, 5), 202);
  EXPECT_TRUE(Rectangle(c.dc, -100, -100, 1000, 1000));  // clipped, no crash
  SelectObject(c.dc, oldPen);
  SelectObject(c.dc, oldBrush);
  // Deleting an object that is still selected is deferred until it is let go.
  SelectObject(c.dc, pen);
  EXPECT_TRUE(DeleteObject(pen));
  SelectObject(c.dc, oldPen);  // freed here (ASan would see a leak or a double free)
  DeleteObject(brush);
}

TEST(Bitmaps, DibsOf8And24BitsStretchThroughTheNearestColour) {
  // 2 x 2, 8 bits: red, white / white, red (rows stored bottom up, padded to 4).
  auto dib8 = Dib(2, 2, 8, {0x00FA0A0A, 0x00FFFFFF},
                  {1, 0, 0, 0, /* bottom row */ 0, 1, 0, 0});
  HBITMAP b8 = CreateBitmapFromDib(dib8.data(), dib8.size());
  ASSERT_NE(b8, nullptr);
  EXPECT_EQ(b8->m_width, 2);
  EXPECT_EQ(b8->PixelAt(0, 0), RGB(0xFA, 0x0A, 0x0A));  // top row = last stored row
  // 24 bits, top down (negative height).
  std::vector<std::uint8_t> rows = {10, 10, 250, 250, 250, 250, 0, 0,
                                    250, 250, 250, 10, 10, 250, 0, 0};
  auto dib24 = Dib(2, -2, 24, {}, rows);
  HBITMAP b24 = CreateBitmapFromDib(dib24.data(), dib24.size());
  ASSERT_NE(b24, nullptr);
  EXPECT_EQ(b24->PixelAt(0, 0), RGB(250, 10, 10));

  Canvas c;
  HDC memory = CreateCompatibleDC(c.dc);
  HGDIOBJ old = SelectObject(memory, b24);
  ASSERT_TRUE(StretchBlt(c.dc, 0, 0, 4, 4, memory, 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(c.At(0, 0), 201);
  EXPECT_EQ(c.At(1, 1), 201);  // doubled
  EXPECT_EQ(c.At(2, 0), 200);
  EXPECT_EQ(c.At(3, 3), 201);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(b8);
  DeleteObject(b24);
}

TEST(Bitmaps, BadDibsAreRefused) {
  auto good = Dib(2, 2, 8, {0, 0xFFFFFF}, {1, 0, 0, 0, 0, 1, 0, 0});
  struct Case {
    const char* what;
    std::size_t at;  // byte to change, or the size to cut to when value < 0
    int value;
  } cases[] = {
      {"short pixels", good.size() - 1, -1},
      {"short header", 20, -1},
      {"unknown header size", 0, 41},
      {"two planes", 12, 2},
      {"5 bits per pixel", 14, 5},
      {"RLE8", 16, 1},
      {"colour table larger than 256", 33, 1},
      {"width 0", 4, 0},
  };
  for (const Case& k : cases) {
    std::vector<std::uint8_t> v = good;
    if (k.value < 0) v.resize(k.at);
    else v[k.at] = static_cast<std::uint8_t>(k.value);
    EXPECT_EQ(CreateBitmapFromDib(v.data(), v.size()), nullptr) << k.what;
  }
  HBITMAP ok = CreateBitmapFromDib(good.data(), good.size());
  EXPECT_NE(ok, nullptr);
  DeleteObject(ok);
}
