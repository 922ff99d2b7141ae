#pragma once
// A point or a direction in pitch space, in metres: x across the pitch, y along
// it, z up. Copied by value; a default Vector3 is the origin.
#include <cmath>

struct Vector3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  constexpr Vector3() = default;
  constexpr Vector3(double ax, double ay, double az) : x(ax), y(ay), z(az) {}

  constexpr Vector3& operator+=(const Vector3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vector3& operator-=(const Vector3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vector3& operator*=(double s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }

  double Length() const { return std::sqrt(x * x + y * y + z * z); }

  // The vector scaled to length 1; the zero vector stays zero instead of
  // dividing by 0.
  Vector3 Normalized() const {
    double len = Length();
    if (len == 0.0) return Vector3();
    return Vector3(x / len, y / len, z / len);
  }

  constexpr bool operator==(const Vector3&) const = default;
};

constexpr Vector3 operator+(Vector3 a, const Vector3& b) { return a += b; }
constexpr Vector3 operator-(Vector3 a, const Vector3& b) { return a -= b; }
constexpr Vector3 operator-(const Vector3& a) { return Vector3(-a.x, -a.y, -a.z); }
constexpr Vector3 operator*(Vector3 a, double s) { return a *= s; }
constexpr Vector3 operator*(double s, Vector3 a) { return a *= s; }

constexpr double Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline double Distance(const Vector3& a, const Vector3& b) { return (a - b).Length(); }
// All three components are numbers, none infinite.
inline bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A facing on the grass: a unit vector (x, y) in the ground plane.
struct GroundDirection {
  double x = 0.0;
  double y = 0.0;

  constexpr bool operator==(const GroundDirection&) const = default;
};

// (dx, dy) scaled to length 1; exactly (0, 0) gives (0, 0).
inline GroundDirection MakeGroundDirection(double dx, double dy) {
  double len = std::sqrt(dx * dx + dy * dy);
  if (len == 0.0) return GroundDirection{};
  return GroundDirection{dx / len, dy / len};
}
