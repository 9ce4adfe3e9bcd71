// Prints the loudness of every sound effect as the game plays it (the match
// explosion at its base volume of 80, the others at full volume), through our
// mixer: peak and loudest-stretch RMS in dBFS, and the share of energy above
// 200 Hz.
//   sound_levels <game folder>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/framework/SoundId.h"
#include "platform/audio/Audio.h"
#include "tools/audio_render/Loudness.h"

namespace {

const int kRate = 44100;

bool Measure(const std::string& gameDir, int id) {
  std::string path = gameDir + "/sounds/" + kSoundFileNames[id];
  AudioHandle sample = AudioSampleLoad(path.c_str(), 16);
  if (!sample) {
    fprintf(stderr, "sound_levels: cannot load %s (error %d)\n", path.c_str(), AudioGetError());
    return false;
  }
  const int volume = id == SND_EXPLODE ? 80 : AUDIO_DEFAULT;
  AudioHandle voice = AudioSamplePlayEx(sample, AUDIO_DEFAULT, volume, AUDIO_PAN_DEFAULT, false);
  std::vector<float> out;
  float frame[2];
  while (AudioChannelIsPlaying(voice)) {
    AudioRender(frame, 1);
    out.push_back(frame[0]);
    out.push_back(frame[1]);
  }
  AudioSampleFree(sample);
  const std::vector<float> mono = loudness::Mono(out);
  std::string name = kSoundFileNames[id];
  name = name.substr(0, name.size() - 4);
  printf("%-22s %6.1f %6.1f %5.0f%%\n", name.c_str(), loudness::PeakDb(mono), loudness::LoudestRmsDb(mono, kRate),
         100.0 * loudness::ShareAbove(mono, kRate, 200.0));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: sound_levels <game folder>\n");
    return 2;
  }
  if (!AudioInit(AUDIO_DEVICE_NONE, kRate, nullptr)) {
    fprintf(stderr, "sound_levels: no mixer (error %d)\n", AudioGetError());
    return 1;
  }
  printf("%-22s %6s %6s %6s\n", "sound", "peak", "rms", ">200Hz");
  bool ok = true;
  for (int id = 0; id < kSoundIdCount; ++id) ok = Measure(argv[1], id) && ok;
  AudioFree();
  return ok ? 0 : 1;
}
