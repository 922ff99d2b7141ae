// The field player's own decisions (CPlayer::Think and CreateNewAction) and
// the pieces the goalkeeper's share with them.
#include "soccer/ai/Decisions.h"

#include <cmath>
#include <memory>

#include "platform/base/Trace.h"
#include "soccer/ai/ActionSupport.h"
#include "soccer/ai/Ball.h"
#include "soccer/ai/BallActions.h"
#include "soccer/ai/Decision.h"
#include "soccer/ai/DefendingActions.h"
#include "soccer/ai/AnimationPath.h"
#include "soccer/ai/MovementActions.h"
#include "soccer/ai/Player.h"
#include "soccer/ai/Ratings.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/geometry/Stadium.h"
#include "soccer/match/Match.h"
#include "soccer/match/MatchRules.h"
#include "soccer/match/Team.h"

namespace {

// A point with a negative height: the intercept rating then predicts where
// he would meet the ball.
const Vector3 kPredictedPoint(0.0, 0.0, -1.0);
// Below this a human's player waits for the human rather than act himself.
constexpr double kSelectedPlayerThreshold = 0.1;
constexpr double kStandRating = 0.05;
// The three points a ball carrier runs towards: the penalty spot of the
// attacked goal and the two ends of the penalty area's line level with it.
constexpr int kCarryPoints = 3;

// The lead of a pass: truncated toward zero to whole metres.
std::int32_t WholeMetres(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<std::int32_t>(std::trunc(std::fmax(-1.0e6, std::fmin(1.0e6, v))));
}

Vector3 CarryPoint(const CPlayer& player, int which) {
  const Stadium& stadium = player.GetStadium();
  const double y = player.DefendsNearGoal() ? stadium.m_length - stadium.m_penaltySpotDistance
                                            : stadium.m_penaltySpotDistance;
  const double x = which == 1 ? -stadium.m_penaltyAreaWidth / 2 : which == 2 ? stadium.m_penaltyAreaWidth / 2 : 0.0;
  return Vector3(x, y, 0.0);
}

// The ground distance the header's run-up carries a player before his head
// meets the ball, whichever way he faces (the run-up only turns with him).
double HeaderReach() {
  return Ground(OffsetUntilFrame(MatchAnimation(kAnimHeadShot), 0.0, 1.0, kHeaderStrikeFrame)).Length();
}

// Whether any header of the player could meet the ball at its moment: a
// header is rated only for a ball that reaches his contact point between
// 0.55 and 0.65 s from now, and that point lies within the run-up's reach of
// him. Where none can, the header ratings are all -1.0 and need not be asked.
bool HeaderMayMeetBall(const CPlayer& player) {
  const CMatch* match = player.m_match;
  if (match == nullptr || match->m_ball == nullptr || match->GetBallOwner() != nullptr) return false;
  const CBall& ball = *match->m_ball;
  if (ball.m_position.z < kHeadHeight) return false;
  const double speed = Ground(ball.Velocity()).Length();
  if (speed < 0.1) return false;
  const double away = GroundDistance(player.m_position, ball.m_position);
  const double reach = HeaderReach() + 0.01;  // a margin for the rounding
  return away - reach <= 0.65 * speed && away + reach >= 0.55 * speed;
}

// A team-mate the passer plays to starts running to meet the ball, unless he
// is busy with something he must finish.
void SendToMeetPass(CPlayer& passer, CPlayer& mate, const Vector3& target) {
  const CAction* current = mate.m_action.get();
  if (current == nullptr || current->IsInterruptible() || current->IsDone())
    mate.SetForcedAction(std::make_unique<CActionInterceptBall>(&mate, &passer, target));
}

}  // namespace

namespace decisions {

bool IsHumanSelected(const CPlayer& player) {
  const CMatch* match = player.m_match;
  return match != nullptr && (player.m_team == 0 || player.m_team == 1) &&
         match->m_selectedPlayer[player.m_team] == &player;
}

bool IsSelectedInEitherTeam(const CPlayer& player) {
  const CMatch* match = player.m_match;
  return match != nullptr && (match->m_selectedPlayer[0] == &player || match->m_selectedPlayer[1] == &player);
}

void OfferKeep(const CPlayer& player, DecisionRecord& record) {
  const double evaluation = player.m_action != nullptr ? player.m_action->Evaluate() : -1.0;
  record.Offer(DecisionRecord::kKeep, evaluation * 0.9 + 0.1);
}

PassLead DrawPassLead(const CPlayer& passer, const CPlayer& mate) {
  platform::RandomGenerator& random = passer.m_match->Random();
  const double d = Distance(passer.m_position, mate.m_position);
  const double forward = passer.DefendsNearGoal() ? -1.0 : 1.0;
  const double across = Uniform(random, -0.3, 0.3);
  const double ahead = Uniform(random, -0.4, 0.7);
  return PassLead{WholeMetres(across * d), WholeMetres(ahead * forward * d)};
}

Vector3 PassTarget(const CPlayer& mate, std::int32_t leadX, std::int32_t leadY) {
  return Vector3(mate.m_position.x + leadX, mate.m_position.y - leadY, mate.m_position.z);
}

void OfferPasses(const CPlayer& player, DecisionRecord& record, bool headerPasses) {
  const CTeam* team = player.OwnTeam();
  const CMatch* match = player.m_match;
  if (team == nullptr || match == nullptr || match->m_ball == nullptr) return;
  // Only the holder passes, and only a ball in the air that nobody holds is
  // headed on: without either no lead is drawn, as none could be played.
  const bool headed = headerPasses && match->GetBallOwner() == nullptr && match->m_ball->m_position.z >= kHeadHeight;
  if (!player.HoldsBall() && !headed) return;
  const bool headerMayMeet = headed && HeaderMayMeetBall(player);
  for (std::size_t i = 1; i < team->m_players.size(); ++i) {
    const CPlayer& mate = *team->m_players[i];
    if (&mate == &player) continue;
    const PassLead lead = DrawPassLead(player, mate);
    const Vector3 target = PassTarget(mate, lead.x, lead.y);
    const auto index = static_cast<std::int32_t>(i);
    record.Offer(DecisionRecord::kPass, RatePass(player, mate, target), index, lead.x, lead.y);
    if (headerMayMeet)
      record.Offer(DecisionRecord::kHeader, RateHeader(player, target), 100 + index, lead.x, lead.y);
  }
}

CPlayer* TeamMate(const CPlayer& player, std::int32_t index) {
  const CTeam* team = player.OwnTeam();
  if (team == nullptr || index < 0 || index >= team->PlayerCount()) return nullptr;
  return team->m_players[std::size_t(index)];
}

}  // namespace decisions

void CPlayer::Think(DecisionRecord& record) {
  using K = DecisionRecord;
  if (m_match == nullptr) return;
  decisions::OfferKeep(*this, record);
  record.Offer(K::kStand, kStandRating);
  record.Offer(K::kReceive, RateReceive(*this));
  record.Offer(K::kInterceptBall, RateInterceptBall(*this, nullptr, kPredictedPoint));
  if (const CPlayer* nearest = NearestOpponent()) record.Offer(K::kMark, RateMark(*this, *nearest), 1);
  const CPlayer* holder = m_match->GetBallOwner();
  if (holder != nullptr && holder->m_team != m_team && !holder->IsReferee())
    record.Offer(K::kMark, RateMark(*this, *holder), 2);
  record.Offer(K::kTackle, RateTackle(*this));
  record.Offer(K::kEvade, RateEvade(*this));

  // The human's player with the ball leaves it to the human where he goes
  // and whom he plays.
  const bool selected = decisions::IsHumanSelected(*this);
  const bool holds = HoldsBall();
  if (!(selected && holds)) record.Offer(K::kBackToFormation, RateBackToFormation(*this));
  if (HeaderMayMeetBall(*this))
    for (int aim = 1; aim <= 3; ++aim) record.Offer(K::kHeader, RateHeader(*this, GoalAimPoint(*this, aim)), aim);
  for (int aim = 1; aim <= 3; ++aim)
    record.Offer(K::kRunningShot, RateRunningShot(*this, GoalAimPoint(*this, aim)), aim);
  // In a network match a holder's passes and shots are his human's.
  if (selected || (m_match->GetNetworkMode() != kNetworkLocal && holds)) return;

  decisions::OfferPasses(*this, record, true);
  for (int aim = 1; aim <= 3; ++aim) record.Offer(K::kShoot, RateShot(*this, GoalAimPoint(*this, aim)), aim);
  for (int point = 0; point < kCarryPoints; ++point)
    record.Offer(K::kAdvance, RateCarry(*this, CarryPoint(*this, point)), point);
  record.Offer(K::kActivePosition, RateSupport(*this));
}

std::unique_ptr<CAction> CPlayer::CreateNewAction(const DecisionRecord& record) {
  using K = DecisionRecord;
  if (decisions::IsSelectedInEitherTeam(*this) && record.m_value < kSelectedPlayerThreshold)
    return std::make_unique<CActionIdle>(this, Vector3());
  switch (record.m_kind) {
    case K::kKeep:
      return nullptr;
    case K::kStand:
      return std::make_unique<CActionIdle>(this, Vector3());
    case K::kReceive:
      return std::make_unique<CActionGet>(this);
    case K::kInterceptBall:
      return std::make_unique<CActionInterceptBall>(this, nullptr, kPredictedPoint);
    case K::kMark: {
      CPlayer* foe = nullptr;
      if (record.m_sub == 1) {
        foe = NearestOpponent();
      } else if (record.m_sub == 2) {
        CPlayer* holder = m_match != nullptr ? m_match->GetBallOwner() : nullptr;
        if (holder != nullptr && holder->m_team != m_team && !holder->IsReferee()) foe = holder;
      } else {
        platform::Trace("CPlayer::CreateNewAction() - unknown intercept foe player subcommand!\n");
        return nullptr;
      }
      if (foe == nullptr) return nullptr;
      return std::make_unique<CActionInterceptFoePlayer>(this, foe);
    }
    case K::kTackle:
      return std::make_unique<CActionAttackBallOwner>(this);
    case K::kEvade:
      return std::make_unique<CActionEvadeNearest>(this);
    case K::kBackToFormation:
      return std::make_unique<CActionRunToFormation>(this, m_maxSpeed, 3.0, true);
    case K::kPass: {
      CPlayer* mate = decisions::TeamMate(*this, record.m_sub);
      if (mate == nullptr || mate == this) return nullptr;
      const Vector3 target = decisions::PassTarget(*mate, record.m_pointX, record.m_pointY);
      SendToMeetPass(*this, *mate, target);
      return std::make_unique<CActionPass>(this, mate, target);
    }
    case K::kShoot:
      if (record.m_sub < 1 || record.m_sub > 3) {
        platform::Trace("CPlayer::CreateNewAction() - unknown shoot point!\n");
        return nullptr;
      }
      return std::make_unique<CActionShoot>(this, GoalAimPoint(*this, record.m_sub));
    case K::kAdvance:
      if (record.m_sub < 0 || record.m_sub >= kCarryPoints) return nullptr;
      return std::make_unique<CActionAdvance>(this, CarryPoint(*this, record.m_sub));
    case K::kActivePosition:
      return std::make_unique<CActionActivePos>(this);
    case K::kHeader: {
      if (record.m_sub >= 100) {
        CPlayer* mate = decisions::TeamMate(*this, record.m_sub - 100);
        if (mate == nullptr || mate == this) return nullptr;
        const Vector3 target = decisions::PassTarget(*mate, record.m_pointX, record.m_pointY);
        SendToMeetPass(*this, *mate, target);
        return std::make_unique<CActionHeadShot>(this, target);
      }
      if (record.m_sub < 1 || record.m_sub > 3) {
        platform::Trace("CPlayer::CreateNewAction() - unknown headshot @ goal point!\n");
        return nullptr;
      }
      return std::make_unique<CActionHeadShot>(this, GoalAimPoint(*this, record.m_sub));
    }
    case K::kRunningShot:
      if (record.m_sub < 1 || record.m_sub > 3) return nullptr;
      return std::make_unique<CActionRunAndShot>(this, GoalAimPoint(*this, record.m_sub));
    default:
      return nullptr;
  }
}
