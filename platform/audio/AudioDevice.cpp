#include "platform/audio/AudioDevice.h"

#include <SDL.h>

namespace {

SDL_AudioDeviceID g_device = 0;
AudioFillFn g_fill = nullptr;
int g_bufferFrames = 0;
bool g_ownSubsystem = false;

// 512 frames at 44100 Hz is under 12 ms per buffer: no audible delay between a
// shot and its sound.
const int kBufferFrames = 512;

void Callback(void*, Uint8* stream, int len) {
  g_fill(reinterpret_cast<float*>(stream), len / (int)(2 * sizeof(float)));
}

bool TryOpen(int rate) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = Callback;
  // No allowed changes: SDL converts to whatever the hardware wants, so the
  // mixer always sees exactly this format.
  g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (g_device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  g_bufferFrames = have.samples;
  return true;
}

}  // namespace

bool OpenAudioDevice(int rate, AudioFillFn fill) {
  if (g_device) return true;
  g_fill = fill;
  bool ok = TryOpen(rate);
  if (!ok) {
    // No sound hardware (or no sound server): run silently on the dummy driver.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ok = TryOpen(rate);
  }
  if (!ok) return false;
  g_ownSubsystem = true;
  SDL_PauseAudioDevice(g_device, 0);
  return true;
}

void CloseAudioDevice() {
  if (!g_device) return;
  SDL_CloseAudioDevice(g_device);  // waits for the callback to return
  g_device = 0;
  g_bufferFrames = 0;
  if (g_ownSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_ownSubsystem = false;
}

bool AudioDeviceOpen() { return g_device != 0; }
int AudioDeviceBufferFrames() { return g_bufferFrames; }
