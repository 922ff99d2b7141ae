#pragma once
// The referee: a participant of team index 2, built from a player of the
// referees' team. Nobody controls him.
#include "soccer/ai/Player.h"

class CReferee : public CPlayer {
 public:
  CReferee(std::int32_t indexInTeam, const SdbPlayerRecord& record, const ColourTable& refereeTable,
           const PaletteRange& range)
      : CPlayer(kRefereeTeam, indexInTeam, record, refereeTable, range) {}

  ~CReferee() override = default;
  // 0: "Referee"; 1: "name (Referee)"; anything else "Tip!".
  std::string GetTooltip(int kind) const override;
  bool IsSelectable() const override { return false; }
};
