#include "platform/video/IntroVideo.h"

#include "platform/base/Trace.h"
#include "platform/video/WindowVideoScreen.h"
#include "platform/window/Window.h"

namespace platform {

namespace {

IVideoAudioSink* g_sink = nullptr;

}  // namespace

void SetVideoAudioSink(IVideoAudioSink* sink) { g_sink = sink; }
IVideoAudioSink* VideoAudioSink() { return g_sink; }

HRESULT PlayIntroVideo(const std::string& path) {
  if (path.empty()) return VFW_E_NOT_FOUND;
  if (IsHeadless() || !CanWaitForInput()) return S_FALSE;
  WindowVideoScreen screen;
  SystemVideoClock clock;
  const VideoResult result = PlayVideo(path, screen, g_sink, clock);
  if (result.end == VideoEnd::kNotPlayable) {
    Trace("PlayIntroVideo: %s\n", result.error.c_str());
    return VFW_E_NOT_FOUND;
  }
  return S_OK;
}

}  // namespace platform
