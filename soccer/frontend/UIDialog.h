#pragma once
// A dialog of the widget layer: it receives the window's messages, finds the
// control under the mouse, forwards mouse and keyboard input to it, captures
// the control a button went down on, can be moved by its title, and draws all
// its controls each frame. The radio group ties check boxes together.
#include <cstdint>
#include <memory>
#include <vector>

#include "soccer/app/MessageHandler.h"
#include "soccer/frontend/UIControl.h"

// Check boxes of which exactly the last one clicked is checked. The group owns
// its boxes; their addresses never change, so a dialog may point to them.
class CUIRadioGroup : public CUITarget {
 public:
  explicit CUIRadioGroup(CUITarget* parent = nullptr) : m_parent(parent) {}

  // A new box whose parent is this group.
  CUICheckbox& AddBox(platform::Point position, UIRect bounds, int id, CSurface* hiPicture, CSurface* downPicture,
                      CSurface* checkedPicture);
  // Checks the box with this id (and only it) without telling anyone.
  void Check(int id);
  // From one of its boxes: that box checked, every other one cleared, the id
  // kept and passed on to the parent; 1. Anything else: 0.
  int Notify(int code, CUITarget* sender) override;

  const std::vector<std::unique_ptr<CUICheckbox>>& Boxes() const { return m_boxes; }

  std::int32_t m_selectedId = 0;
  CUITarget* m_parent;

 private:
  std::vector<std::unique_ptr<CUICheckbox>> m_boxes;
};

class CUIDialog : public CUITarget, public CMessageHandler {
 public:
  enum MoveMode : std::int32_t { kNotMoving = 0, kMovedByLeft = 2, kMovedByMiddle = 3 };

  CUIDialog();
  ~CUIDialog() override;

  // Codes 2 and 3 start moving the dialog (1); others are not handled.
  int Notify(int code, CUITarget* sender) override;
  virtual void OnMoveBegin(int mode);
  virtual void OnMoveEnd(int mode);
  virtual void OnOK();
  virtual void OnCancel();
  // Forgets hover, captures and moving, and resets every control.
  virtual bool Activate();
  virtual void Deactivate();
  // Background, the controls' pictures, then (on the surface's device
  // context, when there is one) the text layer and the controls' texts.
  virtual void Draw(CDirectDrawSurface& surface);
  virtual void DrawTextLayer(platform::HDC dc);
  virtual void DrawBackground(CDirectDrawSurface& surface);
  virtual void SetPosition(platform::Point point);

  void OnKeyDown(std::uint32_t virtualKey) override;
  void OnChar(std::uint32_t code, std::uint32_t repeat) override;
  void OnLButtonDown(std::uint32_t keys, const platform::Point* point) override;
  void OnLButtonUp(std::uint32_t keys, const platform::Point* point) override;
  void OnRButtonDown(std::uint32_t keys, const platform::Point* point) override;
  void OnRButtonUp(std::uint32_t keys, const platform::Point* point) override;
  void OnMButtonDown(std::uint32_t keys, const platform::Point* point) override;
  void OnMButtonUp(std::uint32_t keys, const platform::Point* point) override;
  void OnMouseMove(std::uint32_t keys, const platform::Point* point) override;
  void OnMouseWheel(std::uint32_t keys, std::int32_t delta, const platform::Point* point) override;

  // Appends a control (not owned) at the end of the hit-test and draw order.
  void AddControl(CUIControl* control);
  // Finds the control under a point relative to the origin and makes it the
  // hovered one; with `only`, no other control can become hovered.
  void HitTest(const platform::Point& local, CUIControl* only = nullptr);
  // The point relative to the origin.
  platform::Point Local(const platform::Point& point) const;

  platform::Point m_origin;
  CUIControl* m_hovered = nullptr;
  CUIControl* m_leftCaptured = nullptr;
  CUIControl* m_middleCaptured = nullptr;
  CUIControl* m_rightCaptured = nullptr;
  std::vector<CUIControl*> m_controls;
  std::int32_t m_moveMode = kNotMoving;
  platform::Point m_leftPress;
  platform::Point m_middlePress;
  platform::Point m_originAtMoveStart;
  const platform::Point* m_movePress = nullptr;

 private:
  // The release of the button that moves the dialog ends the move.
  void EndMove(std::int32_t mode);
};
