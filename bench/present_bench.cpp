// Presenting a frame: 640 x 480 palette indices into 32-bit colour through
// the palette's table, the step every flip goes through.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/window/PaletteConvert.h"

namespace {

void BM_ConvertFrame(benchmark::State& state) {
  constexpr int kWidth = 640, kHeight = 480;
  std::vector<std::uint8_t> indices(kWidth * kHeight);
  // The fixed seed gives each run the same indices. The unsigned product wraps modulo 2^32, and
  // bits 16 to 23 are used because the low bits of such a generator repeat quickly.
  std::uint32_t seed = 12345;
  for (auto& i : indices) {
    seed = seed * 214013u + 2531011u;
    i = static_cast<std::uint8_t>(seed >> 16);
  }
  platform::Palette256 palette;
  for (int i = 0; i < 256; ++i) {
    palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 3), static_cast<std::uint8_t>(i * 7)};
  }
  std::vector<std::uint32_t> pixels(kWidth * kHeight);
  platform::ArgbTable table;
  for (auto _ : state) {
    // Rebuilt in the loop, so the measured time covers the table as well as the pixels.
    platform::BuildArgbTable(palette, table);
    platform::ConvertIndicesToArgb(indices.data(), kWidth, pixels.data(), kWidth, kWidth, kHeight, table);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  // Counts the source, one byte a pixel: 307200 per iteration, not the four-byte output.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_ConvertFrame)->Unit(benchmark::kMillisecond);

}  // namespace
