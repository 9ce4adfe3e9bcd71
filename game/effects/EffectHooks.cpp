// Debris from weapons and the level-start message lines, as the rules hand
// them over, become effects on the two lists.
#include "game/effects/DebrisExplosion.h"
#include "game/effects/EffectList.h"
#include "game/app/GameHooks.h"
#include "game/effects/MessageText.h"

namespace {

void AddDebris(const DebrisDesc& d) {
  DebrisExplosion* debris = new DebrisExplosion();
  if (d.kind >= 0) debris->SetKind(d.kind);
  debris->m_velocity = Vec3{d.velocity[0], d.velocity[1], d.velocity[2]};
  if (d.started) debris->AddPiece(Vec3{d.pos[0], d.pos[1], d.pos[2]}, d.color[0], d.color[1], d.color[2]);
  g_worldEffects.Add(debris);
}

void AddMessage(const MessageLineDesc& line) {
  MessageText* m = new MessageText(line.startX, line.y, line.speedX, line.targetX, line.font, line.life, line.text);
  m->SetColor(line.color[0], line.color[1], line.color[2], line.color[3]);
  g_screenEffects.Add(m);
}

}  // namespace

void InstallEffectHooks() {
  g_pfnAddDebris = &AddDebris;
  g_pfnAddMessageText = &AddMessage;
}
