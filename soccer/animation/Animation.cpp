/*
 * Builds animations and answers what is asked of them: frames, directions and pictures by index,
 * the direction nearest to a facing, drawing and hit tests. ReadBody takes directions, then
 * frames, then visuals from the stream, and marks the whole valid only at the end; a failure goes
 * through Fail, which empties it. There is also a table of animations by id and a simple animation
 * filled from code, frame by frame.
 */
#include "soccer/animation/Animation.h"

#include <cmath>
#include <cstring>

#include "soccer/graphics/Stream.h"
#include "soccer/graphics/Surface.h"

// Compares the squared length with 1, so lengths from about 0.995 to 1.005 pass. (0.6, 0.8) gives
// 1; (0, 0) and undefined numbers fail.
bool IsUnitDirection(double dx, double dy) { return std::fabs(dx * dx + dy * dy - 1.0) < 0.01; }

namespace {

constexpr std::uint16_t kTagAnimation = 0x1001;
constexpr std::uint16_t kTagFrame = 0x1101;
constexpr std::uint16_t kTagDirection = 0x1201;
constexpr std::uint16_t kTagImage = 0x1301;       // followed by one skipped u32
constexpr std::uint16_t kTagImageShort = 0x1302;  // without it
constexpr std::uint16_t kTagVisual = 0x1401;      // followed by one skipped u32
constexpr std::uint16_t kTagVisualShort = 0x1402;

// A frame moves a figure by a stride, not by a hundred metres.
constexpr double kMaxDisplacement = 1000.0;  // tenths of a metre

// Little-endian reads; false on a short read.
bool ReadBytes(CStream& s, void* buffer, std::uint32_t count) {
  return std::int64_t(s.Read(buffer, count)) == std::int64_t(count);
}

bool ReadU16(CStream& s, std::uint16_t& v) {
  std::uint8_t b[2];
  if (!ReadBytes(s, b, 2)) return false;
  v = std::uint16_t(b[0] | (b[1] << 8));
  return true;
}

bool ReadU32(CStream& s, std::uint32_t& v) {
  std::uint8_t b[4];
  if (!ReadBytes(s, b, 4)) return false;
  v = std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) |
      (std::uint32_t(b[3]) << 24);
  return true;
}

bool ReadDouble(CStream& s, double& v) {
  std::uint8_t b[8];
  if (!ReadBytes(s, b, 8)) return false;
  std::uint64_t bits = 0;
  // Gathers the bits from the highest byte down, so the byte order of the machine does not matter;
  // memcpy then turns them into a double without an illegal pointer cast.
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | b[i];
  std::memcpy(&v, &bits, sizeof v);
  return true;
}

// Rectangles and hot spots are stored as u32 and held as int32: a value from
// 0x80000000 on is a negative offset (a hot spot outside its picture, a hit
// area reaching beyond it). Any value is taken; the hit tests work in 64 bits
// and the drawing primitive clips and refuses rectangles outside the sheet.
bool ReadPixel(CStream& s, std::int32_t& v) {
  std::uint32_t raw = 0;
  if (!ReadU32(s, raw)) return false;
  v = std::int32_t(raw);
  return true;
}

bool ReadPixelRect(CStream& s, PixelRect& r) {
  return ReadPixel(s, r.left) && ReadPixel(s, r.top) && ReadPixel(s, r.right) &&
         ReadPixel(s, r.bottom);
}

// Rectangle and hot spot are both in sheet pixels. With position x 100, left 20, right 52 and hot
// spot 36 the picture covers x 84 to 115; 116 is already outside.
bool InRect(PixelPoint point, PixelPoint position, const PixelRect& rect, PixelPoint hotSpot) {
  const std::int64_t left = std::int64_t(position.x) + rect.left - hotSpot.x;
  const std::int64_t right = std::int64_t(position.x) + rect.right - hotSpot.x;
  const std::int64_t top = std::int64_t(position.y) + rect.top - hotSpot.y;
  const std::int64_t bottom = std::int64_t(position.y) + rect.bottom - hotSpot.y;
  return left <= point.x && point.x < right && top <= point.y && point.y < bottom;
}

}  // namespace

bool CView::IsValid() const {
  return (m_flags & kValidBit) != 0 && IsUnitDirection(m_direction[0], m_direction[1]);
}

void CImage::Draw(const CDrawTarget& target, int x, int y, int /*layer*/,
                  const std::uint8_t* table) const {
  if (m_surface == nullptr || !*m_surface) return;
  const platform::Rect rect{m_source.left, m_source.top, m_source.right, m_source.bottom};
  DrawImage(target, *m_surface, rect, m_hotSpot.x, m_hotSpot.y, m_colorKey, x, y, table);
}

bool CImage::HitTest(PixelPoint point, PixelPoint position) const {
  return InRect(point, position, m_source, m_hotSpot);
}

bool CAnimImage::Load(CStream& stream, CBitmapSurface* sheet) {
  std::uint16_t tag = 0;
  if (!ReadU16(stream, tag)) return false;
  std::uint32_t skipped = 0;
  if (tag == kTagImage) {
    if (!ReadU32(stream, skipped)) return false;
  } else if (tag != kTagImageShort) {
    return false;
  }
  // Read into locals first, so a short block leaves the image as it was.
  PixelRect source;
  PixelPoint hotSpot;
  if (!ReadPixelRect(stream, source) || !ReadPixel(stream, hotSpot.x) || !ReadPixel(stream, hotSpot.y))
    return false;
  m_source = source;
  m_hotSpot = hotSpot;
  // The image keeps the sheet object rather than its display surface, so it
  // follows the sheet when that is released and created again.
  m_surface = sheet != nullptr && *sheet ? sheet : nullptr;
  m_colorKey = sheet != nullptr ? sheet->m_colorKey : kNoColorKey;
  return true;
}

void CAnimVisual::Draw(const CDrawTarget& target, int x, int y, int layer,
                       const std::uint8_t* table) const {
  if (layer == 0) {
    m_figure.Draw(target, x, y, layer, table);
  } else if (layer == 1) {
    m_shadow.Draw(target, x, y, layer, table);
  }
}

bool CAnimVisual::HitTest(PixelPoint point, PixelPoint position) const {
  return InRect(point, position, m_hitRect, m_figure.m_hotSpot);
}

bool CAnimVisual::Load(CStream& stream, CBitmapSurface* sheet) {
  std::uint16_t tag = 0;
  if (!ReadU16(stream, tag)) return false;
  std::uint32_t skipped = 0;
  if (tag == kTagVisual) {
    if (!ReadU32(stream, skipped)) return false;
  } else if (tag != kTagVisualShort) {
    return false;
  }
  // On failure the visual may be left half filled; CAnimation::ReadBody then clears them all.
  return ReadPixelRect(stream, m_hitRect) && m_figure.Load(stream, sheet) &&
         m_shadow.Load(stream, sheet);
}

// ---------------------------------------------------------------------------

bool CAnimation::IsValid() const {
  // A successful ReadBody is not enough: zero counts or a layer count other than 2 can be read but
  // are not valid here.
  return (m_flags & kValidBit) != 0 && m_frameCount != 0 && m_directionCount != 0 &&
         m_layerCount == 2 && m_frames.size() == m_frameCount &&
         m_directions.size() == m_directionCount &&
         m_visuals.size() == std::size_t(m_frameCount) * m_directionCount;
}

const CFrame* CAnimation::GetFrame(std::uint32_t i) const {
  return i < m_frames.size() ? &m_frames[i] : nullptr;
}

const CView* CAnimation::GetDirection(std::uint32_t i) const {
  return i < m_directions.size() ? &m_directions[i] : nullptr;
}

const CVisual* CAnimation::GetVisual(std::uint32_t frame, std::uint32_t direction) const {
  if (frame >= m_frameCount || direction >= m_directionCount) return nullptr;
  // Visuals lie direction by direction: with 8 frames, frame 3 of direction 2 is number 19.
  // Without the range test above, frame 8 of direction 0 would answer frame 0 of direction 1.
  return GetVisualAt(direction * m_frameCount + frame);
}

const CVisual* CAnimation::GetVisualAt(std::uint32_t i) const {
  return i < m_visuals.size() ? &m_visuals[i] : nullptr;
}

// Compares squared distances between the vectors, which for unit vectors picks the smallest angle.
// For (0.6, 0.8), direction (1, 0) gives 0.8 and (0, 1) only 0.4, so the latter wins. On a tie the
// lower index stays.
int CAnimation::FindDirection(double dx, double dy) const {
  int best = -1;
  double bestDistance = 0.0;
  for (std::size_t i = 0; i < m_directions.size(); ++i) {
    const double ex = dx - m_directions[i].m_direction[0];
    const double ey = dy - m_directions[i].m_direction[1];
    const double distance = ex * ex + ey * ey;
    if (best < 0 || distance < bestDistance) {
      best = int(i);
      bestDistance = distance;
    }
  }
  return best;
}

// Pointers handed out earlier by the accessors are invalid after this. The last error is left
// alone, so ReadBody and Fail set it themselves.
void CAnimation::Clear() {
  m_flags = 0;
  m_frameCount = 0;
  m_directionCount = 0;
  m_layerCount = 0;
  m_defaultDuration = 0;
  m_frames.clear();
  m_frames.shrink_to_fit();
  m_directions.clear();
  m_directions.shrink_to_fit();
  m_visuals.clear();
  m_visuals.shrink_to_fit();
}

// Keeps the pointer, not a copy, so the text must outlive the animation, as a string literal does.
bool CAnimation::Fail(const char* why) {
  Clear();
  m_lastError = why;
  return false;
}

bool CAnimation::ReadBody(CStream& stream, CBitmapSurface* sheet) {
  Clear();
  m_lastError = "";
  std::uint16_t tag = 0;
  if (!ReadU16(stream, tag) || tag != kTagAnimation) return Fail("no animation block");
  std::uint32_t flags = 0, directions = 0, frames = 0, layers = 0, duration = 0;
  if (!ReadU32(stream, flags) || !ReadU32(stream, directions) || !ReadU32(stream, frames) ||
      !ReadU32(stream, layers) || !ReadU32(stream, duration))
    return Fail("short animation block");
  // Checked before anything is allocated. The product needs its own limit: 64 directions of 1024
  // frames pass the single limits but would make 65536 visuals, against 8192 allowed.
  if (directions > kMaxDirections || frames > kMaxFrames ||
      std::uint64_t(directions) * frames > kMaxVisuals)
    return Fail("too many directions or frames");

  m_directions.resize(directions);
  for (CAnimView& view : m_directions) {
    if (!ReadU16(stream, tag) || tag != kTagDirection) return Fail("bad direction block");
    if (!ReadU32(stream, view.m_flags) || !ReadDouble(stream, view.m_direction[0]) ||
        !ReadDouble(stream, view.m_direction[1]))
      return Fail("short direction block");
    if (!IsUnitDirection(view.m_direction[0], view.m_direction[1]))
      return Fail("direction is not a unit vector");
    view.m_flags |= kValidBit;
  }

  m_frames.resize(frames);
  for (CAnimFrame& frame : m_frames) {
    if (!ReadU16(stream, tag) || tag != kTagFrame) return Fail("bad frame block");
    if (!ReadU32(stream, frame.m_flags)) return Fail("short frame block");
    // The range test is written as a negation so that an undefined number, which compares false
    // with everything, fails too.
    for (double& d : frame.m_displacement) {
      if (!ReadDouble(stream, d)) return Fail("short frame block");
      // Undefined or absurd strides would carry the figure off the pitch
      // picture and beyond what a pixel position can hold.
      if (!(std::fabs(d) <= kMaxDisplacement)) return Fail("frame displacement out of range");
    }
    if (!ReadU32(stream, frame.m_duration) || !ReadU32(stream, frame.m_reserved))
      return Fail("short frame block");
    frame.m_flags |= kValidBit;
  }

  // The stream holds them in the order GetVisual counts: all frames of the first direction, then
  // those of the next.
  m_visuals.resize(std::size_t(directions) * frames);
  for (CAnimVisual& visual : m_visuals) {
    if (!visual.Load(stream, sheet)) return Fail("bad visual block");
  }

  // The counts and the valid bit are set only now; until then GetVisual answers null and IsValid
  // false.
  m_flags = flags | kValidBit;
  m_directionCount = directions;
  m_frameCount = frames;
  m_layerCount = layers;
  m_defaultDuration = duration;
  return true;
}

// ---------------------------------------------------------------------------

namespace {
// Does not own its entries. It is zeroed before any constructor runs, so animations that are
// global objects can register themselves at start-up.
CAnimationID* g_animationTable[256] = {};
}

// Only the low 8 bits count: 0x105 registers as 5, though Find(0x105) answers null. A second
// animation with the same id takes over the entry.
CAnimationID::CAnimationID(std::uint32_t id) : m_id(id & 0xFF) { g_animationTable[m_id] = this; }

CAnimationID::~CAnimationID() {
  // An animation whose entry was taken over by a later one must not remove that one.
  if (g_animationTable[m_id] == this) g_animationTable[m_id] = nullptr;
}

CAnimationID* CAnimationID::Find(std::uint32_t id) { return id < 256 ? g_animationTable[id] : nullptr; }

// ---------------------------------------------------------------------------

CSimpleAnimation::CSimpleAnimation(std::uint32_t flags, std::uint32_t frameCount,
                                   std::uint32_t defaultDuration)
    : m_flags(flags & ~kValidBit),
      m_frameCount(frameCount),
      m_defaultDuration(defaultDuration),
      m_frames(frameCount),
      m_images(frameCount) {
  // The view is valid from the start, but the animation is not: the valid bit was masked out of
  // the given flags and waits for Add.
  m_view.m_flags = kValidBit;
  m_view.m_direction = {0.0, -1.0};
}

bool CSimpleAnimation::IsValid() const {
  return (m_flags & kValidBit) != 0 && m_frameCount != 0 && m_frames.size() == m_frameCount &&
         m_view.IsValid() && m_images.size() == m_frameCount;
}

const CFrame* CSimpleAnimation::GetFrame(std::uint32_t i) const {
  return i < m_frames.size() ? &m_frames[i] : nullptr;
}

const CView* CSimpleAnimation::GetDirection(std::uint32_t i) const {
  return i == 0 ? &m_view : nullptr;
}

const CVisual* CSimpleAnimation::GetVisual(std::uint32_t frame, std::uint32_t direction) const {
  return direction == 0 ? GetVisualAt(frame) : nullptr;
}

const CVisual* CSimpleAnimation::GetVisualAt(std::uint32_t i) const {
  return i < m_images.size() ? &m_images[i] : nullptr;
}

bool CSimpleAnimation::Add(const CFrame& frame, const CImage& image) {
  if (m_added < 0 || std::uint32_t(m_added) >= m_frameCount) return false;
  m_frames[m_added] = frame;
  m_frames[m_added].m_flags |= kValidBit;
  m_images[m_added] = image;
  ++m_added;
  // With 3 frames the third call makes the animation valid and a fourth is refused; with a count
  // of 0 no frame is accepted and it never becomes valid.
  if (std::uint32_t(m_added) == m_frameCount) m_flags |= kValidBit;
  return true;
}

void CSimpleAnimation::Reset() {
  m_flags &= ~kValidBit;
  // The vectors keep their size, so Add can fill them again at once; other flags, such as looping,
  // stay set.
  for (CFrame& frame : m_frames) frame = CFrame();
  for (CImage& image : m_images) image = CImage();
  m_added = 0;
}
