// Our audio library: one output stream at a fixed rate, fed by our own mixer.
// Samples are OGG files decoded whole into memory and played on voices (a
// sample has a limit of simultaneous voices); music is a tracker module played
// through libopenmpt. Every call runs on the game's thread; mixing runs on the
// output device's thread, so every change is made under the mixer's lock.
//
// Handles are small non-zero numbers; 0 means "none" or failure, and
// AudioGetError then tells why.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Win32Types.h"

typedef uint32_t AudioHandle;

enum AudioError {
  AUDIO_OK = 0,
  AUDIO_ERROR_NOT_STARTED = 1,   // AudioInit has not run (or AudioFree has)
  AUDIO_ERROR_ALREADY = 2,       // AudioInit called twice
  AUDIO_ERROR_DEVICE = 3,        // no output device could be opened
  AUDIO_ERROR_FILE_OPEN = 4,     // the file could not be opened or read
  AUDIO_ERROR_FORMAT = 5,        // the file's content is not a sound we read
  AUDIO_ERROR_HANDLE = 6,        // not a live handle of the right kind
  AUDIO_ERROR_NO_VOICE = 7,      // every voice of the sample is busy
  AUDIO_ERROR_POSITION = 8,      // order or row outside the module
  AUDIO_ERROR_PARAMETER = 9,     // an argument out of range
  AUDIO_ERROR_NO_RENDER = 10,    // rendering by hand while a device plays
};

enum {
  AUDIO_DEVICE_NONE = 0,     // no output: the mix is pulled with AudioRender
  AUDIO_DEVICE_DEFAULT = 1,  // the system's default output device
};

// Pan -100 (left) .. 100 (right); this value keeps the sample's own (centre).
const int AUDIO_PAN_DEFAULT = -101;
// Rate or volume argument meaning "the sample's own".
const int AUDIO_DEFAULT = -1;

// Music flags.
const unsigned AUDIO_MUSIC_LOOP = 0x4;        // keep playing past the song end
const unsigned AUDIO_MUSIC_RAMPS = 0x400;     // ramp volume changes (no clicks)
const unsigned AUDIO_MUSIC_SURROUND = 0x800;  // accepted; our output is plain stereo
const unsigned AUDIO_MUSIC_FT2 = 0x2000;      // accepted; XM modules follow FT2 rules anyway

// Output. A device with no sound hardware falls back to SDL's dummy driver, so
// the whole path runs (silently) on machines without audio.
bool AudioInit(int device, int frequency, HWND window);
bool AudioFree();
bool AudioIsStarted();
int AudioGetError();
int AudioGetOutputRate();
// Frames of one device buffer (0 without a device); the output latency.
int AudioGetBufferFrames();

// Global volumes 0..100, applied linearly to all samples / all music.
bool AudioSetSampleVolume(int volume);
bool AudioSetMusicVolume(int volume);
int AudioGetSampleVolume();
int AudioGetMusicVolume();

// Samples.
AudioHandle AudioSampleLoad(const char* path, int maxVoices);
// Stops the sample's voices, then frees it.
bool AudioSampleFree(AudioHandle sample);
// Starts a voice at the sample's own rate, full volume, centre. Returns the
// voice's channel handle.
AudioHandle AudioSamplePlay(AudioHandle sample);
// rate in Hz (AUDIO_DEFAULT: the sample's own), volume 0..100 (AUDIO_DEFAULT:
// 100), pan -100..100 or AUDIO_PAN_DEFAULT.
AudioHandle AudioSamplePlayEx(AudioHandle sample, int rate, int volume, int pan, bool loop);
int AudioSampleGetRate(AudioHandle sample);
int AudioSampleGetFrames(AudioHandle sample);
// The channel handles of the sample's playing voices, oldest first.
std::vector<AudioHandle> AudioSampleGetVoices(AudioHandle sample);

struct AudioVoiceInfo {
  AudioHandle sample = 0;
  int rate = 0;
  int volume = 0;
  int pan = 0;
  bool loop = false;
  double position = 0;  // in frames of the sample
};
bool AudioVoiceGetInfo(AudioHandle channel, AudioVoiceInfo* info);

// Music. The format is recognised by content, whatever the file's name.
AudioHandle AudioMusicLoad(const char* path, unsigned flags);
bool AudioMusicFree(AudioHandle music);
// Plays from an order position and row. reset starts from a fresh module
// state (no notes, volumes or effects carried over from where it was).
bool AudioMusicPlayEx(AudioHandle music, int order, int row, unsigned flags, bool reset);
int AudioMusicGetOrder(AudioHandle music);   // -1 when not playing
int AudioMusicGetRow(AudioHandle music);     // -1 when not playing
int AudioMusicGetOrderCount(AudioHandle music);

// Channels: a sample's voice or a music.
bool AudioChannelStop(AudioHandle channel);
bool AudioChannelIsPlaying(AudioHandle channel);

// Pause silences all output and holds every position; start continues.
bool AudioPause();
bool AudioStart();
bool AudioIsPaused();

// Without a device: mixes the next `frames` stereo frames (interleaved floats,
// -1..1) into out. Fails while a device plays.
bool AudioRender(float* out, int frames);
// Tests and tools: make AUDIO_DEVICE_DEFAULT open no device, so the game's own
// start-up runs and the mix is pulled with AudioRender.
void AudioForceNoDevice(bool on);
