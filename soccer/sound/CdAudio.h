#pragma once
// The music, played as the game once played its CD: "track N" starts the
// numbered music file N of the data folder and the tracks after it, to the
// end of the "disc" (the first missing number); stopping it stops the drive.
// Both answer 0 on success or an error code, as the CD commands did; the
// caller keeps the result in its `music` field and never shows a message.
#include <cstdint>

// Error codes (never 1, which the caller keeps for "stopped").
constexpr int kCdErrorNoDevice = 0x100;   // no sound output
constexpr int kCdErrorNoTrack = 0x101;    // no music file for the track
constexpr int kCdErrorBadTrack = 0x102;   // the track's file cannot be played

int PlayCdTrack(std::uint8_t track);
int StopCd();
// True while a track is decoded.
bool IsCdPlaying();
