// The end of a won level: GameApp::OnLevelCompleted (called by the level
// frame once the completion walk's effects are over) rates it, pays the
// money, keeps the records, opens the statistics screen with its count-up and
// stage-dot flash and logs it. Also the bonus-gem picks the level frame
// makes along the chain.
#pragma once

// Bonus gems (the level frame's bonus-gem timer): each count clears every
// mark first, then marks the candidates and returns how many; MakeBonusGem
// turns one of them (by its index among the marked ones, front first) into
// a bonus gem.
void ClearBonusCandidates();
// Single-layer gems without a bonus.
int MarkBonusCandidates();
// The same, but only where the neighbours are single-layer too.
int MarkInnerBonusCandidates();
// Nothing happens when fewer than k + 1 gems are marked.
void MakeBonusGem(int k);

// The rating in half stars (6..10) from the adaptive sum and the level time.
int RateLevel(float adaptiveSum, float levelTime);
// Money for finishing ahead of the goal time; never below 0.
int TimeBonus(int goalTime, float levelTime);
