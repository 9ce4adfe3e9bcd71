// What the chain needs from the creature: weapon charges handed over by
// bonuses, and the gem it aims at, which must never outlive that gem. The
// creature installs both when it is set up; until then a bonus weapon is
// dropped and nothing is aimed at.
#pragma once

class Gem;

// Shooter::AddBonusShots (bonus kind, shots).
extern void (*g_pfnAddBonusShots)(int kind, int shots);

// Where the creature keeps its aimed gem (Shooter::m_pAimedGem), or null.
// The chain clears it when that gem leaves the chain and at level start.
extern Gem** g_ppAimedGem;
// Clears the aimed gem when it is `gem` (null: whatever it is).
void ForgetAimedGem(const Gem* gem);
