#include "tools/assetgen/Sounds.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/BandPass.h"
#include "tools/assetgen/Noise.h"

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = kSampleRate;
using Signal = std::vector<double>;

class LowPass {
 public:
  explicit LowPass(double freq) : m_k(1.0 - std::exp(-2 * kPi * freq / kRate)) {}
  double operator()(double x) { return m_y += m_k * (x - m_y); }

 private:
  double m_k, m_y = 0;
};

int Samples(double seconds) { return int(seconds * kRate); }

// Scales to the given peak and converts, with a gentle limiter against clipping.
std::vector<std::int16_t> ToPcm(const Signal& s, double peak) {
  double m = 1e-9;
  for (double v : s) m = std::max(m, std::fabs(v));
  std::vector<std::int16_t> out(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    double v = std::tanh(s[i] / m * 1.2) / std::tanh(1.2) * peak;
    out[i] = std::int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
  }
  return out;
}

// Makes a loop of `length` samples from a longer signal by cross-fading its
// tail into its head, so that the end joins the start without a click.
Signal MakeLoop(const Signal& s, int length) {
  int fade = int(s.size()) - length;
  Signal out(s.begin(), s.begin() + length);
  for (int i = 0; i < fade; ++i) {
    double t = double(i) / fade;
    out[std::size_t(i)] = s[std::size_t(i)] * std::sqrt(t) + s[std::size_t(length + i)] * std::sqrt(1 - t);
  }
  return out;
}

// Short ramps at both ends against clicks.
void Taper(Signal& s, double inSec, double outSec) {
  int a = Samples(inSec), b = Samples(outSec);
  for (int i = 0; i < a && i < int(s.size()); ++i) s[std::size_t(i)] *= double(i) / a;
  for (int i = 0; i < b && i < int(s.size()); ++i) s[s.size() - 1 - std::size_t(i)] *= double(i) / b;
}

// A ball kick: a dull thump that falls in pitch, and the slap of the boot.
Signal Kick(double pitch, double length, std::uint32_t seed) {
  Noise n(seed);
  Signal s(std::size_t(Samples(length)));
  BandPass slap(1800 * pitch, 1.2);
  double phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    double f = (55 + 140 * std::exp(-t * 40)) * pitch;
    phase += 2 * kPi * f / kRate;
    double body = std::sin(phase) * std::exp(-t * 28 / length * 0.12);
    double click = slap(n.White()) * std::exp(-t * 260) * 3.0;
    s[i] = body * std::exp(-t / (length * 0.35)) + click;
  }
  Taper(s, 0.0005, 0.01);
  return s;
}

// One voice of the crowd: a buzzing pulse train through two vowel formants.
struct Voice {
  double f0, phase = 0, vibrato, vibPhase;
  BandPass f1, f2;
  Voice(double base, double form1, double form2, Noise& n)
      : f0(base), vibrato(n.Uniform(4, 7)), vibPhase(n.Uniform(0, 6.28)), f1(form1 * n.Uniform(0.92, 1.08), 5), f2(form2 * n.Uniform(0.92, 1.08), 7) {}
  double Next(double pitchFactor, double t, Noise& n) {
    double f = f0 * pitchFactor * (1 + 0.012 * std::sin(2 * kPi * vibrato * t + vibPhase)) * (1 + 0.004 * n.White());
    phase += f / kRate;
    phase -= std::floor(phase);
    double pulse = 1.0 - 2.0 * phase;  // sawtooth
    return f1(pulse) + 0.6 * f2(pulse);
  }
};

// A crowd singing: `voices` voices following a pitch contour and a loudness
// envelope given as functions of time, over a bed of murmur.
template <class Contour, class Envelope>
Signal Crowd(double seconds, int voices, double form1, double form2, Contour contour, Envelope envelope, std::uint32_t seed, double murmur = 0.35) {
  Noise n(seed);
  std::vector<Voice> vs;
  for (int v = 0; v < voices; ++v) vs.emplace_back(n.Uniform(95, 190) * (v % 5 == 0 ? 1.5 : 1.0), form1, form2, n);
  std::vector<double> onset(vs.size());
  for (double& o : onset) o = n.Uniform(0.0, 0.06);
  Signal s(std::size_t(Samples(seconds)));
  BandPass roar(700, 0.6);
  LowPass soft(2500);
  for (std::size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate, sum = 0;
    for (std::size_t v = 0; v < vs.size(); ++v) {
      double tv = std::max(0.0, t - onset[v]);
      sum += vs[v].Next(contour(tv), t, n) * envelope(tv);
    }
    s[i] = soft(sum / std::sqrt(double(voices))) + roar(n.White()) * murmur;
  }
  return s;
}

// Crowd noise without voices: filtered noise that swells slowly.
Signal Murmur(double seconds, std::uint32_t seed, double swellRate) {
  Noise n(seed);
  Signal s(std::size_t(Samples(seconds)));
  BandPass b1(450, 0.5), b2(1100, 0.7), b3(2600, 1.0);
  double ph1 = n.Uniform(0, 6.28), ph2 = n.Uniform(0, 6.28);
  for (std::size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    double x = n.White();
    double swell = 0.75 + 0.15 * std::sin(2 * kPi * swellRate * t + ph1) + 0.1 * std::sin(2 * kPi * swellRate * 2.7 * t + ph2);
    s[i] = (b1(x) + 0.7 * b2(x) + 0.25 * b3(x)) * swell;
  }
  return s;
}

Signal Mix(const Signal& a, const Signal& b, double gb) {
  Signal out(std::max(a.size(), b.size()), 0.0);
  for (std::size_t i = 0; i < a.size(); ++i) out[i] += a[i];
  for (std::size_t i = 0; i < b.size(); ++i) out[i] += b[i] * gb;
  return out;
}

// The referee's pea whistle: a high tone that warbles, with breath.
Signal Whistle() {
  Noise n(77);
  Signal s(std::size_t(Samples(0.9)));
  BandPass breath(3000, 3);
  double phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    // Two blasts: a short one and a long one.
    double env = (t < 0.18 ? std::min(1.0, t / 0.01) * std::min(1.0, (0.18 - t) / 0.02) : 0.0) +
                 (t > 0.26 ? std::min(1.0, (t - 0.26) / 0.01) * std::min(1.0, (0.9 - t) / 0.06) : 0.0);
    double f = 2900 + 180 * std::sin(2 * kPi * 32 * t);
    phase += 2 * kPi * f / kRate;
    s[i] = env * (std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.3 * breath(n.White()));
  }
  return s;
}

Signal Tone(double seconds, double f0, double f1, double decay, bool square) {
  Signal s(std::size_t(Samples(seconds)));
  double phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate, u = t / seconds;
    phase += 2 * kPi * (f0 + (f1 - f0) * u) / kRate;
    double v = square ? (std::sin(phase) > 0 ? 0.6 : -0.6) : std::sin(phase) + 0.2 * std::sin(3 * phase);
    s[i] = v * std::exp(-t * decay);
  }
  Taper(s, 0.002, 0.01);
  return s;
}

Signal Concat(const Signal& a, double gapSec, const Signal& b) {
  Signal out = a;
  out.resize(out.size() + std::size_t(Samples(gapSec)), 0.0);
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

}  // namespace

std::vector<Sound> MakeSounds() {
  std::vector<Sound> out;
  // Four kicks: a firm pass, a hard shot, a soft touch, a thumped clearance.
  const double kick[4][2] = {{1.0, 0.22}, {0.8, 0.3}, {1.25, 0.16}, {0.7, 0.34}};
  for (int i = 0; i < 4; ++i) out.push_back({"KICK" + std::to_string(i + 1) + ".WAV", ToPcm(Kick(kick[i][0], kick[i][1], 11u + unsigned(i)), 0.85)});

  // Four chants, each a four-second phrase that loops: "o-le, o-le" on two
  // notes, a rising call, a rhythmic clap-and-shout, and a long hum.
  auto step = [](double t, std::initializer_list<double> notes, double beat) {
    std::size_t k = std::size_t(std::floor(t / beat)) % notes.size();
    return *(notes.begin() + k);
  };
  auto pulseEnv = [](double t, double beat, double duty) {
    double u = std::fmod(t, beat) / beat;
    return u < duty ? std::sin(kPi * u / duty) : 0.0;
  };
  const double loop = 4.0, over = 0.25;
  {
    Signal c = Crowd(loop + over, 36, 550, 900, [&](double t) { return step(t, {1.0, 0.84, 1.0, 0.84, 1.12, 1.0, 0.84, 0.75}, 0.5); },
                     [&](double t) { return 0.4 + 0.6 * pulseEnv(t, 0.5, 0.85); }, 21);
    out.push_back({"CHANT1.WAV", ToPcm(MakeLoop(c, Samples(loop)), 0.7), true});
  }
  {
    Signal c = Crowd(loop + over, 36, 750, 1200, [&](double t) { return 0.9 + 0.25 * std::fmod(t, 2.0) / 2.0; },
                     [&](double t) { return 0.5 + 0.5 * pulseEnv(t, 1.0, 0.9); }, 22);
    out.push_back({"CHANT2.WAV", ToPcm(MakeLoop(c, Samples(loop)), 0.7), true});
  }
  {
    // Three claps and a shout.
    Noise n(23);
    Signal c = Crowd(loop + over, 30, 700, 1150, [&](double) { return 1.05; },
                     [&](double t) { return std::fmod(t, 1.0) > 0.62 ? pulseEnv(t - 0.62, 1.0, 0.3) : 0.0; }, 24, 0.15);
    BandPass clapBand(1400, 0.8);
    for (std::size_t i = 0; i < c.size(); ++i) {
      double t = double(i) / kRate, u = std::fmod(t, 1.0);
      double clap = 0;
      for (double at : {0.0, 0.2, 0.4})
        if (u >= at && u < at + 0.06) clap += std::exp(-(u - at) * 70);
      c[i] += clapBand(n.White()) * clap * 2.5;
    }
    out.push_back({"CHANT3.WAV", ToPcm(MakeLoop(c, Samples(loop)), 0.7), true});
  }
  {
    Signal c = Crowd(loop + over, 40, 400, 800, [&](double t) { return 1.0 + 0.06 * std::sin(2 * kPi * t / 2.0); },
                     [&](double t) { return 0.7 + 0.3 * std::sin(2 * kPi * t / 4.0); }, 25);
    out.push_back({"CHANT4.WAV", ToPcm(MakeLoop(c, Samples(loop)), 0.65), true});
  }
  {
    // The goal: a roar that rises at once, shouts on top, looping for its four seconds.
    Signal roar = Murmur(loop + over, 31, 0.5);
    Signal shout = Crowd(loop + over, 44, 800, 1300, [&](double t) { return 1.2 + 0.15 * std::sin(2 * kPi * t * 0.5); },
                         [&](double t) { return 0.8 + 0.2 * std::sin(2 * kPi * t * 1.5); }, 32, 0.0);
    Signal g = Mix(roar, shout, 0.8);
    out.push_back({"GOAL.WAV", ToPcm(MakeLoop(g, Samples(loop)), 0.9), true});
  }
  {
    // A miss: a groan that sinks.
    Signal m = Crowd(1.6, 36, 500, 850, [](double t) { return 1.1 - 0.35 * t / 1.6; },
                     [](double t) { return std::min(1.0, t / 0.15) * std::max(0.0, 1.0 - t / 1.6); }, 41, 0.2);
    Taper(m, 0.01, 0.1);
    out.push_back({"MISS.WAV", ToPcm(m, 0.7)});
  }
  {
    // Boos: low, long "ooo" in waves.
    Signal b = Crowd(2.6, 40, 330, 650, [](double t) { return 0.8 - 0.03 * t; },
                     [](double t) { return std::min(1.0, t / 0.2) * (0.7 + 0.3 * std::sin(2 * kPi * t * 0.9)) * std::max(0.0, 1.0 - t / 2.6); }, 51, 0.25);
    Taper(b, 0.01, 0.15);
    out.push_back({"BOO.WAV", ToPcm(b, 0.75)});
  }
  {
    Signal w = Whistle();
    out.push_back({"WHISTLE.WAV", ToPcm(w, 0.8)});
  }
  {
    // "Ooh": rises and falls as a near miss passes.
    Signal o = Crowd(1.3, 40, 450, 800, [](double t) { return 1.0 + 0.25 * std::sin(kPi * std::min(1.0, t / 1.3)); },
                     [](double t) { return std::sin(kPi * std::min(1.0, t / 1.3)); }, 61, 0.15);
    out.push_back({"OOH.WAV", ToPcm(o, 0.75)});
  }
  // Dialog signals: a soft closing tick, a rising opening blip, a refusing buzz.
  out.push_back({"DIALOG1.WAV", ToPcm(Concat(Tone(0.06, 880, 660, 30, false), 0.02, Tone(0.05, 660, 520, 40, false)), 0.5)});
  out.push_back({"DIALOG2.WAV", ToPcm(Concat(Tone(0.06, 520, 660, 25, false), 0.02, Tone(0.08, 780, 990, 25, false)), 0.5)});
  out.push_back({"DIALOG3.WAV", ToPcm(Concat(Tone(0.12, 180, 170, 4, true), 0.05, Tone(0.16, 150, 140, 4, true)), 0.45)});
  // Two long crowd beds, one for each side of the stadium.
  {
    const double len = 12.0;
    Signal a = Mix(Murmur(len + 0.5, 71, 0.09), Crowd(len + 0.5, 24, 500, 1100, [](double t) { return 1.0 + 0.1 * std::sin(t); },
                                                       [](double t) { return 0.5 + 0.5 * std::sin(2 * kPi * t / 6.0); }, 72, 0.0),
                   0.12);
    out.push_back({"AMBIENT1.WAV", ToPcm(MakeLoop(a, Samples(len)), 0.45), true});
    Signal b = Mix(Murmur(len + 0.5, 81, 0.07), Crowd(len + 0.5, 24, 600, 1000, [](double t) { return 0.95 + 0.08 * std::sin(0.7 * t); },
                                                       [](double t) { return 0.5 + 0.5 * std::cos(2 * kPi * t / 4.0); }, 82, 0.0),
                   0.12);
    out.push_back({"AMBIENT2.WAV", ToPcm(MakeLoop(b, Samples(len)), 0.45), true});
  }
  return out;
}

namespace {

// Halves the rate of a 22050 Hz signal (pairs averaged) and fits it to
// exactly `frames` samples, cut or padded with silence.
Signal ToHalfRate(const Signal& s, std::size_t frames) {
  Signal out(frames, 0.0);
  for (std::size_t i = 0; i < frames && 2 * i + 1 < s.size(); ++i) out[i] = 0.5 * (s[2 * i] + s[2 * i + 1]);
  return out;
}

Signal Fit(Signal s, std::size_t frames) {
  s.resize(frames, 0.0);
  return s;
}

struct SetupLayout {
  std::uint32_t rate;
  int bits;
  bool extendedFormat;  // an 18-byte format chunk and a fact chunk
  std::size_t listBody;  // bytes of a LIST chunk before the data, 0 for none
};

Bytes EncodeSetupWav(const Signal& s, double peak, const SetupLayout& layout) {
  Bytes data;
  if (layout.bits == 8) {
    std::vector<std::int16_t> pcm = ToPcm(s, peak);
    for (std::int16_t v : pcm) data.push_back(std::uint8_t(128 + (v >> 8)));
  } else {
    ByteWriter d;
    for (std::int16_t v : ToPcm(s, peak)) d.U16(std::uint16_t(v));
    data = d.Take();
  }
  const std::uint32_t block = std::uint32_t(layout.bits / 8);
  ByteWriter w;
  w.Tag("RIFF");
  w.U32(0);
  w.Tag("WAVE");
  w.Tag("fmt ");
  w.U32(layout.extendedFormat ? 18 : 16);
  w.U16(1);
  w.U16(1);
  w.U32(layout.rate);
  w.U32(layout.rate * block);
  w.U16(block);
  w.U16(std::uint32_t(layout.bits));
  if (layout.extendedFormat) {
    w.U16(0);
    w.Tag("fact");
    w.U32(4);
    w.U32(std::uint32_t(data.size() / block));
  }
  if (layout.listBody > 0) {
    // An INFO list with the product's comment, padded to its size.
    w.Tag("LIST");
    w.U32(std::uint32_t(layout.listBody));
    w.Tag("INFO");
    w.Tag("ICMT");
    w.U32(std::uint32_t(layout.listBody - 12));
    w.FixedText("Korvalen setup: hover selection tick", layout.listBody - 12);
  }
  w.Tag("data");
  w.U32(std::uint32_t(data.size()));
  w.Append(data);
  w.PatchU32(4, std::uint32_t(w.Size() - 8));
  return w.Take();
}

}  // namespace

std::vector<SetupSound> MakeSetupSounds() {
  std::vector<SetupSound> out;
  const SetupLayout eightBit{11025, 8, true, 0};
  // A two-note chime that rings out, for a finished step.
  Signal chime = Concat(Tone(0.18, 1046, 1046, 9, false), 0.0, Tone(0.46, 1568, 1568, 7, false));
  out.push_back({"DIALOG1.WAV", EncodeSetupWav(ToHalfRate(chime, 7062), 0.6, eightBit)});
  // A short bright blip, for a button.
  out.push_back({"DIALOG2.WAV", EncodeSetupWav(ToHalfRate(Tone(0.112, 1400, 1900, 20, false), 1234), 0.55, eightBit)});
  // A low double buzz, for a refusal.
  Signal buzz = Concat(Tone(0.25, 220, 200, 3, true), 0.08, Tone(0.28, 196, 180, 3, true));
  out.push_back({"DIALOG3.WAV", EncodeSetupWav(ToHalfRate(buzz, 6712), 0.5, SetupLayout{11025, 16, false, 0})});
  // A tiny tick under the mouse.
  Signal tick = Tone(0.031, 2600, 2200, 90, false);
  out.push_back({"HOVERSEL.WAV", EncodeSetupWav(Fit(tick, 681), 0.45, SetupLayout{22050, 16, false, 2048})});
  return out;
}

}  // namespace assetgen
