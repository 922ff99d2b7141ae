#pragma once
// The referee: a participant of team index 2, built from a player of the
// referees' team. Nobody controls him.
#include "soccer/ai/Player.h"

class CMatch;
class CTeamParser;

class CReferee : public CPlayer {
 public:
  // The match's referee: a player of the referees' team drawn at random
  // (rand() * count / 32768), in that team's home field kit, waiting at
  // (-20, L/2, 0) with the centre spot as his home, visible. The draw is the
  // match's. Null when the team did not parse or has no players to draw from.
  static CReferee* Create(CMatch* match, const CTeamParser& refereeTeam, const PaletteRange& range);

  CReferee(CMatch* match, std::int32_t indexInTeam, const SdbPlayerRecord& record, const ColourTable& refereeTable,
           const PaletteRange& range)
      : CPlayer(match, kRefereeTeam, indexInTeam, record, refereeTable, range) {}

  ~CReferee() override = default;
  // 0: "Referee"; 1: "name (Referee)"; anything else "Tip!".
  std::string GetTooltip(int kind) const override;
  bool IsSelectable() const override { return false; }
};
