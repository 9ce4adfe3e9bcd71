/*
 * Lets the game rules reach effects, sound and UI through replaceable function pointers. The Run
 * functions do nothing when their hook is null, while the sound functions fall back on g_sound
 * when no observer is set.
 */
#include "game/app/GameHooks.h"

#include "engine/framework/Sound.h"
#include "engine/fx/EffectScript.h"

void (*g_pfnCallScript)(const char* name) = &CallScript;
void (*g_pfnCallScript3)(const char* name, float a, float b, float c) = &CallScript3;
void (*g_pfnAddMessageText)(const MessageLineDesc& line) = nullptr;
void (*g_pfnAddDebris)(const DebrisDesc& debris) = nullptr;
void (*g_pfnResetWeaponMode)() = nullptr;

void RunEffect(const char* name) {
  if (g_pfnCallScript) g_pfnCallScript(name);
}

void RunEffect3(const char* name, float a, float b, float c) {
  if (g_pfnCallScript3) g_pfnCallScript3(name, a, b, c);
}

void (*g_pfnSoundObserver)(int id, float pitchPercent, float volumeOffset, int extended) = nullptr;
void (*g_pfnLoadScreen)(const char* file) = nullptr;
void (*g_pfnLoadDialog)(const char* file) = nullptr;
void (*g_pfnSetCallback)(const char* control, void (*callback)()) = nullptr;

// An observer replaces the real sound rather than adding to it; its last argument is 0 here and 1
// from PlayGameSoundEx, which tells the two calls apart.
void PlayGameSound(int id) {
  if (g_pfnSoundObserver)
    g_pfnSoundObserver(id, 0.0f, 0.0f, 0);
  else
    g_sound.Play(id);
}

void PlayGameSoundEx(int id, float pitchPercent, float volumeOffset) {
  if (g_pfnSoundObserver)
    g_pfnSoundObserver(id, pitchPercent, volumeOffset, 1);
  else
    g_sound.PlayEx(id, pitchPercent, volumeOffset);
}

// Repeats the initial values given at the definitions, so a new hook or a changed default has to
// be entered in both places.
void ResetGameHooks() {
  g_pfnCallScript = &CallScript;
  g_pfnCallScript3 = &CallScript3;
  g_pfnAddMessageText = nullptr;
  g_pfnAddDebris = nullptr;
  g_pfnResetWeaponMode = nullptr;
  g_pfnSoundObserver = nullptr;
  g_pfnLoadScreen = nullptr;
  g_pfnLoadDialog = nullptr;
  g_pfnSetCallback = nullptr;
}
