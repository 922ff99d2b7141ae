#pragma once
// Writes an AVI file through FFmpeg's libraries: MPEG-4 Part 2 pictures and
// 16-bit PCM sound, with every flag that makes the bytes depend on nothing but
// the input (no version tags, one thread, the C transforms), so that the data
// set is the same at every build.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/ByteWriter.h"

namespace assetgen {

struct VideoSpec {
  int width = 640;
  int height = 480;          // both even
  int framesPerSecond = 25;
  int sampleRate = 22050;
  int channels = 2;          // 1 or 2
  int quality = 3;           // MPEG quantiser, 2 (best) … 31
  int keyInterval = 25;      // a key picture every this many
  bool soundPastPictures = false;  // keep the sound that lasts longer than the pictures
};

// Paints picture `index` as width × height pixels 0x00RRGGBB, row by row.
using PaintPicture = std::function<void(int index, std::vector<std::uint32_t>& pixels)>;

// The whole file: `pictures` pictures from `paint`, and `sound` (interleaved
// samples, channels per frame) laid beside them in time; sound past the last
// picture is cut unless spec.soundPastPictures keeps it (a soundtrack over a
// still picture). Empty with a reason in *error when the encoder fails.
Bytes EncodeAvi(const VideoSpec& spec, int pictures, const PaintPicture& paint, const std::vector<std::int16_t>& sound,
                std::string* error);

}  // namespace assetgen
