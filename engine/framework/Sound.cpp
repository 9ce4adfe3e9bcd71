#include "engine/framework/Sound.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/framework/Log.h"
#include "platform/MessageBox.h"
#include "platform/audio/Audio.h"

Sound g_sound;

namespace {
// Loop past the song end, ramp volume changes, surround, FastTracker 2 rules.
const unsigned kMusicFlags = AUDIO_MUSIC_LOOP | AUDIO_MUSIC_RAMPS | AUDIO_MUSIC_SURROUND | AUDIO_MUSIC_FT2;
const int kMaxVoicesPerSample = 16;

// Clamped while still a float: a settings file may hold 1e30 or nan, which no
// int can take. Nan counts as silence.
int VolumeToLibrary(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return 100;
  return (int)(v * 100.0f);
}
}  // namespace

Sound::Sound()
    : m_hWnd(nullptr),
      m_reserved(0),
      m_fMusicVolume(1.0f),
      m_fSampleVolume(1.0f),
      m_nCurrentMusic(0),
      m_music{0, 0},
      m_bMusicLoaded(false),
      m_bMusicPlaying(false) {}

Sound::~Sound() { Shutdown(); }

void Sound::Init(HWND hWnd) {
  m_hWnd = hWnd;
  m_reserved = 0;
  m_nCurrentMusic = 0;
  if (!AudioInit(AUDIO_DEVICE_DEFAULT, 44100, hWnd)) FatalError("Can't initialize digital sound system");
  // The output buffer stays the layer's short one: a long buffer would delay
  // every effect behind the shot that caused it.
}

void Sound::LoadSounds(const char* const names[], int n, const char* prefix) {
  FreeSamples();
  if (n < 0 || !names) n = 0;
  m_samples.SetSize(n);
  g_log.Printf("LOAD %d SOUNDS: \n", n);
  for (int i = 0; i < m_samples.GetSize(); ++i) {
    std::string path = std::string(prefix ? prefix : "") + (names[i] ? names[i] : "");
    DWORD handle = AudioSampleLoad(path.c_str(), kMaxVoicesPerSample);
    m_samples[i] = handle;
    if (handle)
      g_log.Printf("Sound %d loaded from: <%s> \n", i, names[i]);
    else
      g_log.Printf("Sound %d failed to load from: <%s> (error code: %d) \n", i,
                   names[i] ? names[i] : "", AudioGetError());
  }
}

void Sound::FreeSamples() {
  // Freeing a sample stops its voices first, so nothing plays freed memory.
  for (int i = 0; i < m_samples.GetSize(); ++i)
    if (m_samples[i]) AudioSampleFree(m_samples[i]);
  m_samples.SetSize(0);
}

void Sound::Play(int id) {
  if (id < 0 || id >= m_samples.GetSize()) {
    g_log.Printf("Error playing not existing sound id %d \n", id);
    return;
  }
  AudioSamplePlay(m_samples[id]);
}

void Sound::PlayEx(int id, float pitchPercent, float volumeOffset) {
  if (id < 0 || id >= m_samples.GetSize()) {
    g_log.Printf("Error playing not existing sound id %d \n", id);
    return;
  }
  int rate = (int)(44100.0f + 441.0f * pitchPercent);
  int volume = (int)(80.0f + volumeOffset);
  AudioSamplePlayEx(m_samples[id], rate, volume, AUDIO_PAN_DEFAULT, false);
}

void Sound::SetSampleVolume(float v) {
  m_fSampleVolume = v;
  AudioSetSampleVolume(VolumeToLibrary(v));
}

void Sound::SetMusicVolume(float v) {
  m_fMusicVolume = v;
  AudioSetMusicVolume(VolumeToLibrary(v));
}

bool Sound::LoadMusic(const char* path) {
  // Two copies, so a switch can start the new position while the old stops.
  m_music[0] = AudioMusicLoad(path, AUDIO_MUSIC_RAMPS);
  if (!m_music[0]) FatalError("Can't load music");
  m_music[1] = AudioMusicLoad(path, AUDIO_MUSIC_RAMPS);
  if (!m_music[1]) FatalError("Can't load music");
  m_bMusicLoaded = true;
  return true;
}

void Sound::PlayMusic(int order) {
  if (!m_bMusicLoaded) return;
  m_bMusicPlaying = true;
  AudioChannelStop(m_music[m_nCurrentMusic]);
  if (!AudioMusicPlayEx(m_music[m_nCurrentMusic], order, 0, kMusicFlags, true))
    FatalError("Can't play music");
}

void Sound::SwitchMusic(int order) {
  // Without a module there is nothing to switch to (the handles are empty).
  if (!m_bMusicLoaded) return;
  if (m_bMusicPlaying) AudioChannelStop(m_music[m_nCurrentMusic]);
  m_nCurrentMusic = m_nCurrentMusic ? 0 : 1;
  if (!AudioMusicPlayEx(m_music[m_nCurrentMusic], order, 0, kMusicFlags, true))
    FatalError("Can't play music");
}

void Sound::Pause() {
  if (AudioIsStarted()) AudioPause();
}

void Sound::Resume() {
  if (AudioIsStarted()) AudioStart();
}

void Sound::FatalError(const char* text) {
  char message[512];
  snprintf(message, sizeof message, "%s\n(error code: %d)", text, AudioGetError());
  PlatformMessageBox(m_hWnd, message, "Sound System Error", MB_OK);
  // A game that cannot make sound does not start: a failure exit, not a clean one.
  exit(1);
}

void Sound::Shutdown() {
  FreeSamples();
  if (AudioIsStarted()) AudioFree();
  // The module copies go with the output.
  m_music[0] = m_music[1] = 0;
  m_bMusicLoaded = false;
  m_bMusicPlaying = false;
}
