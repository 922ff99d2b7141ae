#pragma once
// The restarts after the ball has left the field — the corner, the goal kick
// and the throw-in — follow one script: the ball is put on the restart spot a
// second in, the taker walks there and takes it, the referee goes to a point
// between the spot and the centre spot, the others take up their set-piece
// places, and the taker plays the ball to a team-mate (automatically when the
// computer plays him). Open play resumes when the ball has left him.
#include <cstdint>

#include "soccer/rules/StateSetPiece.h"

class CStateRestart : public CStateSetPiece {
 public:
  CAction* GetAction(CPlayer* participant, std::int32_t& phase) override;
  void Update(double dt) override;
  // Once the kick is taken a side may go for the ball; the human controls
  // his players once it is taken, or while the other side takes it.
  bool AllowsChallenge() override { return KickTaken(); }
  bool ExecutorIsRemote() override { return TakerIsRemote(); }
  bool AllowsControl() override { return KickTaken() || TakerIsRemote(); }
  // Everybody but the taker may be substituted, and is moved with his team.
  bool AllowsSubstitution(CPlayer* player) override { return player != m_executor; }
  bool IsPlayerFree(CPlayer* player) override { return player != m_executor; }

 protected:
  explicit CStateRestart(CMatch* match);

  // The taker's phase 3, with the ball: his kick when it is time, else his
  // current action.
  virtual CAction* TakerKicks(std::int32_t& phase) = 0;
  // In place, the others choose their own actions (corner, throw-in) or keep
  // standing (goal kick).
  virtual bool OthersChooseFreely() const = 0;
  // The referee stands 30-50 % (goal kick 40-60 %) of the way from the spot
  // to the centre spot: the lower end of that share.
  virtual double RefereeShare() const = 0;
  // Open play waits until the ball, off the taker, has come onto the pitch
  // (the corner spot lies on the goal line, the throw-in spot beyond the
  // touch line).
  virtual bool WaitsForBallOnPitch() const = 0;
  // The kick timer has run out.
  virtual void OnKickTimeOut() = 0;

  // The taker is the outfield player of `team` nearest to the spot (the
  // goalkeeper when there is none).
  void ChooseTaker(CTeam* team);
  // The automatic pass (or throw): to the team-mate who rates best, else to
  // the goalkeeper where he stands.
  CAction* AutomaticPass(bool throwIn);

 private:
  CAction* TakerAction(std::int32_t& phase);
};
