// Loads arbitrary bytes as an ACT palette.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>

#include "platform/display/Gdi.h"
#include "soccer/graphics/Display.h"
#include "soccer/graphics/tests/PictureFixtures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static platform::WindowHandle window = 1;
  static const bool ready = [] {
    g_DirectDraw.Create(window, 0x13);
    return true;
  }();
  (void)ready;
  // The library writer refuses what no library can hold (an empty item):
  // such inputs are not pictures to try.
  std::unique_ptr<CLibrary> library;
  try {
    library = fixtures::MakeLibrary({{"PALETTE.ACT", fixtures::Bytes(data, data + size)}});
  } catch (const std::exception&) {
    return 0;
  }
  CDirectDrawPalette palette;
  if (palette.Load(*library, "PALETTE.ACT", g_DirectDraw) == platform::DD_OK)
    palette->NearestIndex(platform::RGB(data[0], data[size / 2], data[size - 1]));
  return 0;
}
