// A sound effect (OGG Vorbis) through the audio layer with no device: loaded
// as a sample, played on two voices at game pitches and mixed.
#include "FuzzSupport.h"
#include "platform/audio/Audio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Begin();
  if (!AudioIsStarted() && !AudioInit(AUDIO_DEVICE_NONE, 44100, nullptr)) __builtin_trap();
  fuzz::WriteFile("s.ogg", data, size);
  AudioHandle s = AudioSampleLoad("s.ogg", 16);
  if (s) {
    AudioSamplePlay(s);
    AudioSamplePlayEx(s, 44100 + 441 * 30, 60, -40, true);
    static float mix[2 * 2048];
    AudioRender(mix, 2048);
    AudioSampleFree(s);
  }
  return 0;
}
