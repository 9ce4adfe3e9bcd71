// The level's music switches (order positions of the one module). Tests
// watch them through the observer instead of the sound system.
#pragma once

void SwitchGameMusic(int order);
extern void (*g_pfnMusicObserver)(int order);
