// Feeds arbitrary bytes to the video decoder as if they were Intro.avi: it
// must never read past its input, crash or loop for good.
#include <cstddef>
#include <cstdint>

#include "platform/video/VideoDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::VideoDecoder decoder;
  const platform::AudioFormat sound{22050, 2};
  if (!decoder.OpenMemory(data, size, &sound, nullptr)) return 0;
  for (int i = 0; i < 400; ++i) {
    const platform::VideoDecoder::Item item = decoder.Next();
    if (item == platform::VideoDecoder::Item::kEnd || item == platform::VideoDecoder::Item::kError) break;
    if (item == platform::VideoDecoder::Item::kPicture && !decoder.Picture().IsValid()) __builtin_trap();
  }
  return 0;
}
