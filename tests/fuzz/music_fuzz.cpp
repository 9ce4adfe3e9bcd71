// The music (a tracker module, recognised by content) through the audio
// layer with no device: loaded, started at two order positions as the game
// switches themes, and mixed.
#include "FuzzSupport.h"
#include "platform/audio/Audio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Begin();
  if (!AudioIsStarted() && !AudioInit(AUDIO_DEVICE_NONE, 44100, nullptr)) __builtin_trap();
  fuzz::WriteFile("m.mo3", data, size);
  AudioHandle m = AudioMusicLoad("m.mo3", AUDIO_MUSIC_LOOP | AUDIO_MUSIC_RAMPS);
  if (m) {
    static float mix[2 * 1024];
    AudioMusicPlayEx(m, 0, 0, AUDIO_MUSIC_LOOP, true);
    AudioRender(mix, 1024);
    AudioMusicPlayEx(m, AudioMusicGetOrderCount(m) - 1, 0, AUDIO_MUSIC_LOOP, true);
    AudioRender(mix, 1024);
    AudioMusicFree(m);
  }
  return 0;
}
