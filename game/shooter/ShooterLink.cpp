/*
 * Holds the creature's hooks, null until installed, and clears its aimed-gem pointer.
 */
#include "game/shooter/ShooterLink.h"

void (*g_pfnAddBonusShots)(int kind, int shots) = nullptr;
Gem** g_ppAimedGem = nullptr;

void ForgetAimedGem(const Gem* gem) {
  if (!g_ppAimedGem) return;
  if (!gem || *g_ppAimedGem == gem) *g_ppAimedGem = nullptr;
}
