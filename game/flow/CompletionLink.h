// The bonus-gem rules the level frame's timer calls: each count marks the
// chain gems that may carry a bonus (every other gem's mark cleared) and
// returns how many; MakeBonusGem turns the k-th marked one into a bonus gem.
#pragma once

int MarkBonusCandidates();
int MarkInnerBonusCandidates();
void MakeBonusGem(int k);
