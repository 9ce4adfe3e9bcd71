// The player's creature, the Glimmock: it sits on the arena floor, turns to
// the mouse's point on the floor and fires gems into the chain, or the bonus
// weapons it holds. One instance, g_shooter, for the whole run.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/framework/Array.h"
#include "engine/framework/Vec3.h"
#include "game/shooter/Projectile.h"

class Gem;
class Mesh;
class Texture;

enum WeaponMode {
  WM_NORMAL = 0,
  WM_FIREBALL = 1,
  WM_ICE = 2,
  WM_BURNING_EYES = 3,
  WM_ROCK_GUN = 4,
  WM_RAINBOW = 5,
};

const int kBonusStackSize = 8;
const int kShooterRecordWords = 44;
// Bounds of a read creature record: any float, and the shots of one stack entry.
const float kShooterRecordMaxFloat = 100000.0f;
const int kMaxBonusShots = 100000;

struct BonusShots {
  int bonus;
  int shots;

  template <class Io, class Self>
  static void Fields(Io& io, Self& e) {
    io.Field(e.bonus), io.Field(e.shots);
  }
};

class Shooter {
 public:
  Shooter();
  Shooter(const Shooter&) = delete;
  Shooter& operator=(const Shooter&) = delete;

  void Init();
  void SetSkin(int skin);
  void ResetLevelState();
  void Update(float dt);
  void Render();
  void OnMouse(int event, int x, int y);

  void ShootGem(int rainbow);
  void NextBall();
  void SwapBalls();
  int PickBallColor();
  // The level frame's aim: the yaw towards a point on the floor (no turning
  // speed), and the side, aim and launch point that drawing derives from it.
  void TurnTowards(const Vec3& floorPoint);
  void UpdateDirections();

  // The creature's record of the saved game: 44 little-endian words, in
  // file order. Its rotation, direction vectors, aimed gem, meshes and the
  // timers not listed are rebuilt, not stored.
  template <class Io, class Self>
  static void Fields(Io& io, Self& s) {
    io.Field(s.m_pos), io.Field(s.m_aimDistance), io.Field(s.m_ballColor), io.Field(s.m_nextColor);
    io.Field(s.m_launchPoint);
    io.Field(s.m_reloadTimer), io.Field(s.m_spare1), io.Field(s.m_ballHeight), io.Field(s.m_spare2);
    io.Field(s.m_eyeFrame), io.Field(s.m_blinkTimer), io.Field(s.m_reloadTime), io.Field(s.m_skin);
    io.Field(s.m_spare3), io.Field(s.m_mode);
    io.Field(s.m_fireTrailTimer), io.Field(s.m_iceTrailTimer), io.Field(s.m_beamFlash), io.Field(s.m_fireHeld);
    io.Field(s.m_rockTimer), io.Field(s.m_rockInterval), io.Field(s.m_recoil);
    io.Field(s.m_bonusStackCount), io.Field(s.m_rockGunFade);
    io.Field(s.m_bonusStack);
  }
  void ToWords(int32_t out[kShooterRecordWords]) const;
  // False (and nothing changed) for a record the game could not have written.
  bool FromWords(const int32_t in[kShooterRecordWords]);
  bool Save(FILE* f) const;
  bool Load(FILE* f);

  // Bonus weapons.
  void AddBonusShots(int bonus, int shots);
  void ConsumeBonusShot();
  void SetModeForBonus(int bonus);
  void FireRocks();
  void GunMuzzle(Vec3* out, int side) const;
  void DrawFireballBall();
  void DrawEyeBeams(const Vec3& across);
  void DrawAimGuide(const Vec3& across);
  void DrawRockGuns();
  void DrawHud();

  Vec3 m_pos;
  Vec3 m_rot;              // degrees; only the yaw (y) changes
  float m_aimDistance;     // to the aimed chain gem, 10 when none
  int m_ballColor;
  int m_nextColor;
  Vec3 m_launchPoint;
  Vec3 m_ballRot;
  Vec3 m_aimDir;
  float m_reloadTimer;
  int m_spare1;
  float m_ballHeight;
  int m_spare2;
  int m_eyeFrame;          // 0 open, 1 half closed, 2 closed
  float m_blinkTimer;
  float m_reloadTime;
  int m_skin;              // -1 before the first SetSkin
  int m_spare3;
  int m_mode;              // WeaponMode
  Mesh* m_pProjectileMesh;
  Texture* m_pFireballTexture;
  Vec3 m_heldBallRot;
  float m_fireTrailTimer;
  Array<Projectile> m_projectiles;
  float m_iceTrailTimer;
  float m_beamFlash;
  Gem* m_pAimedGem;
  Vec3 m_side;
  int m_fireHeld;
  float m_rockTimer;
  float m_rockInterval;
  float m_recoil;
  int m_ballFrame;         // 0..30
  float m_ballFrameTimer;
  int m_hintOn;
  float m_hintTimer;
  float m_rockGunFade;
  BonusShots m_bonusStack[kBonusStackSize];
  int m_bonusStackCount;

 private:
  void UpdateWeapons(float dt);
  void FireWeapon();
  void LaunchProjectile(int type, int sound);
};

extern Shooter g_shooter;

// The creature's other resources (one each, beside the object).
struct ShooterResources {
  Texture* skin;
  Texture* eyes[3];
  Mesh* body;
  Mesh* eyesMesh;
  Mesh* base;
  Mesh* backGem;
  Texture* baseTexture;
  Mesh* gunMoving;
  Mesh* gunFixed;
  Texture* gunTexture;
  Mesh* rockBall;
};
extern ShooterResources g_shooterResources;

// The creature's hooks into the chain and the level start.
void InstallShooterLinks();
