#include "tools/assetgen/Preview.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>

#include "tools/assetgen/DataSet.h"
#include "tools/assetgen/FrontEnd.h"
#include "tools/assetgen/GameUi.h"
#include "tools/assetgen/Interface.h"
#include "tools/assetgen/IntroVideo.h"
#include "tools/assetgen/Music.h"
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

// A match scene: the view over the near goal with the goal pictures, corner
// flags, the ball and players of both sample kits standing on the pitch, as
// the game composes them (shadows first, far figures first).
Image8 Scene(const std::vector<BuiltAnimation>& anims, const Palette& palette) {
  Image8 pitch = PaintPitch();
  const int camX = 191, camY = 720;
  Image8 view = pitch.Crop(Rect{camX, camY, camX + 640, camY + 480});
  auto find = [&](const char* name) -> const BuiltAnimation& {
    for (const auto& a : anims)
      if (a.spec.ax2 == name) return a;
    return anims.front();
  };
  struct Figure {
    const char* anim;
    double x, y, dx, dy;
    int frame, kit;
  };
  const double s = 0.7071;
  const Figure figures[] = {
      {"GKIDLE.AX2", 0, 2.0, 0, 1, 2, 0},        {"RUN.AX2", -8, 16, 0, -1, 1, 1},       {"RUNWITHBALL.AX2", 6, 20, -s, -s, 3, 1},
      {"SLOWRUN.AX2", 3, 11, s, -s, 5, 0},      {"IDLE.AX2", -16, 9, 1, 0, 0, 0},       {"SIDESPLITEASY.AX2", 9, 24, -1, 0, 12, 0},
      {"HEADSHOT.AX2", -3, 30, 0, -1, 21, 1},   {"WALK.AX2", 20, 13, -1, 0, 2, 1},      {"PASS.AX2", -12, 26, s, s, 6, 0},
      {"REFERCARD.AX2", 14, 31, -s, -s, 10, 2}, {"LeftJumpLo.AX2", -9, 3.5, 0, 1, 8, 0}};
  struct Placed {
    const Figure* f;
    const BuiltAnimation* a;
    int d;
  };
  std::vector<Placed> placed;
  for (const Figure& f : figures) {
    const BuiltAnimation& a = find(f.anim);
    int best = 0;
    double bestDist = 1e9;
    for (std::size_t d = 0; d < a.ax2.directions.size(); ++d) {
      double ex = a.ax2.directions[d].dx - f.dx, ey = a.ax2.directions[d].dy - f.dy;
      if (ex * ex + ey * ey < bestDist) {
        bestDist = ex * ex + ey * ey;
        best = int(d);
      }
    }
    placed.push_back({&f, &a, best});
  }
  std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.f->y > b.f->y; });
  // Referee in black, the two sample kits for the players.
  const SampleKit kits[3] = {kSamples[0], kSamples[1], {0, 0, 0, 2, 2}};
  auto draw = [&](const BuiltAnimation& a, const Ax2Image& im, double x, double y, const std::uint8_t* table) {
    PicturePixel p = PitchToPicture(x, y);
    Image8 pic = a.sheet.Crop(im.source);
    for (int j = 0; j < pic.Height(); ++j)
      for (int i = 0; i < pic.Width(); ++i) {
        std::uint8_t c = pic.At(i, j);
        if (c != pal::kTransparent) view.Set(p.x - camX - im.hotX + i, p.y - camY - im.hotY + j, table ? table[c] : c);
      }
  };
  for (const Placed& pl : placed) draw(*pl.a, pl.a->ax2.Visual(std::size_t(pl.f->frame), std::size_t(pl.d)).shadow, pl.f->x, pl.f->y, nullptr);
  for (const Placed& pl : placed) {
    const SampleKit& k = kits[pl.f->kit];
    auto table = FigureTable(palette, k.shirt, k.shorts, k.socks, k.skin, k.hair);
    draw(*pl.a, pl.a->ax2.Visual(std::size_t(pl.f->frame), std::size_t(pl.d)).figure, pl.f->x, pl.f->y, table.data());
  }
  // The near goal over everything, and the corner flags.
  const BuiltAnimation& flag = find("FLAG.AX2");
  for (double x : {-32.0, 32.0}) {
    draw(flag, flag.ax2.Visual(2, 0).shadow, x, 0, nullptr);
    draw(flag, flag.ax2.Visual(2, 0).figure, x, 0, nullptr);
  }
  StaticSheet sheet = MakeStaticSheet();
  for (const SheetImage& im : sheet.images)
    if (im.name == "goal near") {
      PicturePixel p = PitchToPicture(0, 0);
      view.Blit(sheet.image.Crop(im.rect), p.x - camX - im.anchorX, p.y - camY - im.anchorY, pal::kTransparent);
    }
  return view;
}

// Eight moments of the intro at half size, four to a row.
bool WriteIntroSheet(const std::string& path) {
  const VideoSpec spec = IntroSpec();
  constexpr double kMoments[] = {0.5, 1.3, 2.0, 3.0, 3.8, 4.4, 5.0, 6.0};
  const int w = spec.width / 2, h = spec.height / 2;
  std::vector<std::uint32_t> sheet(std::size_t(w) * 4 * std::size_t(h) * 2, 0);
  std::vector<std::uint32_t> picture;
  for (int k = 0; k < 8; ++k) {
    const int index = std::min(IntroPictureCount() - 1, int(kMoments[k] * spec.framesPerSecond));
    PaintIntroPicture(index, picture);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        sheet[std::size_t((k / 4) * h + y) * std::size_t(w * 4) + std::size_t((k % 4) * w + x)] =
            picture[std::size_t(2 * y) * std::size_t(spec.width) + std::size_t(2 * x)];
  }
  return WriteRgbPng(path, w * 4, h * 2, sheet);
}

// A transition as it stands `ms` after it started: its background with every
// element's frame of that moment at its hot spot.
Image8 TransitionAt(const FrontEndSet& set, const char* background, const std::vector<std::string>& elements, int ms) {
  Image8 out = *FindFrontEndPicture(set, background);
  for (const std::string& name : elements) {
    for (const FrontEndElement& e : set.elements) {
      if (e.name != name) continue;
      const std::size_t frame = std::min<std::size_t>(std::size_t(ms) / e.animation.defaultDuration, e.animation.frames.size() - 1);
      const Ax2Image& im = e.animation.Visual(frame, 0).figure;
      out.Blit(e.picture.Crop(im.source), e.x - im.hotX, e.y - im.hotY, 254);
    }
  }
  return out;
}

// The menus: every background and button picture, and the main menu's and
// the credits' in-transitions a third of the way.
bool WriteFrontEndPreviews(const std::string& dir) {
  const FrontEndSet set = MakeFrontEnd();
  bool ok = true;
  for (const FrontEndPicture& p : set.pictures) {
    std::string base = p.name.substr(0, p.name.find('.'));
    ok &= WritePng(dir + "/fe-" + base + ".png", p.image, set.palette, 254);
  }
  ok &= WritePng(dir + "/fe-mainin0-mid.png",
                 TransitionAt(set, "TRANSITION0.BX2",
                              {"M_IN_TITLE", "M_IN_LOGO0", "M_IN_LOGO1", "M_IN_FRIENDLY", "M_IN_MULTIPLAYER",
                               "M_IN_AUTO", "M_IN_KADEREDOR", "M_IN_QUIT"},
                              220),
                 set.palette);
  ok &= WritePng(dir + "/fe-creditsin-mid.png",
                 TransitionAt(set, "TRANSITION1.BX2",
                              {"CR_IN_TITLE", "CR_IN_PRODUCTION", "CR_IN_1STRIP", "CR_IN_2STRIP", "CR_IN_3STRIP",
                               "CR_IN_4STRIP", "CR_IN_WWW", "M_IN_QUIT"},
                              330),
                 set.palette);
  Image8 swatches(256, 256, 0);
  for (int i = 0; i < 256; ++i) swatches.Fill(Rect{(i % 16) * 16, (i / 16) * 16, (i % 16) * 16 + 16, (i / 16) * 16 + 16}, std::uint8_t(i));
  ok &= WritePng(dir + "/fe-palette.png", swatches, set.palette);
  return ok;
}

// A music track's waveform: a column per slice of time, the left channel above
// the right, each drawn from its lowest to its highest sample, with a tick at
// every ten seconds.
Image8 Waveform(const std::vector<std::int16_t>& stereo) {
  constexpr int kWidth = 1200, kHalf = 100;
  Image8 out(kWidth, 2 * kHalf + 1, pal::kBlack);
  const std::size_t frames = stereo.size() / 2;
  for (int x = 0; x < kWidth; ++x) {
    const std::size_t from = frames * std::size_t(x) / kWidth, to = frames * std::size_t(x + 1) / kWidth;
    for (int c = 0; c < 2; ++c) {
      int lo = 0, hi = 0;
      for (std::size_t i = from; i < to; ++i) {
        lo = std::min<int>(lo, stereo[2 * i + std::size_t(c)]);
        hi = std::max<int>(hi, stereo[2 * i + std::size_t(c)]);
      }
      const int mid = c == 0 ? kHalf / 2 : kHalf + kHalf / 2;
      out.Line(x, mid - hi * (kHalf / 2 - 1) / 32768, x, mid - lo * (kHalf / 2 - 1) / 32768, pal::kUiGreen);
    }
    if (std::size_t(x) * frames / kWidth / (10 * kMusicRate) != std::size_t(x + 1) * frames / kWidth / (10 * kMusicRate))
      out.Line(x, 0, x, 2 * kHalf, pal::kGrey0 + 3);
  }
  out.Line(0, kHalf, kWidth - 1, kHalf, pal::kGrey0 + 2);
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
  ok &= WriteIntroSheet(dir + "/intro.png");
  for (int t = 1; t <= kMusicTracks; ++t)
    ok &= WritePng(dir + "/music-track" + std::to_string(t) + ".png", Waveform(MakeMusicTrack(t)), palette);
  std::vector<BuiltAnimation> anims = BuildAnimations();
  ok &= WritePng(dir + "/scene.png", Scene(anims, palette), palette);
  for (const BuiltAnimation& a : anims) {
    std::string base = a.spec.ax2.substr(0, a.spec.ax2.find('.'));
    ok &= WritePng(dir + "/anim-" + base + ".png", AnimationSheet(a, palette), palette);
  }
  ok &= WriteFrontEndPreviews(dir);
  // The in-game dialogs: every picture of GAMEUI.DLL.
  std::vector<GameUiPicture> gameUi;
  std::string error;
  if (!MakeGameUi(&gameUi, &error)) {
    std::fprintf(stderr, "assetgen: %s\n", error.c_str());
    return false;
  }
  // The darkening behind a dialog, as the game computes it: every colour
  // halved, then the nearest of the palette.
  std::array<std::uint8_t, 256> dark{};
  for (int i = 0; i < 256; ++i) {
    const Rgb& c = palette[std::size_t(i)];
    dark[std::size_t(i)] = std::uint8_t(FindNearest(palette, ::Rgb{c.r / 2.0, c.g / 2.0, c.b / 2.0}));
  }
  for (const GameUiPicture& p : gameUi) {
    const std::string base = p.name.substr(0, p.name.find('.'));
    ok &= WritePng(dir + "/ui-" + base + ".png", p.image, palette, pal::kTransparent);
    if (p.image.Width() < 200) continue;
    // A background as it stands over the darkened pitch.
    Image8 over = pitch.Crop(Rect{200, 300, 200 + p.image.Width(), 300 + p.image.Height()});
    for (int y = 0; y < over.Height(); ++y)
      for (int x = 0; x < over.Width(); ++x) over.Set(x, y, dark[over.At(x, y)]);
    over.Blit(p.image, 0, 0, pal::kTransparent);
    ok &= WritePng(dir + "/ui-over-pitch-" + base + ".png", over, palette);
  }
  return ok;
}

}  // namespace assetgen
