// Animation and sprite costs of one match frame, and the colour tables of a
// match set-up.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/base/Rand.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/animation/Sprite.h"
#include "soccer/animation/TeamColours.h"
#include "soccer/animation/tests/Ax2Builder.h"
#include "soccer/graphics/Display.h"
#include "soccer/graphics/Library.h"
#include "tools/respack/PeWriter.h"

namespace {

constexpr int kDirections = 8;
constexpr int kFrames = 10;
constexpr std::uint32_t kSide = 32;

// A sheet of 32 x 32 figures: one column per frame, one row per direction and
// layer, painted with the reserved runs so that recolouring has work to do.
std::vector<std::uint8_t> SheetPixels(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> pixels(width * height);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint32_t u = x % kSide, v = y % kSide;
      const bool body = u > 8 && u < 24 && v > 2;
      pixels[y * width + x] = body ? std::uint8_t(16 + (u + v) % 80) : 254;
    }
  }
  return pixels;
}

ax2test::Description Running() {
  ax2test::Description d;
  d.flags = kAnimationLoops;
  d.directions.clear();
  const double s = 0.70710678118654752;
  const double dirs[kDirections][2] = {{1, 0}, {s, s}, {0, 1}, {-s, s}, {-1, 0}, {-s, -s}, {0, -1}, {s, -s}};
  for (const auto& dir : dirs) d.directions.push_back({dir[0], dir[1]});
  // Running on the spot: with a stride the figures would leave the view
  // after a few thousand iterations and the benchmark would draw nothing.
  d.frames.assign(kFrames, ax2test::Frame{kFrameJunction, 0.0, 0.0, 0.0, 40, 0});
  for (std::uint32_t dir = 0; dir < kDirections; ++dir) {
    for (std::uint32_t f = 0; f < kFrames; ++f) {
      ax2test::Visual v;
      v.hit[0] = 8;
      v.hit[2] = 24;
      v.hit[3] = 32;
      v.figure = {0x1302, f * kSide, dir * 2 * kSide, f * kSide + kSide, dir * 2 * kSide + kSide, 16, 30};
      v.shadow = {0x1302, f * kSide, (dir * 2 + 1) * kSide, f * kSide + kSide, (dir * 2 + 2) * kSide, 16, 24};
      d.visuals.push_back(v);
    }
  }
  return d;
}

// Everything a match frame draws with: display, back buffer, sheet and animation.
struct Scene {
  Scene() {
    g_DirectDraw.Create(0, platform::DDSCL_NORMAL);
    const std::uint32_t width = kFrames * kSide, height = kDirections * 2 * kSide;
    respack::PeWriter writer;
    writer.AddRcData("RUN.BX2", ax2test::Bx2(width, height, 254, SheetPixels(width, height)));
    writer.AddRcData("RUN.AX2", ax2test::Build(Running()));
    path = (std::filesystem::temp_directory_path() / "korvalen-animation-bench.dll").string();
    writer.Write(path);
    library = std::make_unique<CLibrary>(path.c_str());
    sheet = std::make_unique<CBitmapSurface>(*library, "RUN.BX2", platform::DDSCAPS_SYSTEMMEMORY);
    ready = platform::Succeeded(sheet->Create(g_DirectDraw)) &&
            LoadAnimation(animation, *library, "RUN.AX2", sheet.get()) &&
            platform::Succeeded(backBuffer.Create(g_DirectDraw)) &&
            platform::Succeeded(g_ScratchSurface.Create(g_DirectDraw));
    SetScratchSurface(&g_ScratchSurface);
    // The camera shows the middle of the pitch picture.
    target.m_surface = &backBuffer;
    target.m_clip = {0, 0, 640, 480};
    target.m_originX = 192;
    target.m_originY = 360;
    // A kit-like table: every colour moved, the transparent 254 kept.
    for (int i = 0; i < 254; ++i) table[i] = std::uint8_t((i + 7) % 254);
    table[254] = 254;
    table[255] = 255;
  }
  ~Scene() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }

  bool ready = false;
  std::string path;
  std::unique_ptr<CLibrary> library;
  std::unique_ptr<CBitmapSurface> sheet;
  CAnimation animation;
  CSurface backBuffer{platform::DDSCAPS_SYSTEMMEMORY, 640, 480, kNoColorKey};
  CDrawTarget target;
  std::uint8_t table[256];
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

// Pixels of the back buffer that are not colour 0.
int CountDrawn(CSurface& surface) {
  platform::SurfaceDesc desc;
  if (platform::Failed(surface->Lock(nullptr, &desc, platform::DDLOCK_WAIT, nullptr))) return 0;
  int n = 0;
  for (std::uint32_t y = 0; y < desc.height; ++y) {
    for (std::uint32_t x = 0; x < desc.width; ++x) n += desc.surface[y * desc.pitch + x] != 0;
  }
  surface->Unlock(nullptr);
  return n;
}

void BM_SpriteFrame64(benchmark::State& state) {
  Scene& scene = TheScene();
  if (!scene.ready) {
    state.SkipWithError("the scene could not be set up");
    return;
  }
  CSprites sprites;
  platform::SRand(7);
  // 64 figures spread over the visible part of the pitch, each in its own colours.
  for (int i = 0; i < CSprites::kCapacity; ++i) {
    const Vector3 position(-20.0 + 40.0 * platform::Rand() / 32768.0, 35.0 + 30.0 * platform::Rand() / 32768.0,
                           0.0);
    const double angle = 6.2831853078 * platform::Rand() / 32768.0;
    sprites.Append(new CSprite(position, kSpritePickable, scene.table, &scene.animation, std::cos(angle),
                               std::sin(angle), 1.0));
  }
  // The figures must really reach the back buffer, or the figure means nothing.
  ClearSurface(scene.backBuffer, 0);
  sprites.DrawAll(scene.target);
  if (CountDrawn(scene.backBuffer) < 64 * 100) {
    state.SkipWithError("the sprites were not drawn");
    sprites.DeleteAll();
    return;
  }
  const PicturePoint mouse{512, 600};
  for (auto _ : state) {
    sprites.UpdateAll(16);
    benchmark::DoNotOptimize(sprites.HitTest(mouse));
    sprites.DrawAll(scene.target);
  }
  sprites.DeleteAll();
}
BENCHMARK(BM_SpriteFrame64)->Unit(benchmark::kMicrosecond);

void BM_MatchColourTables(benchmark::State& state) {
  std::vector<std::uint8_t> palette(256 * 4);
  platform::SRand(11);
  for (std::uint8_t& b : palette) b = std::uint8_t(platform::Rand() & 0xFF);
  const PaletteRange range{palette.data(), 0, 254};
  const TeamKits home{{1, 7, 1, 0}, {6, 0, 6, 0}, {7, 1, 7, 0}, {2, 2, 2, 0}};
  const TeamKits away{{3, 7, 3, 0}, {5, 0, 5, 0}, {7, 3, 7, 0}, {4, 4, 4, 0}};
  const TeamKits referee{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
  std::vector<ColourTable> players(40);
  for (auto _ : state) {
    BuildPaletteTables(range);
    const TeamTables teams[2] = {BuildTeamTables(home, range), BuildTeamTables(away, range)};
    ColourTable refereeTable = BuildRefereeTable(referee, range);
    refereeTable = BuildPlayerTable(refereeTable, range, 0, 1);
    for (int i = 0; i < 40; ++i) {
      const TeamTables& team = teams[i / 20];
      players[i] = BuildPlayerTable(i % 20 == 0 ? team.keeper : team.field, range, std::uint8_t(i % 4),
                                    std::uint8_t(i % 6));
    }
    benchmark::DoNotOptimize(players.data());
    benchmark::DoNotOptimize(refereeTable.data());
  }
}
BENCHMARK(BM_MatchColourTables)->Unit(benchmark::kMicrosecond);

}  // namespace
