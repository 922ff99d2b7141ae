#pragma once
// What the field player's and the goalkeeper's decisions share: who the
// human steers, the candidate of going on with the current action, and the
// passes to the team-mates with their random lead.
//
// A pass is aimed not at the team-mate's feet but at a point drawn around
// him: up to 0.3·d to either side and from 0.4·d back to 0.7·d forward (d the
// distance to him), in whole metres. The decision record keeps the offsets,
// so that building the pass finds the same point again.
#include <cstdint>

#include "soccer/geometry/Vector3.h"

class CPlayer;
struct DecisionRecord;

namespace decisions {

// The player is the one the human steers in his own team.
bool IsHumanSelected(const CPlayer& player);
// The player is the one the human steers in either team.
bool IsSelectedInEitherTeam(const CPlayer& player);

// Going on with the current action: its Evaluate × 0.9 + 0.1 (a finished
// action rates -0.8).
void OfferKeep(const CPlayer& player, DecisionRecord& record);

// The whole metres a pass to `mate` is led by, across (x) and forward
// (y, counted towards the passer's own goal as the record stores it): two
// draws of the match's generator.
struct PassLead {
  std::int32_t x = 0;
  std::int32_t y = 0;
};
PassLead DrawPassLead(const CPlayer& passer, const CPlayer& mate);
// The point a pass to `mate` with that lead goes to.
Vector3 PassTarget(const CPlayer& mate, std::int32_t leadX, std::int32_t leadY);

// The pass (kind 51, sub the team-mate's index) to every team-mate from
// index 1 of the team's list, each with its own lead; with `headerPasses`
// also the header to the same point (kind 55, sub 100 + index).
void OfferPasses(const CPlayer& player, DecisionRecord& record, bool headerPasses);

// The player of his own team's list at `index`, or null.
CPlayer* TeamMate(const CPlayer& player, std::int32_t index);

}  // namespace decisions
