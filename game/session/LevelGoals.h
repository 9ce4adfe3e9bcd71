// Optional bonus goals of one level (0 = no such goal).
#pragma once

#include <cstdio>

class LevelGoals {
 public:
  void Clear();
  // Six key-value pairs by position (the keys are not checked); when all six
  // values are 0 one random goal is picked, and false is returned (the file
  // named no goal of its own).
  bool Read(FILE* f);
  bool operator==(const LevelGoals& o) const;
  void Write(FILE* f) const;
  // Exactly one random goal, the others 0.
  void Randomize();

  int numCombos;  // combos to finish
  int maxCombo;   // largest combo to reach
  int maxChain;   // longest chain to reach
  int gapShots;   // gap shots to make
  int score;      // level score to reach
  int time;       // seconds within which to finish
};
