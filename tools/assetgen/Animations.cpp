#include "tools/assetgen/Animations.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tools/assetgen/Palette.h"

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------- poses

Pose Stand() {
  Pose p;
  p.hipOut[0] = p.hipOut[1] = 5;
  p.shoulderOut[0] = p.shoulderOut[1] = 9;
  p.elbow[0] = p.elbow[1] = 14;
  return p;
}

// The goalkeeper's ready stance: knees bent, arms forward and open.
Pose Ready() {
  Pose p = Stand();
  for (int i = 0; i < 2; ++i) {
    p.hip[i] = 38;
    p.knee[i] = 62;
    p.hipOut[i] = 12;
    p.shoulder[i] = 45;
    p.shoulderOut[i] = 30;
    p.elbow[i] = 45;
  }
  p.lean = 26;
  p.nod = -16;
  return p;
}

struct Gait {
  double stride, kneeBase, kneeSwing, arm, elbow, lean, bounce;
};
const Gait kRun{38, 18, 88, 42, 88, 14, 0.14};
const Gait kSlowRun{28, 12, 66, 28, 82, 8, 0.07};
const Gait kWalk{22, 6, 34, 18, 20, 2, 0.0};
const Gait kDribble{30, 14, 72, 30, 80, 10, 0.08};

// One moment of a running or walking cycle; ph in [0, 1) covers two steps.
Pose Stride(double ph, const Gait& g) {
  Pose p = Stand();
  double phi = 2 * kPi * ph;
  for (int i = 0; i < 2; ++i) {
    double a = phi + (i ? kPi : 0);
    p.hip[i] = g.stride * std::sin(a);
    p.knee[i] = g.kneeBase + g.kneeSwing * std::max(0.0, std::cos(a - 0.3));
    p.shoulder[i] = -g.arm * std::sin(a) + 4;
    p.elbow[i] = g.elbow;
    p.shoulderOut[i] = 10;
  }
  p.lean = g.lean;
  p.lift = g.bounce * std::fabs(std::sin(2 * phi + 0.6));
  p.twist = -6 * std::sin(phi);
  return p;
}

Pose AtFeet(Pose p, double fwd = 0.75, double left = -0.12) {
  p.ball = true;
  p.ballInHands = false;
  p.ballFwd = fwd;
  p.ballLeft = left;
  p.ballUp = 0;
  return p;
}

Pose InHands(Pose p) {
  for (int i = 0; i < 2; ++i) {
    p.shoulder[i] = 52;
    p.shoulderOut[i] = 14;
    p.elbow[i] = 72;
  }
  p.ball = true;
  p.ballInHands = true;
  return p;
}

// Key poses at frame numbers; frames between are eased.
class Keys {
 public:
  Keys& At(double frame, Pose p) {
    m_keys.emplace_back(frame, std::move(p));
    return *this;
  }
  Pose operator()(double f) const {
    if (f <= m_keys.front().first) return m_keys.front().second;
    for (std::size_t i = 0; i + 1 < m_keys.size(); ++i) {
      const auto& [f0, p0] = m_keys[i];
      const auto& [f1, p1] = m_keys[i + 1];
      if (f <= f1) {
        double t = (f - f0) / (f1 - f0);
        return Lerp(p0, p1, t * t * (3 - 2 * t));
      }
    }
    return m_keys.back().second;
  }

 private:
  std::vector<std::pair<double, Pose>> m_keys;
};

// ---------------------------------------------------------------- specs

AnimationSpec Spec(int id, const char* ax2, const char* sheet, int frames, int duration, bool loops) {
  AnimationSpec s;
  s.id = id;
  s.ax2 = ax2;
  s.sheet = sheet;
  s.loops = loops;
  s.defaultDuration = duration;
  s.frames.resize(std::size_t(frames));
  return s;
}

void Flag(AnimationSpec& s, int frame, std::uint32_t bits) { s.frames[std::size_t(frame)].flags |= bits; }
void JunctionEverywhere(AnimationSpec& s) {
  for (auto& f : s.frames) f.flags |= kJunction;
}
// An event on the frame where foot, head or hands meet the ball; the hold
// flag keeps a slow frame rate from stepping over it.
void Event(AnimationSpec& s, int frame, std::uint32_t bits) { Flag(s, frame, bits | kHold); }

// A strike (head, foot on the run, fist) acts on every update that shows its
// frame while the ball is near, and each time it places and kicks the ball
// again. The moment of contact is brief, so the frame is shown for less than
// one update at the usual rates and the ball is struck once.
constexpr int kStrikeFrameMs = 10;
void Strike(AnimationSpec& s, int frame) {
  Event(s, frame, kStrike);
  s.frames[std::size_t(frame)].duration = kStrikeFrameMs;
}

// Root motion from a path: where the figure stands (forward, left; metres in
// the figure's frame at the start) when each frame begins. A frame carries
// the figure to the next frame's point; the last frame does not move, since
// an action may end on it before it has passed.
void Path(AnimationSpec& s, const std::function<std::pair<double, double>(int)>& at) {
  int n = int(s.frames.size());
  for (int f = 0; f < n; ++f) {
    auto a = at(f);
    auto b = f + 1 < n ? at(f + 1) : a;
    s.frames[std::size_t(f)].fy = -(b.first - a.first) * 10.0;
    s.frames[std::size_t(f)].fx = (b.second - a.second) * 10.0;
  }
}

// A steady cycle at `speed` metres per second.
void Steady(AnimationSpec& s, double speed, double sideways = 0.0) {
  for (auto& f : s.frames) {
    double ms = f.duration ? f.duration : s.defaultDuration;
    f.fy = -speed * ms / 1000.0 * 10.0;
    f.fx = sideways * ms / 1000.0 * 10.0;
  }
}

AnimationSpec MirrorSpec(const AnimationSpec& a, int id, const char* ax2, const char* sheet) {
  AnimationSpec m = a;
  m.id = id;
  m.ax2 = ax2;
  m.sheet = sheet;
  for (auto& f : m.frames) f.fx = -f.fx;
  auto pose = a.pose;
  m.pose = [pose](int f) { return Mirror(pose(f)); };
  return m;
}

// The right-footed kick: wind up, contact, follow through.
Pose WindUp() {
  Pose p = Stand();
  p.hip[1] = -48;
  p.knee[1] = 95;
  p.hip[0] = 12;
  p.knee[0] = 18;
  p.shoulder[0] = 40;
  p.shoulder[1] = -20;
  p.shoulderOut[0] = p.shoulderOut[1] = 38;
  p.side = 8;
  p.lean = 6;
  return p;
}
Pose Contact() {
  Pose p = WindUp();
  p.hip[1] = 42;
  p.knee[1] = 14;
  p.hip[0] = 6;
  p.lean = -4;
  p.shoulder[0] = -10;
  p.shoulder[1] = 30;
  return p;
}
Pose FollowThrough() {
  Pose p = Contact();
  p.hip[1] = 74;
  p.knee[1] = 22;
  p.lean = -10;
  return p;
}

Pose Lying(double roll, bool ball) {
  Pose p = Stand();
  p.roll = roll;
  for (int i = 0; i < 2; ++i) {
    p.shoulder[i] = 150;
    p.shoulderOut[i] = 20;
    p.elbow[i] = 20;
    p.hip[i] = 10;
    p.knee[i] = 25;
  }
  p.hip[1] = 30;
  p.knee[1] = 50;
  return ball ? InHands(p) : p;
}

Pose DivePeak(double roll, double lift, bool punch) {
  Pose p = Stand();
  p.roll = roll;
  p.lift = lift;
  for (int i = 0; i < 2; ++i) {
    p.shoulder[i] = 172;
    p.shoulderOut[i] = 22;
    p.elbow[i] = 6;
    p.hip[i] = 8;
    p.knee[i] = 15;
  }
  p.hip[1] = 25;
  p.knee[1] = 45;
  if (punch) {
    p.shoulder[0] = 168;
    p.shoulderOut[0] = 45;
    p.elbow[0] = 0;
    p.shoulder[1] = 120;
    p.elbow[1] = 70;
  }
  return p;
}

std::vector<AnimationSpec> Specs() {
  std::vector<AnimationSpec> v;

  // --- Movement cycles: junctions on every frame so that decisions come
  // several times a second; steady root motion at the nominal speed.
  {
    auto s = Spec(2, "RUN.AX2", "Run.bx2", 8, 60, true);
    JunctionEverywhere(s);
    Steady(s, 8.0);
    s.pose = [](int f) { return Stride(f / 8.0, kRun); };
    v.push_back(s);
  }
  {
    auto s = Spec(3, "SLOWRUN.AX2", "SlowRun.bx2", 8, 80, true);
    JunctionEverywhere(s);
    Steady(s, 4.0);
    s.pose = [](int f) { return Stride(f / 8.0, kSlowRun); };
    v.push_back(s);
  }
  {
    auto s = Spec(4, "IDLE.AX2", "Idle.bx2", 8, 150, true);
    JunctionEverywhere(s);
    s.pose = [](int f) {
      Pose p = Stand();
      double b = std::sin(2 * kPi * f / 8.0);
      p.side = 1.5 * b;
      p.shoulderOut[0] = p.shoulderOut[1] = 10 + 2 * b;
      p.nod = 2 * b;
      return p;
    };
    v.push_back(s);
  }
  {
    auto s = Spec(5, "IDLEWB.AX2", "IdleWB.bx2", 8, 150, true);
    JunctionEverywhere(s);
    s.pose = [](int f) {
      Pose p = Stand();
      double b = std::sin(2 * kPi * f / 8.0);
      p.nod = -12 + 2 * b;
      p.side = 1.5 * b;
      p.hip[1] = 12;
      return AtFeet(p, 0.65, -0.15);
    };
    v.push_back(s);
  }
  {
    // Lifting one knee and then the other, loosening up.
    auto s = Spec(6, "SHAKELEGS.AX2", "ShakeLegs.bx2", 12, 90, true);
    JunctionEverywhere(s);
    s.pose = [](int f) {
      Pose p = Stand();
      int leg = f < 6 ? 0 : 1;
      double u = std::sin(kPi * (f % 6) / 6.0);
      p.hip[leg] = 55 * u;
      p.knee[leg] = 85 * u;
      p.shoulderOut[0] = p.shoulderOut[1] = 20;
      p.elbow[0] = p.elbow[1] = 50;
      p.shoulder[leg] = -20 * u;
      p.shoulder[1 - leg] = 20 * u;
      return p;
    };
    v.push_back(s);
  }
  {
    auto s = Spec(7, "RUNWITHBALL.AX2", "RunWithBall.bx2", 8, 80, true);
    JunctionEverywhere(s);
    Steady(s, 5.0);
    s.pose = [](int f) {
      double ph = f / 8.0;
      return AtFeet(Stride(ph, kDribble), 0.8 + 0.28 * std::sin(2 * kPi * ph), -0.12);
    };
    v.push_back(s);
  }
  {
    // Tackled: he stumbles forwards and falls flat on his front.
    auto s = Spec(8, "PENALTYFALL.AX2", "PenaltyFall.bx2", 14, 70, false);
    Flag(s, 13, kJunction | kHold);
    const double x[14] = {0, 0.35, 0.7, 1.0, 1.3, 1.6, 1.9, 2.15, 2.4, 2.6, 2.72, 2.8, 2.84, 2.84};
    Path(s, [x](int f) { return std::make_pair(x[f], 0.0); });
    Pose a = Stride(0.15, kSlowRun);
    Pose b = a;
    b.pitch = 25;
    b.shoulder[0] = b.shoulder[1] = 100;
    b.shoulderOut[0] = b.shoulderOut[1] = 25;
    b.hip[0] = -30;
    b.knee[0] = 40;
    Pose c = b;
    c.pitch = 62;
    c.shoulder[0] = c.shoulder[1] = 150;
    Pose d = c;
    d.pitch = 88;
    d.hip[0] = d.hip[1] = 0;
    d.knee[0] = 30;
    d.knee[1] = 10;
    d.nod = -30;
    Keys k;
    k.At(0, a).At(3, b).At(7, c).At(10, d).At(13, d);
    s.pose = [k](int f) { return k(f); };
    v.push_back(s);
  }
  {
    // Pass on the run: two short steps, the kick on frame 6.
    auto s = Spec(9, "PASS.AX2", "Pass.bx2", 12, 60, false);
    Event(s, 6, kKick);
    Flag(s, 11, kJunction);
    Path(s, [](int f) { return std::make_pair(f <= 6 ? f * 0.32 : 1.92 + (std::min(f, 10) - 6) * 0.12, 0.0); });
    Keys k;
    k.At(0, Stride(0.0, kSlowRun)).At(2, Stride(0.25, kSlowRun)).At(4, WindUp()).At(6, Contact()).At(8, FollowThrough()).At(11, Stand());
    s.pose = [k](int f) {
      Pose p = k(f);
      return f < 6 ? AtFeet(p, 0.95, -0.08) : p;
    };
    v.push_back(s);
  }
  {
    auto s = Spec(10, "PASSONPLACE.AX2", "PassOnPlace.bx2", 10, 60, false);
    Event(s, 5, kKick);
    Flag(s, 9, kJunction);
    Keys k;
    k.At(0, Stand()).At(3, WindUp()).At(5, Contact()).At(7, FollowThrough()).At(9, Stand());
    s.pose = [k](int f) {
      Pose p = k(f);
      return f < 5 ? AtFeet(p, 0.95, -0.08) : p;
    };
    v.push_back(s);
  }
  {
    // The throw-in: ball behind the head, thrown on frame 7.
    auto s = Spec(11, "TOUCH.AX2", "Touch.bx2", 12, 70, false);
    Event(s, 7, kKick);
    Flag(s, 11, kJunction);
    Pose a = InHands(Stand());
    Pose b = a;
    for (int i = 0; i < 2; ++i) {
      b.shoulder[i] = 205;
      b.elbow[i] = 70;
      b.shoulderOut[i] = 18;
    }
    b.lean = -16;
    b.hip[0] = 20;
    Pose c = b;
    for (int i = 0; i < 2; ++i) {
      c.shoulder[i] = 150;
      c.elbow[i] = 8;
    }
    c.lean = 14;
    Pose d = c;
    d.ball = false;
    for (int i = 0; i < 2; ++i) d.shoulder[i] = 100;
    Keys k;
    k.At(0, a).At(4, b).At(7, c).At(9, d).At(11, Stand());
    s.pose = [k](int f) {
      Pose p = k(f);
      p.ball = f < 7;
      p.ballInHands = true;
      return p;
    };
    v.push_back(s);
  }
  {
    // Receiving with the foot: the ball arrives on frame 7 (0.34 s at scale 0.7).
    auto s = Spec(12, "GET.AX2", "Get.bx2", 10, 70, false);
    Event(s, 7, kBallContact);
    Flag(s, 9, kJunction);
    Pose reach = Stand();
    reach.hip[1] = 32;
    reach.knee[1] = 24;
    reach.lean = 10;
    reach.nod = -20;
    reach.shoulderOut[0] = reach.shoulderOut[1] = 26;
    Pose cushion = reach;
    cushion.hip[1] = 14;
    cushion.knee[1] = 20;
    Keys k;
    k.At(0, Stand()).At(4, reach).At(7, cushion).At(9, Stand());
    s.pose = [k](int f) {
      Pose p = k(f);
      return f >= 7 ? AtFeet(p, 0.72, -0.1) : p;
    };
    v.push_back(s);
  }
  {
    // Chest control: leaning back, arms open; contact on frame 7.
    auto s = Spec(13, "GETONBREAST.AX2", "GetOnBreast.bx2", 10, 70, false);
    Event(s, 7, kBallContact);
    Flag(s, 9, kJunction);
    Pose open = Stand();
    open.lean = -22;
    open.nod = 10;
    for (int i = 0; i < 2; ++i) {
      open.shoulder[i] = 25;
      open.shoulderOut[i] = 60;
      open.elbow[i] = 30;
      open.knee[i] = 15;
      open.hip[i] = 5;
    }
    Keys k;
    k.At(0, Stand()).At(4, open).At(7, open).At(9, Stand());
    s.pose = [k](int f) {
      Pose p = k(f);
      if (f == 7) return AtFeet(p, 0.62, 0.0), p.ball = true, p.ballFwd = 0.62, p.ballUp = 2.35, p;
      if (f == 8) return p.ball = true, p.ballFwd = 0.7, p.ballUp = 1.2, p;
      if (f == 9) return AtFeet(p, 0.72, -0.05);
      return p;
    };
    v.push_back(s);
  }
  {
    // Turning with the ball a quarter turn to the left on a 1 m arc; the
    // heading turns at the junction on the last frame.
    auto s = Spec(14, "TURNLEFT.AX2", "TurnLeft.bx2", 10, 60, false);
    Flag(s, 9, kJunction | kHold);
    const double r = 1.1;
    Path(s, [r](int f) {
      double a = kPi / 2 * std::min(f, 9) / 9.0;
      return std::make_pair(r * std::sin(a), r * (1 - std::cos(a)));
    });
    s.pose = [](int f) {
      double a = 90.0 * f / 9.0;
      Pose p = Stride(f / 8.0, kDribble);
      p.yaw = a;
      p.side = 10 * std::sin(kPi * f / 9.0);
      double rad = a * kPi / 180;
      return AtFeet(p, 0.75 * std::cos(rad), 0.75 * std::sin(rad));
    };
    v.push_back(s);
    v.push_back(MirrorSpec(s, 15, "TURNRIGHT.AX2", "TurnRight.bx2"));
  }
  {
    // Standing up after a fall: he lies on his front with his head behind him
    // (the heading was reversed for this), pushes up, turns round and stands.
    auto s = Spec(16, "STANDUP.AX2", "StandUp.bx2", 12, 80, false);
    Flag(s, 11, kJunction | kHold);
    Pose a = Stand();
    a.yaw = 180;
    a.pitch = 88;
    a.shoulder[0] = a.shoulder[1] = 150;
    a.nod = -30;
    a.knee[0] = 30;
    Pose b = a;
    b.yaw = 150;
    b.pitch = 50;
    b.hip[0] = b.hip[1] = 95;
    b.knee[0] = b.knee[1] = 105;
    b.shoulder[0] = b.shoulder[1] = 70;
    Pose c = Stand();
    c.yaw = 50;
    c.lean = 25;
    c.hip[0] = 80;
    c.knee[0] = 95;
    c.hip[1] = 10;
    c.knee[1] = 90;
    Keys k;
    k.At(0, a).At(4, b).At(8, c).At(11, Stand());
    s.pose = [k](int f) { return k(f); };
    v.push_back(s);
  }
  {
    // Sliding tackle on the left side with the right leg out; the foot is
    // at the ball during frames 10 to 17.
    auto s = Spec(17, "SIDESPLITEASY.AX2", "SideSplitEasy.bx2", 24, 50, false);
    Flag(s, 23, kJunction);
    Path(s, [](int f) {
      double x = 0;
      for (int i = 0; i < f && i < 18; ++i) x += i < 6 ? 0.36 : i < 10 ? 0.3 : 0.3 - 0.025 * (i - 10);
      return std::make_pair(x, 0.0);
    });
    Pose drop = Stand();
    drop.roll = 30;
    drop.lean = -10;
    drop.hip[1] = 50;
    drop.knee[1] = 10;
    drop.hip[0] = 20;
    drop.knee[0] = 70;
    drop.shoulderOut[0] = 50;
    Pose slide = drop;
    slide.roll = 72;
    slide.pitch = -18;
    slide.hip[1] = 72;
    slide.knee[1] = 0;
    slide.hip[0] = 30;
    slide.knee[0] = 95;
    slide.shoulder[0] = 20;
    slide.shoulderOut[0] = 70;
    slide.shoulder[1] = 85;
    slide.elbow[1] = 40;
    Pose sitUp = slide;
    sitUp.roll = 35;
    sitUp.pitch = 0;
    sitUp.hip[1] = 60;
    sitUp.knee[1] = 60;
    Keys k;
    k.At(0, Stride(0.0, kRun)).At(3, Stride(0.4, kRun)).At(6, drop).At(9, slide).At(17, slide).At(20, sitUp).At(23, Stand());
    s.pose = [k](int f) { return k(f); };
    v.push_back(s);
    v.push_back(MirrorSpec(s, 18, "SIDESPLITEASYMIRROR.AX2", "SideSplitEasyMirror.bx2"));
  }
  {
    // The goalkeeper's side-steps along his line at 2 m/s.
    auto s = Spec(19, "LEFTMOVE.AX2", "LeftMove.bx2", 8, 80, true);
    JunctionEverywhere(s);
    Steady(s, 0.0, 2.0);
    s.pose = [](int f) {
      Pose p = Ready();
      double u = std::sin(2 * kPi * f / 8.0);
      p.hipOut[0] = 12 + 12 * std::max(0.0, u);
      p.hipOut[1] = 12 + 12 * std::max(0.0, -u);
      p.lift = 0.05 * std::fabs(u);
      return p;
    };
    v.push_back(s);
    v.push_back(MirrorSpec(s, 20, "RIGHTMOVE.AX2", "RightMove.bx2"));
  }
  {
    // The goalkeeper rolls the ball out underarm; it leaves his hands on frame 7.
    auto s = Spec(21, "HANDSHOT.AX2", "HandShot.bx2", 12, 70, false);
    Event(s, 7, kKick);
    Flag(s, 11, kJunction);
    Path(s, [](int f) { return std::make_pair(std::min(f, 8) * 0.06, 0.0); });
    Pose a = InHands(Stand());
    Pose b = a;
    for (int i = 0; i < 2; ++i) {
      b.shoulder[i] = -35;
      b.elbow[i] = 15;
    }
    b.lean = 30;
    b.hip[0] = 40;
    b.knee[0] = 45;
    b.hip[1] = -15;
    Pose c = b;
    for (int i = 0; i < 2; ++i) c.shoulder[i] = 55;
    c.lean = 38;
    Pose d = c;
    for (int i = 0; i < 2; ++i) d.shoulder[i] = 95;
    d.lean = 20;
    Keys k;
    k.At(0, a).At(4, b).At(7, c).At(9, d).At(11, Stand());
    s.pose = [k](int f) {
      Pose p = k(f);
      p.ball = f < 7;
      p.ballInHands = true;
      return p;
    };
    v.push_back(s);
  }
  {
    auto s = Spec(22, "GKIDLE.AX2", "GKIdle.bx2", 8, 120, true);
    JunctionEverywhere(s);
    s.pose = [](int f) {
      Pose p = Ready();
      double b = std::sin(2 * kPi * f / 8.0);
      p.knee[0] = p.knee[1] = 62 + 6 * b;
      p.hip[0] = p.hip[1] = 38 + 3 * b;
      return p;
    };
    v.push_back(s);
  }
  {
    // Catching a high ball: he jumps with his arms up; the ball meets his
    // hands on frame 7 (0.35 s).
    auto s = Spec(23, "CATCHUP.AX2", "CatchUp.bx2", 12, 50, false);
    Event(s, 7, kBallContact);
    Flag(s, 11, kJunction);
    Pose crouch = Ready();
    crouch.knee[0] = crouch.knee[1] = 80;
    crouch.hip[0] = crouch.hip[1] = 50;
    Pose up = Stand();
    for (int i = 0; i < 2; ++i) {
      up.shoulder[i] = 172;
      up.shoulderOut[i] = 14;
      up.elbow[i] = 12;
      up.knee[i] = 20;
    }
    up.lift = 0.45;
    up.nod = 20;
    Keys k;
    k.At(0, Ready()).At(3, crouch).At(7, up).At(9, InHands(Stand())).At(11, InHands(Stand()));
    s.pose = [k](int f) {
      Pose p = k(f);
      if (f >= 7) p.ball = p.ballInHands = true;
      return p;
    };
    v.push_back(s);
  }
  {
    // Gathering a ball into the body: contact on frame 8 (0.4 s).
    auto s = Spec(24, "CATCHINBODY.AX2", "CatchInBody.bx2", 12, 50, false);
    Event(s, 8, kBallContact);
    Flag(s, 11, kJunction);
    Pose scoop = Ready();
    scoop.lean = 38;
    for (int i = 0; i < 2; ++i) {
      scoop.shoulder[i] = 35;
      scoop.shoulderOut[i] = 12;
      scoop.elbow[i] = 55;
    }
    Pose hug = InHands(scoop);
    hug.lean = 28;
    Keys k;
    k.At(0, Ready()).At(4, scoop).At(8, hug).At(11, InHands(Stand()));
    s.pose = [k](int f) {
      Pose p = k(f);
      p.ball = f >= 8;
      p.ballInHands = true;
      return p;
    };
    v.push_back(s);
  }

  // --- Dives to the left; the right ones are their mirror images. The save
  // is decided at the junction that ends the dive; the fall follows.
  auto dive = [](int id, const char* ax2, const char* sheet, int frames, int duration, int saveFrame, double reach, double roll, double lift,
                 bool punch) {
    auto s = Spec(id, ax2, sheet, frames, duration, false);
    if (punch) {
      Strike(s, saveFrame);
      Flag(s, frames - 1, kJunction | kHold);
    } else {
      Flag(s, saveFrame, kJunction | kHold);
    }
    int start = std::max(1, saveFrame / 4);
    Path(s, [=](int f) {
      double u = std::clamp(double(f - start) / (saveFrame - start), 0.0, 1.0);
      double extra = f > saveFrame ? 0.1 * (f - saveFrame) : 0.0;
      return std::make_pair(0.0, reach * (1 - (1 - u) * (1 - u)) + extra);
    });
    Pose crouch = Ready();
    crouch.knee[0] = crouch.knee[1] = 78;
    crouch.hip[0] = crouch.hip[1] = 50;
    crouch.side = 10;
    Pose push = DivePeak(roll * 0.4, lift * 0.4, punch);
    push.hip[0] = 30;
    push.knee[0] = 50;
    Keys k;
    k.At(0, Ready()).At(start, crouch).At((start + saveFrame) / 2.0, push).At(saveFrame, DivePeak(roll, lift, punch));
    if (frames - 1 > saveFrame) k.At(frames - 1, DivePeak(roll + 8, lift * 0.8, punch));
    s.pose = [k](int f) { return k(f); };
    return s;
  };
  auto fall = [](int id, const char* ax2, const char* sheet, int frames, double roll, double lift, bool ball) {
    auto s = Spec(id, ax2, sheet, frames, 60, false);
    Flag(s, frames - 1, kJunction | kHold);
    Path(s, [frames](int f) { return std::make_pair(0.0, 0.5 * std::min(1.0, double(f) / (frames - 2))); });
    Pose a = DivePeak(roll, lift, false);
    if (ball) a = InHands(a);
    Keys k;
    k.At(0, a).At(frames * 0.6, Lying(88, ball)).At(frames - 1, Lying(90, ball));
    s.pose = [k](int f) { return k(f); };
    return s;
  };
  // High dive: 0.7 s to the save (14 frames of 50 ms).
  auto lj = dive(25, "LeftJump.AX2", "LeftJump.bx2", 15, 50, 14, 2.0, 42, 0.9, false);
  auto ljf = fall(26, "LeftJumpF.AX2", "LeftJumpF.bx2", 10, 42, 0.9, false);
  auto ljfwb = fall(27, "LeftJumpFWB.AX2", "LeftJumpFWB.bx2", 10, 42, 0.9, true);
  // Punch: the fist meets the ball on frame 19 at 0.76 s (19 frames of 40 ms).
  auto ljbo = dive(28, "LeftJumpBeatOff.AX2", "LeftJumpBeatOff.bx2", 22, 40, 19, 1.8, 38, 0.95, true);
  // Low dive: 0.32 s to the save (8 frames of 40 ms).
  auto ljlo = dive(29, "LeftJumpLo.AX2", "LeftJumpLo.bx2", 9, 40, 8, 1.4, 78, 0.12, false);
  auto ljlof = fall(30, "LeftJumpLoF.AX2", "LeftJumpLoF.bx2", 8, 78, 0.12, false);
  auto ljlofwb = fall(31, "LeftJumpLoFWB.AX2", "LeftJumpLoFWB.bx2", 8, 78, 0.12, true);
  for (const auto* s : {&lj, &ljf, &ljfwb, &ljbo, &ljlo, &ljlof, &ljlofwb}) v.push_back(*s);
  v.push_back(MirrorSpec(lj, 32, "RightJump.AX2", "RightJump.bx2"));
  v.push_back(MirrorSpec(ljf, 33, "RightJumpF.AX2", "RightJumpF.bx2"));
  v.push_back(MirrorSpec(ljfwb, 34, "RightJumpFWB.AX2", "RightJumpFWB.bx2"));
  v.push_back(MirrorSpec(ljbo, 35, "RightJumpBeatOff.AX2", "RightJumpBeatOff.bx2"));
  v.push_back(MirrorSpec(ljlo, 36, "RightJumpLo.AX2", "RightJumpLo.bx2"));
  v.push_back(MirrorSpec(ljlof, 37, "RightJumpLoF.AX2", "RightJumpLoF.bx2"));
  v.push_back(MirrorSpec(ljlofwb, 38, "RightJumpLoFWB.AX2", "RightJumpLoFWB.bx2"));
  {
    // Getting up from the ground with the ball in his hands.
    auto s = Spec(39, "StandWB.AX2", "StandWB.bx2", 10, 80, false);
    Flag(s, 9, kJunction | kHold);
    Pose kneel = InHands(Stand());
    kneel.hip[0] = 95;
    kneel.knee[0] = 100;
    kneel.hip[1] = 0;
    kneel.knee[1] = 100;
    kneel.lean = 10;
    Keys k;
    k.At(0, Lying(90, true)).At(5, kneel).At(9, InHands(Stand()));
    s.pose = [k](int f) { return k(f); };
    v.push_back(s);
  }
  {
    // Back-heel: the right heel strikes back on frame 5.
    auto s = Spec(40, "BACKHEELPASS.AX2", "backHeelPass.bx2", 10, 60, false);
    Event(s, 5, kKick);
    Flag(s, 9, kJunction);
    Pose over = Stand();
    over.hip[1] = 34;
    over.knee[1] = 40;
    over.shoulderOut[0] = over.shoulderOut[1] = 25;
    Pose heel = over;
    heel.hip[1] = -38;
    heel.knee[1] = 55;
    heel.lean = 12;
    Keys k;
    k.At(0, Stand()).At(2, over).At(5, heel).At(7, heel).At(9, Stand());
    s.pose = [k](int f) {
      Pose p = k(f);
      return f < 5 ? AtFeet(p, 0.3, -0.22) : p;
    };
    v.push_back(s);
  }
  {
    // Feint: a drop of the shoulder one way, then on past the other way.
    auto s = Spec(41, "RunAndFint.AX2", "RunAndFint.bx2", 12, 60, false);
    Flag(s, 11, kJunction | kHold);
    Path(s, [](int f) { return std::make_pair(0.3 * std::min(f, 11), 0.35 * std::sin(2 * kPi * std::min(f, 11) / 11.0)); });
    s.pose = [](int f) {
      Pose p = Stride(f / 8.0, kDribble);
      double u = std::sin(2 * kPi * f / 11.0);
      p.side = -22 * u;
      p.twist = 18 * u;
      return AtFeet(p, 0.75, -0.25 * u);
    };
    v.push_back(s);
  }
  {
    auto s = Spec(42, "WALK.AX2", "Walk.bx2", 8, 100, true);
    JunctionEverywhere(s);
    Steady(s, 3.0);
    s.pose = [](int f) { return Stride(f / 8.0, kWalk); };
    v.push_back(s);
  }
  {
    // Walking with the ball in the hands (the goalkeeper carrying it).
    auto s = Spec(43, "WALKWB.AX2", "WalkWB.bx2", 8, 100, true);
    JunctionEverywhere(s);
    Steady(s, 2.0);
    s.pose = [](int f) {
      Pose p = Stride(f / 8.0, kWalk);
      return InHands(p);
    };
    v.push_back(s);
  }
  {
    auto s = Spec(44, "IDLEWBINHANDS.AX2", "IdleWBinHands.bx2", 8, 150, true);
    JunctionEverywhere(s);
    s.pose = [](int f) {
      Pose p = InHands(Stand());
      p.side = 1.5 * std::sin(2 * kPi * f / 8.0);
      return p;
    };
    v.push_back(s);
  }
  {
    // The referee whistles, then points to the spot of the free kick.
    auto s = Spec(45, "REFERFREEKICK.AX2", "ReferFreeKick.bx2", 16, 80, false);
    Flag(s, 15, kJunction | kHold);
    Pose whistle = Stand();
    whistle.shoulder[1] = 100;
    whistle.shoulderOut[1] = -5;
    whistle.elbow[1] = 145;
    Pose point = Stand();
    point.shoulder[1] = 85;
    point.shoulderOut[1] = 5;
    point.elbow[1] = 0;
    point.lean = 4;
    Keys k;
    k.At(0, Stand()).At(3, whistle).At(5, whistle).At(8, point).At(15, point);
    s.pose = [k](int f) { return k(f); };
    v.push_back(s);
  }
  {
    // The referee shows a card high over his head.
    auto s = Spec(46, "REFERCARD.AX2", "ReferCard.bx2", 20, 80, false);
    Flag(s, 19, kJunction | kHold);
    Pose pocket = Stand();
    pocket.shoulder[1] = 30;
    pocket.elbow[1] = 110;
    Pose high = Stand();
    high.shoulder[1] = 176;
    high.shoulderOut[1] = 6;
    high.elbow[1] = 0;
    high.lean = -3;
    Keys k;
    k.At(0, Stand()).At(4, pocket).At(7, high).At(16, high).At(19, Stand());
    s.pose = [k](int f) {
      Pose p = k(f);
      p.card = f >= 5 && f <= 17;
      return p;
    };
    v.push_back(s);
  }
  {
    // Header: run-in, jump, and the forehead meets the ball on frame 21,
    // 0.6 s after the start.
    auto s = Spec(47, "HEADSHOT.AX2", "HeadShot.bx2", 26, 50, false);
    for (int f = 0; f < 21; ++f) s.frames[std::size_t(f)].duration = f < 12 ? 29 : 28;
    Strike(s, 21);
    Flag(s, 25, kJunction);
    Path(s, [](int f) {
      double x = 0;
      for (int i = 0; i < f; ++i) x += i < 11 ? 0.16 : i < 21 ? 0.12 : i < 24 ? 0.05 : 0.0;
      return std::make_pair(x, 0.0);
    });
    Pose take = Stand();
    take.knee[0] = take.knee[1] = 60;
    take.hip[0] = take.hip[1] = 42;
    take.lean = 22;
    take.shoulder[0] = take.shoulder[1] = -30;
    Pose arch = Stand();
    arch.lift = 0.35;
    arch.lean = -16;
    arch.nod = -10;
    for (int i = 0; i < 2; ++i) {
      arch.shoulder[i] = 80;
      arch.shoulderOut[i] = 40;
      arch.elbow[i] = 60;
      arch.hip[i] = 10;
      arch.knee[i] = 70;
    }
    Pose strike = arch;
    strike.lean = 16;
    strike.nod = 28;
    strike.lift = 0.45;
    strike.shoulder[0] = strike.shoulder[1] = 40;
    Pose land = Stand();
    land.knee[0] = land.knee[1] = 40;
    land.hip[0] = land.hip[1] = 25;
    Keys k;
    k.At(0, Stride(0.0, kSlowRun)).At(4, Stride(0.5, kSlowRun)).At(8, Stride(1.0, kSlowRun)).At(11, take).At(16, arch).At(21, strike).At(23, land).At(25, Stand());
    s.pose = [k](int f) { return k(f); };
    v.push_back(s);
  }
  {
    // Strike on the run: the right foot meets the ball on frame 22 at 0.62 s.
    auto s = Spec(48, "RUNANDSHOT.AX2", "RunAndShot.bx2", 27, 50, false);
    for (int f = 0; f < 22; ++f) s.frames[std::size_t(f)].duration = f < 18 ? 28 : 29;
    Strike(s, 22);
    Flag(s, 26, kJunction);
    Path(s, [](int f) {
      double x = 0;
      for (int i = 0; i < f; ++i) x += i < 18 ? 0.168 : i < 22 ? 0.12 : i < 25 ? 0.05 : 0.0;
      return std::make_pair(x, 0.0);
    });
    Keys k;
    k.At(0, Stride(0.0, kRun)).At(17, Stride(17 / 8.0, kRun)).At(19, WindUp()).At(22, Contact()).At(24, FollowThrough()).At(26, Stand());
    s.pose = [k](int f) { return f < 17 ? Stride(f / 8.0, kRun) : k(f); };
    v.push_back(s);
  }
  // The goalkeeper's own animations show him in gloves.
  for (AnimationSpec& s : v) {
    const int keeper[] = {19, 20, 21, 22, 23, 24, 39, 43, 44};
    bool gk = (s.id >= 25 && s.id <= 38) || std::find(std::begin(keeper), std::end(keeper), s.id) != std::end(keeper);
    if (!gk) continue;
    auto pose = s.pose;
    s.pose = [pose](int f) {
      Pose p = pose(f);
      p.gloves = true;
      return p;
    };
  }
  return v;
}

// ---------------------------------------------------------------- sheets

struct Packer {
  int width, x = 0, y = 0, rowHeight = 0;
  explicit Packer(int w) : width(w) {}
  Rect Place(int w, int h) {
    if (x + w > width) {
      x = 0;
      y += rowHeight + 1;
      rowHeight = 0;
    }
    Rect r{x, y, x + w, y + h};
    x += w + 1;
    rowHeight = std::max(rowHeight, h);
    return r;
  }
  int Height() const { return y + rowHeight; }
};

struct Picture {
  Image8 figure, shadow;
  int hotX, hotY, shadowHotX, shadowHotY;
};

// The corner flag waving in the wind: a 2D drawing, one direction.
Picture FlagPicture(int f) {
  Picture p;
  const int poleH = 34;
  Image8 img(32, poleH + 2, pal::kTransparent);
  for (int y = 0; y < poleH; ++y) {
    img.Set(1, y, pal::kOutline);
    img.Set(2, y, (y / 4) % 2 ? pal::kWhite : pal::kFlagRed);
    img.Set(3, y, pal::kOutline);
  }
  double ph = 2 * kPi * f / 8.0;
  std::vector<std::pair<double, double>> cloth;
  for (int i = 0; i <= 12; ++i) cloth.emplace_back(3.5 + i * 1.4, 1.0 + 2.0 * std::sin(ph + i * 0.5) * i / 12.0);
  for (int i = 12; i >= 0; --i) cloth.emplace_back(3.5 + i * 1.4, 11.0 + 2.0 * std::sin(ph + i * 0.5) * i / 12.0 - i * 0.25);
  img.Polygon(cloth, pal::kUiYellow);
  for (std::size_t i = 0; i + 1 < 13; ++i) img.Line(int(cloth[i].first), int(cloth[i].second), int(cloth[i + 1].first), int(cloth[i + 1].second), pal::kUiOrange);
  Rect b = img.Bounds(pal::kTransparent);
  p.figure = img.Crop(b);
  p.hotX = 2 - b.left;
  p.hotY = poleH - b.top;
  // The shadow: the pole's line falling to the right on the grass.
  Image8 sh(14, 6, pal::kTransparent);
  sh.Line(0, 0, 13, 5, pal::kShadow);
  sh.Line(1, 0, 13, 4, pal::kShadow);
  p.shadow = sh;
  p.shadowHotX = 0;
  p.shadowHotY = 0;
  return p;
}

}  // namespace

void DirectionOf(int d, int n, double& dx, double& dy) {
  // Direction 0 faces down the picture, towards the viewer, and the sets turn
  // anticlockwise from there.
  double a = -kPi / 2 + 2 * kPi * d / n;
  dx = std::cos(a);
  dy = std::sin(a);
  if (std::fabs(dx) < 1e-12) dx = 0;
  if (std::fabs(dy) < 1e-12) dy = 0;
}

std::vector<AnimationSpec> AnimationSpecs() {
  std::vector<AnimationSpec> v;
  {
    // The rolling ball: 8 directions, a turn of the ball in 8 frames at 4 m/s.
    auto s = Spec(1, "BALL.AX2", "Ball.bx2", 8, 40, true);
    s.directions = 8;
    v.push_back(s);
  }
  auto rest = Specs();
  v.insert(v.end(), rest.begin(), rest.end());
  {
    auto s = Spec(0, "FLAG.AX2", "FLAG.BX2", 8, 100, true);
    s.directions = 1;
    v.push_back(s);
  }
  return v;
}

BuiltAnimation BuildAnimation(const AnimationSpec& spec) {
  BuiltAnimation out;
  out.spec = spec;
  Ax2Animation& a = out.ax2;
  a.flags = spec.loops ? 1u : 0u;
  a.layers = 2;
  a.defaultDuration = std::uint32_t(spec.defaultDuration);
  a.frames = spec.frames;
  const int F = int(spec.frames.size()), D = spec.directions;
  std::vector<Picture> pics;
  for (int d = 0; d < D; ++d) {
    double dx, dy;
    if (spec.id == 0) {
      dx = 0;
      dy = -1;
    } else {
      DirectionOf(d, D, dx, dy);
    }
    a.directions.push_back(Ax2Direction{0, dx, dy});
    for (int f = 0; f < F; ++f) {
      Picture p;
      if (spec.id == 0) {
        p = FlagPicture(f);
      } else {
        RenderedFigure r = spec.pose ? RenderFigure(spec.pose(f), dx, dy) : RenderBall(dx, dy, 2 * kPi * f / F);
        p = Picture{std::move(r.figure), std::move(r.shadow), r.hotX, r.hotY, r.shadowHotX, r.shadowHotY};
      }
      pics.push_back(std::move(p));
    }
  }
  // Lay the pictures out row by row: figures and shadows of one direction together.
  int area = 0, widest = 0;
  for (const Picture& p : pics) {
    area += (p.figure.Width() + 1) * (p.figure.Height() + 1) + (p.shadow.Width() + 1) * (p.shadow.Height() + 1);
    widest = std::max({widest, p.figure.Width(), p.shadow.Width()});
  }
  int width = std::clamp(int(std::sqrt(double(area)) * 1.3), widest, 1024);
  Packer pack(width);
  std::vector<std::pair<Rect, Rect>> places;
  for (const Picture& p : pics) {
    Rect fr = pack.Place(p.figure.Width(), p.figure.Height());
    Rect sr = pack.Place(p.shadow.Width(), p.shadow.Height());
    places.emplace_back(fr, sr);
  }
  out.sheet = Image8(width, std::max(1, pack.Height()), pal::kTransparent);
  for (std::size_t i = 0; i < pics.size(); ++i) {
    const Picture& p = pics[i];
    auto [fr, sr] = places[i];
    out.sheet.Blit(p.figure, fr.left, fr.top);
    out.sheet.Blit(p.shadow, sr.left, sr.top);
    Ax2Visual v;
    v.figure = Ax2Image{fr, p.hotX, p.hotY};
    v.shadow = Ax2Image{sr, p.shadowHotX, p.shadowHotY};
    // The hit rectangle is placed like the picture (by the figure's hot spot),
    // so it is given in the picture's own coordinates, not the sheet's.
    v.hit = Rect{0, 0, fr.Width(), fr.Height()};
    a.visuals.push_back(v);
  }
  return out;
}

}  // namespace assetgen
