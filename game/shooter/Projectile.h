// A weapon shot in flight: the fireball that bursts on the chain, the ice
// ball that smashes its way through it, and the rocks of the rock gun. Plain
// record held by value in the creature's projectile array.
#pragma once

#include "engine/framework/Vec3.h"

class Gem;
class Mesh;
class Texture;

enum ProjectileType {
  PT_FIREBALL = 0,
  PT_ICE = 1,
  PT_ROCK = 3,
};

const float kFireballBlastRadius = 1.4f;
const float kFireballHitRadius = 0.114f;
const float kIceRadius = 0.48f;
const float kRockRadius = 0.02f;

struct Projectile {
  Projectile();

  void Update(float dt);
  // The projectile touched this chain gem; 1 when the hit was handled.
  int OnHit(Gem& touched);
  void StartBlast();
  void UpdateBlast(float dt);
  void Render();

  int m_type;           // ProjectileType
  int m_alive;          // 0 marks it for removal
  Mesh* m_pMesh;        // not owned
  Texture* m_pTexture;  // not owned
  Vec3 m_pos;
  Vec3 m_vel;           // world units per second
  Vec3 m_rot;           // degrees
  float m_trailTimer;
  float m_radius;       // fireball: blast radius now; ice 0.48; rock 0.02
  float m_maxRadius;    // fireball: 1.4
  int m_exploding;      // fireball: the blast runs
  float m_hitRadius;    // for touching chain gems
};

// Is (x, z) beyond the arena's boundary in its direction?
bool OutsideArena(float x, float z);
