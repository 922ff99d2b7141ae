#pragma once
// The person's side of a match: what the mouse buttons, Space and the team
// command keys mean for the human team. Every gesture is read against the
// match as it stands — who holds the ball, who is selected, what the current
// state allows — and becomes the inputs it stands for (MatchInput.h), which
// go to the sink: the game records them and hands them to the match. On a
// network client the orders and team commands go to the server instead.
// Orders the state does not allow, that name an unsuitable player, or that
// come without a human team are dropped without a word.
//
// The mouse orders in short (the selected player holding the ball or not):
//
//   left click on open pitch        dribble there            run there (not a goalkeeper)
//   left click on a team-mate       pass to him              he is selected
//   left release on the goal mouth  shot at that spot        nothing
//   left drag from a team-mate      through pass, he runs onto it
//   left press on an opponent       —                        tackle the holder nearer than
//                                                            3 m, else go after him
//   right click on open pitch       pass into space, the     the nearest selectable
//                                   nearest team-mate runs   team-mate is selected
//   right click on a team-mate      pass to him              he is selected
//   right release on the goal mouth shot at that spot        —
//   right drag from a team-mate     through pass (3 m on)    —
//   right press on an opponent      —                        the nearest selectable
//                                                            team-mate goes after him
//
// Where a team-mate is meant, nobody is taken when none may be selected: the
// goalkeeper never stands in for one.
#include "soccer/geometry/Projection.h"
#include "soccer/geometry/Vector3.h"
#include "soccer/match/MatchInput.h"

class CMatch;
class CPlayer;
struct Stadium;

// Where the match's inputs go. The game records each and applies it; true
// when the match took it.
class CInputSink {
 public:
  virtual bool TakeInput(const MatchInput& input) = 0;

 protected:
  ~CInputSink() = default;
};

// A mouse button's place: the pitch-picture point under the mouse (the view
// point plus the truncated camera) and the player under the cursor — the
// mouse-over target when it is a player, the referee included — or null.
struct PointerPlace {
  PicturePoint picture;
  CPlayer* player = nullptr;
};

// The goal mouth the human team shoots at, as drawn: the projected rectangle
// of the goal box in its plane (left, top from the top-left corner, right,
// bottom from the bottom-right one).
struct GoalMouth {
  int left = 0, top = 0, right = 0, bottom = 0;
  double height = 0.0;  // the box height, at the top edge

  // For the team that attacks the near goal (y = 0) or the far one.
  static GoalMouth Of(const Stadium& stadium, bool nearGoal);
  bool Contains(const PicturePoint& p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }
  // The shot target of a release at `p`: on the goal, the point in the
  // picture at the height the release stands for (the box height at the top
  // edge down to 0 at the bottom); elsewhere (0, 0, -1).
  Vector3 ShotTarget(const PicturePoint& p) const;
};

class CHumanControl {
 public:
  // Distances of the mouse orders.
  static constexpr double kTackleReach = 6.0;   // a holder farther than this is chased
  static constexpr double kTackleRange = 3.0;   // a tackle is ordered only nearer than this
  static constexpr double kLeftDragDistance = 1.0;
  static constexpr double kRightDragDistance = 3.0;

  CHumanControl(CMatch& match, CInputSink& sink);

  // The four mouse buttons' presses and releases. True when the caller is to
  // refresh the cursor, which is after everything but a shot, a right press
  // while holding the ball, and any button in a match without a human team
  // (where nothing is looked at).
  bool OnLButtonDown(const PointerPlace& place);
  bool OnLButtonUp(const PointerPlace& place);
  bool OnRButtonDown(const PointerPlace& place);
  bool OnRButtonUp(const PointerPlace& place);
  // Space, after the camera has gone to the ball: the team-mate nearest the
  // ball is selected while the state lets the person control his players.
  void SelectNearestToBall();
  // Home, End, Delete, Page Down: team command 0-3. False in a computer-only
  // match, where the keys do nothing (not even their sound).
  bool TeamCommand(int code);
  // The cursor the mouse at `picture` shows over the pitch: the aiming cross
  // on the goal mouth while the selected player holds the ball and a shot is
  // allowed, the ball at his feet elsewhere while he holds it, otherwise the
  // caller's default.
  enum class Cursor { kDefault, kHoldingBall, kShot };
  Cursor ChooseCursor(const PicturePoint& picture) const;

  // The human team's goal mouth as it is drawn now.
  GoalMouth AttackedGoalMouth() const;

  // Kept from one press to the next; a release does not clear them.
  Vector3 m_leftPressPoint;
  Vector3 m_rightPressPoint;
  CPlayer* m_leftPassTarget = nullptr;   // not owned
  CPlayer* m_rightPassTarget = nullptr;  // not owned

 private:
  CPlayer* Selected() const;
  bool IsTeamMate(const CPlayer* player) const;
  bool HoldsBall(const CPlayer* player) const;
  // The human team's nearest player the person may take over, or null.
  CPlayer* NearestSelectable(const Vector3& point) const;
  // The selected player goes for a player of another team: a tackle of the
  // holder nearer than 3 m (a network client leaves that to its server, up to
  // 6 m), nothing from 3 m to 6 m, a chase of anybody else.
  void GoFor(CPlayer& chaser, CPlayer& foe);
  void Shoot(CPlayer& shooter, const Vector3& target);
  void PassTo(CPlayer& passer, CPlayer& receiver);
  // A pass to the point; the runner, unless null or the passer, runs onto it.
  void PassIntoSpace(CPlayer& passer, const Vector3& point, CPlayer* runner);
  void Order(OrderKind order, CPlayer& actor, CPlayer* target, const Vector3& point);
  void Select(CPlayer* player);

  CMatch& m_match;
  CInputSink& m_sink;
};
