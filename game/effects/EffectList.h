// An owning list of effects: updated and drawn in order every frame, the
// first dead one deleted after each update (at most one per update).
// g_worldEffects is drawn in the 3D pass of level play, g_screenEffects in
// the 2D passes of level play and the menu screens.
#pragma once

#include "engine/framework/Array.h"
#include "game/effects/Effect.h"

class EffectList {
 public:
  EffectList() = default;
  ~EffectList();
  EffectList(const EffectList&) = delete;
  EffectList& operator=(const EffectList&) = delete;

  // Takes ownership (a null effect is ignored).
  void Add(Effect* effect);
  void Update(float dt);
  void Render();
  // Deletes every effect.
  void Clear();
  int GetCount() const { return m_effects.GetSize(); }
  Effect* Get(int i) const { return m_effects[i]; }

  Array<Effect*> m_effects;
};

extern EffectList g_worldEffects;
extern EffectList g_screenEffects;
