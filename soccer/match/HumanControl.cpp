/*
 * Turns mouse gestures and command keys into match inputs. A press stores its pitch point and,
 * where needed, the player under it; the release compares these with its own place to tell a click
 * from a drag, then picks a shot, a pass, a run or a selection. Player orders end in Order, which
 * sends them to the server on a network client and to the sink otherwise, while selections go to
 * the sink in either case. Who holds the ball and what the state allows are asked anew on each
 * event.
 */
#include "soccer/match/HumanControl.h"

#include "soccer/ai/Ball.h"
#include "soccer/ai/GoalKeeper.h"
#include "soccer/ai/Player.h"
#include "soccer/geometry/Stadium.h"
#include "soccer/match/Match.h"
#include "soccer/match/Team.h"
#include "soccer/rules/State.h"

namespace {

bool IsGoalkeeper(const CPlayer& player) { return dynamic_cast<const CGoalKeeper*>(&player) != nullptr; }

// Height 0 reads the pointer as a spot on the ground, the same basis for press and release, so
// their distance is a distance on the pitch.
Vector3 PitchPoint(const PointerPlace& place) { return PictureToPitch(place.picture, 0.0); }

}  // namespace

GoalMouth GoalMouth::Of(const Stadium& stadium, bool nearGoal) {
  const GoalBox& box = nearGoal ? stadium.m_nearGoalBox : stadium.m_farGoalBox;
  const double plane = nearGoal ? stadium.NearGoalPlane() : stadium.FarGoalPlane();
  // Two opposite corners are enough for the rectangle: one at half the width to the negative side
  // at full height, the other at half the width to the positive side on the ground.
  const PicturePoint topLeft = PitchToPicture(Vector3(-box.m_width / 2, plane, box.m_height));
  const PicturePoint bottomRight = PitchToPicture(Vector3(box.m_width / 2, plane, 0.0));
  GoalMouth mouth;
  mouth.left = topLeft.x;
  mouth.top = topLeft.y;
  mouth.right = bottomRight.x;
  mouth.bottom = bottomRight.y;
  mouth.height = box.m_height;
  return mouth;
}

Vector3 GoalMouth::ShotTarget(const PicturePoint& p) const {
  // The negative height marks a miss, and callers test z >= 0 for a shot. This check must come
  // before the division, since a rectangle with top equal to bottom contains no point.
  if (!Contains(p)) return Vector3(0.0, 0.0, -1.0);
  // Linear from the bottom edge up: with top 100, bottom 140 and height 2, a release at 110 gives
  // 2 * -30 / -40 = 1.5.
  const double z = height * double(p.y - bottom) / double(top - bottom);
  return PictureToPitch(p, z);
}

CHumanControl::CHumanControl(CMatch& match, CInputSink& sink) : m_match(match), m_sink(sink) {}

// ---------------------------------------------------------------------------
// Who is who

CPlayer* CHumanControl::Selected() const { return m_match.HumanSelectedPlayer(); }

bool CHumanControl::IsTeamMate(const CPlayer* player) const {
  return player != nullptr && player->m_team == m_match.GetHumanTeam();
}

bool CHumanControl::HoldsBall(const CPlayer* player) const {
  // Without the null test, no selected player and no ball owner would compare equal, and callers
  // would go on to use a null player.
  return player != nullptr && player == m_match.GetBallOwner();
}

CPlayer* CHumanControl::NearestSelectable(const Vector3& point) const {
  const CTeam* team = m_match.GetTeam(m_match.GetHumanTeam());
  if (team == nullptr) return nullptr;
  // The team's search answers its first player, the goalkeeper, when nobody
  // may be selected; the controls then take nobody.
  CPlayer* nearest = team->NearestSelectablePlayer(point);
  return nearest != nullptr && nearest->IsSelectable() ? nearest : nullptr;
}

GoalMouth CHumanControl::AttackedGoalMouth() const {
  const CTeam* team = m_match.GetTeam(m_match.GetHumanTeam());
  // A team defending y = L attacks the near goal.
  const bool nearGoal = team != nullptr && team->m_goalLine == CTeam::kDefendsFarGoal;
  return GoalMouth::Of(m_match.GetStadium(), nearGoal);
}

// ---------------------------------------------------------------------------
// What the orders become

void CHumanControl::Order(OrderKind order, CPlayer& actor, CPlayer* target, const Vector3& point) {
  const MatchInput input = MakeOrder(m_match, order, &actor, target, point);
  // A client does not pass the order to its own sink as well; it goes to the server only.
  if (m_match.GetNetworkMode() == kNetworkClient) {
    m_match.Host().SendCommand(input);
  } else {
    m_sink.TakeInput(input);
  }
}

void CHumanControl::Select(CPlayer* player) {
  // Null is accepted, so the result of NearestSelectable can be passed straight in.
  if (player != nullptr) m_sink.TakeInput(MakeSelection(m_match, player));
}

void CHumanControl::Shoot(CPlayer& shooter, const Vector3& target) {
  CState* state = m_match.GetState();
  // The state is asked here, not in the release handlers, so a release on the goal mouth ends the
  // gesture even when the shot is refused.
  if (state != nullptr && state->AllowsShots()) Order(kOrderShoot, shooter, nullptr, target);
}

void CHumanControl::PassTo(CPlayer& passer, CPlayer& receiver) {
  // The receiver is named, so the point is only the (0, 0, -1) that also means no target in
  // ShotTarget. PassIntoSpace does the reverse, with a point and no receiver.
  Order(kOrderPass, passer, &receiver, Vector3(0.0, 0.0, -1.0));
}

void CHumanControl::PassIntoSpace(CPlayer& passer, const Vector3& point, CPlayer* runner) {
  Order(kOrderPass, passer, nullptr, point);
  // The runner's order names the passer and the same point. The test against the passer matters
  // because the nearest selectable player may be the passer himself.
  if (runner != nullptr && runner != &passer) Order(kOrderInterceptBall, *runner, &passer, point);
}

void CHumanControl::GoFor(CPlayer& chaser, CPlayer& foe) {
  // With the ball at 2 m this is a tackle, at 4 m nothing unless a client leaves it to the server,
  // and at 7 m a chase. The return inside keeps the middle case from becoming a chase.
  if (HoldsBall(&foe) && Distance(foe.m_position, chaser.m_position) <= kTackleReach) {
    // A client's server decides on the tackle with its own positions.
    if (m_match.GetNetworkMode() == kNetworkClient ||
        Distance(foe.m_position, chaser.m_position) < kTackleRange) {
      Order(kOrderAttackBallOwner, chaser, &foe, Vector3());
    }
    return;
  }
  Order(kOrderInterceptFoePlayer, chaser, &foe, Vector3());
}

// ---------------------------------------------------------------------------
// The buttons

bool CHumanControl::OnLButtonDown(const PointerPlace& place) {
  if (m_match.GetHumanTeam() < 0) return false;
  m_leftPressPoint = PitchPoint(place);
  // Reset before the early returns, so that a press on open pitch does not leave an earlier target
  // for the release.
  m_leftPassTarget = nullptr;
  CPlayer* under = place.player;
  if (under == nullptr) return true;
  CPlayer* selected = Selected();
  if (HoldsBall(selected)) {
    // The release decides what becomes of a press on a player.
    m_leftPassTarget = under;
    return true;
  }
  CState* state = m_match.GetState();
  if (state == nullptr) return true;
  if (IsTeamMate(under)) {
    if (state->AllowsControl()) Select(under);
  } else if (selected != nullptr && state->AllowsTackle() && !IsGoalkeeper(*selected)) {
    GoFor(*selected, *under);
  }
  return true;
}

bool CHumanControl::OnLButtonUp(const PointerPlace& place) {
  if (m_match.GetHumanTeam() < 0) return false;
  CPlayer* selected = Selected();
  if (selected == nullptr) return false;
  CState* state = m_match.GetState();
  if (state == nullptr) return true;
  const Vector3 p = PitchPoint(place);
  const Vector3 shot = AttackedGoalMouth().ShotTarget(place.picture);
  CPlayer* under = place.player;
  if (HoldsBall(selected)) {
    // A shot comes before a pass unless the press was on a team-mate; a drag from him into the
    // goal mouth stays a through pass.
    if (!IsTeamMate(m_leftPassTarget) && shot.z >= 0.0) {
      Shoot(*selected, shot);
      return false;
    }
    if (m_leftPassTarget != nullptr) {
      // A press on the passer himself or on an opponent orders nothing on release, but the cursor
      // is still refreshed.
      if (m_leftPassTarget == selected || !IsTeamMate(m_leftPassTarget)) return true;
      // From 1.0 on it is a drag; a shorter movement, say 0.4, still counts as a click and becomes
      // a direct pass.
      if (Distance(m_leftPressPoint, p) >= kLeftDragDistance) {
        // A drag from a team-mate: a through pass to where it ends, unless it
        // ends on the passer or on an opponent.
        if (under != selected && (under == nullptr || IsTeamMate(under)) && state->AllowsChallenge()) {
          PassIntoSpace(*selected, p, m_leftPassTarget);
        }
      } else if (state->AllowsChallenge()) {
        PassTo(*selected, *m_leftPassTarget);
      }
      return true;
    }
    // The press was on no player, so the place of the release alone decides between dribbling and
    // passing.
    if (under == nullptr) {
      if (state->IsUnrestricted()) Order(kOrderRun, *selected, nullptr, p);
    } else if (IsTeamMate(under) && under != selected && state->AllowsChallenge()) {
      PassTo(*selected, *under);
    }
    return true;
  }
  // Without the ball a release on the goal mouth does nothing, even with a team-mate under the
  // cursor.
  if (shot.z >= 0.0) return true;
  if (under != nullptr) {
    if (IsTeamMate(under) && state->AllowsControl()) Select(under);
  } else if (!IsGoalkeeper(*selected) && state->ExecutorIsRemote()) {
    Order(kOrderRun, *selected, nullptr, p);
  }
  return true;
}

bool CHumanControl::OnRButtonDown(const PointerPlace& place) {
  if (m_match.GetHumanTeam() < 0) return false;
  m_rightPressPoint = PitchPoint(place);
  CPlayer* under = place.player;
  if (HoldsBall(Selected())) {
    // With the ball, the press only notes the player; the release gives the order.
    m_rightPassTarget = under;
    return false;
  }
  CState* state = m_match.GetState();
  // Only with control allowed; a press on a team-mate takes him, anywhere
  // else the team-mate nearest the press, who goes for an opponent pressed on.
  if (state == nullptr || !state->AllowsControl()) return true;
  if (IsTeamMate(under)) {
    Select(under);
    return true;
  }
  CPlayer* nearest = NearestSelectable(m_rightPressPoint);
  if (nearest == nullptr) return true;
  Select(nearest);
  // The chaser is passed directly instead of asking Selected() again, so this does not depend on
  // when the selection takes effect.
  if (under != nullptr && state->AllowsTackle()) GoFor(*nearest, *under);
  return true;
}

bool CHumanControl::OnRButtonUp(const PointerPlace& place) {
  if (m_match.GetHumanTeam() < 0) return false;
  CPlayer* selected = Selected();
  // Without the ball the press has already done the selecting and chasing.
  if (!HoldsBall(selected)) return false;
  CState* state = m_match.GetState();
  if (state == nullptr) return true;
  const Vector3 p = PitchPoint(place);
  const Vector3 shot = AttackedGoalMouth().ShotTarget(place.picture);
  CPlayer* under = place.player;
  if (!IsTeamMate(m_rightPassTarget) && shot.z >= 0.0) {
    Shoot(*selected, shot);
    return false;
  }
  if (m_rightPassTarget != nullptr) {
    if (m_rightPassTarget == selected || !IsTeamMate(m_rightPassTarget) || !state->AllowsChallenge()) return true;
    // The limit is wider than for the left button: 2 m is still a direct pass here, and exactly 3
    // m is already a through pass.
    if (Distance(m_rightPressPoint, p) < kRightDragDistance) {
      PassTo(*selected, *m_rightPassTarget);
    } else {
      PassIntoSpace(*selected, p, m_rightPassTarget);
    }
    return true;
  }
  if (under != nullptr) {
    if (IsTeamMate(under) && under != selected && state->AllowsChallenge()) PassTo(*selected, *under);
    return true;
  }
  // When nobody is selectable, or the nearest is the passer, PassIntoSpace orders the pass alone.
  if (state->AllowsChallenge()) PassIntoSpace(*selected, p, NearestSelectable(p));
  return true;
}

// ---------------------------------------------------------------------------
// Keys and cursor

void CHumanControl::SelectNearestToBall() {
  if (m_match.GetHumanTeam() < 0 || m_match.m_ball == nullptr || !m_match.AllowsControl()) return;
  Select(NearestSelectable(m_match.m_ball->m_position));
}

bool CHumanControl::TeamCommand(int code) {
  const int team = m_match.GetHumanTeam();
  if (team < 0) return false;
  if (m_match.GetNetworkMode() == kNetworkClient) {
    m_match.Host().SendAdjustFormation(code);
  } else {
    m_sink.TakeInput(MakeTeamCommand(team, code));
  }
  // True says that there is a human team and the command was handed on, not that the match
  // accepted it; the sink's answer is not looked at.
  return true;
}

CHumanControl::Cursor CHumanControl::ChooseCursor(const PicturePoint& picture) const {
  if (m_match.GetHumanTeam() < 0 || !HoldsBall(Selected())) return Cursor::kDefault;
  CState* state = m_match.GetState();
  // Uses the same state question as Shoot and the same rectangle as ShotTarget, so the cross and
  // the shot agree on where the goal mouth is.
  if (state != nullptr && state->AllowsShots() && AttackedGoalMouth().Contains(picture)) return Cursor::kShot;
  return Cursor::kHoldingBall;
}
