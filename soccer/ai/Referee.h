#pragma once
// The referee: a participant of team index 2, built from a player of the
// referees' team. Nobody controls him. The match states direct him during set
// pieces; in open play he follows the ball on his own: he stands while the
// play is within 15 m of him and otherwise runs towards it, jogging when it is
// near and nearly flat out when it is far, and keeps out of the way of the
// players in front of him.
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
  // Stand (0.9 within 15 m of the play, else 0.1); follow the play (kind
  // kFollowPlay, 0.5) when it is on the pitch and standing rated lower.
  void Think(DecisionRecord& record) override;
  // The common kinds as a player builds them (standing), and the run after
  // the play; null for anything else.
  std::unique_ptr<CAction> CreateNewAction(const DecisionRecord& record) override;
  // The players of both teams push him away, each with the weight 0.3, pooled
  // from an empty push counted once.
  Vector3 AvoidanceVector() const override;

  // The palette indices of the two cards. The card in his hand is painted in
  // the yellow one; his colour table sends it to the card he shows.
  static constexpr std::uint8_t kYellowCard = 253;
  static constexpr std::uint8_t kRedCard = 251;
  // The card he shows from now on (a network host tells its client).
  void ShowCard(std::uint8_t colour);
  std::uint8_t m_cardColour = kYellowCard;

  // The referee's own decision kind: run after the play.
  static constexpr std::int32_t kFollowPlay = 200;
  // Within this distance of the play he stands.
  static constexpr double kStandRange = 15.0;
  // He follows the play inside this radius of it.
  static constexpr double kFollowRadius = 10.0;

  // Where the play is: the ball on the ground, or where it comes down.
  Vector3 PlayPoint() const;
  // His pace for a run to the play `distance` metres away: from 2 m/s near
  // it towards his top speed far from it, half-way at 20 m.
  double FollowSpeed(double distance) const;
};
