// Loads arbitrary bytes as a BX2 picture (and, as the fallback would, as a
// Windows bitmap of the same name) into a surface.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>

#include "soccer/graphics/Display.h"
#include "soccer/graphics/Gdi.h"
#include "soccer/graphics/tests/PictureFixtures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static platform::WindowHandle window = 1;
  static const bool ready = [] {
    g_DirectDraw.Create(window, 0x13);
    g_DirectDraw->SetDisplayMode(640, 480, 8);
    return true;
  }();
  (void)ready;
  fixtures::Bytes bytes(data, data + size);
  // The library writer refuses what no library can hold (an empty item):
  // such inputs are not pictures to try.
  std::unique_ptr<CLibrary> library;
  try {
    library = fixtures::MakeLibrary({{"PIC.BX2", bytes}, {"DIB", bytes, true}});
  } catch (const std::exception&) {
    return 0;
  }
  CBitmapSurface picture(*library, "PIC.BX2");
  if (picture.Create(g_DirectDraw) == platform::DD_OK) {
    picture->MarkLost();
    picture.RestoreIfLost();
  }
  CBitmapSurface bitmap(*library, "DIB");
  bitmap.Create(g_DirectDraw);
  return 0;
}
