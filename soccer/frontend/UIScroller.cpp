/*
 * Lets the user step, drag or wheel through a row of items, and draws the current one or the lines
 * from it down. A thumb turns the mouse position into a fraction of its track and hands it to its
 * scroller; the container makes an index of it, moves the thumb to match and notifies its
 * listener. Wheel turns, arrow codes and clicks all end in Next or Prev. The container's methods
 * keep m_index at -1 without items and inside the list otherwise. The thumb's constructor links
 * only thumb to scroller, so the container's m_thumb must be set too before the picture moves.
 */
#include "soccer/frontend/UIScroller.h"

#include <algorithm>

#include "soccer/graphics/Gdi.h"

using platform::Point;

void CUIScroller::OnThumbDrag(double) {}
void CUIScroller::OnThumbDrop(double) {}
void CUIScroller::ScrollDown() {}
void CUIScroller::ScrollUp() {}

// ---------------------------------------------------------------------------
// CUIThumb

CUIThumb::CUIThumb(Point position, UIRect bounds, CSurface* picture, bool vertical, CUIScroller* scroller)
    : CUIControl(position, bounds), m_vertical(vertical ? 1 : 0), m_picture(picture), m_scroller(scroller) {}

int CUIThumb::ThumbLength() const {
  // The second test covers a picture object that holds no surface, which the next line would
  // otherwise reach through.
  if (m_picture == nullptr || !*m_picture) return 0;
  return static_cast<int>(m_vertical != 0 ? (*m_picture)->Height() : (*m_picture)->Width());
}

int CUIThumb::TrackLength() const {
  return m_vertical != 0 ? m_bounds.bottom - m_bounds.top : m_bounds.right - m_bounds.left;
}

// Half the thumb's length is taken off so that its middle, not its edge, follows the mouse. On a
// track of 200 with a thumb of 20 there is room for 180, so a point 100 along gives (100 - 10) /
// 180 = 0.5. Points within half a thumb of either end, or beyond it, are clamped to 0 or 1.
double CUIThumb::FractionAt(const Point& point) const {
  const int thumb = ThumbLength();
  const int along = m_vertical != 0 ? point.y - m_position.y : point.x - m_position.x;
  const int room = TrackLength() - thumb;
  if (room == 0) return 0.0;
  const double fraction = static_cast<double>(along - thumb / 2) / room;
  return std::clamp(fraction, 0.0, 1.0);
}

void CUIThumb::DrawPicturePart(CDirectDrawSurface& surface, Point origin) {
  DrawUIPicture(surface, m_picture, origin.x + m_position.x + m_thumbOffset.x,
                origin.y + m_position.y + m_thumbOffset.y);
}

// Ends a drag whose release never arrived; otherwise the next mouse move would go on changing the
// item.
void CUIThumb::ResetState() {
  CUIControl::ResetState();
  m_dragging = false;
}

// A press anywhere on the track counts as a drag at once, so the item changes before the mouse
// moves. The thumb does not set its own offset here: the container does that in PlaceThumb.
void CUIThumb::OnLButtonDown(std::uint32_t, const Point& point) {
  m_dragging = true;
  if (m_scroller != nullptr) m_scroller->OnThumbDrag(FractionAt(point));
}

void CUIThumb::OnMouseMove(std::uint32_t, const Point& point) {
  if (m_dragging && m_scroller != nullptr) m_scroller->OnThumbDrag(FractionAt(point));
}

void CUIThumb::OnLButtonUp(std::uint32_t, const Point& point) {
  m_dragging = false;
  if (m_scroller != nullptr) m_scroller->OnThumbDrop(FractionAt(point));
}

void CUIThumb::OnMouseWheel(std::uint32_t, std::int32_t delta, const Point&) {
  if (m_scroller == nullptr) return;
  if (delta < 0) {
    m_scroller->ScrollDown();
  } else {
    m_scroller->ScrollUp();
  }
}

// ---------------------------------------------------------------------------
// CUIContainer

CUIContainer::CUIContainer(Point position, UIRect bounds, bool wrap) : CUIControl(position, bounds), m_wrap(wrap) {}

// The listener is not told, even when the first item becomes current. The thumb is placed again
// because each new item narrows the steps: index 2 is the end of three items but only two thirds
// of the way along four.
void CUIContainer::AddItem(std::uint32_t value, CSurface* picture, std::string text) {
  m_items.push_back(UIItem{value, picture, std::move(text)});
  if (m_index == -1) m_index = 0;
  PlaceThumb();
}

void CUIContainer::Clear() {
  m_items.clear();
  m_index = -1;
  if (m_thumb != nullptr) m_thumb->m_thumbOffset = Point{0, 0};
}

const UIItem* CUIContainer::Current() const {
  if (m_index < 0 || m_index >= Count()) return nullptr;
  return &m_items[static_cast<std::size_t>(m_index)];
}

// Without wrapping, a step past the last item returns before Changed, so the listener hears
// nothing. With wrapping, index 4 of five items becomes 5 and then 0.
void CUIContainer::Next() {
  const int count = Count();
  if (count == 0) return;
  if (!m_wrap && m_index >= count - 1) return;
  ++m_index;
  if (m_index >= count) m_index = 0;
  Changed();
}

void CUIContainer::Prev() {
  const int count = Count();
  if (count == 0) return;
  if (!m_wrap && m_index <= 0) return;
  --m_index;
  if (m_index < 0) m_index = count - 1;
  Changed();
}

// Choosing the item that is already current still notifies the listener; a refused index changes
// nothing and stays silent.
bool CUIContainer::Select(int index) {
  if (index < 0 || index >= Count()) return false;
  m_index = index;
  Changed();
  return true;
}

void CUIContainer::SelectFromFraction(double fraction) {
  // The cast rounds down, so the last item needs a fraction of exactly 1. With five items 0.5
  // gives 2, while 0.99 gives 3.96 and so 3. FractionAt's clamp keeps the result inside the list.
  if (!m_items.empty()) m_index = static_cast<std::int32_t>(fraction * (Count() - 1));
  Changed();
}

// The thumb is placed first, so the listener finds index and thumb in agreement. There is no test
// for a real change: a listener that selects on this same container is notified again from within
// its own call.
void CUIContainer::Changed() {
  PlaceThumb();
  if (m_listener != nullptr) m_listener->Notify(kUIChanged, this);
}

void CUIContainer::PlaceThumb() {
  if (m_thumb == nullptr) return;
  const int count = Count();
  // One item would make the division below a division by zero, and an empty container has index
  // -1; both leave the thumb at its start.
  if (count < 2) {
    m_thumb->m_thumbOffset = Point{0, 0};
    return;
  }
  // Spreads the items evenly over the room left beside the thumb: with 180 free and five items,
  // index 2 stands at 180 * 2 / 4 = 90. A dragged thumb therefore moves in steps from item to
  // item.
  const int along = static_cast<int>(static_cast<double>(m_thumb->TrackLength() - m_thumb->ThumbLength()) *
                                     m_index / (count - 1));
  m_thumb->m_thumbOffset = m_thumb->m_vertical != 0 ? Point{0, along} : Point{along, 0};
}

// The current item survives a reset, so the thumb is put back to where the index says.
void CUIContainer::ResetState() {
  CUIControl::ResetState();
  PlaceThumb();
}

int CUIContainer::Notify(int code, CUITarget*) {
  if (code == kUINext) Next();
  if (code == kUIPrevious) Prev();
  return 0;
}

// A delta of 0 counts as a step back, as it does on the thumb.
void CUIContainer::OnMouseWheel(std::uint32_t, std::int32_t delta, const Point&) {
  if (delta < 0) {
    Next();
  } else {
    Prev();
  }
}

void CUIContainer::OnThumbDrag(double fraction) { SelectFromFraction(fraction); }
// The release selects once more, so the listener is notified again even if the last drag already
// chose this item.
void CUIContainer::OnThumbDrop(double fraction) { SelectFromFraction(fraction); }
void CUIContainer::ScrollDown() { Next(); }
void CUIContainer::ScrollUp() { Prev(); }

// ---------------------------------------------------------------------------
// CUIList

CUIList::CUIList(Point position, UIRect bounds)
    : CUIContainer(position, bounds, false),
      CUITextProperties(&g_FontList, platform::RGB(255, 255, 255),
                        platform::DT_SINGLELINE | platform::DT_VCENTER | platform::DT_RIGHT) {}

// Only whole lines are passed on. With bounds from 0 to 50 the tops are 0, 15 and 30; a line at 45
// would end at 60 and is left out. An empty list has index -1 and must return before the loop,
// which would otherwise start with that index.
template <class Line>
void CUIList::ForEachLine(Point origin, Line line) const {
  if (m_index < 0) return;
  const int bottom = origin.y + m_position.y + m_bounds.bottom;
  int top = origin.y + m_position.y + m_bounds.top;
  for (int i = m_index; i < Count() && top + kLineHeight <= bottom; ++i, top += kLineHeight) line(i, top);
}

void CUIList::DrawPicturePart(CDirectDrawSurface& surface, Point origin) {
  ForEachLine(origin, [&](int i, int top) {
    const UIItem& item = m_items[static_cast<std::size_t>(i)];
    if (item.m_picture != nullptr) DrawUIPicture(surface, item.m_picture, origin.x + m_position.x, top);
  });
}

void CUIList::DrawTextPart(platform::HDC dc, Point origin) {
  const int left = origin.x + m_position.x + m_bounds.left;
  const int right = origin.x + m_position.x + m_bounds.right;
  ForEachLine(origin, [&](int i, int top) {
    const UIItem& item = m_items[static_cast<std::size_t>(i)];
    // Lines without a picture stand flush against the right edge when the
    // text is right-aligned; the others leave room for the picture.
    const bool flush = item.m_picture == nullptr && (m_format & platform::DT_RIGHT) != 0;
    const int indent = flush ? 0 : m_indent;
    DrawTextIn(dc, item.m_text, platform::Rect{left + indent, top, right, top + kLineHeight});
  });
}

// ---------------------------------------------------------------------------
// CUIChooser

CUIChooser::CUIChooser(Point position, UIRect bounds, CSurface* hiPicture)
    : CUIContainer(position, bounds, true),
      CUITextProperties(&g_FontControls, platform::RGB(0, 0, 0), platform::DT_SINGLELINE | platform::DT_VCENTER),
      m_hiPicture(hiPicture) {}

void CUIChooser::DrawPicturePart(CDirectDrawSurface& surface, Point origin) {
  const int x = origin.x + m_position.x;
  const int y = origin.y + m_position.y;
  // The highlight goes first so that the item's picture lies over it. It is drawn at the control's
  // position, the item's picture at the corner of the bounds.
  if (Has(kUIHover) && m_hiPicture != nullptr) DrawUIPicture(surface, m_hiPicture, x, y);
  const UIItem* item = Current();
  if (item != nullptr && item->m_picture != nullptr) {
    DrawUIPicture(surface, item->m_picture, x + m_bounds.left, y + m_bounds.top);
  }
}

void CUIChooser::DrawTextPart(platform::HDC dc, Point origin) {
  const UIItem* item = Current();
  if (item == nullptr) return;
  const int x = origin.x + m_position.x;
  const int y = origin.y + m_position.y;
  DrawTextIn(dc, item->m_text,
             platform::Rect{x + m_bounds.left, y + m_bounds.top, x + m_bounds.right, y + m_bounds.bottom});
}

void CUIChooser::OnLButtonDown(std::uint32_t, const Point&) { SetFlag(kUIPressed, true); }

// A press followed by a release away from the control clears the pressed look but does not step.
void CUIChooser::OnLButtonUp(std::uint32_t, const Point&) {
  SetFlag(kUIPressed, false);
  if (Has(kUIHover)) OnClick();
}

void CUIChooser::OnClick() {
  if (m_hiPicture != nullptr) Next();
}
