// The intro's decoding: what one picture costs the player (demux, decode,
// conversion to 32-bit pixels), against its 40 ms of screen time at 25 a second.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/video/VideoDecoder.h"

namespace {

void BM_DecodeIntro(benchmark::State& state) {
  const std::string path = std::string(GENERATED_DATA_SET) + "/Intro.avi";
  const platform::AudioFormat sound{22050, 2};
  std::int64_t pictures = 0;
  for (auto _ : state) {
    platform::VideoDecoder decoder;
    if (!decoder.Open(path, &sound, nullptr)) {
      state.SkipWithError("no Intro.avi in the data set");
      return;
    }
    for (;;) {
      const platform::VideoDecoder::Item item = decoder.Next();
      if (item == platform::VideoDecoder::Item::kPicture) ++pictures;
      if (item == platform::VideoDecoder::Item::kEnd || item == platform::VideoDecoder::Item::kError) break;
      benchmark::DoNotOptimize(decoder.Picture().pixels.data());
    }
  }
  state.SetItemsProcessed(pictures);
  state.counters["time_per_picture"] =
      benchmark::Counter(static_cast<double>(pictures), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DecodeIntro)->Unit(benchmark::kMillisecond);

}  // namespace
