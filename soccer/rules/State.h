#pragma once
// The match states: exactly one is current at any time. A state directs the
// participants bound by it (GetAction hands them their next action) and
// answers the yes/no questions the rest of the game asks every frame. The base
// answers no to every question; open play answers yes to all of them.
//
// A state belongs to one match and reaches it through m_match (ball, teams,
// clock, random generator, event log): it is handed in when the state is made
// and never changes.
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>

class CAction;
class CMatch;
class CPlayer;

// Bits of the state flag word, one per predicate from AllowsShots to
// IsBallInPlay; the network host sends it to the client, whose slave state
// answers the predicates from it.
enum StateFlag : std::uint16_t {
  kStateAllowsShots = 1u << 0,
  kStateAllowsChallenge = 1u << 1,
  kStateIsOpenPlay = 1u << 2,
  kStateExecutorIsRemote = 1u << 3,
  kStateIsUnrestricted = 1u << 4,
  kStateAllowsTackle = 1u << 5,
  kStateAllowsControl = 1u << 6,
  kStateAllowsFreeMovement = 1u << 7,
  kStateIsBallInPlay = 1u << 8,
};

class CState;

// A new state, or null when it cannot be made; SetState keeps the current
// state then.
template <class State, class... Args>
std::unique_ptr<CState> MakeState(Args&&... args) {
  return std::unique_ptr<CState>(new (std::nothrow) State(std::forward<Args>(args)...));
}

class CState {
 public:
  explicit CState(CMatch* match = nullptr) : m_match(match) {}
  CState(const CState&) = delete;
  CState& operator=(const CState&) = delete;

  // A concrete state unregisters its timers here.
  virtual ~CState() = default;
  // The next action for a participant whose action has ended, or null; the
  // state may advance the participant's phase counter.
  virtual CAction* GetAction(CPlayer* participant, std::int32_t& phase) = 0;
  // Per-frame work; may install the next state.
  virtual void Update(double dt);
  virtual bool AllowsShots();
  virtual bool AllowsChallenge();
  virtual bool IsOpenPlay();
  virtual bool ExecutorIsRemote();
  virtual bool IsUnrestricted();
  virtual bool AllowsTackle();
  virtual bool AllowsControl();
  virtual bool AllowsFreeMovement();
  virtual bool IsBallInPlay();
  virtual bool AllowsSubstitution(CPlayer* player);
  virtual bool IsPlayerFree(CPlayer* player);

  // The nine predicates as a flag word, seen from the other side: the local
  // side (localSide) is switched to 1 − localSide while they are asked and
  // restored afterwards, because the host builds the word for its client.
  std::uint16_t GetFlags(std::int32_t& localSide);

  // The state's class name, as the event log and the watchdog name it.
  virtual std::string Name() const;
  // The throw-in answers yes: a pass the person orders while it is current is
  // the throw.
  virtual bool IsThrowIn() const;

  CMatch* m_match;  // not owned

 protected:
  // The word of the nine predicates as they answer now.
  std::uint16_t CollectFlags();
};
