// The world the chain targets run saved records in: the headless game-rule
// harness (recording engine, recorded sounds and scripts, a scripted rand()),
// a straight track with the gem resources loaded, and frames of play.
#pragma once

#include <memory>

#include "support/Harness.h"

namespace fuzz {

class ChainWorld {
 public:
  ChainWorld();
  ~ChainWorld();
  // Frames of play at 60 a second: shots, chain speed, the controller, the
  // effects; every tenth frame also every drawing pass of the chain.
  void Run(int frames);

 private:
  std::unique_ptr<Harness> m_h;
};

}  // namespace fuzz
