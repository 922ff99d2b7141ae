#pragma once
// The game's own widget layer, drawn with pictures and text onto the 640 x 480
// back buffer: the notification target every control reports to, the control
// base with its hit test and looks, and the picture controls (button, check
// box, title). Controls have no windows of their own; their normal look is
// part of the dialog's background picture, and they draw only the pictures of
// their current state on top of it.
#include <cstdint>

#include "platform/display/Gdi.h"
#include "platform/window/WindowTypes.h"
#include "soccer/graphics/Surface.h"

// The flags word of every control.
enum UIFlag : std::uint32_t {
  kUIConstructed = 0x01,  // set at construction, not otherwise used
  kUIVisible = 0x02,
  kUIEnabled = 0x04,
  kUIHover = 0x08,    // the mouse is over the control: the HI look
  kUIPressed = 0x10,  // the left button went down on it and is still held
  kUIChecked = 0x20,  // check boxes only
};
inline constexpr std::uint32_t kUIDefaultFlags = kUIConstructed | kUIVisible | kUIEnabled;

// Notification codes of the layer; a button's id shares the number space.
enum UICode : int {
  kUIMoveLeft = 2,    // a title asks to move its dialog with the left button
  kUIMoveMiddle = 3,  // ... with the middle button
  kUIOk = 4,          // Enter
  kUICancel = 5,      // Escape
  kUIPrevious = 6,    // an arrow button of a list or chooser
  kUINext = 7,
  kUIChanged = 8,  // a list or chooser moved its current index
};

class CUITarget {
 public:
  virtual ~CUITarget() = default;
  // What happened, from whom; answers whether it was handled (default: no).
  virtual int Notify(int code, CUITarget* sender);

  std::uint32_t m_flags = 0;
};

// A rectangle relative to a control's position.
using UIRect = platform::Rect;

class CUIControl : public CUITarget {
 public:
  CUIControl(platform::Point position, UIRect bounds);

  // Visible, enabled and inside position + bounds (left and top inclusive,
  // right and bottom exclusive).
  virtual bool HitTest(int x, int y) const;
  // The origin is the dialog's position; a control draws at origin + position.
  virtual void PaintText(platform::HDC dc, platform::Point origin);
  virtual void PaintPicture(CDirectDrawSurface& surface, platform::Point origin);
  virtual void DrawTextPart(platform::HDC dc, platform::Point origin);
  virtual void DrawPicturePart(CDirectDrawSurface& surface, platform::Point origin);
  // Clears hover and pressed, so that a dialog shown again has no stale look.
  virtual void ResetState();
  virtual void OnDeactivate();
  virtual void SetHover(bool hover);
  // Points are relative to the dialog's origin.
  virtual void OnLButtonDown(std::uint32_t keys, const platform::Point& point);
  virtual void OnLButtonUp(std::uint32_t keys, const platform::Point& point);
  virtual void OnRButtonDown(std::uint32_t keys, const platform::Point& point);
  virtual void OnRButtonUp(std::uint32_t keys, const platform::Point& point);
  virtual void OnMButtonDown(std::uint32_t keys, const platform::Point& point);
  virtual void OnMButtonUp(std::uint32_t keys, const platform::Point& point);
  virtual void OnMouseMove(std::uint32_t keys, const platform::Point& point);
  virtual void OnMouseWheel(std::uint32_t keys, std::int32_t delta, const platform::Point& point);
  virtual void OnChar(std::uint32_t code, std::uint32_t repeat);

  bool Has(std::uint32_t flag) const { return (m_flags & flag) != 0; }
  void SetFlag(std::uint32_t flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
  bool IsVisible() const { return Has(kUIVisible); }
  void Show(bool visible) { SetFlag(kUIVisible, visible); }
  void Enable(bool enabled) { SetFlag(kUIEnabled, enabled); }

  platform::Point m_position;
  UIRect m_bounds;
};

// A picture control that reports a click: normal (nothing over the
// background), HI (hovered, or pressed with the mouse dragged off it), DOWN
// (pressed with the mouse over it) and DISABLED.
class CUIButton : public CUIControl {
 public:
  CUIButton(platform::Point position, UIRect bounds, int id, CSurface* hiPicture, CSurface* downPicture,
            CSurface* disabledPicture);

  void DrawPicturePart(CDirectDrawSurface& surface, platform::Point origin) override;
  void OnLButtonDown(std::uint32_t keys, const platform::Point& point) override;
  // Fires only when the mouse is still over the button.
  void OnLButtonUp(std::uint32_t keys, const platform::Point& point) override;
  // Tells the parent the id.
  virtual void Fire();

  int m_id;
  CSurface* m_hiPicture;
  CSurface* m_downPicture;
  CSurface* m_disabledPicture;
  CUITarget* m_parent = nullptr;
};

class CUICheckbox : public CUIButton {
 public:
  CUICheckbox(platform::Point position, UIRect bounds, int id, CSurface* hiPicture, CSurface* downPicture,
              CSurface* disabledPicture, CSurface* checkedPicture);

  // The button's look, then the tick over it when checked.
  void DrawPicturePart(CDirectDrawSurface& surface, platform::Point origin) override;
  // Toggles the checked bit, then tells the parent.
  void Fire() override;

  bool IsChecked() const { return Has(kUIChecked); }
  void SetChecked(bool checked) { SetFlag(kUIChecked, checked); }

  CSurface* m_checkedPicture;
};

// A dialog's title: dragging it with the left or middle button moves the dialog.
class CUITitle : public CUIControl {
 public:
  CUITitle(platform::Point position, UIRect bounds, CSurface* picture);

  void DrawPicturePart(CDirectDrawSurface& surface, platform::Point origin) override;
  void OnLButtonDown(std::uint32_t keys, const platform::Point& point) override;
  void OnMButtonDown(std::uint32_t keys, const platform::Point& point) override;

  CSurface* m_picture;
  CUITarget* m_parent = nullptr;
};

// Draws a picture with its top-left corner at (x, y), keyed when it has a
// colour key and clipped to the surface; restores it first when it was lost.
// A missing or never created picture draws nothing.
void DrawUIPicture(CDirectDrawSurface& surface, CSurface* picture, int x, int y);
