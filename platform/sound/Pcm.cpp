/*
 * Turns volumes and pans into linear amplitude factors, clamping first so that input out of range
 * acts as the nearest limit.
 */
#include "platform/sound/Pcm.h"

#include <algorithm>
#include <cmath>

namespace platform {

std::int32_t ClampVolume(std::int32_t volume) { return std::clamp(volume, kVolumeSilent, kVolumeFull); }
std::int32_t ClampPan(std::int32_t pan) { return std::clamp(pan, kPanLeft, kPanRight); }

float AttenuationGain(std::int32_t hundredthsDb) {
  const std::int32_t db = ClampVolume(hundredthsDb);
  if (db <= kVolumeSilent) return 0.0f;
  // Amplitude changes tenfold per 20 dB, hence 2000: -600 gives 10^-0.3, about 0.5.
  return static_cast<float>(std::pow(10.0, db / 2000.0));
}

void PanGains(std::int32_t pan, float* left, float* right) {
  const std::int32_t p = ClampPan(pan);
  *left = p > 0 ? AttenuationGain(-p) : 1.0f;
  *right = p < 0 ? AttenuationGain(p) : 1.0f;
}

}  // namespace platform
