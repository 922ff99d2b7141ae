#pragma once
// A player on the pitch: a sprite with his attributes from the team database,
// his motion state, his current action and the slots through which the match
// states, the human controls and his own decisions hand him new actions.
// Goalkeepers and the referee derive from him.
//
// Players do not integrate a velocity: they move by the displacement stored
// in each frame of their animation, and their speed only chooses the
// animation and its rate. Steer is the one place where heading and speed
// change; the actions shape what they ask of it.
//
// The action cycle (Update) takes decisions only at decision points: a frame
// with the junction mark, a finished action, or an action forced on him.
// There, in this order, a forced action is taken, or the match state may hand
// him one (GetAction), or a waiting order of the human, or his own decision
// (Think, CreateNewAction) replaces an action that may be interrupted.
#include <cstdint>
#include <memory>
#include <string>

#include "soccer/ai/Action.h"
#include "soccer/ai/SoccerSprite.h"
#include "soccer/animation/TeamColours.h"
#include "soccer/geometry/Vector3.h"
#include "soccer/match/FrameTimer.h"
#include "soccer/match/NetworkUpdates.h"

class CAnimationBase;
class CMatch;
class CTeam;
struct DecisionRecord;
struct SdbPlayerRecord;
struct Stadium;

class CPlayer : public CSoccerSprite {
 public:
  // The team index of the referee.
  static constexpr std::int32_t kRefereeTeam = 2;
  // The strongest kick every player has.
  static constexpr double kKickPower = 22.0;
  // The heading a new player faces: down the screen, towards the viewer.
  static constexpr Vector3 kDefaultHeading{0.0, -1.0, 0.0};
  // How fast a standing player turns: 4π radians a second, less the faster he
  // runs.
  static constexpr double kTurnRate = 4.0 * 3.1415926539;

  // Builds the player of `team` (0, 1, or 2 for the referee) from his record:
  // attributes converted, his own colour table made from the team's table with
  // his skin and hair (`range` is the palette searched; without entries the
  // team's table is taken as it is). A new player is hidden and frozen until
  // the match places him; his network update timer runs from 1.0 s on the
  // match's timer list. `match` may be null (a player of no match).
  CPlayer(CMatch* match, std::int32_t team, std::int32_t indexInTeam, const SdbPlayerRecord& record,
          const ColourTable& teamTable, const PaletteRange& range);

  // Destroys the actions he owns; the update timer leaves the match's list.
  ~CPlayer() override;
  // The action cycle; nothing happens while he is frozen.
  void Update(std::int32_t ms) override;
  // 0: the shirt number; 1: "name (number)"; anything else "Tip!".
  std::string GetTooltip(int kind) const override;
  std::int32_t GetBookings() const override { return m_bookings; }
  // His team is not the one the user plays on this machine.
  bool IsNotLocalSide() const override;
  // The state lets the human control players and the current action allows it.
  virtual bool IsSelectable() const;
  // Once a frame from the team, before the sprites update: the rating of his
  // position as a place to shoot from (not while frozen), and the network
  // update when its timer has run out.
  virtual void PreUpdate(std::int32_t ms);
  virtual void SetBookings(std::int32_t bookings) { m_bookings = bookings; }
  // His own decision (Decisions.cpp): rates the candidates into `record` in
  // their fixed order, so that the earlier of two equal ones wins.
  virtual void Think(DecisionRecord& record);
  // The action of the record's best candidate, or null to keep the current;
  // the human's player waits for the human (stands) when nothing is worth
  // 0.1.
  virtual std::unique_ptr<CAction> CreateNewAction(const DecisionRecord& record);
  // The push away from the players he is about to run into; Steer subtracts
  // it from the direction he wants.
  virtual Vector3 AvoidanceVector() const;
  // One player's share of the avoidance: the push r(q, weight) away from q,
  // who is about to come close. False (no push) for himself, for a player
  // within 0.01 m or behind him, and for a push that is not a number.
  bool AvoidancePush(const CPlayer& q, double weight, Vector3& push) const;

  // ---- actions
  // Installs `action` as the current one, destroying the old one.
  void SetAction(std::unique_ptr<CAction> action);
  // Replaces the current action at the next decision point (an older one not
  // yet taken is destroyed).
  void SetForcedAction(std::unique_ptr<CAction> action);
  // The human controls' order, taken at the next decision point (a newer
  // order replaces one still waiting).
  void SetQueuedAction(std::unique_ptr<CAction> action);
  // Phase counter and decision flags back to 0; a waiting order is dropped.
  void ClearQueue();
  void SaveCounter() { m_savedPhaseCounter = m_phaseCounter; }
  void RestoreCounter() { m_phaseCounter = m_savedPhaseCounter; }
  void SetFormationPosition(const Vector3& position) { m_formationPosition = position; }
  // At a decision point: a waiting order, else (free to decide) his own
  // decision, else null (he keeps the current action).
  std::unique_ptr<CAction> NextAction();

  // ---- motion
  // Sets the animation cursor: time scale, facing (dx, dy) and the
  // animation's direction for it; another animation starts from its first
  // frame. A network update goes out unless nothing visible changed (the
  // same animation and scale, the facing within 0.2 in x and y). A missing
  // animation leaves the cursor as it is.
  void SetAnimation(const CAnimationBase* animation, double dx, double dy, double timeScale);
  void SetAnimation(std::uint32_t animationId, double dx, double dy, double timeScale);
  // Turns towards `desired` (ground part) and takes up `targetSpeed` as far
  // as he faces that way (nothing of it when facing away); with `avoid` and
  // faster than 2 m/s, away from the players in his way. The turn per frame
  // is limited, and never turns him away from his aim.
  void Steer(double dt, double targetSpeed, const Vector3& desired, bool avoid);
  // Heading times speed.
  Vector3 Velocity() const { return m_heading * m_speed; }

  // ---- ratings
  // The rating of p as a place to shoot from (lower is better): the distance
  // to the goal he attacks, raised by the opponents close to p; 1 000 000 off
  // the pitch.
  double PositionCost(const Vector3& p) const;
  // How close `point` is for him: 1.0 up to about 3.5 m, then decaying.
  double Closeness(const Vector3& point) const;

  // ---- network
  // A network server with a running session sends his state: high priority
  // within 3 m of the ball, low beyond; the next update is due after 0.5 s
  // near the ball, up to 1.0 s from 10 m on.
  void SendUpdate();
  // The client takes the server's player: position, animation cursor and
  // bookings. Refused (false, nothing changes) when older than the last one
  // applied, not meant for him, or when a number is not finite or out of
  // range (an animation he does not have, a frame beyond it, a booking count
  // above 2).
  bool ApplyUpdate(const PlayerUpdate& update);
  // What SendUpdate sends.
  PlayerUpdate MakeUpdate() const;

  // ---- what the actions ask about him
  bool IsReferee() const { return m_team == kRefereeTeam; }
  bool HoldsBall() const;
  CTeam* OwnTeam() const;
  CTeam* OtherTeam() const;
  // His team defends the goal at y = 0 (and attacks the one at y = L).
  bool DefendsNearGoal() const;
  // The middle of the goal mouth he attacks / defends, at half its height.
  Vector3 AttackedGoalCentre() const;
  Vector3 OwnGoalCentre() const;
  // Whether p lies in the penalty area at the goal he defends.
  bool InOwnPenaltyArea(const Vector3& p) const;
  // The opponent nearest to him (the earlier on equal distances), null
  // without opponents.
  CPlayer* NearestOpponent() const;
  const Stadium& GetStadium() const;

  // The name as stored (Windows-1252 bytes).
  const std::string& Name() const { return m_name; }

  CMatch* m_match;  // not owned; his actions reach the match through it
  std::int32_t m_indexInTeam;
  std::int32_t m_team;
  std::int32_t m_bookings = 0;  // 0 no card, 1 booked, 2 sent off
  Vector3 m_formationPosition;  // his home position
  Vector3 m_heading = kDefaultHeading;
  double m_speed = 0.0;
  ColourTable m_colourTable;
  std::string m_name;
  std::int32_t m_number;
  double m_maxSpeed;
  double m_maxAcceleration;
  double m_maxDribbleSpeed;
  double m_dribble;
  double m_defence;
  double m_shootAccuracy;
  double m_groundPassAccuracy;
  double m_airPassAccuracy;
  double m_kickPower = kKickPower;
  bool m_ballInHands = false;
  std::unique_ptr<CAction> m_action;
  std::unique_ptr<CAction> m_forcedAction;
  std::unique_ptr<CAction> m_queuedAction;
  bool m_inQueuedAction = false;
  std::int32_t m_phaseCounter = 0;
  std::int32_t m_savedPhaseCounter = 0;
  bool m_mayDecide = false;
  double m_positionCost = 0.0;
  std::uint32_t m_lastUpdateSequence = 0;
  bool m_frozen = true;
  FrameTimer m_updateTimer;

 private:
  // The state's action for him: installed unless it is none or the current.
  // False when the state had none.
  bool TakeStateAction();
  // The frame's event marks call the action's hooks.
  void DispatchFrameEvents(std::uint32_t frameFlags);
};
