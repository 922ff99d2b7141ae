#pragma once
// Animation descriptions (AX2) and the animation objects built from them.
//
// An animation has F frames, each shown in D directions; every (frame,
// direction) pair is a visual: a figure and a shadow picture cut out of one
// sprite sheet. The frames say how long they last, how far the figure moves
// during them and which of them carry events (hold, junction, ball contact,
// kick). Pictures are never copied: an image is a rectangle of a shared sheet.
//
// AX2 layout (little-endian, doubles IEEE 754): an 8-byte header, never
// compressed ("AX", header size 8, flags with bit 0 = body is one zlib
// stream), then the body: the animation block (0x1001), D direction blocks
// (0x1201), F frame blocks (0x1101) and D x F visual blocks (0x1401 with one
// skipped u32, or 0x1402), each with two image blocks (0x1301 with one skipped
// u32, or 0x1302).
#include <array>
#include <cstdint>
#include <vector>

#include "soccer/graphics/Surface.h"

class CStream;

// Frame flags.
constexpr std::uint32_t kFrameHold = 0x1;      // the cursor stops catching up here
constexpr std::uint32_t kFrameJunction = 0x2;  // a decision point of the player
constexpr std::uint32_t kFrameEvent2 = 0x4;    // alone: ball contact; with bit 3: strike
constexpr std::uint32_t kFrameEvent3 = 0x8;    // alone: kick; with bit 2: strike
// Animation flags.
constexpr std::uint32_t kAnimationLoops = 0x1;
// Set by the loader on every block it read (and on the animation once the
// whole body was read); never stored in a file.
constexpr std::uint32_t kValidBit = 0x80000000u;

// A rectangle in pixels, right and bottom exclusive.
struct PixelRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct PixelPoint {
  std::int32_t x = 0, y = 0;
};

// Whether (dx, dy) is a unit vector within the tolerance the format allows.
bool IsUnitDirection(double dx, double dy);

class CValid {
 public:
  virtual ~CValid() = default;
  virtual bool IsValid() const = 0;
};

class CFrame : public CValid {
 public:
  bool IsValid() const override { return (m_flags & kValidBit) != 0; }
  bool HasFlags(std::uint32_t mask) const { return (m_flags & mask) != 0; }

  std::uint32_t m_flags = 0;
  // The figure's displacement during the frame in tenths of a metre, in the
  // figure's own frame: x across the facing, y against it, z up.
  std::array<double, 3> m_displacement{};
  std::uint32_t m_duration = 0;  // ms; 0 = the animation's default
  std::uint32_t m_reserved = 0;  // read and kept, not used
};

class CAnimFrame : public CFrame {};

class CView : public CValid {
 public:
  bool IsValid() const override;

  std::uint32_t m_flags = 0;
  std::array<double, 2> m_direction{};  // the ground direction these pictures show
};

class CAnimView : public CView {};

// An abstract picture: drawn at a point of the drawing space, hit-tested there.
class CVisual : public CValid {
 public:
  // Draws the picture (layer selects figure or shadow where that applies)
  // with its hot spot at (x, y), recoloured through `table` when one is given.
  virtual void Draw(const CDrawTarget& target, int x, int y, int layer,
                    const std::uint8_t* table) const = 0;
  // Whether `point` lies in the picture's hit area when it is drawn at `position`.
  virtual bool HitTest(PixelPoint point, PixelPoint position) const = 0;
};

class CImage : public CVisual {
 public:
  CImage() = default;
  CImage(CDirectDrawSurface* surface, PixelRect source, PixelPoint hotSpot, std::uint32_t colorKey)
      : m_surface(surface), m_source(source), m_hotSpot(hotSpot), m_colorKey(colorKey) {}

  bool IsValid() const override { return m_surface != nullptr; }
  void Draw(const CDrawTarget& target, int x, int y, int layer,
            const std::uint8_t* table) const override;
  bool HitTest(PixelPoint point, PixelPoint position) const override;

  // The sheet the picture lies on, not owned; set only when the sheet was
  // created before the image was loaded.
  CDirectDrawSurface* m_surface = nullptr;
  PixelRect m_source;
  PixelPoint m_hotSpot;
  std::uint32_t m_colorKey = kNoColorKey;
};

class CAnimImage : public CImage {
 public:
  // Reads an image block; the picture lies on `sheet` (which may be absent,
  // leaving the image not valid) and takes its colour key.
  virtual bool Load(CStream& stream, CBitmapSurface* sheet);
};

class CAnimVisual : public CVisual {
 public:
  bool IsValid() const override { return m_figure.IsValid() && m_shadow.IsValid(); }
  // Layer 0 draws the figure, layer 1 the shadow, any other layer nothing.
  void Draw(const CDrawTarget& target, int x, int y, int layer,
            const std::uint8_t* table) const override;
  // The hit rectangle placed by the figure's hot spot.
  bool HitTest(PixelPoint point, PixelPoint position) const override;
  // Reads a visual block: tag, hit rectangle, figure and shadow.
  virtual bool Load(CStream& stream, CBitmapSurface* sheet);

  PixelRect m_hitRect;
  CAnimImage m_figure;
  CAnimImage m_shadow;
};

// What the animation cursor and the sprites need of an animation. Accessors
// with an index answer null outside the counts.
class CAnimationBase : public CValid {
 public:
  virtual bool HasFlags(std::uint32_t mask) const { return (GetFlags() & mask) != 0; }
  virtual std::uint32_t& GetFlags() = 0;
  virtual std::uint32_t GetFlags() const = 0;
  virtual std::uint32_t GetFrameCount() const = 0;
  virtual std::uint32_t GetDirectionCount() const = 0;
  virtual std::uint32_t GetLayerCount() const = 0;
  virtual std::uint32_t GetDefaultDuration() const = 0;
  virtual const CFrame* GetFrame(std::uint32_t i) const = 0;
  virtual const CView* GetDirection(std::uint32_t i) const = 0;
  virtual const CVisual* GetVisual(std::uint32_t frame, std::uint32_t direction) const = 0;
  virtual const CVisual* GetVisualAt(std::uint32_t i) const = 0;
  // The index of the direction nearest to (dx, dy); -1 without directions.
  virtual int FindDirection(double dx, double dy) const = 0;
};

class CAnimation : public CAnimationBase {
 public:
  // The largest counts a description may give; a real one holds a few
  // directions and some dozens of frames. Bigger counts fail the load
  // instead of allocating without bound.
  static constexpr std::uint32_t kMaxDirections = 64;
  static constexpr std::uint32_t kMaxFrames = 1024;
  static constexpr std::uint32_t kMaxVisuals = 8192;

  CAnimation() = default;
  CAnimation(const CAnimation&) = delete;
  CAnimation& operator=(const CAnimation&) = delete;

  bool IsValid() const override;
  using CAnimationBase::GetFlags;
  std::uint32_t& GetFlags() override { return m_flags; }
  std::uint32_t GetFlags() const override { return m_flags; }
  std::uint32_t GetFrameCount() const override { return m_frameCount; }
  std::uint32_t GetDirectionCount() const override { return m_directionCount; }
  std::uint32_t GetLayerCount() const override { return m_layerCount; }
  std::uint32_t GetDefaultDuration() const override { return m_defaultDuration; }
  const CFrame* GetFrame(std::uint32_t i) const override;
  const CView* GetDirection(std::uint32_t i) const override;
  const CVisual* GetVisual(std::uint32_t frame, std::uint32_t direction) const override;
  const CVisual* GetVisualAt(std::uint32_t i) const override;
  int FindDirection(double dx, double dy) const override;

  // Back to the empty, not valid state.
  void Clear();
  // Reads the body (everything after the header) from `stream`; on any
  // failure the animation is left cleared. The images lie on `sheet`.
  bool ReadBody(CStream& stream, CBitmapSurface* sheet);
  // Why the last ReadBody failed, for the resource tool; empty after success.
  const char* LastError() const { return m_lastError; }

  std::uint32_t m_flags = 0;
  std::uint32_t m_frameCount = 0;
  std::uint32_t m_directionCount = 0;
  std::uint32_t m_layerCount = 0;
  std::uint32_t m_defaultDuration = 0;
  std::vector<CAnimFrame> m_frames;
  std::vector<CAnimView> m_directions;
  std::vector<CAnimVisual> m_visuals;

 private:
  bool Fail(const char* why);
  const char* m_lastError = "";
};

// An animation registered under a numeric id in the table of 256 entries.
class CAnimationID : public CAnimation {
 public:
  explicit CAnimationID(std::uint32_t id);
  ~CAnimationID() override;

  // The animation registered under `id`, or null.
  static CAnimationID* Find(std::uint32_t id);

  std::uint32_t m_id;
};

// A one-direction animation of single pictures, built in code one frame at a
// time.
class CSimpleAnimation : public CAnimationBase {
 public:
  CSimpleAnimation(std::uint32_t flags, std::uint32_t frameCount, std::uint32_t defaultDuration);
  CSimpleAnimation(const CSimpleAnimation&) = delete;
  CSimpleAnimation& operator=(const CSimpleAnimation&) = delete;

  bool IsValid() const override;
  using CAnimationBase::GetFlags;
  std::uint32_t& GetFlags() override { return m_flags; }
  std::uint32_t GetFlags() const override { return m_flags; }
  std::uint32_t GetFrameCount() const override { return m_frameCount; }
  std::uint32_t GetDirectionCount() const override { return 1; }
  std::uint32_t GetLayerCount() const override { return 1; }
  std::uint32_t GetDefaultDuration() const override { return m_defaultDuration; }
  const CFrame* GetFrame(std::uint32_t i) const override;
  const CView* GetDirection(std::uint32_t i) const override;
  const CVisual* GetVisual(std::uint32_t frame, std::uint32_t direction) const override;
  const CVisual* GetVisualAt(std::uint32_t i) const override;
  int FindDirection(double, double) const override { return 0; }

  // Appends the next frame and its picture; the last one makes the animation
  // valid. False once all frames are filled.
  bool Add(const CFrame& frame, const CImage& image);
  // Empties every frame again (not valid until filled anew).
  void Reset();

  std::uint32_t m_flags;
  std::uint32_t m_frameCount;
  std::uint32_t m_defaultDuration;
  std::vector<CFrame> m_frames;
  CView m_view;
  std::vector<CImage> m_images;
  std::int32_t m_added = 0;
};
