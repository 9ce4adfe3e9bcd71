#include "game/chain/Gem.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/framework/GameRandom.h"
#include "frontend/BinaryFields.h"
#include "engine/fx/RandFloat.h"
#include "engine/render/Engine.h"
#include "game/app/GameHooks.h"
#include "game/session/GameSession.h"
#include "game/chain/GemColors.h"

std::list<Gem> g_chain;
Array<Gem> g_flyingGems;

namespace {
const float kRadPerDeg = 0.01745329f;

int LayersToDraw(int layers) { return layers < 0 ? 0 : (layers > kGemMaxLayers ? kGemMaxLayers : layers); }

bool ValidColor(int c) { return c >= 0 && c < kGemColorRows; }
}  // namespace

Gem::Gem() : m_sparkle(Sparkle::Blank()) {
  // Every field zero, as for a gem in static storage; the glint as blank.
  Sparkle blank = m_sparkle;
  std::memset(static_cast<void*>(this), 0, sizeof *this);
  m_sparkle = blank;
}

void Gem::Init() {
  *this = Gem();
  m_sparkle = Sparkle();
  m_blinking = m_iconVisible = 0;
  m_flying = 0;
  m_alive = 1;
  m_inserting = 0;
  m_layers = 1;
  m_unusedIndex = -1;
  m_matched = m_bumping = 0;
  m_bumpOffset = 0.0f;
  m_pulling = 0;
  m_spareAngle = static_cast<float>(GameRand() % 360);
  m_rot = Vec3{0.0f, RandFloat() * 360.0f, 0.0f};
  m_time = 0.0f;
  m_height = 0.0f;
  m_sparkleOn = 1;
  m_rollingBack = 0;
  m_spacing = kGemSpacing;
  m_hidden = m_fading = 0;
  m_unusedOne = 1;
  m_yawOffset = RandFloat() * 180.0f;
  m_bonus = BK_NONE;
  m_unusedGapWord = 0;
  m_gapsPassed = 0;
  m_rainbow = 0;
  m_bonusFxTimer = 0.0f;
  m_pathX = m_pathZ = m_savedX = m_savedZ = m_insertX = m_insertZ = 0.0f;
}

void Gem::SetLayerColor(int i) {
  if (i < 0 || i >= kGemMaxLayers || !ValidColor(m_colors[i])) return;
  m_red[i] = g_gemColors[m_colors[i]][0];
  m_green[i] = g_gemColors[m_colors[i]][1];
  m_blue[i] = g_gemColors[m_colors[i]][2];
}

void Gem::SetAllLayerColors() {
  for (int i = 0; i < LayersToDraw(m_layers); ++i) SetLayerColor(i);
}

void Gem::SetGray() {
  for (int i = 0; i < LayersToDraw(m_layers); ++i) m_red[i] = m_green[i] = m_blue[i] = 0.3f;
}

void Gem::Explode(const Vec3& from, int kind) {
  Engine* e = g_pEngine;
  if (e) e->m_efCursor = Vec3{m_pos.x, m_height, m_pos.z};
  const Vec3 d = {m_pos.x - from.x, m_pos.y - from.y, m_pos.z - from.z};

  DebrisDesc debris = {};
  debris.kind = -1;  // the default kind
  const char* effect = nullptr;
  float scale = 0.0f;
  switch (kind) {
    case GX_FIREBALL:
      effect = "EF_BallExplosionFireball";
      debris.kind = 3;
      scale = 1.0f;
      debris.color[0] = 1.0f, debris.color[1] = 0.5f, debris.color[2] = 0.5f;
      break;
    case GX_ICE:
      effect = "EF_BallExplosionIce";
      debris.kind = 4;
      scale = 0.1f;
      debris.color[0] = 0.4f, debris.color[1] = 0.4f, debris.color[2] = 1.0f;
      break;
    case GX_BURNING_EYES:
      effect = "EF_BallExplosionFireball";
      debris.kind = 5;
      scale = 0.0f;
      debris.color[0] = 1.0f, debris.color[1] = 0.1f, debris.color[2] = 0.1f;
      break;
    case GX_ROCK:
      effect = "EF_BallExplosionIce";
      debris.kind = 6;
      scale = 10.0f;
      debris.color[0] = 0.4f, debris.color[1] = 0.4f, debris.color[2] = 1.0f;
      break;
    default:
      break;
  }
  if (effect) {
    RunEffect(effect);
    // The pieces start where the script left the cursor.
    const Vec3 at = e ? e->m_efCursor : Vec3{m_pos.x, m_height, m_pos.z};
    debris.pos[0] = at.x, debris.pos[1] = at.y, debris.pos[2] = at.z;
    debris.velocity[0] = scale * d.x, debris.velocity[1] = scale * d.y, debris.velocity[2] = scale * d.z;
    debris.started = 1;
  }
  if (g_pfnAddDebris) g_pfnAddDebris(debris);
  m_alive = 0;
  g_session.m_lastExplodedDistance = m_distance;
}

void Gem::ToBytes(unsigned char out[kFileSize]) const { WriteFields(*this, out); }

bool Gem::FromBytes(const unsigned char in[kFileSize]) {
  Gem g;
  ReadFields(g, in);

  // Counts and indices that the drawing and the chain use to index tables.
  if (g.m_layers < 0 || g.m_layers > kGemMaxLayers) return false;
  for (int c : g.m_colors)
    if (!ValidColor(c)) return false;
  if (g.m_touchedCount < 0 || g.m_touchedCount > kGemMaxTouchedGaps) return false;
  if (g.m_segment < 0) return false;
  *this = g;
  return true;
}

bool Gem::Write(FILE* f) const {
  unsigned char bytes[kFileSize];
  ToBytes(bytes);
  return std::fwrite(bytes, kFileSize, 1, f) == 1;
}

bool Gem::Read(FILE* f) {
  unsigned char bytes[kFileSize];
  if (std::fread(bytes, kFileSize, 1, f) != 1) return false;
  return FromBytes(bytes);
}
