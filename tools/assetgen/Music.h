#pragma once
// The music of the data set: three tracks of about a minute, in the manner of
// a stadium game's menu music (drums, bass, chords, a lead line), synthesised
// in code and written as 16-bit stereo FLAC at 44.1 kHz: MUSIC/TRACK01.FLAC
// to TRACK03.FLAC, which the game plays as the tracks of its "CD".
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/ByteWriter.h"

namespace assetgen {

constexpr int kMusicRate = 44100;
constexpr int kMusicTracks = 3;

// Track n (1 ... kMusicTracks) as interleaved stereo 16-bit samples.
std::vector<std::int16_t> MakeMusicTrack(int track);
// 16-bit stereo PCM at kMusicRate as a FLAC file (libsndfile); empty on failure.
Bytes EncodeFlac(const std::vector<std::int16_t>& stereo);

struct MusicFile {
  std::string name;  // "TRACK01.FLAC" ...
  Bytes data;
};
// Every track, encoded (made side by side on the machine's cores).
std::vector<MusicFile> MakeMusic();

}  // namespace assetgen
