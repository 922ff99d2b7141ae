// The sound device and the sound manager: mixing a busy match's sounds for
// one 10 ms block, a play request from the resource to a playing buffer, and
// the time from a request to the block that carries its first sample on a
// real SDL output (the disk driver, which runs in real time).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "platform/sound/AudioDevice.h"
#include "platform/sound/Mixer.h"
#include "platform/sound/tests/WaveBuilder.h"
#include "soccer/graphics/Library.h"
#include "soccer/sound/DirectSound.h"
#include "soccer/sound/SoundManager.h"

namespace {

const platform::PcmFormat kMono16{platform::SampleType::kS16, 1, 22050};

void BM_Mix16SoundsFor10Ms(benchmark::State& state) {
  platform::NullAudioDevice device(44100);
  std::vector<std::shared_ptr<platform::SoundBuffer>> sounds;
  const wavetest::Bytes pcm = wavetest::S16(wavetest::Sine(22050, 440, 22050, 0.1));
  for (int i = 0; i < 16; ++i) {
    sounds.push_back(device.CreateBuffer(kMono16, pcm));
    sounds.back()->SetVolume(-900);
    sounds.back()->SetPan(i * 1000 - 8000);
    sounds.back()->Play(true);
  }
  std::vector<float> block(441 * 2);
  for (auto _ : state) {
    device.GetMixer().Mix(block.data(), 441);
    benchmark::DoNotOptimize(block.data());
  }
}
BENCHMARK(BM_Mix16SoundsFor10Ms);

// A play request of the generated AUDIO.DLL: a kick (0.2 s), a chant (4 s)
// and a crowd loop (12 s). Every request after the first plays the samples
// the device converted at the first.
void BM_PlayRequest(benchmark::State& state, const char* name) {
  CLibrary library(GENERATED_DATA_SET "/AUDIO.DLL");
  platform::NullAudioDevice device(44100);
  CDirectSound directSound;
  directSound.Initialize(&device);
  CSoundManager manager;
  manager.m_directSound = &directSound;
  const bool first = state.range(0) != 0;
  for (auto _ : state) {
    if (manager.PlaySound(library, name, 0, kNoLifetime) == 0) state.SkipWithError("nothing played");
    state.PauseTiming();
    manager.StopAll();
    // A library loaded again is new to the device: its sounds are converted again.
    if (first) library.Load();
    state.ResumeTiming();
  }
}
BENCHMARK_CAPTURE(BM_PlayRequest, kick, "KICK1.WAV")->ArgName("first")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlayRequest, chant, "CHANT2.WAV")->ArgName("first")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlayRequest, crowd_loop, "AMBIENT1.WAV")
    ->ArgName("first")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// From Play to the end of the mix of the block that holds the sound's first
// sample, plus one buffer for that block to come out after the one playing:
// what a player waits before the kick is heard.
void BM_RequestToAudible(benchmark::State& state) {
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  std::unique_ptr<platform::AudioDevice> device = platform::OpenSdlAudioDevice();
  if (!device) {
    state.SkipWithError("no SDL audio");
    return;
  }
  const double bufferSeconds = double(device->BufferFrames()) / device->Rate();
  auto kick = device->CreateBuffer(kMono16, wavetest::S16(wavetest::Sine(2205, 200, 22050, 0.5)));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  for (auto _ : state) {
    // Requests come at any moment of the device's cycle.
    std::this_thread::sleep_for(std::chrono::microseconds(3000 + state.iterations() * 1777 % 9000));
    const std::uint64_t mixed = device->FramesMixed();
    const auto start = std::chrono::steady_clock::now();
    kick->Play(false);
    while (device->FramesMixed() == mixed) std::this_thread::yield();
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(waited + bufferSeconds);
    kick->Stop();
  }
  state.counters["buffer_ms"] = bufferSeconds * 1000;
}
BENCHMARK(BM_RequestToAudible)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
