#include "tools/assetgen/Preview.h"

#include <filesystem>

#include "tools/assetgen/DataSet.h"
#include "tools/assetgen/Interface.h"
#include "tools/assetgen/Palette.h"
#include "tools/assetgen/Pitch.h"
#include "tools/assetgen/Png.h"

namespace assetgen {

namespace {

// Two sample kits: red shirts, white shorts, red socks with light skin and
// blond hair; blue shirts, black shorts, white socks with dark skin and black hair.
struct SampleKit {
  int shirt, shorts, socks, skin, hair;
};
constexpr SampleKit kSamples[2] = {{1, 7, 1, 0, 3}, {3, 0, 7, 1, 0}};

// One animation's contact sheet: a row per direction, a column per frame,
// shadow and figure drawn at their hot spots on grass, in both sample kits.
Image8 AnimationSheet(const BuiltAnimation& a, const Palette& palette) {
  const std::size_t F = a.ax2.frames.size(), D = a.ax2.directions.size();
  int cellW = 8, above = 8, below = 8;
  for (const Ax2Visual& v : a.ax2.visuals) {
    cellW = std::max({cellW, 2 * v.figure.hotX + 4, 2 * (v.figure.source.Width() - v.figure.hotX) + 4, 2 * (v.shadow.source.Width() + 2)});
    above = std::max({above, v.figure.hotY + 2, v.shadow.hotY + 2});
    below = std::max({below, v.figure.source.Height() - v.figure.hotY + 2, v.shadow.source.Height() - v.shadow.hotY + 2});
  }
  int cellH = above + below;
  Image8 out(int(F) * cellW * 2 + 8, int(D) * cellH, pal::kApron);
  for (int k = 0; k < 2; ++k) {
    auto table = FigureTable(palette, kSamples[k].shirt, kSamples[k].shorts, kSamples[k].socks, kSamples[k].skin, kSamples[k].hair);
    int x0 = k * (int(F) * cellW + 8);
    for (std::size_t d = 0; d < D; ++d)
      for (std::size_t f = 0; f < F; ++f) {
        const Ax2Visual& v = a.ax2.Visual(f, d);
        int cx = x0 + int(f) * cellW + cellW / 2, cy = int(d) * cellH + above;
        out.Fill(Rect{x0 + int(f) * cellW, int(d) * cellH, x0 + int(f + 1) * cellW - 1, int(d + 1) * cellH - 1},
                 ((f + d) & 1) ? pal::kGrassA + 1 : pal::kGrassB + 1);
        Image8 sh = a.sheet.Crop(v.shadow.source);
        out.Blit(sh, cx - v.shadow.hotX, cy - v.shadow.hotY, pal::kTransparent);
        Image8 fig = a.sheet.Crop(v.figure.source);
        for (int y = 0; y < fig.Height(); ++y)
          for (int x = 0; x < fig.Width(); ++x) {
            std::uint8_t p = fig.At(x, y);
            if (p != pal::kTransparent) out.Set(cx - v.figure.hotX + x, cy - v.figure.hotY + y, table[p]);
          }
        // The hot spot, for checking where the figure stands.
        out.Set(cx, cy + 1, pal::kUiRed);
      }
  }
  return out;
}

}  // namespace

bool WritePreviews(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const Palette palette = MatchPalette();
  bool ok = true;
  Image8 pitch = PaintPitch();
  ok &= WritePng(dir + "/pitch.png", pitch, palette);
  StaticSheet sheet = MakeStaticSheet();
  ok &= WritePng(dir + "/static.png", sheet.image, palette, pal::kTransparent);
  ok &= WritePng(dir + "/gamepaused.png", MakeGamePaused(), palette, pal::kTransparent);
  ok &= WritePng(dir + "/splash.png", MakeSplash(), palette, pal::kTransparent);
  // The palette itself, 16 x 16 swatches.
  Image8 swatches(256, 256, 0);
  for (int i = 0; i < 256; ++i) swatches.Fill(Rect{(i % 16) * 16, (i / 16) * 16, (i % 16) * 16 + 16, (i / 16) * 16 + 16}, std::uint8_t(i));
  ok &= WritePng(dir + "/palette.png", swatches, palette);
  for (const BuiltAnimation& a : BuildAnimations()) {
    std::string base = a.spec.ax2.substr(0, a.spec.ax2.find('.'));
    ok &= WritePng(dir + "/anim-" + base + ".png", AnimationSheet(a, palette), palette);
  }
  return ok;
}

}  // namespace assetgen
