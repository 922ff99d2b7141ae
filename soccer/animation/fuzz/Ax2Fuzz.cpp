// Feeds arbitrary bytes to the AX2 reader as one description (header and
// body), then plays a cursor over whatever loaded.
#include <cstddef>
#include <cstdint>

#include "soccer/animation/AnimPos.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/graphics/Stream.h"
#include "soccer/geometry/Vector3.h"

namespace {

// A stream over bytes in memory, read like a resource.
class MemoryStream : public CStream {
 public:
  MemoryStream(const std::uint8_t* data, std::size_t size) {
    m_data = data;
    m_remaining = std::uint32_t(size);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::uint8_t empty = 0;
  MemoryStream stream(size != 0 ? data : &empty, size);
  CAnimation animation;
  if (ReadAnimation(animation, stream, nullptr) && animation.IsValid()) {
    const CView* view = animation.GetDirection(animation.GetDirectionCount() - 1);
    CAnimPos cursor(&animation, view->m_direction[0], view->m_direction[1], 0, 1.0);
    Vector3 position;
    for (int i = 0; i < 50; ++i) cursor.Advance(37 * i, position);
  }
  return 0;
}
