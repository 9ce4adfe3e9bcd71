#include "ChainWorld.h"

#include <vector>

#include "FuzzSupport.h"
#include "support/StraightTrack.h"
#include "game/chain/Gem.h"
#include "game/chain/GemResources.h"
#include "game/session/GameSession.h"
#include "game/shooter/Shooter.h"

namespace fuzz {

ChainWorld::ChainWorld() : m_h(new Harness()) {
  UseGameFiles("gfx");
  std::vector<int> stream(4096);
  unsigned v = 12345u;
  for (int& r : stream) r = static_cast<int>((v = v * 1103515245u + 12345u) >> 17);
  m_h->rand.Script(stream);
  // Nothing listens to the script calls; do not let them pile up.
  g_pfnCallScript = nullptr;
  g_pfnCallScript3 = nullptr;
  track::Build(20.0f, 10.0f);
  GameSession& s = g_session;
  s.m_targetScore = 5000;
  s.m_colorCount = 5;
  s.m_single = 80;
  s.m_norepeat = 55;
  s.m_speedFactor = 1.0f;
  s.m_baseSpeed = 0.3f;
  s.m_chainCount = 1;
  LoadGemResources();
}

ChainWorld::~ChainWorld() { m_h.reset(); }

void ChainWorld::Run(int frames) {
  for (int i = 0; i < frames; ++i) {
    track::Frame(1.0f / 60.0f, true);
    // Drawing is the same pass every frame; a few of them show it sound.
    if (i % 10 != 9) continue;
    Gem::BeginDraw();
    for (Gem& g : g_chain) g.Draw();
    Gem::BeginShadows();
    for (const Gem& g : g_chain) g.DrawShadow();
    for (Gem& g : g_chain) g.DrawBonusIcon();
    for (int k = 0; k < g_flyingGems.GetSize(); ++k) g_flyingGems[k].DrawShot();
    m_h->engine->Clear();
  }
}

}  // namespace fuzz
