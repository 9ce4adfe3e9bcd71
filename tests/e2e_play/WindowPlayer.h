// The scripted player's choices (tests/support/ScriptedPlayer) played through
// the real window: each frame it picks its target from the game's own chain
// and creature, puts the pointer where that point shows on the screen, lets
// the program run its frame, and shoots with a left click or swaps the balls
// with a right click, all through the X server.
#pragma once

#include <unordered_map>

#include "support/ScriptedPlayer.h"

class Engine;
class ProgramDriver;

class WindowPlayer {
 public:
  WindowPlayer(ProgramDriver& program, Engine* engine) : m_program(program), m_choice(engine) {}

  // One frame; false when the program or its input failed.
  bool Frame();
  // Frames until the level is won (true) or lost, or `maxSeconds` passed.
  bool PlayLevel(float maxSeconds, LevelOutcome* out);

  // Seconds at least between two shots.
  float shotInterval = 0.6f;
  int shots = 0;
  int swaps = 0;

 private:
  bool Click(int button);
  ProgramDriver& m_program;
  ScriptedPlayer m_choice;
};
