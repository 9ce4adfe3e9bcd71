/*
 * Feeds the game's random hook from the newest HarnessRand, reached through a file-level pointer
 * because the hook is a static function; an older object's destructor leaves a newer one
 * installed.
 */
#include "HarnessRand.h"

#include "engine/framework/GameRandom.h"

namespace {
HarnessRand* g_current = nullptr;
}

HarnessRand::HarnessRand() {
  g_current = this;
  SetGameRandHook(&HarnessRand::Next);
}

HarnessRand::~HarnessRand() {
  if (g_current == this) {
    g_current = nullptr;
    SetGameRandHook(nullptr);
  }
}

void HarnessRand::Script(std::vector<int> values) {
  m_values = std::move(values);
  m_next = 0;
  m_overruns = 0;
}

int HarnessRand::Next() {
  HarnessRand* r = g_current;
  if (!r) return 0;
  if (r->m_next < static_cast<int>(r->m_values.size())) return r->m_values[r->m_next++];
  ++r->m_overruns;
  return 0;
}
