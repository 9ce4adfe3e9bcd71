// Where the rules reach modules that draw, sound or run elsewhere: the effect
// script, the effect lists, the creature, the sound effects and the UI.
// The script and sound hooks start at the real thing; the others are null
// until their module installs them, and a null hook leaves that visual or
// call out, so the rules run without a window. Tests replace them all.
#pragma once

struct Vec3;

// Every hook back to its start value.
void ResetGameHooks();

// The effect script's functions by name (the caller sets the engine's effect
// cursor first).
extern void (*g_pfnCallScript)(const char* name);
extern void (*g_pfnCallScript3)(const char* name, float a, float b, float c);
void RunEffect(const char* name);
void RunEffect3(const char* name, float a, float b, float c);

// A sliding message line on the screen-effect list.
struct MessageLineDesc {
  const char* text;
  float y;
  float startX;
  float speedX;
  float targetX;
  float color[4];
  int font;
  float life;
};
extern void (*g_pfnAddMessageText)(const MessageLineDesc& line);

// A debris burst on the world-effect list. With started 0 the effect is
// added with no pieces.
struct DebrisDesc {
  int kind;
  float pos[3];
  float velocity[3];
  float color[3];
  int started;
};
extern void (*g_pfnAddDebris)(const DebrisDesc& debris);

// The creature goes back to plain gems (every level start).
extern void (*g_pfnResetWeaponMode)();

// Sound effects of the rules go through here so tests can record them
// (id, pitch percent, volume offset; Play is pitch 0, volume 0).
void PlayGameSound(int id);
void PlayGameSoundEx(int id, float pitchPercent, float volumeOffset);
// When set, sounds go to the observer instead of g_sound.
extern void (*g_pfnSoundObserver)(int id, float pitchPercent, float volumeOffset, int extended);

// Screens and callbacks of the UI, for rules that open screens.
extern void (*g_pfnLoadScreen)(const char* file);
extern void (*g_pfnLoadDialog)(const char* file);
extern void (*g_pfnSetCallback)(const char* control, void (*callback)());
