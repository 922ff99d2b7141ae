#pragma once
// A substitution, carried out while a restart is being prepared: the restart
// waits while the player going off and the one coming on walk to the touch
// line at the halfway line and change places; when the one going off has
// left the pitch, the restart goes on where every participant stood in it.
//
// The substitution owns the restart it interrupted until it hands it back to
// the match.
#include <cstdint>
#include <memory>

#include "soccer/geometry/Vector3.h"
#include "soccer/rules/State.h"

class CTeam;

class CStateSubstitution : public CState {
 public:
  // Both players within this distance of the meeting point have changed.
  static constexpr double kExchangeDistance = 2.0;

  // The reserve at `benchIndex` of `team` comes on for the player at
  // `fieldIndex`; the caller has checked both indices. The exchange in the
  // team's lists happens here, with the whistle.
  CStateSubstitution(CMatch* match, CTeam& team, std::int32_t benchIndex, std::int32_t fieldIndex);

  CAction* GetAction(CPlayer* participant, std::int32_t& phase) override;
  void Update(double dt) override;
  // The human controls his players while the other side substitutes.
  bool ExecutorIsRemote() override { return SubstitutesRemoteSide(); }
  bool AllowsControl() override { return SubstitutesRemoteSide(); }

  // The state it returns to; the match hands it over when this one is
  // installed.
  std::unique_ptr<CState> m_interruptedState;
  CPlayer* m_inPlayer;
  CPlayer* m_outPlayer;
  std::int32_t m_team;
  std::int32_t m_benchIndex;
  std::int32_t m_fieldIndex;
  bool m_exchanged = false;

 private:
  bool SubstitutesRemoteSide() const;
  // The meeting point: the touch line at the halfway line.
  Vector3 MeetingPoint() const;
  // The player going off has left the pitch: he leaves his team and the
  // interrupted state comes back.
  void Finish();
};
