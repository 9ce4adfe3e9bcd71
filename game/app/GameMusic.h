// The level's music switches (order positions of the one module). Tests
// watch them through the observer instead of the sound system.
#pragma once

void SwitchGameMusic(int order);
extern void (*g_pfnMusicObserver)(int order);

// Sound::PlayMusic from an order position (a fresh start, not a switch);
// the observer sees it as a switch would.
void PlayGameMusic(int order);
