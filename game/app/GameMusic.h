// The level's music switches (order positions of the one module). Tests
// watch them through the observer instead of the sound system.
#pragma once

void SwitchGameMusic(int order);
extern void (*g_pfnMusicObserver)(int order);
// Plays from an order position at once (the menus' music); tests watch these
// through their own observer.
void PlayGameMusic(int order);
extern void (*g_pfnMusicPlayObserver)(int order);
