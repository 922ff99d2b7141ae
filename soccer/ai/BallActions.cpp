#include "soccer/ai/BallActions.h"

#include <algorithm>
#include <cmath>

#include "soccer/ai/ActionSupport.h"
#include "soccer/ai/Ball.h"
#include "soccer/ai/Player.h"
#include "soccer/ai/Ratings.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/match/Match.h"
#include "soccer/match/Team.h"

namespace {

// The foot meets the ball a metre ahead of the player, on the grass, or half
// a metre up for a throw by hand.
constexpr double kHandThrowHeight = 0.5;
constexpr double kThrowInHeight = 3.0;
// A running player keeps running through the kick from this speed on.
constexpr double kKeepRunningSpeed = 5.0;
// Below this speed the kick is played standing.
constexpr double kStandingKickSpeed = 3.0;
// The kick starts once he faces the target this well.
constexpr double kFacingCosine = 0.9;
// A target this far behind him is played with the heel.
constexpr double kBackheelCosine = -0.85;
// A goalkeeper throws by hand only this far or farther.
constexpr double kHandThrowDistance = 30.0;
// An opponent in front this near and in the line of the pass stops it.
constexpr double kBlockingDistance = 3.0;
constexpr double kBlockingCosine = 0.8;
// A shot from nearer than this has no error.
constexpr double kExactShotDistance = 5.0;
// The header and the strike on the run meet the ball only this near.
constexpr double kStrikeReach = 1.5;
// Rates of the kicking animations.
constexpr double kPassTimeScale = 0.8;
constexpr double kBackheelTimeScale = 0.5;
constexpr double kHandThrowTimeScale = 1.0;
constexpr double kShotTimeScale = 0.4;
constexpr double kReceiveTimeScale = 0.7;
// The receiver takes the ball on the chest when it arrives this high.
constexpr double kChestHeight = 1.0;

CMatch& MatchOf(const CPlayer& player) { return *player.m_match; }
CBall& BallOf(const CPlayer& player) { return *player.m_match->m_ball; }
platform::RandomGenerator& RandomOf(const CPlayer& player) { return player.m_match->Random(); }

// A player who runs fast keeps running through the kick at his dribbling
// speed; a slower one stops to kick.
double RunSpeedForKick(CPlayer& player) {
  if (player.m_speed >= kKeepRunningSpeed) return player.m_maxDribbleSpeed;
  player.m_speed = 0.0;
  return 0.0;
}

// The direction he aims at on the grass, or his heading when the point is
// where he stands.
Vector3 DirectionTo(const CPlayer& player, const Vector3& point) {
  const Vector3 d = GroundUnit(point - player.m_position);
  return d.Length() > 0.0 ? d : GroundUnit(player.m_heading);
}

// `aim` spread by e × (N, N) on the grass, or e × (N, N, N) with height.
Vector3 Spread(platform::RandomGenerator& random, const Vector3& aim, double e, bool withHeight) {
  Vector3 spread = aim;
  spread.x += e * random.Normal();
  spread.y += e * random.Normal();
  if (withHeight) spread.z += e * random.Normal();
  return spread;
}

// The point at `distance` from `from` in the direction of `aim` (3-D), or
// `aim` itself when it lies on `from`.
Vector3 AtDistance(const Vector3& from, const Vector3& aim, double distance) {
  const Vector3 d = (aim - from).Normalized();
  return d.Length() > 0.0 ? from + d * distance : aim;
}

// A kicking action gives up the ball before it kicks (the ball is then loose
// and gets its new motion).
void LetGo(CPlayer& player) {
  if (player.HoldsBall()) MatchOf(player).SetBallOwner(nullptr, false);
}

// The shot's flight for a ball leaving `from` towards `target` at `speed`:
// the distance is capped at the range of a 30° kick; beyond 5 m the aim is
// spread by the shooter's inaccuracy and put back at that distance.
Vector3 ShotVelocity(CPlayer& player, const Vector3& from, const Vector3& target, double speed) {
  CBall& ball = BallOf(player);
  double d = Distance(from, target);
  d = std::min(d, ball.RangeFor(speed, kPi / 6));
  Vector3 aim = target;
  if (d > kExactShotDistance) {
    const double e = (1.0 - player.m_shootAccuracy) * d * 0.1;
    aim = AtDistance(from, Spread(RandomOf(player), target, e, true), d);
    aim.z = std::max(aim.z, 0.0);
  }
  const double time = Distance(aim, from) / speed + 0.02;
  return ball.VelocityToReach(aim, time);
}

// The shot speed: nearly twice `base` from close range, 1.5 x at 20 m, towards
// `base` far out; `extra` raises it for the strike on the run.
double ShotSpeed(const CPlayer& player, double distance, double extra) {
  return player.m_kickPower * (extra + Sigmoid(0.25 * (20.0 - distance)));
}

}  // namespace

// ---------------------------------------------------------------------------
// CActionPass

CActionPass::CActionPass(CPlayer* player, const Vector3& target) : CActionPass(player, nullptr, target) {}

CActionPass::CActionPass(CPlayer* player, CPlayer* receiver, const Vector3& target)
    : CActionMovement(player),
      m_target(target),
      m_receiver(receiver),
      m_releaseTimer(&player->m_match->Timers(), FrameTimer::kIdle, FrameTimer::kCountDown, kReleaseSeconds),
      m_runSpeed(RunSpeedForKick(*player)) {
  if (InAttackedPenaltyArea(*player, Target())) {
    if (CTeam* team = player->OwnTeam()) team->SetPhase(3, false, true);
  }
}

Vector3 CActionPass::Target() const {
  if (m_target.z >= 0.0) return m_target;
  return m_receiver != nullptr ? m_receiver->m_position : Ground(m_target);
}

Vector3 CActionPass::GroundPassVelocity(const Vector3& target) const {
  return BallOf(*m_player).RollVelocityTo(target) * 1.1;
}

void CActionPass::Update(double dt) {
  CPlayer& player = *m_player;
  if (m_phase == kKickApproach || m_phase == kKickReady) {
    if (!player.HoldsBall()) {
      m_phase = kKickFinished;
    } else if (const CPlayer* opponent = NearestOpponentAhead(player)) {
      const Vector3 toOpponent = opponent->m_position - player.m_position;
      if (toOpponent.Length() < kBlockingDistance &&
          Dot(GroundUnit(toOpponent), GroundUnit(Target() - player.m_position)) > kBlockingCosine)
        m_phase = kKickFinished;
    }
  }

  const Vector3 toTarget = DirectionTo(player, Target());
  Vector3 direction = toTarget;
  if (m_phase == kKickApproach) {
    const Vector3 k = GroundPassVelocity(Target());
    const double facing = Dot(toTarget, GroundUnit(player.m_heading));
    if (facing > kFacingCosine) {
      m_phase = kKickReady;
      if (Distance(player.m_position, Target()) < kHandThrowDistance) player.m_ballInHands = false;
    } else if (facing < kBackheelCosine && k.Length() <= player.m_kickPower) {
      m_phase = kKickReady;
      m_backheel = true;
    } else if (Ground(k).Length() > 0.0) {
      direction = GroundUnit(k);
    }
  }
  // The heel pass is played facing away from the target.
  if (m_backheel) direction = GroundUnit(player.m_heading);
  player.Steer(dt, m_runSpeed, direction, true);
}

void CActionPass::SelectAnimation() {
  switch (m_phase) {
    case kKickReady:
      if (m_backheel) {
        m_animationId = kAnimBackHeelPass;
      } else if (m_player->m_ballInHands) {
        m_animationId = kAnimHandShot;
      } else {
        m_animationId = m_player->m_speed < kStandingKickSpeed ? kAnimPassOnPlace : kAnimPass;
      }
      m_phase = kKickRunning;
      break;
    case kKickRunning:
      break;  // the kick plays on
    default:
      CActionMovement::SelectAnimation();
      break;
  }
}

void CActionPass::UpdateAnimation() {
  double scale;
  switch (m_animationId) {
    case kAnimPass:
    case kAnimPassOnPlace: scale = kPassTimeScale; break;
    case kAnimBackHeelPass: scale = kBackheelTimeScale; break;
    case kAnimHandShot: scale = kHandThrowTimeScale; break;
    default: CActionMovement::UpdateAnimation(); return;
  }
  const Vector3 h = GroundUnit(m_player->m_heading);
  m_player->SetAnimation(std::uint32_t(m_animationId), h.x, h.y, scale);
}

void CActionPass::OnJunction() {
  if (m_phase == kKickRunning && Shows(*m_player, m_animationId)) m_phase = kKickFinished;
}

Vector3 CActionPass::KickPosition() const {
  const CPlayer& player = *m_player;
  if (m_backheel) return BallOf(player).m_position;
  Vector3 at = player.m_position + GroundUnit(player.m_heading);
  at.z = m_animationId == kAnimHandShot ? kHandThrowHeight : 0.0;
  return at;
}

Vector3 CActionPass::KickVelocity() {
  CPlayer& player = *m_player;
  CBall& ball = BallOf(player);
  platform::RandomGenerator& random = RandomOf(player);
  const double d = std::min(Distance(player.m_position, Target()), ball.RangeFor(player.m_kickPower, kPi / 6));

  // Along the ground when the kick power reaches.
  const double e = (1.0 - player.m_groundPassAccuracy) * d * 0.1;
  const Vector3 v = GroundPassVelocity(Spread(random, Target(), e, false));
  if (v.Length() <= player.m_kickPower) return v;

  // Lofted: into the opponents' area half the time a cross to head height.
  const double eAir = (1.0 - player.m_airPassAccuracy) * d * 0.1;
  Vector3 aim = Spread(random, Target(), eAir, false);
  aim.z = InAttackedPenaltyArea(player, aim) && random.Next() / 32768.0 > 0.5 ? 3.0 : 0.0;
  const double time = Distance(aim, player.m_position) / player.m_kickPower * Uniform(random, 1.01, 1.50);
  return ball.VelocityToReach(aim, time);
}

void CActionPass::OnKick() {
  CPlayer& player = *m_player;
  if (m_phase != kKickRunning || !player.HoldsBall()) return;  // nothing to kick
  LetGo(player);
  CBall& ball = BallOf(player);
  ball.SetPosition(KickPosition());
  ball.Kick(KickVelocity());
  MatchOf(player).PlayKick();
  AfterKick();
}

void CActionPass::AfterKick() {
  CPlayer& player = *m_player;
  CMatch& match = MatchOf(player);
  if (player.m_team == match.GetHumanTeam()) {
    CPlayer* next = m_receiver;
    if (next == nullptr) {
      // The field player nearest to where the ball goes, not the passer.
      double best = 0.0;
      if (const CTeam* team = player.OwnTeam()) {
        for (std::size_t i = 1; i < team->m_players.size(); ++i) {
          CPlayer* mate = team->m_players[i];
          const double d = Distance(mate->m_position, Target());
          if (mate != &player && (next == nullptr || d < best)) {
            next = mate;
            best = d;
          }
        }
      }
    }
    if (next != nullptr) match.SetControlledPlayer(next);
  }
  // A restart's taker waits for somebody else to touch the ball.
  if (!match.IsBallInPlay() && !m_releaseTimer.IsExpired()) m_releaseTimer.Start();
}

bool CActionPass::IsDone() const {
  if (m_phase != kKickFinished) return false;
  return MatchOf(*m_player).m_lastToucher != m_player || !m_releaseTimer.IsRunning();
}

double CActionPass::Evaluate() const {
  if (IsDone()) return -1.0;
  if (m_receiver == nullptr) return 0.0;
  return RatePass(*m_player, *m_receiver, m_target);
}

// ---------------------------------------------------------------------------
// CActionThrowIn

void CActionThrowIn::SelectAnimation() {
  if (m_phase == kKickReady) {
    m_animationId = kAnimTouch;
    m_phase = kKickRunning;
  } else if (m_phase != kKickRunning) {
    CActionMovement::SelectAnimation();
  }
}

void CActionThrowIn::UpdateAnimation() {
  if (m_animationId != kAnimTouch) {
    CActionMovement::UpdateAnimation();
    return;
  }
  const Vector3 h = GroundUnit(m_player->m_heading);
  m_player->SetAnimation(kAnimTouch, h.x, h.y, 1.0);
}

Vector3 CActionThrowIn::KickPosition() const {
  const Vector3& at = BallOf(*m_player).m_position;
  return Vector3(at.x, at.y, kThrowInHeight);
}

Vector3 CActionThrowIn::KickVelocity() {
  CPlayer& player = *m_player;
  CBall& ball = BallOf(player);
  const double speed = player.m_kickPower * 2.0 / 3.0;
  const double d = std::min(Distance(player.m_position, Target()), ball.RangeFor(speed, kPi / 9));
  const double e = (1.0 - player.m_airPassAccuracy) * d / 30.0;
  const Vector3 spread = Spread(RandomOf(player), Target(), e, false);
  const Vector3 aim = Ground(player.m_position) + DirectionTo(player, spread) * d;
  const double time = Distance(aim, player.m_position) / speed + 0.01;
  return ball.VelocityToReach(aim, time);
}

// ---------------------------------------------------------------------------
// CActionShoot

CActionShoot::CActionShoot(CPlayer* player, const Vector3& target)
    : CActionMovement(player), m_target(target), m_runSpeed(RunSpeedForKick(*player)) {}

void CActionShoot::Update(double dt) {
  CPlayer& player = *m_player;
  if ((m_phase == kKickApproach || m_phase == kKickReady) && !player.HoldsBall()) m_phase = kKickFinished;
  const Vector3 direction = DirectionTo(player, m_target);
  if (m_phase == kKickApproach && Dot(direction, GroundUnit(player.m_heading)) > kFacingCosine)
    m_phase = kKickReady;
  player.Steer(dt, m_runSpeed, direction, true);
}

void CActionShoot::SelectAnimation() {
  if (m_phase == kKickReady) {
    m_animationId = m_player->m_speed < kStandingKickSpeed ? kAnimPassOnPlace : kAnimPass;
    m_phase = kKickRunning;
  } else if (m_phase != kKickRunning) {
    CActionMovement::SelectAnimation();
  }
}

void CActionShoot::UpdateAnimation() {
  if (m_animationId != kAnimPass && m_animationId != kAnimPassOnPlace) {
    CActionMovement::UpdateAnimation();
    return;
  }
  const Vector3 h = GroundUnit(m_player->m_heading);
  m_player->SetAnimation(std::uint32_t(m_animationId), h.x, h.y, kShotTimeScale);
}

void CActionShoot::OnJunction() {
  if (m_phase == kKickRunning && Shows(*m_player, m_animationId)) m_phase = kKickFinished;
}

void CActionShoot::OnKick() {
  CPlayer& player = *m_player;
  if (m_phase != kKickRunning || !player.HoldsBall()) return;
  LetGo(player);
  CBall& ball = BallOf(player);
  ball.SetPosition(Ground(player.m_position + GroundUnit(player.m_heading)));
  const double speed = ShotSpeed(player, Distance(player.m_position, m_target), 1.0);
  ball.Kick(ShotVelocity(player, player.m_position, m_target, speed));
  CMatch& match = MatchOf(player);
  match.PlayKick();
  if (player.m_team == 0 || player.m_team == 1) ++match.m_shots[player.m_team];
}

double CActionShoot::Evaluate() const { return IsDone() ? -1.0 : RateShot(*m_player, m_target); }

// ---------------------------------------------------------------------------
// CActionGet

CActionGet::CActionGet(CPlayer* player) : CActionMovement(player) {
  const CBall& ball = BallOf(*player);
  // Where the ball will be a moment before it arrives (now, when it does not
  // come to him).
  const double t = ball.TimeToReach(player->m_position);
  m_onChest = ball.PositionAfter(std::max(0.0, t - 0.1)).z >= kChestHeight;
}

void CActionGet::Update(double) {
  CPlayer& player = *m_player;
  CBall& ball = BallOf(player);
  if (ball.CanTakeBall(player) && !ball.TryDeflect(player)) MatchOf(player).SetBallOwner(&player, true);
}

void CActionGet::SelectAnimation() {
  if (m_phase != 1) return;
  m_animationId = m_onChest ? kAnimGetOnBreast : kAnimGet;
  m_phase = 2;
}

void CActionGet::UpdateAnimation() {
  if (m_animationId != kAnimGet && m_animationId != kAnimGetOnBreast) return;
  const Vector3 h = GroundUnit(m_player->m_heading);
  m_player->SetAnimation(std::uint32_t(m_animationId), h.x, h.y, kReceiveTimeScale);
}

void CActionGet::OnJunction() {
  if (m_phase == 2 && Shows(*m_player, m_animationId)) m_phase = 3;
}

void CActionGet::OnBallContact() {
  if (!m_player->HoldsBall()) m_phase = 3;
}

bool CActionGet::IsDone() const {
  if (m_phase == 3) return true;
  const CPlayer* holder = MatchOf(*m_player).GetBallOwner();
  return holder != nullptr && holder != m_player;
}

double CActionGet::Evaluate() const { return IsDone() ? -1.0 : RateReceive(*m_player); }

// ---------------------------------------------------------------------------
// CActionPlayAnimation

CActionPlayAnimation::CActionPlayAnimation(CPlayer* player, std::int16_t animationId, double dx, double dy,
                                           double timeScale)
    : CAction(player), m_timeScale(timeScale) {
  m_animationId = animationId;
  Vector3 facing = GroundUnit(Vector3(dx, dy, 0.0));
  if (facing.Length() == 0.0) facing = GroundUnit(player->m_heading);
  m_direction[0] = facing.x;
  m_direction[1] = facing.y;
}

void CActionPlayAnimation::SelectAnimation() {}

void CActionPlayAnimation::OnJunction() {
  if (Shows(*m_player, m_animationId)) m_done = true;
}

void CActionPlayAnimation::UpdateAnimation() {
  m_player->SetAnimation(std::uint32_t(m_animationId), m_direction[0], m_direction[1], m_timeScale);
}

// ---------------------------------------------------------------------------
// CActionHeadShot

namespace {

// The strike frames act only on a ball that is loose (or his) and near.
bool BallWithinReach(const CPlayer& player, const Vector3& contact) {
  const CPlayer* holder = MatchOf(player).GetBallOwner();
  if (holder != nullptr && holder != &player) return false;
  return Distance(BallOf(player).m_position, contact) < kStrikeReach;
}

}  // namespace

CActionHeadShot::CActionHeadShot(CPlayer* player, const Vector3& target)
    : CActionPlayAnimation(player, kAnimHeadShot, target.x - player->m_position.x,
                           target.y - player->m_position.y, 1.0),
      m_target(target),
      m_contactPoint(ContactPoint(*player, kAnimHeadShot, kHeaderStrikeFrame, m_direction[0], m_direction[1], kHeadHeight)) {}

void CActionHeadShot::OnStrike() {
  CPlayer& player = *m_player;
  if (!BallWithinReach(player, m_contactPoint)) return;
  CMatch& match = MatchOf(player);
  CBall& ball = BallOf(player);
  platform::RandomGenerator& random = RandomOf(player);
  ball.SetPosition(m_contactPoint);
  const double speed = player.m_kickPower * 5.0 / 6.0;
  const double d = Distance(m_contactPoint, m_target);
  const double e = (1.0 - player.m_airPassAccuracy * 0.5) * d * 0.1;
  const Vector3 aim = Spread(random, m_target, e, true);
  const double time = Distance(aim, m_contactPoint) / speed * Uniform(random, 1.01, 1.10);
  ball.Kick(ball.VelocityToReach(aim, time));
  // He is the last to touch it, and it is loose.
  match.SetBallOwner(&player, false);
  match.SetBallOwner(nullptr, false);
  match.PlayKick();
}

double CActionHeadShot::Evaluate() const { return IsDone() ? -1.0 : RateHeader(*m_player, m_target); }

// ---------------------------------------------------------------------------
// CActionRunAndShot

CActionRunAndShot::CActionRunAndShot(CPlayer* player, const Vector3& target)
    : CActionPlayAnimation(player, kAnimRunAndShot, target.x - player->m_position.x,
                           target.y - player->m_position.y, 1.0),
      m_target(target),
      m_contactPoint(ContactPoint(*player, kAnimRunAndShot, kRunningShotStrikeFrame, m_direction[0], m_direction[1], 0.0)) {}

void CActionRunAndShot::OnStrike() {
  CPlayer& player = *m_player;
  if (!BallWithinReach(player, m_contactPoint)) return;
  CMatch& match = MatchOf(player);
  CBall& ball = BallOf(player);
  ball.SetPosition(m_contactPoint);
  const double speed = ShotSpeed(player, Distance(m_contactPoint, m_target), 1.2);
  ball.Kick(ShotVelocity(player, m_contactPoint, m_target, speed));
  // The striker is the last to touch the ball, so that a goal is his.
  match.SetBallOwner(&player, false);
  match.SetBallOwner(nullptr, false);
  match.PlayKick();
  if (player.m_team == 0 || player.m_team == 1) ++match.m_shots[player.m_team];
}

double CActionRunAndShot::Evaluate() const { return IsDone() ? -1.0 : RateRunningShot(*m_player, m_target); }
