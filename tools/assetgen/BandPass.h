#pragma once
// The synthesised sounds' band-pass filter.
#include <cmath>

namespace assetgen {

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
