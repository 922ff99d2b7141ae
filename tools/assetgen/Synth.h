#pragma once
// What the synthesised sounds share: a small noise source whose numbers are
// the same on every machine and every run, and a band-pass filter.
#include <cmath>
#include <cstdint>

namespace assetgen {

// White noise from a 32-bit xorshift generator.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : m_state(seed | 1u) {}
  // A value in [-1, 1).
  double White() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return double(m_state) / 2147483648.0 - 1.0;
  }
  double Uniform(double lo, double hi) { return lo + (hi - lo) * (White() * 0.5 + 0.5); }

 private:
  std::uint32_t m_state;
};

// A resonant band-pass filter (RBJ biquad, constant peak gain); Tune moves
// its centre while it runs.
class BandPass {
 public:
  BandPass(double freq, double q, double rate = 22050) : m_rate(rate) { Tune(freq, q); }
  void Tune(double freq, double q) {
    constexpr double kPi = 3.14159265358979323846;
    double w = 2 * kPi * freq / m_rate, alpha = std::sin(w) / (2 * q);
    double a0 = 1 + alpha;
    m_b0 = alpha / a0;
    m_b2 = -alpha / a0;
    m_a1 = -2 * std::cos(w) / a0;
    m_a2 = (1 - alpha) / a0;
  }
  double operator()(double x) {
    double y = m_b0 * x + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
    m_x2 = m_x1;
    m_x1 = x;
    m_y2 = m_y1;
    m_y1 = y;
    return y;
  }

 private:
  double m_rate;
  double m_b0 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
  double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

}  // namespace assetgen
