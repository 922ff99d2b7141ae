#pragma once
// Controls that show one of several items: the list (lines from the current
// one down) and the chooser (the current item, stepped with arrows, clicks or
// the wheel), with the thumb that drags through them.
#include <cstdint>
#include <string>
#include <vector>

#include "soccer/frontend/UIText.h"

// What a thumb drives; the defaults do nothing.
class CUIScroller {
 public:
  virtual void OnThumbDrag(double fraction);
  virtual void OnThumbDrop(double fraction);
  virtual void ScrollDown();
  virtual void ScrollUp();

 protected:
  ~CUIScroller() = default;
};

// A picture dragged along a track (its bounds); the fraction of the track it
// stands at selects the scroller's item.
class CUIThumb : public CUIControl {
 public:
  CUIThumb(platform::Point position, UIRect bounds, CSurface* picture, bool vertical, CUIScroller* scroller);

  void DrawPicturePart(CDirectDrawSurface& surface, platform::Point origin) override;
  void ResetState() override;
  void OnLButtonDown(std::uint32_t keys, const platform::Point& point) override;
  void OnLButtonUp(std::uint32_t keys, const platform::Point& point) override;
  void OnMouseMove(std::uint32_t keys, const platform::Point& point) override;
  void OnMouseWheel(std::uint32_t keys, std::int32_t delta, const platform::Point& point) override;

  // The track fraction (0 ... 1) for a point: where the thumb's middle would
  // stand. A thumb as long as its track has nowhere to go: 0.
  double FractionAt(const platform::Point& point) const;
  // The thumb picture's length along the track (0 without a picture).
  int ThumbLength() const;
  int TrackLength() const;

  bool m_dragging = false;
  std::int32_t m_vertical;
  CSurface* m_picture;
  platform::Point m_thumbOffset;
  CUIScroller* m_scroller;
};

struct UIItem {
  std::uint32_t m_value = 0;
  CSurface* m_picture = nullptr;  // optional
  std::string m_text;
};

// The items and the current index shared by lists and choosers.
class CUIContainer : public CUIControl, public CUIScroller {
 public:
  CUIContainer(platform::Point position, UIRect bounds, bool wrap);

  // Appends an item; the first one becomes current.
  void AddItem(std::uint32_t value, CSurface* picture, std::string text);
  // No items, no current one, the thumb at its start.
  void Clear();
  // One item on, or back; with wrapping past the ends. Both tell the listener,
  // even when a single item stays current.
  void Next();
  void Prev();
  // The current item, or null without one.
  const UIItem* Current() const;
  int Count() const { return static_cast<int>(m_items.size()); }
  // Makes an item current (tells the listener); false for an index out of range.
  bool Select(int index);

  void ResetState() override;
  // Notify(7) steps on, Notify(6) back (the arrow buttons).
  int Notify(int code, CUITarget* sender) override;
  void OnMouseWheel(std::uint32_t keys, std::int32_t delta, const platform::Point& point) override;
  void OnThumbDrag(double fraction) override;
  void OnThumbDrop(double fraction) override;
  void ScrollDown() override;
  void ScrollUp() override;

  std::uint8_t m_constructed = 1;
  std::vector<UIItem> m_items;
  std::int32_t m_index = -1;
  bool m_wrap;
  CUIThumb* m_thumb = nullptr;
  CUITarget* m_listener = nullptr;
  std::int32_t m_indent = 20;

 protected:
  void SelectFromFraction(double fraction);
  void PlaceThumb();
  void Changed();
};

class CUIList : public CUIContainer, public CUITextProperties {
 public:
  // Lines of 15 pixels from the current item down, white italic text.
  static constexpr int kLineHeight = 15;

  CUIList(platform::Point position, UIRect bounds);

  void DrawPicturePart(CDirectDrawSurface& surface, platform::Point origin) override;
  void DrawTextPart(platform::HDC dc, platform::Point origin) override;

 private:
  // Calls `line` for each item shown: its index and the top of its line.
  template <class Line>
  void ForEachLine(platform::Point origin, Line line) const;
};

class CUIChooser : public CUIContainer, public CUITextProperties {
 public:
  CUIChooser(platform::Point position, UIRect bounds, CSurface* hiPicture);

  void DrawPicturePart(CDirectDrawSurface& surface, platform::Point origin) override;
  // The current item's text; nothing when there is no item.
  void DrawTextPart(platform::HDC dc, platform::Point origin) override;
  void OnLButtonDown(std::uint32_t keys, const platform::Point& point) override;
  void OnLButtonUp(std::uint32_t keys, const platform::Point& point) override;
  // A click steps on, but only for a chooser that has a HI look.
  virtual void OnClick();

  CSurface* m_hiPicture;
};
