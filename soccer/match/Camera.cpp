/*
 * Moves the view over the pitch picture and keeps it inside. Scrolling and dragging change the
 * camera position directly and limit it themselves, whereas following only works out a new centre
 * and leaves the move to the caller. SetMouseEdges stores the edge bits that Scroll reads on later
 * frames, and BeginDrag stores the start that DragTo measures from.
 */
#include "soccer/match/Camera.h"

#include <cmath>
#include <cstdlib>

void CCamera::ClampCamera() {
  if (m_cameraX < 0.0) m_cameraX = 0.0;
  if (m_cameraX > MaxCameraX()) m_cameraX = MaxCameraX();
  if (m_cameraY < 0.0) m_cameraY = 0.0;
  if (m_cameraY > MaxCameraY()) m_cameraY = MaxCameraY();
}

void CCamera::CenterOn(const PicturePoint& point) {
  m_cameraX = double(point.x - int(m_viewWidth / 2));
  m_cameraY = double(point.y - int(m_viewHeight / 2));
  ClampCamera();
}

PicturePoint CCamera::ViewCentre() const {
  return {OriginX() + int(m_viewWidth / 2), OriginY() + int(m_viewHeight / 2)};
}

int CCamera::Scroll(std::uint32_t elapsedMs, bool dialogOpen) {
  // Travel depends on elapsed time, not on the number of frames: 20 ms gives 14 pixels.
  const double step = double(elapsedMs) * kScrollPixelsPerMs;
  int cursor = kNoCursorChange;
  // Set once a sideways limit has chosen the cursor, so that in a corner the vertical limit does
  // not replace it.
  bool edgeCursorShown = false;
  if (m_scrollFlags & (kScrollMouseLeft | kScrollKeyLeft)) {
    m_cameraX -= step;
    if (m_cameraX < 0.0) {
      m_cameraX = 0.0;
      if ((m_scrollFlags & kScrollMouseLeft) && !dialogOpen) {
        cursor = kCursorNoScrollLeft;
        edgeCursorShown = true;
      }
    }
  }
  if (m_scrollFlags & (kScrollMouseRight | kScrollKeyRight)) {
    m_cameraX += step;
    if (m_cameraX > MaxCameraX()) {
      m_cameraX = MaxCameraX();
      if ((m_scrollFlags & kScrollMouseRight) && !dialogOpen) {
        cursor = kCursorNoScrollRight;
        edgeCursorShown = true;
      }
    }
  }
  if (m_scrollFlags & (kScrollMouseTop | kScrollKeyUp)) {
    m_cameraY -= step;
    if (m_cameraY < 0.0) {
      m_cameraY = 0.0;
      if ((m_scrollFlags & kScrollMouseTop) && !dialogOpen && !edgeCursorShown) cursor = kCursorNoScrollUp;
    }
  }
  if (m_scrollFlags & (kScrollMouseBottom | kScrollKeyDown)) {
    m_cameraY += step;
    if (m_cameraY > MaxCameraY()) {
      m_cameraY = MaxCameraY();
      if ((m_scrollFlags & kScrollMouseBottom) && !dialogOpen && !edgeCursorShown) cursor = kCursorNoScrollDown;
    }
  }
  return cursor;
}

int CCamera::SetMouseEdges(int x, int y) {
  // Only the mouse bits are dropped; arrow keys still held must go on scrolling.
  m_scrollFlags &= static_cast<std::uint8_t>(~kScrollMouseEdges);
  int cursor = kNoCursorChange;
  // The edge zones are four pixels wide: in a 640-pixel view, 0 to 3 is left and 636 to 639 is
  // right.
  if (x < 4) {
    m_scrollFlags |= kScrollMouseLeft;
    cursor = m_cameraX <= 0.0 ? kCursorNoScrollLeft : kCursorScrollLeft;
  } else if (x > int(m_viewWidth) - 5) {
    m_scrollFlags |= kScrollMouseRight;
    cursor = m_cameraX >= MaxCameraX() ? kCursorNoScrollRight : kCursorScrollRight;
  }
  // In a corner the vertical cursor wins.
  if (y < 4) {
    m_scrollFlags |= kScrollMouseTop;
    cursor = m_cameraY <= 0.0 ? kCursorNoScrollUp : kCursorScrollUp;
  } else if (y > int(m_viewHeight) - 5) {
    m_scrollFlags |= kScrollMouseBottom;
    cursor = m_cameraY >= MaxCameraY() ? kCursorNoScrollDown : kCursorScrollDown;
  }
  return cursor;
}

void CCamera::BeginDrag(int x, int y) {
  m_dragging = true;
  m_dragStartX = x;
  m_dragStartY = y;
  m_dragCameraX = m_cameraX;
  m_dragCameraY = m_cameraY;
}

bool CCamera::DragTo(int x, int y) {
  if (!m_dragging) return false;
  // Measured from the start of the drag, not the last move, so clamping adds no drift: a mouse
  // going from 100 to 60 asks for 40 pixels right of the starting camera.
  m_cameraX = m_dragCameraX + double(m_dragStartX - x);
  m_cameraY = m_dragCameraY + double(m_dragStartY - y);
  ClampCamera();
  return true;
}

namespace {

// One axis of the chase: answers the new centre coordinate.
int FollowAxis(int centre, int ball, int maxStep, bool& following) {
  const int off = ball - centre;
  // The slack only delays the start. With a step of 15, a still ball 120 away starts the chase,
  // which goes on through 105, 90 and below until the last 15 land on the ball and clear the flag.
  if (!following && std::abs(off) <= kFollowSlack) return centre;
  following = false;
  if (std::abs(off) > maxStep) {
    following = true;
    return off > 0 ? centre + maxStep : centre - maxStep;
  }
  return ball;
}

}  // namespace

bool CCamera::FollowBall(const PicturePoint& ball, double dt, PicturePoint& newCentre) {
  const PicturePoint centre = ViewCentre();
  const double step = std::trunc(dt * kFollowPixelsPerSecond);
  // The bounds keep the conversion to int defined for huge frame times; a negative or NaN step
  // becomes 0.
  const int maxStep = step > 0.0 ? (step < 1e6 ? int(step) : 1000000) : 0;
  newCentre.x = FollowAxis(centre.x, ball.x, maxStep, m_followingX);
  newCentre.y = FollowAxis(centre.y, ball.y, maxStep, m_followingY);
  return newCentre != centre;
}
