#pragma once
// Intro.avi: the title sequence the game plays at start-up. A night stadium
// fades in under its floodlights, a ball flies in and bounces to the centre
// spot, the title drops into place letter by letter while the crowd cheers,
// the referee whistles and the picture fades out. About eight seconds, drawn
// and scored in code.
#include <cstdint>
#include <vector>

#include "tools/assetgen/ByteWriter.h"
#include "tools/assetgen/VideoWriter.h"

namespace assetgen {

// The sequence's format and length.
VideoSpec IntroSpec();
int IntroPictureCount();

// Picture `index` as 0x00RRGGBB pixels (IntroSpec's size).
void PaintIntroPicture(int index, std::vector<std::uint32_t>& pixels);
// The soundtrack: interleaved stereo at IntroSpec's rate, as long as the pictures.
std::vector<std::int16_t> IntroSoundtrack();

// The finished file.
Bytes MakeIntroVideo(std::string* error);

}  // namespace assetgen
