/*
 * Runs the creature from frame to frame: its aim, ball colours, reload, blink, shots and saved
 * record. Update advances the timers, weapons and projectiles. A left press either copies a new
 * flying gem into g_flyingGems or goes to FireWeapon, depending on m_mode. Shots start from the
 * launch point and direction that UpdateDirections last stored, so it has to follow TurnTowards
 * before a new aim counts. Init loads the resources and installs the links the chain uses. Saving
 * and loading share one field list, and FromWords checks a record before taking it over.
 */
#include "game/shooter/Shooter.h"

#include <cmath>
#include <cstring>

#include "engine/framework/GameRandom.h"
#include "frontend/BinaryFields.h"
#include "engine/framework/MouseEvent.h"
#include "engine/framework/SoundId.h"
#include "engine/framework/TiledPicture.h"
#include "engine/fx/RandFloat.h"
#include "engine/render/Engine.h"
#include "game/app/GameHooks.h"
#include "game/session/GameSession.h"
#include "game/chain/Gem.h"
#include "game/chain/GemColors.h"
#include "game/shooter/ShooterLink.h"
#include "game/chain/Sparkle.h"

Shooter g_shooter;
ShooterResources g_shooterResources;
// The glint on the creature's ball and the backdrop of the weapon rows.
Sparkle g_shooterSparkle;
TiledPicture g_itemBasePicture;

namespace {

const float kUnit = 0.02f;           // the creature's own length unit
// 15 units of 0.02 put the launch point 0.3 ahead of the creature's centre.
const float kLaunchAhead = 15 * kUnit;
const float kShotSpeed = 5.0f;
// With Eagle Eye on, a gem flies at 5.0 * 1.6 = 8 world units per second.
const float kEagleEyeSpeedFactor = 1.6f;
const float kRadPerDeg = 0.01745329f;
const float kDegPerRad = 57.29578f;
const int kLastBallFrame = 30;

// Without an engine both loaders give null, so Init can still run and set the rest of the state.
Mesh* LoadMesh(const char* path, float scale) { return g_pEngine ? g_pEngine->LoadMesh(path, scale, 0) : nullptr; }
Texture* LoadTexture(const char* path) { return g_pEngine ? g_pEngine->LoadTexture(path, 5, 0) : nullptr; }
// Clears the caller's own pointer, so giving the same texture back twice deletes it once.
void GiveBack(Texture*& t) {
  if (t && g_pEngine) g_pEngine->DeleteTexture(t);
  t = nullptr;
}

void AddBonusShotsLink(int kind, int shots) { g_shooter.AddBonusShots(kind, shots); }
void ResetWeaponModeLink() { g_shooter.m_mode = WM_NORMAL; }

// The range test comes first because it guards the index into the ten colour counts.
bool PresentColor(int c) { return c >= 0 && c < 10 && g_session.m_colorGemCount[c] >= 1; }

}  // namespace

// Passes out the address of m_pAimedGem itself, so ForgetAimedGem can clear the creature's pointer
// without knowing the class.
void InstallShooterLinks() {
  g_pfnAddBonusShots = &AddBonusShotsLink;
  g_ppAimedGem = &g_shooter.m_pAimedGem;
  g_pfnResetWeaponMode = &ResetWeaponModeLink;
}

// Everything else is set by Init and ResetLevelState.
Shooter::Shooter() { m_projectiles.SetSize(0); }

void Shooter::Init() {
  InstallShooterLinks();
  m_ballFrameTimer = 0.0f;
  m_ballFrame = static_cast<int>(RandFloat() * 30.0f);
  m_heldBallRot = Vec3{0, 0, 0};
  m_fireTrailTimer = 0.0f;
  m_iceTrailTimer = 0.0f;
  m_spare3 = 0;

  ShooterResources& r = g_shooterResources;
  r.rockBall = LoadMesh("effects\\ball.mkf", 0.02f);
  r.gunMoving = LoadMesh("gfx\\gun_2.mkf", 0.013f);
  r.gunFixed = LoadMesh("gfx\\gun_1.mkf", 0.013f);
  r.gunTexture = LoadTexture("gfx\\rockgun1c.jpg");
  m_pProjectileMesh = LoadMesh("effects\\ball.mkf", 0.104f);
  m_pFireballTexture = LoadTexture("effects\\fireball.jpg");
  r.body = LoadMesh("gfx\\objects\\glimmock.mkf", 0.013f);
  r.eyesMesh = LoadMesh("gfx\\objects\\glim_eyes.mkf", 0.013f);
  r.base = LoadMesh("gfx\\objects\\glim_base.mkf", 0.014f);
  r.backGem = LoadMesh("gfx\\objects\\glim_gem.mkf", 0.013f);
  // Null before SetSkin runs, because SetSkin gives back whatever these pointers hold.
  r.skin = nullptr;
  for (Texture*& t : r.eyes) t = nullptr;
  // No real skin number, so the SetSkin call below cannot return early and does load the textures.
  m_skin = -1;
  SetSkin(g_session.m_profile.m_selectedSkin);
  r.baseTexture = LoadTexture("gfx\\player\\glim_base.jpg");

  g_session.m_playerX = 1.0f;
  g_session.m_playerZ = 1.0f;
  m_pos = Vec3{0.02f, 0.0f, 0.02f};
  m_rot = Vec3{0, 0, 0};

  const int colors = g_session.m_colorCount;
  // Drawn from all the level's colours, whether or not they are on the chain; Update later
  // replaces one that is absent. The test avoids a modulo by zero.
  m_ballColor = colors > 0 ? GameRand() % colors : 0;
  m_nextColor = colors > 0 ? GameRand() % colors : 0;

  ResetLevelState();
  m_ballRot = Vec3{0, 0, 0};
  if (g_pEngine) g_itemBasePicture.Load("gfx\\item_base.png");
}

void Shooter::SetSkin(int skin) {
  if (skin == m_skin) return;
  m_skin = skin;
  ShooterResources& r = g_shooterResources;
  GiveBack(r.skin);
  for (Texture*& t : r.eyes) GiveBack(t);
  char path[64];
  // Skin 3 gives skins\03\skin_03.png; the three eye pictures follow the same pattern, in the
  // order m_eyeFrame indexes them.
  std::snprintf(path, sizeof path, "skins\\%02d\\skin_%02d.png", skin, skin);
  r.skin = LoadTexture(path);
  std::snprintf(path, sizeof path, "skins\\%02d\\eye_%02d.png", skin, skin);
  r.eyes[0] = LoadTexture(path);
  std::snprintf(path, sizeof path, "skins\\%02d\\eye_%02db.png", skin, skin);
  r.eyes[1] = LoadTexture(path);
  std::snprintf(path, sizeof path, "skins\\%02d\\eye_%02dc.png", skin, skin);
  r.eyes[2] = LoadTexture(path);
}

// Negative timers count as run out: the first shot needs no wait and the first Update draws a new
// blink delay. The ball colours, the weapon mode and the projectiles in flight are left alone.
void Shooter::ResetLevelState() {
  m_aimDistance = 10.0f;
  m_blinkTimer = -1.0f;
  m_reloadTimer = -1.0f;
  m_reloadTime = 0.2f;
  m_spare1 = 0;
  m_recoil = 0.0f;
  m_bonusStackCount = 0;
  m_hintOn = 0;
}

// Lists the colours that still have gems and picks one entry, so a colour's gem count does not
// change its chance. Counts of 4, 0 and 2 give the list 0, 2. With no gems at all the result is
// colour 0.
int Shooter::PickBallColor() {
  int present[10];
  int count = 0;
  const int colors = g_session.m_colorCount < 10 ? g_session.m_colorCount : 10;
  for (int c = 0; c < colors; ++c)
    if (g_session.m_colorGemCount[c] > 0) present[count++] = c;
  if (count == 0) return 0;
  return present[GameRand() % count];
}

void Shooter::NextBall() {
  m_ballColor = m_nextColor;
  m_nextColor = PickBallColor();
}

void Shooter::SwapBalls() {
  int t = m_ballColor;
  m_ballColor = m_nextColor;
  m_nextColor = t;
}

// Yaw 0 looks along +x and yaw 90 along -z, hence the minus on z. UpdateDirections uses the same
// convention, and the two must change together.
void Shooter::TurnTowards(const Vec3& floorPoint) {
  m_rot.y = std::atan2(-(floorPoint.z - m_pos.z), floorPoint.x - m_pos.x) * kDegPerRad;
}

// At yaw 0 the aim is (1, 0, 0) and the side (0, 0, 1). The launch height is m_ballHeight, which
// Update sets.
void Shooter::UpdateDirections() {
  const float y = m_rot.y * kRadPerDeg;
  m_side = Vec3{std::sin(y), 0.0f, std::cos(y)};
  m_aimDir = Vec3{std::cos(y), 0.0f, -std::sin(y)};
  m_launchPoint = Vec3{m_pos.x + m_aimDir.x * kLaunchAhead, m_ballHeight, m_pos.z + m_aimDir.z * kLaunchAhead};
}

void Shooter::Update(float dt) {
  if (m_hintOn) {
    m_hintTimer -= dt;
    if (m_hintTimer < 0.0f) m_hintOn = 0;
  }

  m_ballFrameTimer -= dt;
  if (m_ballFrameTimer < 0.0f) {
    // The timer restarts instead of carrying the remainder, so a long frame still advances the
    // picture by one step. The 31 pictures take at least 1.24 s.
    m_ballFrameTimer = 0.04f;
    if (++m_ballFrame > kLastBallFrame) m_ballFrame = 0;
  }

  if (m_mode == WM_RAINBOW)
    m_ballRot.y += 300.0f * dt;
  else
    m_ballRot.y = m_rot.y;

  m_ballHeight = 0.07f;
  m_blinkTimer -= dt;
  // The last 0.15 s of the countdown are the blink: half closed, closed, half closed, 0.05 s each.
  // The tests must run from the smallest limit up, or the first would swallow the others.
  if (m_blinkTimer < 0.0f) {
    m_blinkTimer = 3.0f + 5.0f * RandFloat();
  } else if (m_blinkTimer < 0.05f) {
    m_eyeFrame = 1;
  } else if (m_blinkTimer < 0.1f) {
    m_eyeFrame = 2;
  } else if (m_blinkTimer < 0.15f) {
    m_eyeFrame = 1;
  } else {
    m_eyeFrame = 0;
  }

  g_shooterSparkle.Update(dt);
  UpdateWeapons(dt);

  if (m_reloadTimer > 0.0f) m_reloadTimer -= dt;

  // A new ball always has a colour that is still on the chain.
  if (!g_chain.empty()) {
    // A loaded ball also changes colour here once the last gem of its colour is gone. An empty
    // chain is skipped because PickBallColor would then turn both balls to colour 0.
    if (!PresentColor(m_ballColor)) m_ballColor = PickBallColor();
    if (!PresentColor(m_nextColor)) m_nextColor = PickBallColor();
  }

  if (m_ballRot.y > 360.0f) m_ballRot.y -= 360.0f;

  for (int i = 0; i < m_projectiles.GetSize(); ++i) m_projectiles[i].Update(dt);
  for (int i = 0; i < m_projectiles.GetSize(); ++i)
    if (!m_projectiles[i].m_alive) {
      // Removal shifts the later entries down, so the loop stops after one. Further finished
      // projectiles go in the following frames, one per frame.
      m_projectiles.RemoveAt(i, 1);
      break;
    }
}

// Does not test the reload itself; OnMouse does that for normal shots. Restarting the timer also
// makes Render draw the new ball 0.24 behind the launch point and slide it forward.
void Shooter::ShootGem(int rainbow) {
  m_reloadTimer = m_reloadTime;
  const float speed = g_session.m_eagleEyeOn ? kShotSpeed * kEagleEyeSpeedFactor : kShotSpeed;

  Gem shot;
  shot.Init();
  shot.m_flying = 1;
  shot.m_rainbow = rainbow;
  shot.m_pos = m_launchPoint;
  shot.m_rot = m_ballRot;
  shot.m_colors[0] = m_ballColor;
  if (m_ballColor >= 0 && m_ballColor < kGemColorRows) shot.SetLayerColor(0);
  shot.m_velocity = Vec3{m_aimDir.x * speed, m_aimDir.y * speed, m_aimDir.z * speed};
  // This equals the yaw plus 180 degrees, up to a full turn: aiming along +x (yaw 0) gives 90 + 90
  // = 180.
  shot.m_heading = std::atan2(m_aimDir.x, m_aimDir.z) * kDegPerRad + 90.0f;
  shot.m_sparkleOn = 0;
  shot.m_touchedCount = 0;
  const float reserved[5] = {kUnit, m_aimDir.x, m_aimDir.y, m_aimDir.z, speed};
  std::memcpy(shot.m_unused5, reserved, sizeof reserved);
  g_session.m_lastShotX = m_launchPoint.x;
  g_session.m_lastShotZ = m_launchPoint.z;

  const int n = g_flyingGems.GetSize();
  g_flyingGems.SetSize(n + 1);
  g_flyingGems[n] = shot;

  // Must come after the shot has taken m_ballColor, since this moves the next colour into its
  // place.
  NextBall();
  PlayGameSound(SND_FIRE);
}

void Shooter::OnMouse(int event, int, int) {
  switch (event) {
    case MOUSE_RBUTTON_DOWN:
      SwapBalls();
      break;
    case MOUSE_LBUTTON_DOWN:
      // Set in every mode, even for a press that the reload turns down.
      m_fireHeld = 1;
      if (m_mode == WM_NORMAL) {
        // A press during the reload does nothing and is not kept.
        if (m_reloadTimer <= 0.0f) ShootGem(0);
      } else {
        FireWeapon();
      }
      break;
    case MOUSE_LBUTTON_UP:
      m_fireHeld = 0;
      break;
    default:
      break;
  }
}

namespace {
const int kShooterRecordBytes = 4 * kShooterRecordWords;
}  // namespace

// Uses the same bytes as Save, so the words and the file record cannot drift apart in layout.
void Shooter::ToWords(int32_t out[kShooterRecordWords]) const {
  unsigned char bytes[kShooterRecordBytes];
  WriteFields(*this, bytes);
  for (int k = 0; k < kShooterRecordWords; ++k) out[k] = GetInt32(bytes + 4 * k);
}

bool Shooter::FromWords(const int32_t in[kShooterRecordWords]) {
  unsigned char bytes[kShooterRecordBytes];
  for (int k = 0; k < kShooterRecordWords; ++k) PutInt32(bytes + 4 * k, in[k]);
  // A spare reads the record first so a refused one changes nothing.
  // Colours, the eye frame, the mode and the stack count index tables.
  Shooter spare;
  ReadFields(spare, bytes);
  auto valid = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
  if (!valid(spare.m_ballColor, 0, kGemColorRows - 1) || !valid(spare.m_nextColor, 0, kGemColorRows - 1) ||
      !valid(spare.m_eyeFrame, 0, 2) || !valid(spare.m_mode, WM_NORMAL, WM_RAINBOW) ||
      !valid(spare.m_bonusStackCount, 0, kBonusStackSize))
    return false;
  // Every float finite and within what play makes of it (positions on the
  // arena, timers of seconds), so no NaN or huge value reaches the int
  // conversions of aiming and shots.
  const float floats[] = {spare.m_pos.x,          spare.m_pos.y,          spare.m_pos.z,
                          spare.m_aimDistance,    spare.m_launchPoint.x,  spare.m_launchPoint.y,
                          spare.m_launchPoint.z,  spare.m_reloadTimer,    spare.m_ballHeight,
                          spare.m_blinkTimer,     spare.m_reloadTime,     spare.m_fireTrailTimer,
                          spare.m_iceTrailTimer,  spare.m_beamFlash,      spare.m_rockTimer,
                          spare.m_rockInterval,   spare.m_recoil,         spare.m_rockGunFade};
  for (float v : floats)
    if (!std::isfinite(v) || std::fabs(v) > kShooterRecordMaxFloat) return false;
  // The stack: known kinds, and counts that taking shots off cannot wrap.
  for (int e = 0; e < kBonusStackSize; ++e) {
    const int bonus = spare.m_bonusStack[e].bonus, shots = spare.m_bonusStack[e].shots;
    if (shots < -kMaxBonusShots || shots > kMaxBonusShots) return false;
    // Shot counts are checked in all eight entries, kinds only in those in use. With a stack count
    // of 2, entries 2 to 7 may hold any kind.
    if (e < spare.m_bonusStackCount && !valid(bonus, 0, kGemBonusKinds - 1)) return false;
  }
  ReadFields(*this, bytes);
  return true;
}

bool Shooter::Save(FILE* f) const {
  unsigned char bytes[kShooterRecordBytes];
  WriteFields(*this, bytes);
  // The record is written as one item of 176 bytes, so a partial write returns 0 and counts as
  // failure.
  return std::fwrite(bytes, kShooterRecordBytes, 1, f) == 1;
}

// Projectiles are not in the record, so those in flight are dropped first, and they stay dropped
// when the read or the check fails.
bool Shooter::Load(FILE* f) {
  m_projectiles.SetSize(0);
  unsigned char bytes[kShooterRecordBytes];
  if (std::fread(bytes, kShooterRecordBytes, 1, f) != 1) return false;
  int32_t words[kShooterRecordWords];
  for (int k = 0; k < kShooterRecordWords; ++k) words[k] = GetInt32(bytes + 4 * k);
  return FromWords(words);
}
