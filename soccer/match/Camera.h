#pragma once
// The match camera: which 640 × 480 window of the 1024 × 1200 pitch picture is
// on screen, and how it moves: arrow keys and screen edges scroll it at 0.7
// pixels per millisecond, the middle button drags it, Scroll Lock lets it chase
// the ball. The positions are doubles so that slow scrolling keeps its
// fractions; drawing uses the truncated values.
#include <cstdint>

#include "soccer/geometry/Projection.h"

// Scroll flag bits: the mouse at an edge, an arrow key held.
enum ScrollFlag : std::uint8_t {
  kScrollMouseLeft = 0x01,
  kScrollMouseRight = 0x02,
  kScrollMouseTop = 0x04,
  kScrollMouseBottom = 0x08,
  kScrollKeyLeft = 0x10,
  kScrollKeyRight = 0x20,
  kScrollKeyUp = 0x40,
  kScrollKeyDown = 0x80,
};
inline constexpr std::uint8_t kScrollMouseEdges = 0x0F;

// The cursors of the program (resource numbers).
enum CursorResource : int {
  kNoCursorChange = 0,
  kCursorScrollUp = 103,
  kCursorScrollDown = 104,
  kCursorNoScrollUp = 105,
  kCursorNoScrollDown = 107,
  kCursorNoScrollRight = 108,
  kCursorNoScrollLeft = 109,
  kCursorScrollLeft = 110,
  kCursorScrollRight = 111,
  kCursorNormal = 116,
  kCursorDrag = 117,
};

inline constexpr double kScrollPixelsPerMs = 0.7;
inline constexpr double kFollowPixelsPerSecond = 300.0;
// The ball may be this far off the view centre before the camera chases it.
inline constexpr int kFollowSlack = 100;

class CCamera {
 public:
  double MaxCameraX() const { return double(kPitchPictureWidth - int(m_viewWidth)); }
  double MaxCameraY() const { return double(kPitchPictureHeight - int(m_viewHeight)); }

  // Both coordinates into 0 ... picture − view.
  void ClampCamera();
  // The view centred on a pitch-picture point (integer halves of the view), clamped.
  void CenterOn(const PicturePoint& point);
  // The view centre in pitch-picture pixels: truncated camera + half the view.
  PicturePoint ViewCentre() const;
  // The drawing origin: the camera truncated to integers.
  int OriginX() const { return static_cast<int>(m_cameraX); }
  int OriginY() const { return static_cast<int>(m_cameraY); }

  // One unpaused frame of key and edge scrolling. Answers the cursor to show
  // when the mouse pushes against an edge the view has reached (none while an
  // in-game dialog is open), else kNoCursorChange.
  int Scroll(std::uint32_t elapsedMs, bool dialogOpen);

  // The mouse moved to a view point: sets the four edge bits and answers the
  // edge's cursor, or kNoCursorChange when the mouse is at no edge.
  int SetMouseEdges(int x, int y);

  // Middle-button dragging.
  void BeginDrag(int x, int y);
  // Moves the camera with the mouse while dragging; false when not dragging.
  bool DragTo(int x, int y);
  void EndDrag() { m_dragging = false; }

  // Scroll Lock following for a frame of dt seconds; true with the new centre
  // when the camera has to move (the caller centres the camera on it).
  bool FollowBall(const PicturePoint& ball, double dt, PicturePoint& newCentre);

  // Pausing, resuming and activation forget scrolling and dragging.
  void ClearScrolling() {
    m_scrollFlags = 0;
    m_dragging = false;
  }

  std::uint32_t m_viewWidth = 640;
  std::uint32_t m_viewHeight = 480;
  double m_cameraX = 0.0;
  double m_cameraY = 0.0;
  std::uint8_t m_scrollFlags = 0;
  bool m_dragging = false;
  int m_dragStartX = 0;
  int m_dragStartY = 0;
  double m_dragCameraX = 0.0;
  double m_dragCameraY = 0.0;
  bool m_followingX = false;
  bool m_followingY = false;
};
