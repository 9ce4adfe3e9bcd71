/*
 * Sets up, colours, destroys and stores single gems, and defines the two containers they live in.
 * A gem's draw colours are copies looked up from the colour table through m_colors, so they can be
 * greyed out and rebuilt without losing the gem's identity. Explode shows the effect and marks the
 * gem dead, but takes nothing out of a container. A saved record is read into a temporary gem and
 * replaces the live one only after its checks pass, because later code uses those numbers as table
 * indices and walking distances.
 */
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
#include "game/track/Path.h"

// Inserting or erasing in a std::list leaves iterators and pointers to the other gems valid.
std::list<Gem> g_chain;
Array<Gem> g_flyingGems;

namespace {
const float kRadPerDeg = 0.01745329f;

// What the game can put in a record. Positions and distances stay on the
// arena and along a track; speeds, times and angles stay far below these.
// A damaged value beyond them would make the chain step a float that no
// longer changes by a gem's spacing and hang.
const float kRecordMaxExtent = 10000.0f;
const float kRecordMaxSpeed = 1000.0f;
const float kRecordMaxOther = 1000000.0f;

// The limit itself passes, so 10000.0 is still accepted as a position; NaN and infinities fail.
bool Within(float v, float limit) { return std::isfinite(v) && std::fabs(v) <= limit; }

bool AllWithin(const float* v, int n, float limit) {
  for (int i = 0; i < n; ++i)
    if (!Within(v[i], limit)) return false;
  return true;
}

// Every float of a read record: finite, and within what play produces.
bool RecordFloatsSound(const Gem& g) {
  // Fields are grouped by the limit they share. A float added to Gem::Fields is checked only if it
  // is listed here too.
  const float* const extents[] = {&g.m_pos.x, &g.m_pos.y, &g.m_pos.z, &g.m_pathX, &g.m_pathZ, &g.m_savedX,
                                  &g.m_savedZ, &g.m_insertX, &g.m_insertZ, &g.m_distance, &g.m_prevDistance,
                                  &g.m_savedDistance, &g.m_bumpOffset, &g.m_height, &g.m_targetHeight,
                                  &g.m_spacing, &g.m_insertReserve, &g.m_insertDist, &g.m_gapLength};
  for (const float* v : extents)
    if (!Within(*v, kRecordMaxExtent)) return false;
  const float* const speeds[] = {&g.m_velocity.x, &g.m_velocity.y, &g.m_velocity.z, &g.m_bumpSpeed,
                                 &g.m_pullSpeed, &g.m_rollbackSpeed};
  for (const float* v : speeds)
    if (!Within(*v, kRecordMaxSpeed)) return false;
  const float* const others[] = {&g.m_rot.x, &g.m_rot.y, &g.m_rot.z, &g.m_spareAngle, &g.m_time,
                                 &g.m_heading, &g.m_pulse, &g.m_yawOffset, &g.m_alpha, &g.m_bonusTime,
                                 &g.m_blinkTime, &g.m_blinkPhase, &g.m_blinkOn, &g.m_blinkOff,
                                 &g.m_bonusFxTimer, &g.m_sparkle.m_size, &g.m_sparkle.m_pause};
  for (const float* v : others)
    if (!Within(*v, kRecordMaxOther)) return false;
  if (!AllWithin(g.m_red, 3, kRecordMaxOther) || !AllWithin(g.m_green, 3, kRecordMaxOther) ||
      !AllWithin(g.m_blue, 3, kRecordMaxOther) || !AllWithin(g.m_sparkle.m_offset, 3, kRecordMaxExtent))
    return false;
  // A fraction is the share of its segment already passed.
  const float slack = 0.001f;
  // The slack lets rounding through: 1.0005 passes, 1.002 does not. The test is written as a
  // negation so that NaN, for which both comparisons are false, is refused.
  for (float f : {g.m_fraction, g.m_savedFraction})
    if (!(f >= -slack && f <= 1.0f + slack)) return false;
  return true;
}

// The result bounds loops over three-entry arrays: 5 layers give 3, and -1 gives 0.
int LayersToDraw(int layers) { return layers < 0 ? 0 : (layers > kGemMaxLayers ? kGemMaxLayers : layers); }

bool ValidColor(int c) { return c >= 0 && c < kGemColorRows; }
}  // namespace

Gem::Gem() : m_sparkle(Sparkle::Blank()) {
  // Every field zero, as for a gem in static storage; the glint as blank.
  Sparkle blank = m_sparkle;
  // This wipes m_sparkle as well, hence the copy taken before and put back after. It relies on Gem
  // holding plain data; a virtual method or a member owning memory would not survive it.
  std::memset(static_cast<void*>(this), 0, sizeof *this);
  m_sparkle = blank;
}

// Leaves the gem with one layer, but with its draw colours still zero and its segment 0, which
// Draw skips. The caller still has to choose m_colors, call SetLayerColor and place the gem on the
// track.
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
  // A starting yaw only: UpdateFromPath replaces it with the track angle plus m_yawOffset.
  m_rot = Vec3{0.0f, RandFloat() * 360.0f, 0.0f};
  m_time = 0.0f;
  m_height = 0.0f;
  m_sparkleOn = 1;
  m_rollingBack = 0;
  m_spacing = kGemSpacing;
  m_hidden = m_fading = 0;
  m_unusedOne = 1;
  m_yawOffset = RandFloat() * 180.0f;
  // Zero is a real bonus index, so the zero left by the constructor would give the gem a bonus.
  m_bonus = BK_NONE;
  m_unusedGapWord = 0;
  m_gapsPassed = 0;
  m_rainbow = 0;
  m_bonusFxTimer = 0.0f;
  m_pathX = m_pathZ = m_savedX = m_savedZ = m_insertX = m_insertZ = 0.0f;
}

// A bad layer or colour index leaves the old draw colour in place. Colour 3, for example, stores
// 1, 1, 0; the table's alpha is not copied, since Draw supplies its own.
void Gem::SetLayerColor(int i) {
  if (i < 0 || i >= kGemMaxLayers || !ValidColor(m_colors[i])) return;
  m_red[i] = g_gemColors[m_colors[i]][0];
  m_green[i] = g_gemColors[m_colors[i]][1];
  m_blue[i] = g_gemColors[m_colors[i]][2];
}

void Gem::SetAllLayerColors() {
  for (int i = 0; i < LayersToDraw(m_layers); ++i) SetLayerColor(i);
}

// m_colors is untouched, so SetAllLayerColors brings the real colours back.
void Gem::SetGray() {
  for (int i = 0; i < LayersToDraw(m_layers); ++i) m_red[i] = m_green[i] = m_blue[i] = 0.3f;
}

void Gem::Explode(const Vec3& from, int kind) {
  Engine* e = g_pEngine;
  // The cursor is set before the effect runs, because the script starts from it and may move it.
  if (e) e->m_efCursor = Vec3{m_pos.x, m_height, m_pos.z};
  // Points from the source to the gem and is not normalised, so a more distant source throws the
  // pieces faster. With d.x = 2, ice gives 0.2, rock 20 and burning eyes 0.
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
  // An unlisted kind gets here too, with the default debris kind and started still 0, and the gem
  // dies all the same.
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
  // All three entries are checked, even those beyond m_layers.
  for (int c : g.m_colors)
    if (!ValidColor(c)) return false;
  if (g.m_touchedCount < 0 || g.m_touchedCount > kGemMaxTouchedGaps) return false;
  // The bound is the largest track allowed, not the one loaded; the walks along the track clamp
  // the index to the real one.
  if (g.m_segment < 0 || g.m_segment >= kMaxPathPoints) return false;
  if (g.m_savedSegment < 0 || g.m_savedSegment >= kMaxPathPoints) return false;
  if (g.m_bonus < BK_NONE || g.m_bonus >= kGemBonusKinds) return false;
  if (g.m_gapBehind < -1 || g.m_gapAhead < -1) return false;
  if (!RecordFloatsSound(g)) return false;
  *this = g;
  return true;
}

bool Gem::Write(FILE* f) const {
  unsigned char bytes[kFileSize];
  ToBytes(bytes);
  // With the record as one item, fwrite returns 1 only when all its bytes were accepted.
  return std::fwrite(bytes, kFileSize, 1, f) == 1;
}

bool Gem::Read(FILE* f) {
  unsigned char bytes[kFileSize];
  // A short read returns before the gem is touched.
  if (std::fread(bytes, kFileSize, 1, f) != 1) return false;
  return FromBytes(bytes);
}
