/*
 * Joins a window screen, a system clock and an optional sound sink for PlayVideo, and turns the
 * outcome into an HRESULT.
 */
#include "platform/video/IntroVideo.h"

#include "platform/base/Trace.h"
#include "platform/video/SoundDeviceSink.h"
#include "platform/video/WindowVideoScreen.h"
#include "platform/window/Window.h"

namespace platform {

HRESULT PlayIntroVideo(const std::string& path, bool sound) {
  if (path.empty()) return VFW_E_NOT_FOUND;
  if (IsHeadless() || !CanWaitForInput()) return S_FALSE;
  WindowVideoScreen screen;
  SystemVideoClock clock;
  SoundDeviceSink sink;
  const VideoResult result = PlayVideo(path, screen, sound ? &sink : nullptr, clock);
  // Any other end gives S_OK; the reason for a failure goes only to the trace.
  if (result.end == VideoEnd::kNotPlayable) {
    Trace("PlayIntroVideo: %s\n", result.error.c_str());
    return VFW_E_NOT_FOUND;
  }
  return S_OK;
}

}  // namespace platform
