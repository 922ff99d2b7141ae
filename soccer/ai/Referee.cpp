/*
 * Puts a referee on the pitch who keeps near the play without taking part in it. Create picks one
 * of the referee team's records, colours him and places him on the halfway line. Think then
 * chooses between standing and following, and CreateNewAction turns that choice into an action;
 * both work from PlayPoint, the place where the ball is or will come down. AvoidanceVector gathers
 * the pushes of nearby players.
 */
#include "soccer/ai/Referee.h"

#include <algorithm>
#include <cmath>

#include "soccer/ai/ActionSupport.h"
#include "soccer/ai/Ball.h"
#include "soccer/ai/Decision.h"
#include "soccer/ai/MovementActions.h"
#include "soccer/match/Match.h"
#include "soccer/match/Team.h"
#include "soccer/geometry/Stadium.h"
#include "soccer/match/TeamParser.h"

// Returns null when the team is invalid or has no players. The match may be null as well: the
// default stadium and a local generator then stand in.
CReferee* CReferee::Create(CMatch* match, const CTeamParser& refereeTeam, const PaletteRange& range) {
  const std::vector<SdbPlayerRecord>& records = refereeTeam.Players();
  if (!refereeTeam.IsValid() || records.empty()) return nullptr;
  const auto* home = refereeTeam.KitBytes(CTeamParser::kHomeKit);
  TeamKits kits;
  kits.homeField = Kit{home[0], home[1], home[2], home[3]};
  // The palette range must be non-empty and fit into 256 entries; otherwise colours stay unmapped
  // and the referee gets an empty range.
  const bool hasPalette = range.entries != nullptr && range.first >= 0 && range.first < range.end &&
                          range.end <= 256;
  const ColourTable table = hasPalette ? BuildRefereeTable(kits, range) : IdentityTable();
  platform::RandomGenerator spare;
  platform::RandomGenerator& random = match != nullptr ? match->Random() : spare;
  const std::size_t index = std::size_t(random.Below(int(std::min<std::size_t>(records.size(), 65536))));
  auto* referee = new CReferee(match, std::int32_t(index), records[index], table,
                               hasPalette ? range : PaletteRange{});
  const Stadium& stadium = match != nullptr ? match->GetStadium() : DefaultStadium();
  referee->PlaceAt(Vector3(-20.0, stadium.m_length / 2, 0.0));
  referee->SetFormationPosition(Vector3(0.0, stadium.m_length / 2, 0.0));
  referee->m_flags &= ~kSpriteHidden;
  return referee;
}

std::string CReferee::GetTooltip(int kind) const {
  if (kind == 0) return "Referee";
  if (kind == 1) return m_name + " (Referee)";
  return "Tip!";
}

void CReferee::ShowCard(std::uint8_t colour) {
  m_cardColour = colour;
  // The same table entry is rewritten for whichever colour is shown, so the card sprite needs no
  // variants.
  m_colourTable[kYellowCard] = colour;
  if (m_match != nullptr && m_match->GetNetworkMode() == kNetworkServer) m_match->Host().SendCardColour(colour);
}

Vector3 CReferee::PlayPoint() const {
  const CBall* ball = m_match != nullptr ? m_match->m_ball : nullptr;
  if (ball == nullptr) return Vector3();
  // For a ball in the air he heads for where it will land instead of chasing its flight.
  Vector3 point = ball->IsRolling() ? ball->m_position : ball->LandingPoint(0.0);
  point.z = 0.0;
  return point;
}

double CReferee::FollowSpeed(double distance) const {
  // Rises smoothly from about 2 m/s close by to his maximum far away, with the midpoint at 20 m:
  // with a maximum of 8 he runs at 5 there.
  return 2.0 + (m_maxSpeed - 2.0) / (1.0 + std::exp(-(distance - 20.0) / 2.0));
}

void CReferee::Think(DecisionRecord& record) {
  const Vector3 play = PlayPoint();
  record.Offer(DecisionRecord::kStand, Distance(m_position, play) < kStandRange ? 0.9 : 0.1);
  if (GetStadium().OnPitch(play) && record.m_value < 0.5) {
    // The record is reset so that nothing of the standing offer carries over. If the play point is
    // off the pitch he stays put, even at 0.1.
    record = DecisionRecord();
    record.m_kind = kFollowPlay;
    record.m_value = 0.5;
  }
}

std::unique_ptr<CAction> CReferee::CreateNewAction(const DecisionRecord& record) {
  // The common kinds come first; his own are tried only when the base class makes nothing.
  if (std::unique_ptr<CAction> common = CPlayer::CreateNewAction(record)) return common;
  if (record.m_kind == DecisionRecord::kStand) return std::make_unique<CActionIdle>(this, Vector3());
  if (record.m_kind != kFollowPlay) return nullptr;
  const Vector3 play = PlayPoint();
  // Speed and goal are fixed from the situation at this moment; later movement of the ball needs a
  // new action.
  return std::make_unique<CActionRunTo>(this, play.x, play.y, FollowSpeed(Distance(m_position, play)),
                                        kFollowRadius, true);
}

Vector3 CReferee::AvoidanceVector() const {
  // He has no team-mates: every player pushes alike. The pool starts from an
  // empty push counted once, so a first push must be as strong as 1.0 to
  // stand alone.
  Vector3 sum;
  int count = 1;
  if (m_match == nullptr) return sum;
  for (int t = 0; t < 2; ++t) {
    const CTeam* team = m_match->GetTeam(t);
    if (team == nullptr) continue;
    for (const CPlayer* q : team->m_players) {
      Vector3 r;
      if (!AvoidancePush(*q, 0.3, r)) continue;
      const double mean = sum.Length() / count;
      const double strength = r.Length();
      // Pushes of similar strength add up, a clearly stronger one replaces the pool, and a clearly
      // weaker one is dropped. After a first push of 3, one of 2.5 is added, one of 5 would start
      // afresh and one of 1 is ignored.
      if (std::fabs(strength - mean) < 1.0) {
        sum += r;
        ++count;
      } else if (strength > mean) {
        sum = r;
        count = 1;
      }
    }
  }
  return sum;
}
