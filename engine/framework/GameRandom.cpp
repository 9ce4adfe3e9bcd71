/*
 * Sends each draw through one replaceable function pointer, with std::rand() as the fallback.
 */
#include "engine/framework/GameRandom.h"

#include <cstdlib>

namespace {
GameRandHook g_randHook = nullptr;
}  // namespace

int GameRand() { return g_randHook ? g_randHook() : std::rand(); }

void SetGameRandHook(GameRandHook hook) { g_randHook = hook; }
