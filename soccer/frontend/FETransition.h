#pragma once
// The animated changes between the pages: an out-transition takes the old
// page's title and items away, an in-transition brings the new page's in,
// each element an AX2 animation on its own picture played over a background.
// While one runs it is the application's message and idle handler; Space or
// a mouse button skips it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "soccer/animation/AnimPos.h"
#include "soccer/animation/Animation.h"
#include "soccer/app/MessageHandler.h"
#include "soccer/graphics/Surface.h"

class CLibrary;
class CFEScreen;

// One element of a transition table: its name (NAME.AX2 on NAME.BX2) and
// where its picture is placed.
struct FEElement {
  const char* name;
  int x, y;
};

class CFEAnimation {
 public:
  CFEAnimation(CLibrary& library, const char* name, int x, int y);
  CFEAnimation(const CFEAnimation&) = delete;
  CFEAnimation& operator=(const CFEAnimation&) = delete;

  // Loads the picture and, on it, the animation, and starts playing it.
  bool Load();
  // Plays `ms`; whether the element is still moving afterwards.
  bool Advance(std::uint32_t ms);
  bool Running() const;
  void Draw(const CDrawTarget& target) const;

  std::string m_ax2Name;
  std::string m_bx2Name;
  CBitmapSurface m_picture;
  CAnimation m_animation;
  platform::Point m_position;
  CAnimPos m_player;
};

class CFETransition : public CMessageHandler, public CIdleHandler {
 public:
  CFETransition(CLibrary& library, const char* background, std::vector<FEElement> elements);
  virtual ~CFETransition();
  CFETransition(const CFETransition&) = delete;
  CFETransition& operator=(const CFETransition&) = delete;

  // Builds and loads the background and the elements; false when anything
  // fails to load.
  virtual bool Start();
  // The transition has played (or was skipped): what follows it.
  virtual void Finish() = 0;
  // Space or a button press: to what follows at once.
  virtual void Skip();

  void OnIdle(std::uint32_t now, std::uint32_t elapsed) override;
  void OnKeyDown(std::uint32_t virtualKey) override;
  void OnLButtonDown(std::uint32_t keys, const platform::Point* point) override;
  void OnRButtonDown(std::uint32_t keys, const platform::Point* point) override;
  void OnMButtonDown(std::uint32_t keys, const platform::Point* point) override;

  // Draws the background and every element's current frame onto the back buffer.
  void Draw(CDirectDrawSurface& surface);
  void DestroyElements();
  // Makes this transition the application's message and idle handler and
  // restarts the frame clock, so that loading is not played as time.
  void Install();

  const std::vector<FEElement>& Table() const { return m_table; }

  std::vector<std::unique_ptr<CFEAnimation>> m_elements;
  CBitmapSurface m_background;
  bool m_history = false;

 protected:
  CLibrary* m_library;
  std::vector<FEElement> m_table;
};

class CFETransitionIn : public CFETransition {
 public:
  using CFETransition::CFETransition;
  // Shows its page.
  void Finish() override;

  CFEScreen* m_page = nullptr;
};

class CFETransitionOut : public CFETransition {
 public:
  using CFETransition::CFETransition;
  // Starts the in-transition that follows.
  void Finish() override;
  // A skipped change goes straight to the new page, skipping the
  // in-transition as well.
  void Skip() override;

  CFETransitionIn* m_follower = nullptr;
};

// The transitions of the four pages.
class CFEMainIn0 : public CFETransitionIn {
 public:
  explicit CFEMainIn0(CLibrary& library);
};
class CFEMainIn1 : public CFETransitionIn {
 public:
  explicit CFEMainIn1(CLibrary& library);
};
class CFEMainOut : public CFETransitionOut {
 public:
  explicit CFEMainOut(CLibrary& library);
};
class CFEFriendlyIn : public CFETransitionIn {
 public:
  explicit CFEFriendlyIn(CLibrary& library);
};
class CFEFriendlyOut : public CFETransitionOut {
 public:
  explicit CFEFriendlyOut(CLibrary& library);
};
class CFECreditsIn : public CFETransitionIn {
 public:
  explicit CFECreditsIn(CLibrary& library);
};
class CFECreditsOut : public CFETransitionOut {
 public:
  explicit CFECreditsOut(CLibrary& library);
};
class CFEMultiplayerIn : public CFETransitionIn {
 public:
  explicit CFEMultiplayerIn(CLibrary& library);
};
class CFEMultiplayerOut : public CFETransitionOut {
 public:
  explicit CFEMultiplayerOut(CLibrary& library);
};
