#pragma once
// The base of every in-game dialog: a dialog of the widget layer drawn over
// the running match, centred when it opens and kept wholly on the screen when
// it is dragged by its title, with the pitch darkened behind it. Its pictures
// come from GAMEUI.DLL; they are loaded when the dialog opens and let go when
// it closes. Every command of its controls goes to the application, which
// closes the dialog and carries the command out.
#include <deque>

#include "soccer/frontend/UIDialog.h"
#include "soccer/graphics/Surface.h"

class CLibrary;
class CSoccerApp;

// The drag bar of an in-game dialog: the hand cursor while the mouse is over it.
class CSoccerDialogTitle : public CUITitle {
 public:
  CSoccerDialogTitle(CSoccerApp* application, platform::Point position, UIRect bounds);

  void SetHover(bool hover) override;

  CSoccerApp* m_application;
};

class CSoccerDialog : public CUIDialog {
 public:
  // `application` may be null: the dialog then answers no command.
  CSoccerDialog(CSoccerApp* application, CLibrary& library, int dialogId, const char* background);
  ~CSoccerDialog() override;
  CSoccerDialog(const CSoccerDialog&) = delete;
  CSoccerDialog& operator=(const CSoccerDialog&) = delete;

  // Moving as any dialog; every other code is the application's command.
  int Notify(int code, CUITarget* sender) override;
  void OnMoveBegin(int mode) override;
  void OnMoveEnd(int mode) override;
  // Loads the background and every picture of the dialog (false, with none
  // kept, when one cannot be loaded), centres the dialog in the view and
  // resets its controls.
  bool Activate() override;
  // Lets the pictures go; the origin returns to (0, 0).
  void Deactivate() override;
  // The pitch under the picture darkened, then the picture over it.
  void DrawBackground(CDirectDrawSurface& surface) override;
  // The origin, kept so that the whole picture stays in the view; a picture
  // larger than the view stands at 0 and is cut at the view's edge.
  void SetPosition(platform::Point point) override;
  // The mouse is also the match's, so that the view still scrolls at the
  // screen's edges behind a dialog that does not pause the match.
  void OnMouseMove(std::uint32_t keys, const platform::Point* point) override;

  // The picture `name` of the dialog's library, loaded and let go with the
  // dialog; the same name gives the same picture. Names must live as long as
  // the dialog (they are the layout table's literals).
  CSurface* Picture(const char* name);
  // A button whose parent is the dialog, or `parent` (a chooser's or list's
  // arrows).
  void AddButton(CUIButton& button, CUITarget* parent = nullptr);
  // Width and height of the view the dialog stands in.
  int ViewWidth() const;
  int ViewHeight() const;

  int m_dialogId;
  CSoccerApp* m_application;
  CBitmapSurface m_background;

 protected:
  void ReleasePictures();

  CLibrary* m_library;
  // Every picture but the background; a deque, so that the controls' pointers
  // stay valid as pictures are added.
  std::deque<CBitmapSurface> m_pictures;
};
