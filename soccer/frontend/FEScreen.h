#pragma once
// A page of the menus: a full-screen dialog with a background picture that is
// the application's message and idle handler while it is shown, and the
// buttons that own their pictures. Pictures are loaded when the page is
// shown and let go when it is left.
#include <cstdint>

#include "soccer/app/MessageHandler.h"
#include "soccer/frontend/UIDialog.h"
#include "soccer/graphics/Surface.h"

class CLibrary;
class CFETransitionIn;
class CFETransitionOut;

// A button whose HI and DOWN pictures are its own, read from the library by
// name when the page is shown. The names must live as long as the button
// (they are the literals of the page tables).
class CFEButton : public CUIButton {
 public:
  CFEButton(CLibrary& library, platform::Point position, UIRect bounds, int id, const char* hiName,
            const char* downName);
  CFEButton(const CFEButton&) = delete;
  CFEButton& operator=(const CFEButton&) = delete;

  CBitmapSurface m_hi;
  CBitmapSurface m_down;
};

class CFEBtnPlay : public CFEButton {
 public:
  using CFEButton::CFEButton;
};
class CFEBtnBack : public CFEButton {
 public:
  using CFEButton::CFEButton;
};
class CFEBtnMenu : public CFEButton {
 public:
  using CFEButton::CFEButton;
};

class CFEScreen : public CUIDialog, public CIdleHandler {
 public:
  static constexpr int kMaxPictures = 128;

  CFEScreen(CLibrary& library, const char* background, CFETransitionIn* in, CFETransitionOut* out);
  ~CFEScreen() override;
  CFEScreen(const CFEScreen&) = delete;
  CFEScreen& operator=(const CFEScreen&) = delete;

  // Loads every picture of the page (false when one fails), then resets the
  // controls.
  bool Activate() override;
  // Lets the pictures go, last first.
  void Deactivate() override;
  void DrawBackground(CDirectDrawSurface& surface) override;
  // Pages stay where they are: the moving codes are answered without moving.
  int Notify(int code, CUITarget* sender) override;
  void OnMouseMove(std::uint32_t keys, const platform::Point* point) override;
  // Sound and network turn, then the page is drawn and shown.
  void OnIdle(std::uint32_t now, std::uint32_t elapsed) override;

  // Changes to `target`: through this page's out-transition and the target's
  // in-transition when both exist, else at once. Whether the change began.
  bool GoTo(CFEScreen* target, bool history);

  // A button of the page: the page is its parent, and its pictures are the page's.
  void AddButton(CFEButton& button);
  // A button whose pictures are the page's but whose parent is another
  // control (the arrows of a chooser).
  void AddButton(CFEButton& button, CUITarget* parent);
  // A picture the page loads and lets go with the others.
  void AddPicture(CSurface& picture);

  // Lets every picture go, last first.
  void ReleasePictures();

  CBitmapSurface m_background;
  CSurfaces m_pictures{kMaxPictures};
  CFEScreen* m_previous = nullptr;
  CFETransitionIn* m_in;
  CFETransitionOut* m_out;
  CLibrary* m_library;
};
