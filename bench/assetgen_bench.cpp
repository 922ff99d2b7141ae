// The data-set generator's heavy parts: one figure picture, one animation's
// sheet, the pitch picture and the sounds.
#include <benchmark/benchmark.h>

#include "tools/assetgen/Animations.h"
#include "tools/assetgen/Figure.h"
#include "tools/assetgen/Pitch.h"
#include "tools/assetgen/Sounds.h"

namespace {

// Each benchmark calls one generator function again and again and passes the result to
// DoNotOptimize, so that the compiler cannot drop the work. The pose and the animation's
// specification are prepared before the loop and stay out of the timing.
void BM_RenderFigure(benchmark::State& state) {
  assetgen::Pose pose;
  pose.hip[0] = 30;
  pose.knee[1] = 60;
  for (auto _ : state) benchmark::DoNotOptimize(assetgen::RenderFigure(pose, 0.6, 0.8));
}
BENCHMARK(BM_RenderFigure);

void BM_BuildRunAnimation(benchmark::State& state) {
  auto specs = assetgen::AnimationSpecs();
  const assetgen::AnimationSpec* run = nullptr;
  // run points at an element of specs, so specs has to stay alive and unchanged until the loop has
  // ended.
  for (const auto& s : specs)
    if (s.ax2 == "RUN.AX2") run = &s;
  for (auto _ : state) benchmark::DoNotOptimize(assetgen::BuildAnimation(*run));
}
BENCHMARK(BM_BuildRunAnimation)->Unit(benchmark::kMillisecond);

void BM_PaintPitch(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(assetgen::PaintPitch());
}
BENCHMARK(BM_PaintPitch)->Unit(benchmark::kMillisecond);

void BM_MakeSounds(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(assetgen::MakeSounds());
}
BENCHMARK(BM_MakeSounds)->Unit(benchmark::kMillisecond);

}  // namespace
