/*
 * Owns heap-allocated effects, passes each frame's update and drawing on to them in turn, and
 * frees them when they end or the list is cleared.
 */
#include "game/effects/EffectList.h"

EffectList g_worldEffects;
EffectList g_screenEffects;

EffectList::~EffectList() { Clear(); }

void EffectList::Add(Effect* effect) {
  if (effect) m_effects.Add(effect);
}

void EffectList::Update(float dt) {
  // Effects may add effects to this list while updating: walk by index.
  for (int i = 0; i < m_effects.GetSize(); ++i) m_effects[i]->Update(dt);
  for (int i = 0; i < m_effects.GetSize(); ++i) {
    // Removal waits until the updates are done, so it cannot shift an effect out of the walk.
    // Other dead effects are still updated and drawn until their turn comes, so an effect's Update
    // must bear being called after its end.
    if (!m_effects[i]->m_alive) {
      delete m_effects[i];
      m_effects.RemoveAt(i, 1);
      break;
    }
  }
}

void EffectList::Render() {
  for (int i = 0; i < m_effects.GetSize(); ++i) m_effects[i]->Render();
}

void EffectList::Clear() {
  for (int i = 0; i < m_effects.GetSize(); ++i) delete m_effects[i];
  m_effects.SetSize(0);
}
