/*
 * Moves, draws and hit-tests sprites by converting between pitch positions and picture points, and
 * walks the match's list of them. Update lets the cursor change the position, DepthSort then
 * orders the list by it, and DrawAll and HitTest rely on that order from opposite ends. A sprite
 * added or moved after the sort keeps its old place in the list until the next one.
 */
#include "soccer/animation/Sprite.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "soccer/animation/TeamColours.h"

CSprite::CSprite(const Vector3& position, std::uint32_t flags, const std::uint8_t* colourTable,
                 const CAnimationBase* animation, double dx, double dy, double timeScale)
    : m_flags(flags),
      m_position(position),
      m_cursor(animation, dx, dy, 0, timeScale),
      m_colourMap(colourTable) {}

CSprite::CSprite(const Vector3& position, std::uint32_t flags, const std::uint8_t* colourTable)
    : m_flags(flags), m_position(position), m_colourMap(colourTable) {}

void CSprite::PlaceAtPicturePoint(int px, int py) {
  // A picture point alone does not fix a pitch position, so the sprite's own height selects the
  // plane; z stays unchanged.
  const Vector3 p = PictureToPitch(PicturePoint{px, py}, m_position.z);
  m_position.x = p.x;
  m_position.y = p.y;
}

void CSprite::PlaceAt(const Vector3& position) { m_position = position; }

void CSprite::MoveByPixels(int dx, int dy) {
  // Projecting to whole pixels and back would shift the position slightly even for a zero offset.
  if (dx == 0 && dy == 0) return;
  PicturePoint p = PitchToPicture(m_position);
  // A position far off the picture projects to the ends of int; stay there.
  auto add = [](int a, int b) {
    // Summed in 64 bits because int could overflow: INT_MAX + 5 is clamped back to INT_MAX.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
  };
  p.x = add(p.x, dx);
  p.y = add(p.y, dy);
  const Vector3 moved = PictureToPitch(p, m_position.z);
  m_position.x = moved.x;
  m_position.y = moved.y;
}

void CSprite::MoveBy(const Vector3& delta) { m_position += delta; }

void CSprite::Update(std::int32_t ms) { m_cursor.Advance(ms, m_position); }

bool CSprite::IsValid() const { return m_cursor.IsValid(); }

void CSprite::Draw(const CDrawTarget& target, int layer, const std::uint8_t* table) const {
  if (IsHidden()) return;
  if (layer == 0) {
    const PicturePoint p = PitchToPicture(m_position);
    m_cursor.Draw(target, p.x, p.y, 0, table != nullptr ? table : m_colourMap);
  } else if (layer == 1) {
    // Height 0 keeps the shadow on the grass while the figure rises. The sprite's own colours are
    // not used as a fallback here.
    const PicturePoint p = PitchToPicture(Vector3(m_position.x, m_position.y, 0.0));
    m_cursor.Draw(target, p.x, p.y, 1, table);
  }
}

bool CSprite::HitTest(const PicturePoint& point) const {
  if (IsHidden() || (m_flags & kSpritePickable) == 0) return false;
  const CVisual* visual = m_cursor.CurrentVisual();
  if (visual == nullptr) return false;
  const PicturePoint p = PitchToPicture(m_position);
  return visual->HitTest(PixelPoint{point.x, point.y}, PixelPoint{p.x, p.y});
}

// ---------------------------------------------------------------------------

CGate::CGate(const Vector3& position, const CImage* picture)
    : CSprite(position, 0, nullptr), m_picture(picture) {}

void CGate::Update(std::int32_t) {}

// Ignores the layer, so DrawAll draws a gate twice: among the shadows, then at its sorted place
// among the figures, over whatever is farther away.
void CGate::Draw(const CDrawTarget& target, int, const std::uint8_t*) const {
  if (IsHidden() || m_picture == nullptr) return;
  const PicturePoint p = PitchToPicture(m_position);
  m_picture->Draw(target, p.x, p.y, 0, g_GoalTable.data());
}

// ---------------------------------------------------------------------------

void CSprites::DeleteAll() {
  for (int i = m_count - 1; i >= 0; --i) {
    delete m_items[i];
    m_items[i] = nullptr;
  }
  m_count = 0;
}

void CSprites::UpdateAll(std::int32_t ms) {
  for (int i = 0; i < m_count; ++i) m_items[i]->Update(ms);
}

CSprite* CSprites::HitTest(const PicturePoint& point) const {
  for (int i = m_count - 1; i >= 0; --i) {
    if (m_items[i]->HitTest(point)) return m_items[i];
  }
  return nullptr;
}

void CSprites::DepthSort() {
  auto depth = [](const CSprite* s) {
    const double y = s->m_position.y;
    // Every comparison with NaN is false, which would stop the shifting below at that sprite;
    // infinity gives it a definite place at the front.
    return std::isnan(y) ? std::numeric_limits<double>::infinity() : y;
  };
  CSprite** items = m_items.get();
  // Depths 10, 30, 20 become 30, 10, 20 after the first pass and 30, 20, 10 after the second.
  for (int i = 1; i < m_count; ++i) {
    CSprite* sprite = items[i];
    const double y = depth(sprite);
    int j = i;
    // Only a strictly farther sprite moves ahead: equal depths keep their order.
    while (j > 0 && depth(items[j - 1]) < y) {
      items[j] = items[j - 1];
      --j;
    }
    items[j] = sprite;
  }
}

void CSprites::DrawAll(const CDrawTarget& target) const {
  for (int i = 0; i < m_count; ++i) m_items[i]->Draw(target, 1, nullptr);
  for (int i = 0; i < m_count; ++i) m_items[i]->Draw(target, 0, nullptr);
}
