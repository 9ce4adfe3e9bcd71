// Sound effects by id and the one piece of tracker music, over our audio
// layer. One instance, g_sound.
#pragma once

#include "engine/framework/Array.h"
#include "engine/framework/SoundId.h"
#include "platform/Win32Types.h"

class Sound {
 public:
  Sound();
  ~Sound();

  // Starts the output at 44100 Hz; a failure is fatal.
  void Init(HWND hWnd);
  // Loads names[0..n-1] from prefix + name, at most 16 voices each.
  void LoadSounds(const char* const names[], int n, const char* prefix);
  void FreeSamples();

  void Play(int id);
  // Rate 44100 + 441 x pitchPercent Hz, volume 80 + volumeOffset (of 100).
  void PlayEx(int id, float pitchPercent, float volumeOffset);

  void SetSampleVolume(float v);
  void SetMusicVolume(float v);

  // Loads the module twice; a failure is fatal.
  bool LoadMusic(const char* path);
  // Restarts the playing copy from an order position.
  void PlayMusic(int order);
  // Stops the playing copy and starts the other one from an order position.
  void SwitchMusic(int order);

  // All output, for the window losing and regaining the focus.
  void Pause();
  void Resume();

  // Shows "<text>\n(error code: N)" captioned "Sound System Error" and ends the program.
  [[noreturn]] void FatalError(const char* text);
  void Shutdown();

  HWND m_hWnd;
  int m_reserved;
  float m_fMusicVolume;
  float m_fSampleVolume;
  int m_nCurrentMusic;
  DWORD m_music[2];
  bool m_bMusicLoaded;
  bool m_bMusicPlaying;
  Array<DWORD> m_samples;
};

extern Sound g_sound;
