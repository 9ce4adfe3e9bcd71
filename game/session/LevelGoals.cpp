/*
 * Keeps one level's bonus goals and moves them to and from text as six lines of key and number.
 * Read relies on the order in which Write puts them, since position alone decides which goal a
 * number belongs to, and falls back on Randomize when every value comes out as 0.
 */
#include "game/session/LevelGoals.h"

#include "engine/framework/GameRandom.h"

void LevelGoals::Clear() {
  numCombos = maxCombo = maxChain = gapShots = score = time = 0;
}

bool LevelGoals::Read(FILE* f) {
  Clear();
  int* values[6] = {&numCombos, &maxCombo, &maxChain, &gapShots, &score, &time};
  for (int* value : values) {
    char key[64];
    if (std::fscanf(f, "%63s", key) != 1) break;
    // A missing or malformed number ends the reading: goals already read are kept, and those after
    // it stay at the 0 that Clear gave them.
    if (std::fscanf(f, "%d", value) != 1) {
      *value = 0;
      break;
    }
  }
  if (numCombos || maxCombo || maxChain || gapShots || score || time) return true;
  Randomize();
  return false;
}

bool LevelGoals::operator==(const LevelGoals& o) const {
  return numCombos == o.numCombos && maxCombo == o.maxCombo && maxChain == o.maxChain && gapShots == o.gapShots &&
         score == o.score && time == o.time;
}

void LevelGoals::Write(FILE* f) const {
  std::fprintf(f, "numCombos\t%d\n", numCombos);
  std::fprintf(f, "maxCombo\t%d\n", maxCombo);
  std::fprintf(f, "maxChain\t%d\n", maxChain);
  std::fprintf(f, "gapShots\t%d\n", gapShots);
  std::fprintf(f, "score\t%d\n", score);
  std::fprintf(f, "time\t%d\n", time);
}

void LevelGoals::Randomize() {
  Clear();
  switch (GameRand() % 4) {
    case 0:
      numCombos = 6 + GameRand() % 6;
      break;
    case 1:
      GameRand();  // drawn and not used, which keeps the random stream in step
      maxCombo = 3;
      break;
    case 2:
      maxChain = 7 + GameRand() % 4;
      break;
    case 3:
      gapShots = 2 + GameRand() % 2;
      break;
  }
}
