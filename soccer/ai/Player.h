#pragma once
// A player on the pitch: a sprite with his attributes from the team database,
// his motion state, his current action and the slots through which the match
// states, the human controls and his own decisions hand him new actions.
// Goalkeepers and the referee derive from him.
#include <cstdint>
#include <string>

#include "soccer/ai/SoccerSprite.h"
#include "soccer/animation/TeamColours.h"
#include "soccer/match/FrameTimer.h"
#include "soccer/geometry/Vector3.h"

class CAction;
class CMatch;
struct SdbPlayerRecord;

class CPlayer : public CSoccerSprite {
 public:
  // The team index of the referee.
  static constexpr std::int32_t kRefereeTeam = 2;
  // The strongest kick every player has.
  static constexpr double kKickPower = 22.0;
  // The heading a new player faces: down the screen, towards the viewer.
  static constexpr Vector3 kDefaultHeading{0.0, -1.0, 0.0};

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
  // Nothing happens while he is frozen; otherwise his animation plays on.
  void Update(std::int32_t ms) override;
  // 0: the shirt number; 1: "name (number)"; anything else "Tip!".
  std::string GetTooltip(int kind) const override;
  std::int32_t GetBookings() const override { return m_bookings; }
  // His team is not the one the user plays on this machine.
  bool IsNotLocalSide() const override;
  // The state lets the human control players and the current action allows it.
  virtual bool IsSelectable() const;
  // Once a frame from the team, before the sprites update: the rating of his
  // position as a place to shoot from (not while frozen).
  virtual void PreUpdate(std::int32_t ms);
  virtual void SetBookings(std::int32_t bookings) { m_bookings = bookings; }

  // Installs `action` as the current one, destroying the old one.
  void SetAction(CAction* action);
  // Replaces the current action at the next decision point.
  void SetForcedAction(CAction* action);
  // The human controls' order, taken at the next decision point.
  void SetQueuedAction(CAction* action);
  // Phase counter and decision flags back to 0; a waiting order is dropped.
  void ClearQueue();
  void SaveCounter() { m_savedPhaseCounter = m_phaseCounter; }
  void RestoreCounter() { m_phaseCounter = m_savedPhaseCounter; }
  void SetFormationPosition(const Vector3& position) { m_formationPosition = position; }

  // The rating of p as a place to shoot from (lower is better): the distance
  // to the goal he attacks, raised by the opponents close to p; 1 000 000 off
  // the pitch.
  double PositionCost(const Vector3& p) const;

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
  CAction* m_action = nullptr;        // owned
  CAction* m_forcedAction = nullptr;  // owned until taken
  CAction* m_queuedAction = nullptr;  // owned until taken
  bool m_inQueuedAction = false;
  std::int32_t m_phaseCounter = 0;
  std::int32_t m_savedPhaseCounter = 0;
  bool m_mayDecide = false;
  double m_positionCost = 0.0;
  std::uint32_t m_lastUpdateSequence = 0;
  bool m_frozen = true;
  FrameTimer m_updateTimer;
};
