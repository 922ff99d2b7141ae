#pragma once
// Sprites: everything that stands on the pitch and is drawn from pitch
// coordinates (ball, players, goalkeepers, referee, corner flags, goal
// pictures), and the list of up to 64 sprites of one match that the frame
// walks to update them, to sort them far to near, to find the one under the
// mouse and to draw them back to front with every shadow under every figure.
#include <cstdint>

#include "soccer/animation/AnimPos.h"
#include "soccer/graphics/Array.h"
#include "soccer/geometry/Projection.h"
#include "soccer/geometry/Vector3.h"

// Sprite flags.
constexpr std::uint32_t kSpriteHidden = 0x1;    // not drawn, never hit by the mouse
constexpr std::uint32_t kSpritePickable = 0x2;  // answers the mouse hit test

class CSprite {
 public:
  // A sprite playing `animation` from frame 0, facing (dx, dy), at `timeScale`.
  CSprite(const Vector3& position, std::uint32_t flags, const std::uint8_t* colourTable,
          const CAnimationBase* animation, double dx, double dy, double timeScale);
  // A sprite without an animation: its cursor is empty, so it is never valid
  // and draws nothing through it.
  CSprite(const Vector3& position, std::uint32_t flags, const std::uint8_t* colourTable);
  CSprite(const CSprite&) = delete;
  CSprite& operator=(const CSprite&) = delete;

  virtual ~CSprite() = default;
  // x and y from the picture point on the plane of the sprite's height.
  virtual void PlaceAtPicturePoint(int px, int py);
  virtual void PlaceAt(const Vector3& position);
  // Moves by a picture offset on the plane of the sprite's height; (0, 0)
  // leaves the position exactly as it was.
  virtual void MoveByPixels(int dx, int dy);
  virtual void MoveBy(const Vector3& delta);
  // Plays the animation and moves the sprite by every frame that ends.
  virtual void Update(std::int32_t ms);
  virtual bool IsValid() const;
  // Layer 0 draws the figure at the projected position, through `table` or
  // else the sprite's own colours; layer 1 draws the shadow on the grass below
  // it (through `table` only). Hidden sprites draw nothing.
  virtual void Draw(const CDrawTarget& target, int layer, const std::uint8_t* table) const;
  // Whether the picture point lies in the hit rectangle of the current
  // picture; hidden or unpickable sprites never answer.
  virtual bool HitTest(const PicturePoint& point) const;

  bool IsHidden() const { return (m_flags & kSpriteHidden) != 0; }

  std::uint32_t m_flags;
  Vector3 m_position;
  CAnimPos m_cursor;
  const std::uint8_t* m_colourMap;  // not owned; may be null
};

// A goal picture: no animation, drawn in both passes through the goal table.
class CGate : public CSprite {
 public:
  CGate(const Vector3& position, const CImage* picture);

  void Update(std::int32_t ms) override;
  void Draw(const CDrawTarget& target, int layer, const std::uint8_t* table) const override;

  const CImage* m_picture;  // not owned
};

// The list of the match's sprites. Appending stops at the capacity; the
// sprites are owned only in the sense that DeleteAll destroys them.
class CSprites : public array<CSprite> {
 public:
  static constexpr int kCapacity = 64;

  explicit CSprites(int capacity = kCapacity) : array<CSprite>(capacity) {}

  // Appends at the end; false (and nothing appended) when the list is full.
  bool Append(CSprite* sprite) { return sprite != nullptr && Add(sprite); }
  // Deletes every sprite from the last to the first and empties the list.
  void DeleteAll();

  // The three walks of a match frame.
  // Every sprite's Update, in the current list order.
  void UpdateAll(std::int32_t ms);
  // The sprite under the picture point, searched from the top of the last
  // drawing (the end of the list) down; null when none answers.
  CSprite* HitTest(const PicturePoint& point) const;
  // Sorts the list far to near (descending y) in place. Sprites of equal
  // depth keep their order (a team on its line-up row), and an undefined
  // depth counts as the farthest: the order is the same on every machine and
  // with every standard library, because the match's next update walks it.
  // An insertion sort: the list is nearly sorted from frame to frame, and it
  // allocates nothing.
  void DepthSort();
  // Draws all shadows, then all figures, in the list's order (the one the
  // last DepthSort left).
  void DrawAll(const CDrawTarget& target) const;
};
