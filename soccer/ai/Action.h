#pragma once
// The base of every player action. An action owns nothing but a reference to
// its player; it chooses his animation, steers him and reacts to the event
// marks of the animation frames. The player owns his current action and
// destroys it when another one is installed; actions never delete themselves,
// they report IsDone and wait for the next decision point.
#include <cstdint>

class CPlayer;

class CAction {
 public:
  explicit CAction(CPlayer* player) : m_player(player) {}
  CAction(const CAction&) = delete;
  CAction& operator=(const CAction&) = delete;

  virtual ~CAction() = default;
  // Every frame, dt in seconds.
  virtual void Update(double dt);
  // At every decision point, after the action is (re)installed.
  virtual void SelectAnimation();
  // Every frame, after Update.
  virtual void UpdateAnimation();
  // The current frame carries the junction flag.
  virtual void OnJunction();
  // Frame event marks: bit 2 alone, bit 3 alone, both.
  virtual void OnBallContact();
  virtual void OnKick();
  virtual void OnStrike();
  virtual bool IsDone() const = 0;
  virtual bool IsInterruptible() const { return false; }
  // Whether the human may take over the player during this action.
  virtual bool IsControllable() const { return true; }
  // The action's worth to the decision logic; by convention a finished
  // action is worth -1.
  virtual double Evaluate() const { return -1.0; }
  // One diagnostic line with the class name, the address, the animation and
  // the three answers.
  virtual void Dump() const;

  CPlayer* m_player;  // not owned
  std::int16_t m_animationId = 0;
};
