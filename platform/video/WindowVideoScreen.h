#pragma once
// The video screen of the game's window: pictures go straight to the back
// end (scaled like the game's picture: whole factors, aspect kept), and the
// window's messages are taken while the video plays. Escape skips; closing the
// window stops the video and stays queued, so that the program then closes as
// the user asked. Other keys and the mouse belong to the video and are
// dropped, so that a key pressed during it is not taken by what comes after;
// every other message is dispatched as the message loop would.
#include "platform/video/VideoPlayer.h"

namespace platform {

class WindowVideoScreen final : public IVideoScreen {
 public:
  void Show(const ArgbImage& picture) override;
  Input Poll() override;
};

// The frame clock and a real sleep.
class SystemVideoClock final : public IVideoClock {
 public:
  std::uint32_t NowMs() override;
  void SleepMs(std::uint32_t ms) override;
};

}  // namespace platform
