#include "tools/assetgen/Music.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>

#include "tools/assetgen/Noise.h"

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = kMusicRate;

double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A band-limited-enough sawtooth: the naive one with one step of smoothing,
// fine for the low and middle notes the tracks use.
double Saw(double phase) { return 2.0 * (phase - std::floor(phase)) - 1.0; }
double Square(double phase, double duty) { return phase - std::floor(phase) < duty ? 1.0 : -1.0; }

class LowPass {
 public:
  void Set(double hz) { m_k = 1.0 - std::exp(-2 * kPi * hz / kRate); }
  double operator()(double x) { return m_y += m_k * (x - m_y); }

 private:
  double m_k = 1.0, m_y = 0;
};

// The stereo mix a track is written into.
struct Mix {
  std::vector<double> left, right;
  explicit Mix(std::size_t frames) : left(frames, 0.0), right(frames, 0.0) {}
  std::size_t Frames() const { return left.size(); }
  void Add(std::size_t at, double l, double r) {
    if (at < left.size()) {
      left[at] += l;
      right[at] += r;
    }
  }
};

// What a track is made of. Chords are MIDI roots with a minor or major third;
// the melody is a list of (MIDI note or 0 for a rest, length in eighths) per
// section, repeated over the section's bars.
struct Chord {
  int root;
  bool minor;
};
struct Note {
  int midi;
  int eighths;
};
struct TrackPlan {
  double bpm;
  std::vector<Chord> progression;  // one chord a bar, repeated
  std::vector<Note> verse, chorus;
  bool halfTime;  // snare on beat 3 only, for a heavier groove
  std::uint32_t seed;
};

TrackPlan Plan(int track) {
  switch (track) {
    case 1:
      // A minor anthem: Am F C G.
      return {126, {{57, true}, {53, false}, {48, false}, {55, false}},
              {{69, 2}, {72, 2}, {76, 3}, {74, 1}, {72, 2}, {69, 2}, {67, 4}, {64, 2}, {67, 2}, {69, 4}, {0, 2}, {72, 2}, {71, 2}, {67, 2}, {69, 8}},
              {{76, 3}, {76, 1}, {74, 2}, {72, 2}, {74, 3}, {72, 1}, {71, 2}, {67, 2}, {72, 3}, {72, 1}, {71, 2}, {69, 2}, {71, 4}, {67, 4}},
              false, 101};
    case 2:
      // D major, driving: D A Bm G.
      return {132, {{50, false}, {57, false}, {59, true}, {55, false}},
              {{74, 1}, {74, 1}, {78, 2}, {81, 2}, {78, 2}, {76, 2}, {74, 2}, {73, 4}, {71, 1}, {73, 1}, {74, 2}, {76, 2}, {78, 2}, {74, 8}},
              {{81, 2}, {83, 2}, {81, 2}, {78, 2}, {76, 4}, {78, 4}, {79, 2}, {78, 2}, {76, 2}, {73, 2}, {74, 8}},
              false, 202};
    default:
      // E minor terrace stomp: Em C D Bm, half time.
      return {112, {{52, true}, {48, false}, {50, false}, {47, true}},
              {{64, 2}, {67, 2}, {71, 4}, {69, 2}, {67, 2}, {66, 4}, {64, 2}, {66, 2}, {67, 4}, {62, 4}, {0, 4}},
              {{71, 2}, {71, 2}, {72, 2}, {71, 2}, {69, 4}, {67, 4}, {69, 2}, {71, 2}, {67, 4}, {66, 4}, {64, 4}},
              true, 303};
  }
}

void Kick(Mix& mix, std::size_t at, double gain) {
  double phase = 0;
  for (int i = 0; i < int(0.35 * kRate); ++i) {
    const double t = i / kRate;
    phase += (48 + 110 * std::exp(-t * 28)) / kRate;
    const double v = std::sin(2 * kPi * phase) * std::exp(-t * 9) * gain;
    mix.Add(at + std::size_t(i), v, v);
  }
}

void Snare(Mix& mix, std::size_t at, double gain, Noise& noise) {
  LowPass body;
  body.Set(5000);
  for (int i = 0; i < int(0.22 * kRate); ++i) {
    const double t = i / kRate;
    const double n = body(noise.White()) * std::exp(-t * 18);
    const double tone = std::sin(2 * kPi * 185 * t) * std::exp(-t * 30);
    const double v = (n * 0.8 + tone * 0.5) * gain;
    mix.Add(at + std::size_t(i), v * 0.95, v);
  }
}

void Hat(Mix& mix, std::size_t at, double gain, Noise& noise) {
  LowPass low;
  low.Set(7000);
  for (int i = 0; i < int(0.05 * kRate); ++i) {
    const double t = i / kRate;
    const double x = noise.White();
    const double v = (x - low(x)) * std::exp(-t * 70) * gain;
    mix.Add(at + std::size_t(i), v * 0.7, v);
  }
}

// A plucked synth bass note: sawtooth through a closing filter.
void Bass(Mix& mix, std::size_t at, std::size_t length, int midi, double gain) {
  LowPass filter;
  const double hz = NoteHz(midi);
  for (std::size_t i = 0; i < length; ++i) {
    const double t = double(i) / kRate;
    filter.Set(180 + 1400 * std::exp(-t * 14));
    const double env = std::min(1.0, t / 0.004) * std::min(1.0, double(length - i) / 200.0);
    const double v = filter(Saw(hz * t) + 0.5 * Square(hz * 0.5 * t, 0.5)) * env * gain;
    mix.Add(at + i, v, v);
  }
}

// A bar of chord pad: three detuned saws a note, soft attack, wide.
void Pad(Mix& mix, std::size_t at, std::size_t length, const Chord& chord, double gain) {
  const int notes[3] = {chord.root + 12, chord.root + 12 + (chord.minor ? 3 : 4), chord.root + 19};
  LowPass fl, fr;
  fl.Set(1600);
  fr.Set(1700);
  for (std::size_t i = 0; i < length; ++i) {
    const double t = double(i) / kRate;
    double l = 0, r = 0;
    for (int n : notes) {
      const double hz = NoteHz(n);
      l += Saw(hz * 0.997 * t) + Saw(hz * 1.004 * t);
      r += Saw(hz * 1.003 * t) + Saw(hz * 0.995 * t);
    }
    const double env = std::min(1.0, t / 0.12) * std::min(1.0, double(length - i) / 2000.0);
    mix.Add(at + i, fl(l) * env * gain, fr(r) * env * gain);
  }
}

// A lead note: a brassy square-saw blend with vibrato that sets in late.
void Lead(Mix& mix, std::size_t at, std::size_t length, int midi, double gain) {
  LowPass filter;
  filter.Set(3200);
  const double hz = NoteHz(midi);
  double phase = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const double t = double(i) / kRate;
    const double vibrato = 1 + 0.006 * std::min(1.0, t / 0.3) * std::sin(2 * kPi * 5.5 * t);
    phase += hz * vibrato / kRate;
    const double env = std::min(1.0, t / 0.015) * (0.75 + 0.25 * std::exp(-t * 6)) *
                       std::min(1.0, double(length - i) / 600.0);
    const double v = filter(0.6 * Saw(phase) + 0.4 * Square(phase, 0.4)) * env * gain;
    mix.Add(at + i, v * 0.92, v);
  }
}

std::vector<std::int16_t> Render(const TrackPlan& plan) {
  const double beat = 60.0 / plan.bpm;
  // Whole eighths, so that bars and phrases line up to the frame.
  const std::size_t eighth = std::size_t(beat * kRate / 2);
  const std::size_t beatFrames = 2 * eighth;
  const std::size_t bar = 8 * eighth;
  // Intro 4 bars, verse 8, chorus 8, verse 8, chorus 4, outro 2: 34 bars.
  enum Part { kIntro, kVerse, kChorus, kOutro };
  std::vector<Part> bars;
  for (int i = 0; i < 4; ++i) bars.push_back(kIntro);
  for (Part p : {kVerse, kChorus, kVerse})
    for (int i = 0; i < 8; ++i) bars.push_back(p);
  for (int i = 0; i < 4; ++i) bars.push_back(kChorus);
  for (int i = 0; i < 2; ++i) bars.push_back(kOutro);
  // The outro's last chord rings out for two more seconds.
  Mix mix(bars.size() * bar + std::size_t(2.0 * kRate));
  Noise noise(plan.seed);

  for (std::size_t b = 0; b < bars.size(); ++b) {
    const Part part = bars[b];
    const Chord& chord = plan.progression[b % plan.progression.size()];
    const std::size_t start = b * bar;
    const bool last = b + 1 == bars.size();
    Pad(mix, start, last ? bar + std::size_t(1.8 * kRate) : bar, chord, part == kIntro ? 0.05 : 0.07);
    if (last) {
      Kick(mix, start, 0.9);
      continue;
    }
    for (int q = 0; q < 4; ++q) {
      const std::size_t at = start + std::size_t(q) * beatFrames;
      if (part != kIntro || b >= 2) Kick(mix, at, plan.halfTime && (q == 1 || q == 3) ? 0.0 : 0.9);
      const bool snare = plan.halfTime ? q == 2 : (q == 1 || q == 3);
      if (snare && part != kIntro) Snare(mix, at, 0.45, noise);
      Hat(mix, at + eighth, 0.22, noise);
      if (part == kChorus) Hat(mix, at, 0.12, noise);
    }
    // A fill of snares at the end of every eighth bar.
    if (part != kIntro && b % 8 == 7)
      for (int k = 0; k < 4; ++k) Snare(mix, start + 3 * beatFrames + std::size_t(k) * beatFrames / 4, 0.3, noise);
    if (part != kIntro) {
      for (int e = 0; e < 8; ++e) {
        const int octave = (e == 3 || e == 7) ? 12 : 0;
        Bass(mix, start + std::size_t(e) * eighth, eighth - 300, chord.root - 12 + octave, 0.3);
      }
    }
  }
  // The melody over the verses and choruses, a two-bar phrase at a time.
  for (std::size_t b = 0; b < bars.size();) {
    const Part part = bars[b];
    if (part != kVerse && part != kChorus) {
      ++b;
      continue;
    }
    const std::vector<Note>& line = part == kVerse ? plan.verse : plan.chorus;
    std::size_t at = b * bar;
    const std::size_t end = at + 4 * bar;
    for (std::size_t n = 0; at < end; n = (n + 1) % line.size()) {
      const std::size_t length = std::size_t(line[n].eighths) * eighth;
      // A short breath before the next note.
      const std::size_t sounding = std::min(length, end - at) - eighth / 16;
      if (line[n].midi > 0) Lead(mix, at, sounding, line[n].midi, part == kChorus ? 0.2 : 0.16);
      at += length;
    }
    b += 4;
  }
  // A short echo on the right widens the lead and the pad.
  const std::size_t delay = std::size_t(0.33 * beat * kRate);
  for (std::size_t i = mix.Frames(); i-- > delay;) mix.right[i] += 0.18 * mix.left[i - delay];

  double peak = 1e-9;
  for (std::size_t i = 0; i < mix.Frames(); ++i) peak = std::max({peak, std::fabs(mix.left[i]), std::fabs(mix.right[i])});
  std::vector<std::int16_t> out(mix.Frames() * 2);
  // A gentle limiter, then the last two seconds fade out.
  const std::size_t fade = std::size_t(2.0 * kRate);
  for (std::size_t i = 0; i < mix.Frames(); ++i) {
    const double g = i + fade > mix.Frames() ? double(mix.Frames() - i) / fade : 1.0;
    for (int c = 0; c < 2; ++c) {
      const double x = (c == 0 ? mix.left[i] : mix.right[i]) / peak;
      const double v = std::tanh(1.4 * x) / std::tanh(1.4) * 0.89 * g;
      out[2 * i + std::size_t(c)] = std::int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
    }
  }
  return out;
}

// libsndfile writes into memory through these.
struct MemoryFile {
  Bytes bytes;
  sf_count_t position = 0;
};
sf_count_t MemLength(void* user) { return sf_count_t(static_cast<MemoryFile*>(user)->bytes.size()); }
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
  auto* m = static_cast<MemoryFile*>(user);
  const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->position : sf_count_t(m->bytes.size());
  m->position = std::max<sf_count_t>(0, base + offset);
  return m->position;
}
sf_count_t MemRead(void* out, sf_count_t count, void* user) {
  auto* m = static_cast<MemoryFile*>(user);
  const sf_count_t n = std::clamp<sf_count_t>(sf_count_t(m->bytes.size()) - m->position, 0, count);
  std::memcpy(out, m->bytes.data() + m->position, std::size_t(n));
  m->position += n;
  return n;
}
sf_count_t MemWrite(const void* in, sf_count_t count, void* user) {
  auto* m = static_cast<MemoryFile*>(user);
  if (sf_count_t(m->bytes.size()) < m->position + count) m->bytes.resize(std::size_t(m->position + count));
  std::memcpy(m->bytes.data() + m->position, in, std::size_t(count));
  m->position += count;
  return count;
}
sf_count_t MemTell(void* user) { return static_cast<MemoryFile*>(user)->position; }

}  // namespace

std::vector<std::int16_t> MakeMusicTrack(int track) { return Render(Plan(track)); }

Bytes EncodeFlac(const std::vector<std::int16_t>& stereo) {
  SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
  MemoryFile file;
  SF_INFO info{};
  info.samplerate = kMusicRate;
  info.channels = 2;
  info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open_virtual(&io, SFM_WRITE, &info, &file);
  if (f == nullptr) return {};
  const sf_count_t frames = sf_count_t(stereo.size() / 2);
  const bool ok = sf_writef_short(f, stereo.data(), frames) == frames;
  if (sf_close(f) != 0 || !ok) return {};
  return file.bytes;
}

std::vector<MusicFile> MakeMusic() {
  std::vector<std::future<Bytes>> made;
  for (int t = 1; t <= kMusicTracks; ++t)
    made.push_back(std::async(std::launch::async, [t] { return EncodeFlac(MakeMusicTrack(t)); }));
  std::vector<MusicFile> out;
  for (int t = 1; t <= kMusicTracks; ++t) {
    char name[16];
    std::snprintf(name, sizeof name, "TRACK%02d.FLAC", t);
    out.push_back({name, made[std::size_t(t - 1)].get()});
  }
  return out;
}

}  // namespace assetgen
