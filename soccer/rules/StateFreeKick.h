#pragma once
// The free kick after a foul outside the penalty area. A second after the
// foul the referee whistles and runs to the spot; he books the offender when
// the foul earned a card (a second booking, or a red card, sends him off: he
// walks off at the halfway line and leaves his team before the kick may be
// taken), then signals the free kick. Everybody keeps his distance from the
// ball — 8 m for the attackers, 12 m for the defenders — and closer than 30 m
// to the goal up to three defenders form a wall 10 m in front of the ball.
// The taker passes to the team-mate who rates best or shoots at one of three
// points of the goal, whichever rates higher. Open play resumes when the ball
// has left him.
#include <array>
#include <cstdint>

#include "soccer/rules/StateSetPiece.h"

class CStateFreeKick : public CStateSetPiece {
 public:
  static constexpr double kAttackersDistance = 8.0;
  static constexpr double kDefendersDistance = 12.0;
  // Nearer than this to the goal the attackers attack; nearer than the wall
  // distance the defenders build a wall.
  static constexpr double kAttackingDistance = 40.0;
  static constexpr double kWallDistance = 30.0;
  static constexpr int kMaxWall = 3;
  // How often a home is drawn anew before the search gives up (every
  // direction in turn).
  static constexpr int kHomeSearchTries = 32;

  // `card`: 0 none, 1 a booking, 2 a red card.
  CStateFreeKick(CMatch* match, CPlayer* offender, const Vector3& foulPoint, std::int32_t card);

  CAction* GetAction(CPlayer* participant, std::int32_t& phase) override;
  void Update(double dt) override;
  bool AllowsShots() override { return KickTaken(); }
  bool AllowsChallenge() override { return KickTaken(); }
  bool ExecutorIsRemote() override { return TakerIsRemote() && m_released; }
  bool AllowsControl() override { return KickTaken() || TakerIsRemote(); }
  bool AllowsFreeMovement() override { return true; }
  // Neither the taker, the offender nor a wall player may go off now; the
  // taker and the wall keep their places when the team moves.
  bool AllowsSubstitution(CPlayer* player) override;
  bool IsPlayerFree(CPlayer* player) override;

  bool InWall(const CPlayer* player) const;

  CPlayer* m_offender;  // a sprite of the match: still there once sent off
  bool m_refereeSignalled = false;
  bool m_mayKick = true;  // false while a sent-off player is on the pitch
  std::int32_t m_card;
  std::int32_t m_attackingTeam;
  FrameTimer m_whistleTimer;
  bool m_whistled = false;
  int m_wallCount = 0;
  std::array<CPlayer*, 5> m_wall{};

  // The home `start` if it keeps `distance` from the spot on the pitch, else
  // a new one drawn between distance/2 and 2 * distance from `start` in
  // x and y, trying each direction in turn (away from the touch line and
  // the goal line the first try would cross); when no try fits, `start`
  // moved onto the pitch.
  Vector3 HomeClearOfBall(const Vector3& start, double distance);

 private:
  CAction* RefereeAction(CPlayer* referee, std::int32_t& phase);
  CAction* OffenderAction(std::int32_t& phase);
  CAction* WallAction(CPlayer* player, std::int32_t& phase);
  CAction* TakerAction(std::int32_t& phase);
  // Pass or shot, whichever rates best; null when nothing rates above -1.
  CAction* ChooseKick();
  void BuildWall(const Vector3& goalMiddle);
  // The sent-off offender has walked off the pitch.
  void SendOffenderOff();
};
