// The end of a won level: GameApp::OnLevelCompleted rates it, pays the money,
// keeps the records, opens the statistics screen with its count-up and
// stage-dot flash and logs it. Also the bonus-gem picks the level frame
// makes along the chain.
#pragma once

// "play" and "shop" of "ui\Stats.ui": the level flow and the shop install
// their functions here; one not installed makes its button do nothing.
extern void (*g_pfnOnStatsContinue)();
extern void (*g_pfnEnterShop)();
void RunStatsContinue();
void RunEnterShop();

// The level frame's wait at the end of the completion walk: while the walk
// runs, the level is completed as soon as neither effect list holds an
// effect. True in the frame that completed it.
bool FinishCompletionWalk();

// Bonus gems. The level frame clears the marks, counts candidates and turns
// one of them (by its index among the marked ones, front first) into a
// bonus gem.
void ClearBonusCandidates();
// Single-layer gems without a bonus; returns how many were marked.
int MarkBonusCandidates();
// The same, but only where the neighbours are single-layer too.
int MarkInnerBonusCandidates();
// Nothing happens when fewer than k + 1 gems are marked.
void MakeBonusGem(int k);

// The rating in half stars (6..10) from the adaptive sum and the level time.
int RateLevel(float adaptiveSum, float levelTime);
// Money for finishing ahead of the goal time; never below 0.
int TimeBonus(int goalTime, float levelTime);
