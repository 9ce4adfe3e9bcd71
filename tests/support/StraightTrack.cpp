/*
 * Sets up small chain scenes by writing straight into the game's globals: the level path, the
 * session's arena radii, the chain and the flying shots. A track has to be built first, because
 * placing a gem looks its position up on the path. Gems and shots are then added, frames run, and
 * the chain is read back. Building a track leaves any gems and shots already there in place.
 */
#include "StraightTrack.h"

#include <iterator>

#include "game/chain/ChainController.h"
#include "game/chain/ChainSpeed.h"
#include "game/effects/EffectList.h"
#include "game/chain/FlyingShots.h"
#include "game/session/GameSession.h"
#include "game/track/Path.h"

namespace track {

void Build(float length, float arenaRadius) {
  Path& p = g_levelPath;
  p.m_points.SetSize(0);
  // With length 9 the points lie at z = -1, 0, 9 and 10.
  const float zs[4] = {-1.0f, 0.0f, length, length + 1.0f};
  for (float z : zs) p.AppendPoint(0.0f, z);
  p.Recalculate();
  for (float& r : g_session.m_arenaRadius) r = arenaRadius;
}

void BuildFrom(std::initializer_list<std::pair<float, float>> points, float arenaRadius) {
  Path& p = g_levelPath;
  p.m_points.SetSize(0);
  for (const auto& xz : points) p.AppendPoint(xz.first, xz.second);
  p.Recalculate();
  for (float& r : g_session.m_arenaRadius) r = arenaRadius;
}

Gem& AddLayers(float distance, std::initializer_list<int> colors) {
  Gem g;
  g.Init();
  // m_layers serves as the next free index while filling: {2, 5} puts 2 in slot 0, the top, and
  // leaves the count at 2.
  g.m_layers = 0;
  for (int c : colors) {
    g.m_colors[g.m_layers] = c;
    g.SetLayerColor(g.m_layers);
    ++g.m_layers;
  }
  g.m_segment = 1;
  g.m_fraction = 0.0f;
  g.m_distance = 0.0f;
  g_levelPath.Locate(distance, &g.m_segment, &g.m_fraction);
  // Distances along the track are measured from point 1.
  g.m_distance = distance;
  // Equal to m_distance, so the gem starts with no step between its last place and this one.
  g.m_prevDistance = distance;
  g.UpdateFromPath(g_levelPath);
  g.m_height = g.m_targetHeight;
  g.SetDrawPosition();
  g_chain.push_back(g);
  return g_chain.back();
}

Gem& Add(float distance, int color) { return AddLayers(distance, {color}); }

void AddAll(std::initializer_list<float> distances, int color) {
  for (float d : distances) Add(d, color);
}

Gem& At(int i) { return *std::next(g_chain.begin(), i); }

std::vector<float> Distances() {
  std::vector<float> d;
  for (const Gem& g : g_chain) d.push_back(g.m_distance);
  return d;
}

std::vector<int> TopColors() {
  std::vector<int> c;
  for (const Gem& g : g_chain) c.push_back(g.m_colors[0]);
  return c;
}

int AliveCount() {
  int n = 0;
  for (const Gem& g : g_chain) n += g.m_alive;
  return n;
}

Gem& Shoot(float x, float z, float vx, float vz, int color) {
  Gem shot;
  shot.Init();
  shot.m_flying = 1;
  shot.m_colors[0] = color;
  shot.SetLayerColor(0);
  shot.m_pos = Vec3{x, 0.14f, z};
  shot.m_velocity = Vec3{vx, 0.0f, vz};
  g_flyingGems.Add(shot);
  // The reference is to the stored gem, not to the local one, so changes a test makes reach the
  // flying shot.
  return g_flyingGems[g_flyingGems.GetSize() - 1];
}

void Frame(float dt, bool speed) {
  UpdateFlyingGems(g_flyingGems, dt);
  if (speed) UpdateChainSpeed(dt);
  g_chainController.Update(dt);
  g_worldEffects.Update(dt);
  g_screenEffects.Update(dt);
  for (Gem& g : g_chain) g.SetDrawPosition();
}

void Run(int n, float dt, bool speed) {
  for (int i = 0; i < n; ++i) Frame(dt, speed);
}

}  // namespace track
