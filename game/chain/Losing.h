// The end of a level whose chain has rolled into the hole: in a challenge
// tower the challenge results; otherwise a life is lost, and with none left
// the game is over. Each shows its screen, keeps its records and writes its
// game-log line.
#pragma once

void EndLostLevel();
