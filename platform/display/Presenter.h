#pragma once
// The seam between the 8-bit display and whatever shows its pictures: the SDL
// window in the game, nothing (or a kept copy for screenshots) in tests and the
// headless simulator. A flip hands the front picture and the palette in force.
#include <array>
#include <cstdint>

namespace platform {

struct PaletteColor {
  std::uint8_t r = 0, g = 0, b = 0;
};

using Palette256 = std::array<PaletteColor, 256>;

class IPresenter {
 public:
  virtual ~IPresenter() = default;
  // Shows one picture of palette indices (rows of `pitch` bytes) through `palette`.
  virtual void Present(const std::uint8_t* indices, int pitch, int width, int height,
                       const Palette256& palette) = 0;
};

// The presenter the display flips to; null until the front door installs one
// (flips then go nowhere, which is what tests and the simulator want).
void SetPresenter(IPresenter* presenter);
IPresenter* GetPresenter();

}  // namespace platform
