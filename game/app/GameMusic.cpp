/*
 * Sends a music order to the observer when one is set, otherwise to g_sound, never to both.
 */
#include "game/app/GameMusic.h"

#include "engine/framework/Sound.h"

void (*g_pfnMusicObserver)(int order) = nullptr;

void SwitchGameMusic(int order) {
  if (g_pfnMusicObserver)
    g_pfnMusicObserver(order);
  else
    g_sound.SwitchMusic(order);
}

void PlayGameMusic(int order) {
  if (g_pfnMusicObserver)
    g_pfnMusicObserver(order);
  else
    g_sound.PlayMusic(order);
}
