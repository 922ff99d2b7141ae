#pragma once
// What every set piece after a stoppage shares — the corner, the goal kick,
// the throw-in, the free kick and the penalty: a taker (the executor) walks to
// the spot where the ball is put, is given the ball, and plays it. A taker
// the computer plays waits three seconds with the ball before he may play it;
// a taker of the local side (or either side of a network game) may play it at
// once and has fifteen seconds to do so himself. Open play follows when the
// ball has left him.
#include <cstdint>
#include <string>

#include "soccer/geometry/Vector3.h"
#include "soccer/match/FrameTimer.h"
#include "soccer/rules/State.h"

class CAction;
class CPlayer;
class CTeam;

class CStateSetPiece : public CState {
 public:
  // How near the ball must lie for the taker to take it.
  static constexpr double kTakeDistance = 2.0;
  // A computer taker's wait with the ball, and a human taker's time to play it.
  static constexpr double kDelaySeconds = 3.0;
  static constexpr double kKickSeconds = 15.0;

  // The kick has been taken: the taker has the ball and may play it.
  bool KickTaken() const { return m_ready && m_released; }
  // The taker's team is not the side played on this machine.
  bool TakerIsRemote() const;

  CPlayer* m_executor = nullptr;  // the taker; a sprite of the match
  Vector3 m_spot;                 // where the ball lies and the taker stands
  bool m_ready = false;           // the taker has been given the ball
  bool m_released = false;        // he may now play it
  // Runs from the moment a computer taker has the ball; he plays it when it
  // has run out.
  FrameTimer m_delayTimer;
  // Runs from the start; the ball is put on the spot when it has run out.
  FrameTimer m_placeTimer;
  // Runs from the moment the taker has the ball.
  FrameTimer m_kickTimer;
  // The kick timer has run out once while the taker still held the ball: from
  // then on he plays it automatically, whoever controls him.
  bool m_overtime = false;

 protected:
  CStateSetPiece(CMatch* match, double placeSeconds);

  // This state is still the match's current one (a substitution may have
  // interrupted it, or a new state replaced it).
  bool IsCurrent() const;
  // The ball lies still on the spot; until the taker has it, a waiting
  // substitution may interrupt the set piece. False when one did: the caller
  // stops its update, since it is no longer current.
  bool HoldBallOnSpot();
  // The taker's home is the spot (after the formation has moved the others).
  void SendTakerToSpot();
  // The taker takes the ball: he holds it, the kick timer runs, and he may
  // play it at once if he plays it himself, else once the delay is over.
  void GiveTakerBall();
  // His script's step to the ball: once it lies within reach (and `may`
  // holds) he takes it and stands with it, and his phase moves on to `next`;
  // until then he goes on as he is.
  CAction* TakeBallInReach(std::int32_t& phase, std::int32_t next, bool may = true);
  // Of the three aim points at the goal he attacks (1 the middle, 2 and 3
  // beside the posts), the one whose shot rates best and strictly above
  // `toBeat`, the earlier on a tie; 0 when none does.
  int BestShotPoint(double toBeat) const;
  // The taker is played by a human: he is of the local side, or either side
  // of a network game.
  bool TakerPlaysHimself() const;
  // Such a taker still has time to play the ball himself.
  bool WaitsForHuman() const;
  // The kick timer ran out with the ball still at the taker's feet although
  // he has had his automatic kick (it was abandoned): he gets it again at his
  // next decision, and the timer starts anew.
  void RetryKickAfterTimeOut(std::int32_t kickPhase);

  // The fixed text for an impossible phase of `who` ("", "executor ",
  // "referee ", ...): "CStateX::GetAction() - unknown executor state phase!\n".
  std::string UnknownPhaseText(const char* who) const;

  // The automatic pass or throw of a restart: among the taker's team-mates
  // from index 1 up, the one whose pass (or throw) rates best at a point that
  // leads him by a random share of the distance, up to 30 % sideways and 70 %
  // towards the opponents' goal. A later team-mate must rate strictly higher;
  // nobody when none rates above -1.0.
  struct PassChoice {
    CPlayer* receiver = nullptr;
    Vector3 target;
    double rating = -1.0;
  };
  PassChoice ChooseLeadPass(bool throwIn);
  // The receiver runs to meet the pass when his current action allows it; the
  // taker's pass (or throw) to him.
  CAction* PlayLeadPass(const PassChoice& choice, bool throwIn);

  CTeam* TakerTeam() const;
  // Sound 11, the whistle.
  void Whistle();
  // The restart is over: a crowd chant, the clock runs, open play.
  void ResumeOpenPlay(bool chant);

 private:
  // The random lead of a pass over distance d: x and the y towards the
  // opponents' goal (`towardsOwnGoal` is +1 for a team defending y = L).
  void DrawLead(double d, double towardsOwnGoal, double& ox, double& oy);
};
