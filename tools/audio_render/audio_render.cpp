// Renders the game's sounds through our mixer into WAV files, so anyone can
// listen to them and tests can measure them:
//   audio_render <game folder> <output folder> [music seconds]
// writes <output>/sounds/<name>.wav (each sample once, at its own rate) and
// <output>/music/order_NNN.wav (the module played from each order position
// the game uses, looping, for the given seconds; 30 by default).
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/framework/SoundId.h"
#include "platform/audio/Audio.h"

namespace {

// Renders every sample and a fixed set of music positions offline, with no audio device, by
// pulling frames from the mixer. RenderSample and RenderMusic each load, play, collect interleaved
// stereo floats and pass them to WriteWav. They share one mixer, so they run strictly one after
// another, between AudioInit and AudioFree. The rate below sets both the mixer and the WAV header,
// which must agree or files would play at the wrong speed.
const int kRate = 44100;
const int kPositions[] = {0, 50, 63, 72, 77, 78, 79, 89, 123};

// Appends the lowest byte first: 44100 (0xAC44) in 4 bytes becomes 44 AC 00 00.
void PutLe(std::vector<unsigned char>& b, unsigned v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back((unsigned char)(v >> (8 * i)));
}

// Expects an even number of floats, since the size counts whole frames while the loop writes every
// value. The target folder must already exist.
bool WriteWav(const std::string& path, const std::vector<float>& stereo) {
  size_t frames = stereo.size() / 2;
  std::vector<unsigned char> h;
  unsigned dataBytes = (unsigned)(frames * 4);
  h.insert(h.end(), {'R', 'I', 'F', 'F'});
  // The 36 covers the header bytes after this field; one second of sound has 176400 data bytes,
  // giving 176436.
  PutLe(h, 36 + dataBytes, 4);
  h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe(h, 16, 4);
  PutLe(h, 1, 2);  // PCM
  PutLe(h, 2, 2);
  PutLe(h, kRate, 4);
  PutLe(h, kRate * 4, 4);
  PutLe(h, 4, 2);
  PutLe(h, 16, 2);
  h.insert(h.end(), {'d', 'a', 't', 'a'});
  PutLe(h, dataBytes, 4);
  for (float v : stereo) {
    float c = v < -1 ? -1 : (v > 1 ? 1 : v);
    // Each sign has its own scale so that -1 gives -32768 and 1 gives 32767 without overflow. The
    // cast truncates, so 0.5 becomes 16383.
    PutLe(h, (unsigned)(int)(c < 0 ? c * 32768.0f : c * 32767.0f) & 0xFFFF, 2);
  }
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(h.data(), 1, h.size(), f) == h.size();
  // Closing comes first so it happens even after a short write, and it can itself report a failed
  // flush.
  return fclose(f) == 0 && ok;
}

bool RenderSample(const std::string& gameDir, const std::string& outDir, int id) {
  std::string path = gameDir + "/sounds/" + kSoundFileNames[id];
  AudioHandle sample = AudioSampleLoad(path.c_str(), 16);
  if (!sample) {
    fprintf(stderr, "audio_render: cannot load %s (error %d)\n", path.c_str(), AudioGetError());
    return false;
  }
  AudioHandle voice = AudioSamplePlay(sample);
  std::vector<float> out;
  float frame[2];
  // Frame by frame, so the file ends exactly where the voice ends.
  while (AudioChannelIsPlaying(voice)) {
    AudioRender(frame, 1);
    out.push_back(frame[0]);
    out.push_back(frame[1]);
  }
  AudioSampleFree(sample);
  std::string name = kSoundFileNames[id];
  // Swaps the last four characters, so a name must end in a dot and three letters.
  name = name.substr(0, name.size() - 4) + ".wav";
  return WriteWav(outDir + "/sounds/" + name, out);
}

bool RenderMusic(const std::string& gameDir, const std::string& outDir, int order, double seconds) {
  std::string path = gameDir + "/music/tovask.mo3";
  AudioHandle music = AudioMusicLoad(path.c_str(), AUDIO_MUSIC_RAMPS);
  if (!music) {
    fprintf(stderr, "audio_render: cannot load %s (error %d)\n", path.c_str(), AudioGetError());
    return false;
  }
  if (!AudioMusicPlayEx(music, order, 0, AUDIO_MUSIC_LOOP | AUDIO_MUSIC_RAMPS, true)) {
    fprintf(stderr, "audio_render: cannot play from order %d (error %d)\n", order, AudioGetError());
    return false;
  }
  // Two floats per frame: 30 seconds makes 1323000 frames and 2646000 floats. AudioRender takes
  // the frame count, hence the halving.
  std::vector<float> out((size_t)(seconds * kRate) * 2);
  AudioRender(out.data(), (int)(out.size() / 2));
  AudioMusicFree(music);
  char name[64];
  snprintf(name, sizeof name, "/music/order_%03d.wav", order);
  return WriteWav(outDir + name, out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    fprintf(stderr, "usage: audio_render <game folder> <output folder> [music seconds]\n");
    return 2;
  }
  std::string gameDir = argv[1], outDir = argv[2];
  double seconds = argc == 4 ? atof(argv[3]) : 30.0;
  // Text that is not a number reads as 0 from atof and is rejected here too.
  if (seconds <= 0 || seconds > 600) {
    fprintf(stderr, "audio_render: music seconds must be 0..600\n");
    return 2;
  }
  // Results are ignored because the folders may already exist; the parent of the output folder
  // must be there.
  mkdir(outDir.c_str(), 0755);
  mkdir((outDir + "/sounds").c_str(), 0755);
  mkdir((outDir + "/music").c_str(), 0755);
  if (!AudioInit(AUDIO_DEVICE_NONE, kRate, nullptr)) {
    fprintf(stderr, "audio_render: no mixer (error %d)\n", AudioGetError());
    return 1;
  }
  bool ok = true;
  // The render call stands left of && so that one failure does not skip the remaining files.
  for (int id = 0; id < kSoundIdCount; ++id) ok = RenderSample(gameDir, outDir, id) && ok;
  for (int order : kPositions) ok = RenderMusic(gameDir, outDir, order, seconds) && ok;
  AudioFree();
  return ok ? 0 : 1;
}
