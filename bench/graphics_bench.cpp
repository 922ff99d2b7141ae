// Drawing and loading pictures: the visible part of the pitch, a colour-keyed
// figure with and without recolouring, and inflating a compressed picture.
#include <benchmark/benchmark.h>

#include <memory>

#include "soccer/graphics/Display.h"
#include "soccer/graphics/Gdi.h"
#include "soccer/graphics/Surface.h"
#include "soccer/graphics/tests/PictureFixtures.h"

using namespace fixtures;

namespace {

// Measures picture drawing, picture loading and GDI text on surfaces that the benchmarks share.
// The first call of TheScene creates the display, packs generated pictures into a library and
// creates the surfaces from it; later calls return the same scene. The benchmarks then draw to its
// back buffer, except the loading one, which creates and releases a surface of its own.
platform::WindowHandle g_window = 1;

// The display, a 640 x 480 back buffer, the four pitch tiles (1024 x 1200 in
// all), a 64 x 64 figure and a compressed 1024 x 256 picture.
struct Scene {
  std::unique_ptr<CLibrary> library;
  CSurface back{0, 640, 480, kNoColorKey};
  std::unique_ptr<CBitmapSurface> tiles[4];
  std::unique_ptr<CBitmapSurface> figure;
  std::uint8_t table[256];

  Scene() {
    g_DirectDraw.Create(g_window, 0x13);
    g_DirectDraw->SetDisplayMode(640, 480, 8);
    std::vector<Item> items;
    static const char* names[4] = {"FIELD0.BX2", "FIELD1.BX2", "FIELD2.BX2", "FIELD3.BX2"};
    for (int k = 0; k < 4; ++k) {
      Bx2 tile;
      tile.flags = 1;
      tile.width = 1024;
      // The first three tiles take 3 * 256 = 768 rows, which leaves 432 for the last.
      tile.height = k < 3 ? 256 : 1200 - 3 * 256;
      tile.transparent = 254;
      tile.pixels = PatternPixels(tile.width, tile.height);
      items.push_back({names[k], MakeBx2(tile)});
    }
    Bx2 fig;
    fig.width = fig.height = 64;
    fig.transparent = 254;
    fig.pixels = PatternPixels(64, 64);
    // The row length of 64 is not a multiple of 3, so the holes shift from row to row, and no
    // opaque run within a row is longer than two pixels.
    for (std::size_t i = 0; i < fig.pixels.size(); i += 3) fig.pixels[i] = 254;  // a third transparent
    items.push_back({"FIGURE.BX2", MakeBx2(fig)});
    Bx2 big;
    big.flags = 1;
    big.width = 1024;
    big.height = 256;
    big.pixels = PatternPixels(1024, 256);
    items.push_back({"BIG.BX2", MakeBx2(big)});
    library = MakeLibrary(items);
    back.Create(g_DirectDraw);
    for (int k = 0; k < 4; ++k) {
      tiles[k] = std::make_unique<CBitmapSurface>(*library, names[k]);
      tiles[k]->Create(g_DirectDraw);
    }
    figure = std::make_unique<CBitmapSurface>(*library, "FIGURE.BX2", platform::DDSCAPS_SYSTEMMEMORY);
    figure->Create(g_DirectDraw);
    g_ScratchSurface.Create(g_DirectDraw);
    SetScratchSurface(&g_ScratchSurface);
    for (int i = 0; i < 256; ++i) table[i] = static_cast<std::uint8_t>(i ^ 0x20);
    // The exclusive or has just turned 254 into 222; this puts the entry back, so that the
    // transparent colour maps to itself.
    table[254] = 254;
  }
};

Scene& TheScene() {
  // Never deleted, so its destructor does not run among those of the global objects at program
  // exit.
  static Scene* scene = new Scene();
  return *scene;
}

void BM_DrawVisiblePitch(benchmark::State& state) {
  Scene& s = TheScene();
  // The view is centred on the 1024 x 1200 picture: (1024 - 640) / 2 = 192 and (1200 - 480) / 2 =
  // 360. Rows 360 to 839 are visible, so tile 0 with rows 0 to 255 lies wholly outside.
  CDrawTarget target{&s.back, {0, 0, 640, 480}, 192, 360};
  for (auto _ : state) {
    for (int k = 0; k < 4; ++k) {
      const platform::Rect whole{0, 0, static_cast<std::int32_t>(s.tiles[k]->m_width),
                                 static_cast<std::int32_t>(s.tiles[k]->m_height)};
      DrawImage(target, *s.tiles[k], whole, 0, 0, s.tiles[k]->m_colorKey, 0, 256 * k);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_DrawVisiblePitch);

void BM_KeyedFigure64(benchmark::State& state) {
  Scene& s = TheScene();
  CDrawTarget target{&s.back, {0, 0, 640, 480}, 0, 0};
  for (auto _ : state) {
    DrawImage(target, *s.figure, {0, 0, 64, 64}, 32, 60, 254, 300, 200);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_KeyedFigure64);

void BM_KeyedFigure64Recoloured(benchmark::State& state) {
  Scene& s = TheScene();
  CDrawTarget target{&s.back, {0, 0, 640, 480}, 0, 0};
  for (auto _ : state) {
    // Differs from BM_KeyedFigure64 only in the table, so the gap between the two times is the
    // cost of recolouring.
    DrawImage(target, *s.figure, {0, 0, 64, 64}, 32, 60, 254, 300, 200, s.table);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_KeyedFigure64Recoloured);

void BM_LoadCompressedBx2_1024x256(benchmark::State& state) {
  Scene& s = TheScene();
  CBitmapSurface picture(*s.library, "BIG.BX2");
  for (auto _ : state) {
    picture.Create(g_DirectDraw);
    picture.Release();
  }
  // Counts the 262,144 bytes of the inflated picture, not its compressed size.
  state.SetBytesProcessed(state.iterations() * 1024 * 256);
}
BENCHMARK(BM_LoadCompressedBx2_1024x256);

}  // namespace

namespace {

// The player label: a font, a pen and a brush made and deleted in each call,
// a box and a name on the back buffer.
void BM_PlayerLabel(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) {
    platform::HDC dc = nullptr;
    if (s.back->GetDC(&dc) != platform::DD_OK) break;
    CFont font("Verdana", 12, 0x20, 0, 400);
    CPen pen(platform::PS_SOLID, 1, 0xFFFFFF);
    CBrush brush(platform::BS_SOLID, platform::RGB(0, 96, 0), 0);
    platform::HGDIOBJ oldFont = platform::SelectObject(dc, font);
    platform::HGDIOBJ oldPen = platform::SelectObject(dc, pen);
    platform::HGDIOBJ oldBrush = platform::SelectObject(dc, brush);
    platform::Rectangle(dc, 300, 200, 380, 216);
    // Lets the brush's green show between the letters instead of a filled text background.
    platform::SetBkMode(dc, platform::TRANSPARENT);
    platform::SetTextColor(dc, 0xFFFFFF);
    platform::TextOutA(dc, 304, 202, "M\xC3\xBCller", -1);
    // The old objects go back in first, because font, pen and brush are destroyed at the end of
    // this block and a GDI object must not be deleted while it is selected into a device context.
    platform::SelectObject(dc, oldFont);
    platform::SelectObject(dc, oldPen);
    platform::SelectObject(dc, oldBrush);
    s.back->ReleaseDC(dc);
  }
}
BENCHMARK(BM_PlayerLabel);

}  // namespace
