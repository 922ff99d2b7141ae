#include "tools/assetgen/Figure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "tools/assetgen/Palette.h"

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
// Body proportions: a human figure scaled to the game's 3.2 m.
constexpr double K = 1.78;
constexpr double kHipWidth = 0.10 * K, kThigh = 0.45 * K, kShin = 0.44 * K, kAnkle = 0.06 * K;
constexpr double kSpine = 0.50 * K, kShoulderWidth = 0.19 * K, kUpperArm = 0.30 * K, kForearm = 0.27 * K;
constexpr double kBallRadius = 0.21;

// The camera looks up the pitch from 30 degrees above the ground; heights
// come out at the projection's 12.41 pixels per metre.
constexpr double kElevation = 30.0 * kDeg;
constexpr int kSuper = 3;  // samples per pixel and axis
// Pictures are drawn in a pixel space whose origin lies well up and left of
// the figure's ground position (kRootX, kRootY); each render covers only the
// window its figure and shadow need.
constexpr int kRootX = 400, kRootY = 400;

struct V3 {
  double x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Norm(V3 a) {
  double l = std::sqrt(Dot(a, a));
  return l > 0 ? a * (1.0 / l) : a;
}
// Rotations in the figure's frame (x forward, y left, z up), angles in degrees.
V3 RotY(V3 v, double deg) {  // tilts up towards forward
  double a = deg * kDeg, c = std::cos(a), s = std::sin(a);
  return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}
V3 RotX(V3 v, double deg) {  // tilts up towards the left
  double a = deg * kDeg, c = std::cos(a), s = std::sin(a);
  return {v.x, v.y * c + v.z * s, -v.y * s + v.z * c};
}
V3 RotZ(V3 v, double deg) {  // turns forward towards the left
  double a = deg * kDeg, c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// Direction of a limb that hangs down, swung forward by `flex` and out to its
// side (s = +1 left, -1 right) by `out`.
V3 LimbDir(double flex, double out, double s) { return RotX(RotY(V3{0, 0, -1}, -flex), -out * s); }

enum Part : std::uint8_t { kNone, kShirtPart, kSkinPart, kShortsPart, kSocksPart, kHairPart, kBootPart, kBallPart, kCardPart, kGlovePart, kPartCount };

struct Segment {
  double until;  // fraction of the capsule's length up to which `part` holds
  Part part;
};

struct Capsule {
  V3 a, b;
  double r = 0;
  std::vector<Segment> parts;
  bool head = false, ball = false;
  V3 headUp{0, 0, 1}, headFwd{1, 0, 0};  // for the hair line of the head
  Capsule(V3 a0, V3 b0, double r0, std::vector<Segment> p) : a(a0), b(b0), r(r0), parts(std::move(p)) {}
};

struct Model {
  std::vector<Capsule> caps;
  void Add(V3 a, V3 b, double r, std::vector<Segment> parts) { caps.emplace_back(a, b, r, std::move(parts)); }
};

Model Build(const Pose& p) {
  Model m;
  // Pelvis frame; the spine frame leans, bends and twists on it.
  auto spine = [&](V3 v) { return RotX(RotY(RotZ(v, p.twist), p.lean), p.side); };
  V3 up = spine(V3{0, 0, 1}), fwd = spine(V3{1, 0, 0});
  // Shorts: the pelvis across the hips.
  m.Add(V3{0, kHipWidth, -0.02 * K}, V3{0, -kHipWidth, -0.02 * K}, 0.12 * K, {{1, kShortsPart}});
  // Torso: waist and two chest halves for the shoulders' width.
  m.Add(spine(V3{0, 0, 0.04 * K}), spine(V3{0, 0, 0.22 * K}), 0.125 * K, {{1, kShirtPart}});
  for (double s : {1.0, -1.0}) m.Add(spine(V3{0, 0.07 * K * s, 0.22 * K}), spine(V3{0, 0.08 * K * s, 0.43 * K}), 0.11 * K, {{1, kShirtPart}});
  // Neck and head.
  V3 neck = spine(V3{0, 0, kSpine});
  V3 headUp = RotY(up, p.nod);
  V3 head = neck + headUp * (0.16 * K);
  m.Add(neck - up * (0.04 * K), neck + headUp * (0.06 * K), 0.05 * K, {{1, kSkinPart}});
  Capsule h{head, head, 0.125 * K, {{1, kSkinPart}}};
  h.head = true;
  h.headUp = headUp;
  h.headFwd = RotY(fwd, p.nod);
  m.caps.push_back(h);
  // Arms; the sleeves cover the upper arm's first half.
  V3 hands[2];
  for (int i = 0; i < 2; ++i) {
    double s = i == 0 ? 1.0 : -1.0;
    V3 shoulder = spine(V3{0, kShoulderWidth * s, kSpine - 0.05 * K});
    V3 elbow = shoulder + spine(LimbDir(p.shoulder[i], p.shoulderOut[i], s)) * kUpperArm;
    V3 wrist = elbow + spine(LimbDir(p.shoulder[i] + p.elbow[i], p.shoulderOut[i], s)) * kForearm;
    m.Add(shoulder, elbow, 0.055 * K, {{0.45, kShirtPart}, {1, kSkinPart}});
    m.Add(elbow, wrist, 0.047 * K, {{1, kSkinPart}});
    m.Add(wrist, wrist, (p.gloves ? 0.065 : 0.055) * K, {{1, p.gloves ? kGlovePart : kSkinPart}});
    hands[i] = wrist;
  }
  if (p.card) {
    V3 w = hands[1];
    m.Add(w + up * (0.03 * K), w + up * (0.16 * K), 0.05 * K, {{1, kCardPart}});
  }
  // Legs: shorts over the upper thigh, socks from below the knee, boots.
  for (int i = 0; i < 2; ++i) {
    double s = i == 0 ? 1.0 : -1.0;
    V3 hip{0, kHipWidth * s, 0};
    V3 knee = hip + LimbDir(p.hip[i], p.hipOut[i], s) * kThigh;
    double shinFlex = p.hip[i] - p.knee[i];
    V3 ankle = knee + LimbDir(shinFlex, p.hipOut[i], s) * kShin;
    V3 foot = RotX(RotY(V3{1, 0, 0}, -shinFlex), -p.hipOut[i] * s);
    m.Add(hip, knee, 0.085 * K, {{0.5, kShortsPart}, {1, kSkinPart}});
    m.Add(knee, ankle, 0.062 * K, {{0.2, kSkinPart}, {1, kSocksPart}});
    V3 down = Norm(ankle - knee);
    V3 sole = ankle + down * (0.02 * K);
    m.Add(sole - foot * (0.03 * K), sole + foot * (0.15 * K), 0.05 * K, {{1, kBootPart}});
  }
  if (p.ball) {
    V3 c = p.ballInHands ? (hands[0] + hands[1]) * 0.5 + spine(V3{0.06 * K, 0, 0}) : V3{p.ballFwd, p.ballLeft, p.ballUp};
    Capsule b{c, c, kBallRadius, {{1, kBallPart}}};
    b.ball = true;
    m.caps.push_back(b);
  }
  // The whole body turns and tilts about the pelvis.
  for (Capsule& c : m.caps) {
    if (c.ball && !p.ballInHands) continue;  // a ball at the feet is placed in the figure's frame
    auto body = [&](V3 v) { return RotZ(RotY(RotX(v, p.roll), p.pitch), p.yaw); };
    c.a = body(c.a);
    c.b = body(c.b);
    c.headUp = body(c.headUp);
    c.headFwd = body(c.headFwd);
  }
  // Stand on the ground, or lift the pelvis from its standing height.
  double lowest = std::numeric_limits<double>::max();
  for (const Capsule& c : m.caps)
    if (!(c.ball && !p.ballInHands)) lowest = std::min({lowest, c.a.z - c.r, c.b.z - c.r});
  double standing = kThigh + kShin + kAnkle + 0.07 * K;
  double shift = p.grounded ? p.lift - lowest : standing + p.lift;
  for (Capsule& c : m.caps) {
    if (c.ball && !p.ballInHands) {
      c.a.z = c.b.z = std::max(kBallRadius, p.ballUp);
      continue;
    }
    c.a.z += shift;
    c.b.z += shift;
    c.a = c.a + V3{p.fwd, p.left, 0};
    c.b = c.b + V3{p.fwd, p.left, 0};
  }
  return m;
}

struct Sample {
  double depth = std::numeric_limits<double>::max();
  double light = 0;
  Part part = kNone;
};

struct Camera {
  V3 right{1, 0, 0}, up{0, std::sin(kElevation), std::cos(kElevation)}, view{0, std::cos(kElevation), -std::sin(kElevation)};
  double scale = 12.41276041667 / std::cos(kElevation) * kSuper;  // samples per metre
  double Sx(V3 p) const { return Dot(p, right) * scale + kRootX * kSuper; }
  double Sy(V3 p) const { return -Dot(p, up) * scale + kRootY * kSuper; }
  double Depth(V3 p) const { return Dot(p, view); }
};

const V3 kLight = Norm(V3{-0.45, -0.55, 0.75});
const V3 kSun = Norm(V3{-0.3, 0.3, 0.9});  // towards the sun: shadows fall right and towards the viewer

// Patches of the ball: the twelve directions of an icosahedron's corners.
bool BallPatch(V3 n) {
  static const std::array<V3, 12> corners = [] {
    std::array<V3, 12> c{};
    const double g = (1 + std::sqrt(5.0)) / 2;
    int k = 0;
    for (double a : {-1.0, 1.0})
      for (double b : {-g, g}) {
        c[std::size_t(k++)] = Norm(V3{0, a, b});
        c[std::size_t(k++)] = Norm(V3{a, b, 0});
        c[std::size_t(k++)] = Norm(V3{b, 0, a});
      }
    return c;
  }();
  for (const V3& c : corners)
    if (Dot(n, c) > 0.9) return true;
  return false;
}

// Turns the world into the figure's frame (x forward, y left) for facing (dx, dy).
V3 ToWorld(V3 v, double dx, double dy) { return V3{v.x * dx - v.y * dy, v.x * dy + v.y * dx, v.z}; }

struct Raster {
  int x0, y0, W, H;  // the window in pixels
  std::vector<Sample> samples;
  std::vector<std::uint8_t> shadow;
  Raster(int left, int top, int width, int height)
      : x0(left), y0(top), W(width), H(height),
        samples(std::size_t(W * kSuper) * std::size_t(H * kSuper)),
        shadow(std::size_t(W * kSuper) * std::size_t(H * kSuper), 0) {}
  Camera cam;
  double spin = 0;
  V3 spinAxis{1, 0, 0};

  template <class Fn>
  void Stadium(double ax, double ay, double bx, double by, double R, Fn&& fn) {
    // Into the window's own sample coordinates.
    ax -= x0 * kSuper;
    bx -= x0 * kSuper;
    ay -= y0 * kSuper;
    by -= y0 * kSuper;
    int sx0 = std::max(0, int(std::floor(std::min(ax, bx) - R))), sx1 = std::min(W * kSuper - 1, int(std::ceil(std::max(ax, bx) + R)));
    int sy0 = std::max(0, int(std::floor(std::min(ay, by) - R))), sy1 = std::min(H * kSuper - 1, int(std::ceil(std::max(ay, by) + R)));
    double ex = bx - ax, ey = by - ay, len2 = ex * ex + ey * ey;
    for (int y = sy0; y <= sy1; ++y)
      for (int x = sx0; x <= sx1; ++x) {
        double qx = x + 0.5, qy = y + 0.5;
        double t = len2 > 1e-12 ? std::clamp(((qx - ax) * ex + (qy - ay) * ey) / len2, 0.0, 1.0) : 0.0;
        double cx = ax + t * ex, cy = ay + t * ey;
        double d2 = (qx - cx) * (qx - cx) + (qy - cy) * (qy - cy);
        if (d2 <= R * R) fn(x, y, t, qx - cx, qy - cy, std::sqrt(R * R - d2));
      }
  }

  void Draw(const Capsule& c) {
    double R = c.r * cam.scale;
    double da = cam.Depth(c.a), db = cam.Depth(c.b);
    Stadium(cam.Sx(c.a), cam.Sy(c.a), cam.Sx(c.b), cam.Sy(c.b), R, [&](int x, int y, double t, double ox, double oy, double h) {
      double depth = da + (db - da) * t - h / cam.scale;
      Sample& s = samples[std::size_t(y) * std::size_t(W * kSuper) + std::size_t(x)];
      if (depth >= s.depth) return;
      V3 n = Norm(cam.right * (ox / R) + cam.up * (-oy / R) + cam.view * (-h / R));
      Part part = c.parts.back().part;
      for (const Segment& seg : c.parts)
        if (t <= seg.until) {
          part = seg.part;
          break;
        }
      if (c.head) {
        double u = Dot(n, c.headUp), f = Dot(n, c.headFwd);
        if (u > 0.3 || (f < -0.2 && u > -0.45)) part = kHairPart;
      }
      double light = 0.22 + 0.78 * std::max(0.0, Dot(n, kLight));
      if (c.ball) {
        V3 local = n;
        // Rolling turns the pattern about the axis across the direction of travel.
        double a = spin, cs = std::cos(a), sn = std::sin(a);
        V3 k = spinAxis;
        V3 cross{k.y * local.z - k.z * local.y, k.z * local.x - k.x * local.z, k.x * local.y - k.y * local.x};
        local = local * cs + cross * sn + k * (Dot(k, local) * (1 - cs));
        if (BallPatch(local)) light = -1 - light;  // negative marks a dark patch
      }
      s.depth = depth;
      s.light = light;
      s.part = part;
    });
  }

  void Shadow(const Capsule& c) {
    auto ground = [&](V3 p) { return p - kSun * (p.z / kSun.z); };
    V3 a = ground(c.a), b = ground(c.b);
    double R = c.r * cam.scale * 1.05;
    Stadium(cam.Sx(a), cam.Sy(a), cam.Sx(b), cam.Sy(b), R, [&](int x, int y, double, double, double, double) {
      shadow[std::size_t(y) * std::size_t(W * kSuper) + std::size_t(x)] = 1;
    });
  }
};

std::uint8_t PartIndex(Part part, double light) {
  double l = std::clamp(light, 0.0, 0.999);
  auto run = [&](std::uint8_t first) { return std::uint8_t(first + int(l * 16)); };
  switch (part) {
    case kShirtPart: return run(pal::kShirt);
    case kSkinPart: return run(pal::kSkin);
    case kShortsPart: return run(pal::kShorts);
    case kSocksPart: return run(pal::kSocks);
    case kHairPart: return run(pal::kHair);
    case kBootPart: return std::uint8_t(l < 0.35 ? pal::kOutline : l < 0.7 ? pal::kGrey0 : pal::kGrey0 + 1);
    case kCardPart: return pal::kYellowCard;
    case kGlovePart: return std::uint8_t(l < 0.4 ? pal::kGrey0 + 4 : l < 0.75 ? pal::kGrey0 + 6 : pal::kWhite);
    default: return pal::kTransparent;
  }
}

std::uint8_t BallIndex(double light) {
  if (light < 0) {
    double l = -1 - light;
    return l < 0.5 ? pal::kOutline : pal::kGrey0;
  }
  return light < 0.35 ? std::uint8_t(pal::kGrey0 + 4) : light < 0.55 ? std::uint8_t(pal::kGrey0 + 6) : light < 0.8 ? std::uint8_t(pal::kGrey0 + 7) : pal::kWhite;
}

RenderedFigure Resolve(const Raster& r) {
  const int W = r.W, H = r.H, SW = r.W * kSuper;
  const int rootX = kRootX - r.x0, rootY = kRootY - r.y0;
  Image8 fig(W, H, pal::kTransparent), sh(W, H, pal::kTransparent);
  std::vector<double> depth(std::size_t(W) * H, std::numeric_limits<double>::max());
  std::vector<int> shade(std::size_t(W) * H, 0);
  std::vector<Part> parts(std::size_t(W) * H, kNone);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      int count[kPartCount] = {};
      int cover = 0, shadowCover = 0;
      for (int j = 0; j < kSuper; ++j)
        for (int i = 0; i < kSuper; ++i) {
          std::size_t at = std::size_t(y * kSuper + j) * SW + std::size_t(x * kSuper + i);
          const Sample& s = r.samples[at];
          if (s.part != kNone) {
            ++count[s.part];
            ++cover;
          }
          shadowCover += r.shadow[at];
        }
      if (shadowCover * 2 >= kSuper * kSuper) sh.Set(x, y, pal::kShadow);
      if (cover * 2 < kSuper * kSuper) continue;
      Part best = kNone;
      for (int k = 1; k < kPartCount; ++k)
        if (count[k] > (best == kNone ? 0 : count[best])) best = Part(k);
      double light = 0, d = 0;
      int n = 0, dark = 0;
      for (int j = 0; j < kSuper; ++j)
        for (int i = 0; i < kSuper; ++i) {
          const Sample& s = r.samples[std::size_t(y * kSuper + j) * SW + std::size_t(x * kSuper + i)];
          if (s.part == best) {
            light += s.light < 0 ? -1 - s.light : s.light;
            dark += s.light < 0;
            d += s.depth;
            ++n;
          }
        }
      light /= n;
      std::size_t at = std::size_t(y) * W + x;
      depth[at] = d / n;
      parts[at] = best;
      shade[at] = best == kBallPart ? (dark * 2 > n ? -1 : 1) : 0;
      fig.Set(x, y, best == kBallPart ? BallIndex(shade[at] < 0 ? -1 - light : light) : PartIndex(best, light));
    }
  // Edges: the silhouette and places where a nearer limb covers the body are
  // drawn darker, so that the small figure keeps its shape.
  Image8 out = fig;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      std::size_t at = std::size_t(y) * W + x;
      Part p = parts[at];
      if (p == kNone || p == kBallPart || p == kCardPart || p == kGlovePart) continue;
      int steps = 0;
      const int nx[4] = {1, -1, 0, 0}, ny[4] = {0, 0, 1, -1};
      for (int k = 0; k < 4; ++k) {
        int xx = x + nx[k], yy = y + ny[k];
        if (xx < 0 || yy < 0 || xx >= W || yy >= H || parts[std::size_t(yy) * W + xx] == kNone) {
          steps = std::max(steps, 5);
          continue;
        }
        if (depth[std::size_t(yy) * W + xx] < depth[at] - 0.3) steps = std::max(steps, 4);
      }
      if (!steps) continue;
      std::uint8_t v = fig.At(x, y);
      if (v >= pal::kShirt && v < pal::kRunEnd) {
        int first = pal::kShirt + ((v - pal::kShirt) / 16) * 16;
        out.Set(x, y, std::uint8_t(std::max(first, v - steps)));
      } else if (p == kBootPart) {
        out.Set(x, y, pal::kOutline);
      }
    }
  RenderedFigure rf;
  Rect fb = out.Bounds(pal::kTransparent), sb = sh.Bounds(pal::kTransparent);
  // Hot spots are stored unsigned: every picture reaches at least to its
  // figure's ground position, so that the offset is never negative.
  auto include = [rootX, rootY](Rect b) {
    if (b.Empty()) return Rect{rootX, rootY, rootX + 1, rootY + 1};
    return Rect{std::min(b.left, rootX), std::min(b.top, rootY), std::max(b.right, rootX + 1), std::max(b.bottom, rootY + 1)};
  };
  fb = include(fb);
  sb = include(sb);
  rf.figure = out.Crop(fb);
  rf.shadow = sh.Crop(sb);
  rf.hotX = rootX - fb.left;
  rf.hotY = rootY - fb.top;
  rf.shadowHotX = rootX - sb.left;
  rf.shadowHotY = rootY - sb.top;
  return rf;
}

}  // namespace

Pose Lerp(const Pose& a, const Pose& b, double t) {
  Pose p = t < 0.5 ? a : b;
  auto L = [t](double x, double y) { return x + (y - x) * t; };
  p.yaw = L(a.yaw, b.yaw);
  p.pitch = L(a.pitch, b.pitch);
  p.roll = L(a.roll, b.roll);
  p.fwd = L(a.fwd, b.fwd);
  p.left = L(a.left, b.left);
  p.lift = L(a.lift, b.lift);
  p.lean = L(a.lean, b.lean);
  p.side = L(a.side, b.side);
  p.twist = L(a.twist, b.twist);
  p.nod = L(a.nod, b.nod);
  for (int i = 0; i < 2; ++i) {
    p.hip[i] = L(a.hip[i], b.hip[i]);
    p.hipOut[i] = L(a.hipOut[i], b.hipOut[i]);
    p.knee[i] = L(a.knee[i], b.knee[i]);
    p.shoulder[i] = L(a.shoulder[i], b.shoulder[i]);
    p.shoulderOut[i] = L(a.shoulderOut[i], b.shoulderOut[i]);
    p.elbow[i] = L(a.elbow[i], b.elbow[i]);
  }
  p.ballFwd = L(a.ballFwd, b.ballFwd);
  p.ballLeft = L(a.ballLeft, b.ballLeft);
  p.ballUp = L(a.ballUp, b.ballUp);
  return p;
}

Pose Mirror(const Pose& p) {
  Pose m = p;
  m.yaw = -p.yaw;
  m.roll = -p.roll;
  m.left = -p.left;
  m.side = -p.side;
  m.twist = -p.twist;
  m.ballLeft = -p.ballLeft;
  for (int i = 0; i < 2; ++i) {
    m.hip[i] = p.hip[1 - i];
    m.hipOut[i] = p.hipOut[1 - i];
    m.knee[i] = p.knee[1 - i];
    m.shoulder[i] = p.shoulder[1 - i];
    m.shoulderOut[i] = p.shoulderOut[1 - i];
    m.elbow[i] = p.elbow[1 - i];
  }
  return m;
}

// The pixel window that holds every capsule, its shadow and the ground position.
Raster WindowFor(const std::vector<Capsule>& caps) {
  Camera cam;
  double minX = kRootX * kSuper, maxX = minX, minY = kRootY * kSuper, maxY = minY;
  auto extend = [&](V3 p, double R) {
    minX = std::min(minX, cam.Sx(p) - R);
    maxX = std::max(maxX, cam.Sx(p) + R);
    minY = std::min(minY, cam.Sy(p) - R);
    maxY = std::max(maxY, cam.Sy(p) + R);
  };
  for (const Capsule& c : caps) {
    double R = c.r * cam.scale * 1.05;
    for (V3 p : {c.a, c.b}) {
      extend(p, R);
      extend(p - kSun * (p.z / kSun.z), R);
    }
  }
  int left = int(std::floor(minX / kSuper)) - 2, top = int(std::floor(minY / kSuper)) - 2;
  int right = int(std::ceil(maxX / kSuper)) + 2, bottom = int(std::ceil(maxY / kSuper)) + 2;
  return Raster(left, top, right - left, bottom - top);
}

RenderedFigure RenderFigure(const Pose& pose, double dx, double dy) {
  Model m = Build(pose);
  for (Capsule& c : m.caps) {
    c.a = ToWorld(c.a, dx, dy);
    c.b = ToWorld(c.b, dx, dy);
    c.headUp = ToWorld(c.headUp, dx, dy);
    c.headFwd = ToWorld(c.headFwd, dx, dy);
  }
  Raster r = WindowFor(m.caps);
  for (const Capsule& c : m.caps) {
    r.Draw(c);
    r.Shadow(c);
  }
  return Resolve(r);
}

RenderedFigure RenderBall(double dx, double dy, double spin) {
  Capsule b{V3{0, 0, kBallRadius}, V3{0, 0, kBallRadius}, kBallRadius, {{1, kBallPart}}};
  b.ball = true;
  Raster r = WindowFor({b});
  r.spin = spin;
  r.spinAxis = Norm(V3{-dy, dx, 0});
  r.Draw(b);
  r.Shadow(b);
  return Resolve(r);
}

}  // namespace assetgen
