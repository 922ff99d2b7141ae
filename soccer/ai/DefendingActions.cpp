#include "soccer/ai/DefendingActions.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/base/Trace.h"
#include "soccer/ai/ActionSupport.h"
#include "soccer/ai/AnimationPath.h"
#include "soccer/ai/Ball.h"
#include "soccer/ai/Player.h"
#include "soccer/ai/Ratings.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/geometry/Stadium.h"
#include "soccer/match/Match.h"
#include "soccer/match/Team.h"
#include "soccer/sound/SoundTable.h"

namespace {

CMatch& MatchOf(const CPlayer& player) { return *player.m_match; }
CBall& BallOf(const CPlayer& player) { return *player.m_match->m_ball; }
platform::RandomGenerator& RandomOf(const CPlayer& player) { return player.m_match->Random(); }

// Standing still, turned towards `towards` on the grass (keeping his heading
// when it is nearer than `keepWithin`).
void StandFacing(CPlayer& player, double dt, const Vector3& towards, double keepWithin) {
  const Vector3 d = Ground(towards - player.m_position);
  player.Steer(dt, 0.0, d.Length() < keepWithin ? player.m_heading : d, false);
}

void PlayFacingHeading(CPlayer& player, std::int16_t animationId, double timeScale) {
  const Vector3 h = GroundUnit(player.m_heading);
  player.SetAnimation(std::uint32_t(animationId), h.x, h.y, timeScale);
}

// Interception: a header is aimed from this high, a falling ball met at this
// height, and the run timed to arrive this much before the ball.
constexpr double kFallingBallHeight = 1.5;
constexpr double kEarliestArrival = 0.4;
constexpr double kArrivalSpread = 0.3;
// Marking: the point lies this far from the foe; near it he stands.
constexpr double kMarkingDistance = 4.0;
constexpr double kStandingRange = 3.0;
// Tackle: the holder must be this near, the foot this near the ball.
constexpr double kTackleRange = 5.0;
constexpr double kFootReach = 2.0;
constexpr double kSlideTimeScale = 0.8;
constexpr double kFallTimeScale = 0.8;
constexpr double kTurnTimeScale = 0.7;

bool IsSlide(std::int32_t id) { return id == kAnimSideSplitEasy || id == kAnimSideSplitEasyMirror; }
bool IsTurn(std::int32_t id) { return id == kAnimTurnLeft || id == kAnimTurnRight; }

}  // namespace

// ---------------------------------------------------------------------------
// CActionInterceptBall

CActionInterceptBall::CActionInterceptBall(CPlayer* player, CPlayer* passer, const Vector3& passTarget)
    : CActionRunTo(player, passTarget.x, passTarget.y, player->m_maxSpeed, 1.0, true),
      m_passer(passer),
      m_expectedFrom(passer),
      m_passTarget(passTarget) {}

Vector3 CActionInterceptBall::MeetingPoint(double& radius) const {
  const CPlayer& player = *m_player;
  const CBall& ball = BallOf(player);
  const double height = ball.m_position.z;
  if (height > kHeadHeight) {
    // Under the ball where it comes down to head height, standing back by
    // the header's run-up and turned half towards the goal he attacks.
    const Vector3 landing = Ground(ball.LandingPoint(kHeadHeight));
    Vector3 u = GroundUnit(ball.m_position - landing);
    const Vector3 goal = player.AttackedGoalCentre();
    const double toGoal = Distance(goal, landing);
    if (toGoal > 1.0 && toGoal < 20.0) {
      const Vector3 turned = GroundUnit(goal - landing) + u;
      if (turned.Length() > 0.1) u = turned.Normalized();
    }
    const Vector3 runUp = OffsetUntilFrame(MatchAnimation(kAnimHeadShot), 0.0, 1.0, kHeaderStrikeFrame);
    radius = 0.5;
    return landing - u * Ground(runUp).Length();
  }
  if (height > kFallingBallHeight) {
    radius = 0.5;
    return Ground(ball.LandingPoint(kFallingBallHeight));
  }
  return Ground(ball.InterceptPoint(player.m_position));
}

void CActionInterceptBall::Update(double dt) {
  CPlayer& player = *m_player;
  CMatch& match = MatchOf(player);
  CBall& ball = BallOf(player);
  TakeLooseBall(player);
  m_speed = player.m_maxSpeed;

  // While the pass has not left the passer's foot, he runs to where it goes.
  if (m_passer != nullptr && m_passer->HoldsBall()) {
    m_target = Ground(m_passTarget);
    CActionRunTo::Update(dt);
    return;
  }
  m_passer = nullptr;
  m_arrivalRadius = 1.0;
  if (!MayChaseBall(player) || match.GetBallOwner() != nullptr) {
    m_done = true;
    return;
  }

  const Vector3 target = MeetingPoint(m_arrivalRadius);
  const double distance = GroundDistance(player.m_position, target);
  const double t = ball.TimeToReach(target);
  if (t > 0.7) {
    // Arrive 0.4 to 0.7 s before the ball.
    const double lead = kEarliestArrival + kArrivalSpread * RandomOf(player).Next() / 32768.0;
    m_speed = std::max(std::min(distance / (t - lead), player.m_maxSpeed), 3.0);
  }
  if (distance < 1.0 && player.m_speed < 3.0) {
    StandFacing(player, dt, ball.m_position, 0.1);  // he waits for it
    return;
  }
  m_target = target;
  CActionRunTo::Update(dt);
}

double CActionInterceptBall::Evaluate() const {
  if (IsDone()) return -1.0;
  // A free run re-predicts where it meets the ball.
  return RateInterceptBall(*m_player, m_expectedFrom, m_expectedFrom != nullptr ? m_passTarget : Vector3(0, 0, -1));
}

// ---------------------------------------------------------------------------
// CActionInterceptFoePlayer

CActionInterceptFoePlayer::CActionInterceptFoePlayer(CPlayer* player, CPlayer* foe)
    : CActionRunTo(player, foe->m_position.x, foe->m_position.y, player->m_maxSpeed, 1.0, true), m_foe(foe) {}

Vector3 CActionInterceptFoePlayer::MarkingPoint() const {
  const CPlayer& foe = *m_foe;
  const Vector3 at = Ground(foe.m_position);
  if (foe.HoldsBall()) {
    // Between him and the own goal, a third of a second ahead of him.
    return at + GroundUnit(m_player->OwnGoalCentre() - foe.m_position) * kMarkingDistance +
           Ground(foe.m_heading) * (foe.m_speed / 3.0);
  }
  // In the line between him and the ball.
  return at + GroundUnit(BallOf(foe).m_position - foe.m_position) * kMarkingDistance;
}

void CActionInterceptFoePlayer::Update(double dt) {
  CPlayer& player = *m_player;
  if (TakeLooseBall(player)) m_done = true;
  if (!MatchOf(player).IsBallInPlay()) m_done = true;
  m_standing = false;
  if (m_done) return;

  m_target = MarkingPoint();
  m_arrivalRadius = 1.0;
  m_stopAtTarget = true;
  if (GroundDistance(player.m_position, m_target) < kStandingRange) {
    StandFacing(player, dt, m_foe->m_position, 0.01);
    m_standing = true;
    return;
  }
  CActionRunTo::Update(dt);
}

void CActionInterceptFoePlayer::SelectAnimation() {
  if (m_standing) {
    m_animationId = kAnimGKIdle;
    return;
  }
  CActionRunTo::SelectAnimation();
}

void CActionInterceptFoePlayer::UpdateAnimation() {
  if (m_animationId == kAnimGKIdle) {
    PlayFacingHeading(*m_player, kAnimGKIdle, 1.0);
    return;
  }
  CActionRunTo::UpdateAnimation();
}

double CActionInterceptFoePlayer::Evaluate() const { return IsDone() ? -1.0 : RateMark(*m_player, *m_foe); }

// ---------------------------------------------------------------------------
// CActionAttackBallOwner

CActionAttackBallOwner::CActionAttackBallOwner(CPlayer* player) : CAction(player) { player->m_speed = 0.0; }

bool CActionAttackBallOwner::IsDone() const {
  if (m_done) return true;
  const CPlayer* holder = MatchOf(*m_player).GetBallOwner();
  return holder == nullptr || holder->m_team == m_player->m_team;
}

void CActionAttackBallOwner::SelectAnimation() {
  // The ball may have come loose before the slide starts (a human's order
  // waits for the next decision point): with nobody to tackle he is done.
  if (IsDone()) {
    m_done = true;
    return;
  }
  CPlayer& player = *m_player;
  const CPlayer& holder = *MatchOf(player).GetBallOwner();
  const Vector3 fromHolder = player.m_position - holder.m_position;
  // He slides in on the side he comes from, so that the ball goes off away
  // from the holder's run.
  const double side = AngleBetween(holder.m_heading, fromHolder);
  if (Ground(fromHolder).Length() > 0.0) player.m_heading = GroundUnit(-fromHolder);
  m_animationId = side > 0.0 ? kAnimSideSplitEasyMirror : kAnimSideSplitEasy;
}

void CActionAttackBallOwner::UpdateAnimation() {
  if (IsSlide(m_animationId)) PlayFacingHeading(*m_player, m_animationId, kSlideTimeScale);
}

void CActionAttackBallOwner::OnJunction() {
  // The slide's only junction is its end.
  if (IsSlide(m_animationId) && Shows(*m_player, m_animationId)) m_done = true;
}

void CActionAttackBallOwner::Update(double) {
  if (IsDone()) {
    m_done = true;
    return;
  }
  CPlayer& player = *m_player;
  CPlayer& holder = *MatchOf(player).GetBallOwner();
  const CAnimPos& cursor = player.m_cursor;
  if (!IsSlide(m_animationId) || cursor.m_animation != MatchAnimation(std::uint32_t(m_animationId))) return;
  // The frames are those of our slide. A shorter one tackles on the frame
  // before its last: the last is its junction, where the slide ends.
  const int count = int(cursor.m_animation->GetFrameCount());
  const int last = std::min(ClampFrame(cursor.m_animation, kLastTackleFrame), count - 2);
  const int first = std::min(ClampFrame(cursor.m_animation, kFirstTackleFrame), last);
  if (cursor.m_frame < first || cursor.m_frame > last) return;
  if (Distance(holder.m_position, player.m_position) >= kTackleRange) return;
  const Vector3 foot = player.m_position + GroundUnit(player.m_heading);
  if (Distance(foot, BallOf(player).m_position) >= kFootReach) return;
  TryTackle(holder);
}

void CActionAttackBallOwner::TryTackle(CPlayer& holder) {
  CPlayer& player = *m_player;
  CMatch& match = MatchOf(player);
  CBall& ball = BallOf(player);
  platform::RandomGenerator& random = RandomOf(player);
  const Stadium& stadium = player.GetStadium();
  const CTeam* team = player.OwnTeam();

  const double wh = holder.m_dribble + 0.05 * random.Normal();
  double wt = player.m_defence + 0.05 * random.Normal();
  const Vector3 foot = player.m_position + GroundUnit(player.m_heading);
  const bool defending = player.DefendsNearGoal();
  if (stadium.InHalf(defending, foot)) wt *= 1.1;
  if (team != nullptr) {
    const bool ownHalf = stadium.InHalf(defending, player.m_position);
    if ((ownHalf ? team->m_tacticsOwnHalf : team->m_tacticsOpponentHalf) == 0) wt *= 1.1;
    if (player.m_bookings > 0 && team->m_reaction == 0) wt *= 1.1;
  }

  bool won = false;
  if (wt > wh && 0.3 + 0.1 * random.Normal() < wt) {
    // The ball goes off to the side of the slide.
    const double turn = m_animationId == kAnimSideSplitEasy ? kPi / 3 : -kPi / 3;
    const double speed = 20.0 + random.Normal();
    ball.Kick(RotateGround(GroundUnit(player.m_heading), turn) * speed);
    match.SetBallOwner(&player, false);
    match.SetBallOwner(nullptr, false);
    match.PlayKick();
    won = true;
  }

  if (0.3 + 0.1 * random.Normal() > wh) {
    // The holder loses his footing: a foul, whether or not the ball was won.
    holder.SetForcedAction(std::make_unique<CActionFall>(&holder));
    match.PlayOoh();
    const Vector3 point = holder.m_position;
    if (player.InOwnPenaltyArea(point)) {
      match.OnFoul(player, holder, point, FoulRestart::kPenaltyKick, 0);
    } else if (won) {
      match.PlaySound(kSoundBoo, 0, kNoLifetime);  // the referee lets play go on
    } else {
      if (random.Chance(0.35)) match.PlaySound(kSoundBoo, 0, kNoLifetime);
      const int card = random.Chance(0.5) ? 1 : 0;
      match.OnFoul(player, holder, point, FoulRestart::kFreeKick, card);
    }
  }
}

double CActionAttackBallOwner::Evaluate() const { return IsDone() ? -1.0 : RateTackle(*m_player); }

// ---------------------------------------------------------------------------
// CActionFall

CActionFall::CActionFall(CPlayer* player) : CAction(player) {
  player->m_speed = 0.0;
  if (player->HoldsBall()) player->m_match->SetBallOwner(nullptr, false);
  m_animationId = kAnimPenaltyFall;
}

void CActionFall::SelectAnimation() { m_animationId = m_junctions == 0 ? kAnimPenaltyFall : kAnimStandUp; }

void CActionFall::UpdateAnimation() { PlayFacingHeading(*m_player, m_animationId, kFallTimeScale); }

void CActionFall::OnJunction() {
  if (!Shows(*m_player, m_animationId)) return;
  ++m_junctions;
  if (m_junctions == 1) {
    // He gets up the other way round: the stand-up starts lying head behind.
    m_player->m_heading = -m_player->m_heading;
    m_animationId = kAnimStandUp;
  } else {
    m_done = true;
  }
}

// ---------------------------------------------------------------------------
// CActionEvadeNearest

CActionEvadeNearest::CActionEvadeNearest(CPlayer* player) : CAction(player) { player->m_speed = kTurnSpeed; }

void CActionEvadeNearest::SelectAnimation() {
  if (m_done || IsTurn(m_animationId)) return;  // the turn plays to its end
  CPlayer& player = *m_player;
  const CPlayer* opponent = player.NearestOpponent();
  if (opponent == nullptr) {
    m_done = true;
    return;
  }
  // Away from him: to the right when he is on the left, as a feint chooses.
  const double a = AngleBetween(player.m_heading, opponent->m_position - player.m_position);
  if (a > 0.0 && TurnEndsInsidePitch(player, kAnimTurnRight)) {
    m_animationId = kAnimTurnRight;
  } else if (TurnEndsInsidePitch(player, kAnimTurnLeft)) {
    m_animationId = kAnimTurnLeft;
  } else {
    m_done = true;  // no room to turn
  }
}

void CActionEvadeNearest::UpdateAnimation() {
  if (IsTurn(m_animationId)) PlayFacingHeading(*m_player, m_animationId, kTurnTimeScale);
}

void CActionEvadeNearest::OnJunction() {
  Vector3& h = m_player->m_heading;
  if (IsTurn(m_animationId) && !Shows(*m_player, m_animationId)) return;
  if (m_animationId == kAnimTurnLeft) {
    h = Vector3(-h.y, h.x, h.z);
    m_done = true;
  } else if (m_animationId == kAnimTurnRight) {
    h = Vector3(h.y, -h.x, h.z);
    m_done = true;
  } else {
    platform::Trace("CActionEvadeNearest::OnJunction(): unhandled m_AnimationID");
  }
}

bool CActionEvadeNearest::IsDone() const { return m_done || !m_player->HoldsBall(); }

double CActionEvadeNearest::Evaluate() const { return IsDone() ? -1.0 : RateEvade(*m_player); }

// ---------------------------------------------------------------------------
// CActionRunToFormation, CActionAdvance, CActionActivePos

CActionRunToFormation::CActionRunToFormation(CPlayer* player) : CActionRunToFormation(player, player->m_maxSpeed, 3.0, true) {}

CActionRunToFormation::CActionRunToFormation(CPlayer* player, double speed, double arrivalRadius, bool stopAtTarget)
    : CActionRunTo(player, player->m_formationPosition.x, player->m_formationPosition.y, speed, arrivalRadius,
                   stopAtTarget) {}

void CActionRunToFormation::Update(double dt) {
  // The team moves his home while he runs there.
  m_target = Ground(m_player->m_formationPosition);
  CActionRunTo::Update(dt);
}

double CActionRunToFormation::Evaluate() const { return IsDone() ? -1.0 : RateBackToFormation(*m_player); }

namespace {

Vector3 CarryTarget(const CPlayer& player, const Vector3& target) {
  return Ground(LimitedCarryPoint(player, target));
}

}  // namespace

CActionAdvance::CActionAdvance(CPlayer* player, const Vector3& target)
    : CActionRunTo(player, CarryTarget(*player, target).x, CarryTarget(*player, target).y, player->m_maxDribbleSpeed,
                   2.0, false) {}

double CActionAdvance::Evaluate() const { return IsDone() ? -1.0 : RateCarry(*m_player, m_target); }

Vector3 CActionActivePos::DrawSupportPoint(CPlayer& player, const Vector3& home) {
  const Stadium& stadium = player.GetStadium();
  const double halfWidth = stadium.m_width / 2, length = stadium.m_length;
  // A home off the pitch is drawn around from its nearest point on it, so
  // that a point on the pitch can always come out.
  const Vector3 centre(std::clamp(home.x, -halfWidth, halfWidth), std::clamp(home.y, 0.0, length), 0.0);
  platform::RandomGenerator& random = RandomOf(player);
  // At least a quarter of the square around a point of the pitch lies on
  // it; the bound only guards against a pitch of no size.
  constexpr int kMaxDraws = 1000;
  for (int n = 0; n < kMaxDraws; ++n) {
    const double x = centre.x + random.Next() * 20.0 / 32768.0 - 10.0;
    const double y = centre.y + random.Next() * 20.0 / 32768.0 - 10.0;
    if (x >= -halfWidth && x <= halfWidth && y >= 0.0 && y <= length) return Vector3(x, y, 0.0);
  }
  return centre;
}

namespace {

Vector3 SupportTarget(CPlayer& player) {
  return CActionActivePos::DrawSupportPoint(player, player.m_formationPosition);
}

}  // namespace

CActionActivePos::CActionActivePos(CPlayer* player) : CActionActivePos(player, SupportTarget(*player)) {}

CActionActivePos::CActionActivePos(CPlayer* player, const Vector3& target)
    : CActionRunTo(player, target.x, target.y, player->m_maxSpeed, 2.0, false) {}

double CActionActivePos::Evaluate() const { return IsDone() ? -1.0 : RateSupport(*m_player); }
