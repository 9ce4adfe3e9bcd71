// The random stream of game decisions: spawned colours and layers, random
// goals, random bonuses, shop restock. Every one draws from the C library's
// rand() through this one function, so tests can script the sequence. Visual
// variety uses RandFloat (engine/fx) instead.
#pragma once

// Next value of the game's decision stream: rand(), or the installed hook.
int GameRand();

// Tests install a function that returns scripted values; null restores rand().
using GameRandHook = int (*)();
void SetGameRandHook(GameRandHook hook);
