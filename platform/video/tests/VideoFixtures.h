#pragma once
// Small videos for the player's tests, made with the data set's AVI writer:
// picture i is one grey (kFirstGrey + i × kGreyStep), so that the order of
// what is shown can be read back from any pixel; the sound is a steady tone.
#include <cstdint>
#include <vector>

#include "tools/assetgen/VideoWriter.h"

constexpr int kFirstGrey = 20;
constexpr int kGreyStep = 12;  // room for 19 pictures

// `soundMs` of tone beside the pictures; by default as long as they last.
inline assetgen::Bytes GreyRampAvi(int pictures, int framesPerSecond = 10, int width = 64, int height = 48,
                                   int soundMs = -1) {
  assetgen::VideoSpec spec;
  spec.width = width;
  spec.height = height;
  spec.framesPerSecond = framesPerSecond;
  spec.sampleRate = 8000;
  spec.channels = 1;
  spec.quality = 2;
  spec.keyInterval = 4;
  spec.soundPastPictures = soundMs >= 0;
  const std::size_t soundFrames = soundMs >= 0 ? static_cast<std::size_t>(soundMs) * 8 :
                                                 static_cast<std::size_t>(pictures) * 8000 / framesPerSecond;
  std::vector<std::int16_t> sound(soundFrames);
  for (std::size_t i = 0; i < sound.size(); ++i) sound[i] = static_cast<std::int16_t>((i / 8) % 2 ? 4000 : -4000);
  return assetgen::EncodeAvi(
      spec, pictures,
      [](int index, std::vector<std::uint32_t>& pixels) {
        const auto grey = static_cast<std::uint32_t>(kFirstGrey + index * kGreyStep);
        for (std::uint32_t& p : pixels) p = grey << 16 | grey << 8 | grey;
      },
      sound, nullptr);
}

// The index of the picture a grey shows (rounded to the nearest step).
inline int PictureIndexOf(std::uint32_t argb) {
  const int grey = static_cast<int>((argb >> 8) & 0xFF);
  return (grey - kFirstGrey + kGreyStep / 2) / kGreyStep;
}
