#include "tools/assetgen/Preview.h"

#include <filesystem>

#include "tools/assetgen/Interface.h"
#include "tools/assetgen/Palette.h"
#include "tools/assetgen/Pitch.h"
#include "tools/assetgen/Png.h"

namespace assetgen {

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
  return ok;
}

}  // namespace assetgen
