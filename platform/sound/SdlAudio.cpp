// SDL's audio output under the mixer, and the program's one shared output.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/sound/AudioDevice.h"
#include "platform/sound/Mixer.h"

namespace platform {

namespace {

class SdlAudioDevice : public AudioDevice {
 public:
  SdlAudioDevice(int rate, std::size_t bufferFrames) : AudioDevice(rate), m_bufferFrames(bufferFrames) {}
  ~SdlAudioDevice() override {
    // Closing waits for the callback to return, so nothing mixes any more
    // once this has run.
    if (m_device != 0) SDL_CloseAudioDevice(m_device);
    if (m_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Where nothing else of SDL is in use (a library that brought SDL in with
    // it and is being unloaded), SDL's own state goes too.
    if (m_subsystem && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }

  bool Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      if (error != nullptr) *error = std::string("no audio: ") + SDL_GetError();
      return false;
    }
    m_subsystem = true;
    SDL_AudioSpec want{};
    want.freq = Rate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(m_bufferFrames);
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    // No changes allowed: SDL converts to whatever the hardware takes, so the
    // mixer always works in one format.
    SDL_AudioSpec have{};
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device == 0) {
      if (error != nullptr) *error = std::string("cannot open the audio device: ") + SDL_GetError();
      return false;
    }
    SDL_PauseAudioDevice(m_device, 0);
    return true;
  }

  std::size_t BufferFrames() const override { return m_bufferFrames; }

 protected:
  std::uint32_t Pass(std::uint32_t ms) override {
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    const auto slept = std::chrono::ceil<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return std::max(ms, static_cast<std::uint32_t>(slept.count()));
  }

 private:
  static void Callback(void* user, Uint8* stream, int length) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    self->m_mixer->Mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / (2 * sizeof(float)));
  }

  std::size_t m_bufferFrames;
  SDL_AudioDeviceID m_device = 0;
  bool m_subsystem = false;
};

// The shared output; its destructor closes the device when the program (or a
// library holding it) goes away.
struct SharedOutput {
  std::mutex lock;
  std::unique_ptr<AudioDevice> device;
  ~SharedOutput() { device.reset(); }
};

SharedOutput& Shared() {
  static SharedOutput shared;
  return shared;
}

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice(const AudioOutputOptions& options, std::string* error) {
  auto device = std::make_unique<SdlAudioDevice>(options.rate, static_cast<std::size_t>(options.bufferFrames));
  if (!device->Open(error)) return nullptr;
  return device;
}

AudioDevice* OpenAudioOutput(std::string* error) {
  SharedOutput& shared = Shared();
  std::lock_guard<std::mutex> hold(shared.lock);
  if (!shared.device) shared.device = OpenSdlAudioDevice({}, error);
  return shared.device.get();
}

AudioDevice* AudioOutput() {
  SharedOutput& shared = Shared();
  std::lock_guard<std::mutex> hold(shared.lock);
  return shared.device.get();
}

void SetAudioOutput(std::unique_ptr<AudioDevice> device) {
  SharedOutput& shared = Shared();
  std::unique_ptr<AudioDevice> old;
  {
    std::lock_guard<std::mutex> hold(shared.lock);
    old = std::move(shared.device);
    shared.device = std::move(device);
  }
}

void CloseAudioOutput() { SetAudioOutput(nullptr); }

}  // namespace platform
