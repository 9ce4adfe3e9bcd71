#include "game/app/GameApp.h"

#include <cstdint>
#include <cstdio>
#include <ctime>

#include "engine/framework/FileUtil.h"
#include "engine/framework/Log.h"
#include "engine/framework/Sound.h"
#include "engine/framework/SoundId.h"
#include "engine/framework/String.h"
#include "engine/framework/TiledPicture.h"
#include "engine/fx/EffectScript.h"
#include "engine/fx/Emitter2D.h"
#include "engine/fx/Emitter3D.h"
#include "engine/render/Camera.h"
#include "engine/render/Engine.h"
#include "engine/render/MatrixStack.h"
#include "engine/ui/UiManager.h"
#include "frontend/Records.h"
#include "game/chain/ChainController.h"
#include "game/effects/DebrisExplosion.h"
#include "game/app/EditorConfig.h"
#include "game/app/GameFonts.h"
#include "game/session/GameSession.h"
#include "game/chain/Gem.h"
#include "game/chain/GemResources.h"
#include "game/track/Path.h"
#include "game/shooter/Shooter.h"
#include "game/session/SkillTable.h"

GameApp g_gameApp;

namespace {
// Shown until the menus draw the screen: the generated test card.
TiledPicture g_startPicture;
const char kStartPicture[] = "gfx\\testcard.png";

// Until the menus come: a row of gems across the lower part of the test card,
// drawn with the level's own gem passes, so a start shows the game's look.
const int kShowcaseGems = 7;
Gem g_showcase[kShowcaseGems];

void MakeShowcase() {
  const float kSpacing = 0.26f;
  for (int i = 0; i < kShowcaseGems; ++i) {
    Gem& g = g_showcase[i];
    g.Init();
    g.m_layers = 0;
    g.m_colors[g.m_layers++] = i % kMaxPlayColors;
    if (i % 3 == 1) g.m_colors[g.m_layers++] = (i + 3) % kMaxPlayColors;  // a stacked one now and then
    g.SetAllLayerColors();
    g.m_rainbow = i == kShowcaseGems - 1;
    g.m_segment = 2;  // on a track, not in the hole
    g.m_pathX = (i - (kShowcaseGems - 1) * 0.5f) * kSpacing;
    g.m_pathZ = 0.0f;
    g.m_rot.y = i * 40.0f;
  }
}

void DrawShowcase(Engine* e, float dt) {
  MatrixStack::MatrixMode(MM_MODELVIEW);
  MatrixStack::LoadIdentity();
  MatrixStack::Translate(0.0f, -0.62f, -3.2f);
  MatrixStack::RotateX(25.0f);
  e->SetDefaultLighting(0);
  for (Gem& g : g_showcase) {
    g.m_rot.y += 30.0f * dt;
    g.SetDrawPosition();
  }
  Gem::BeginDraw();
  for (Gem& g : g_showcase) g.Draw();
  Gem::SetLight();
  Gem::BeginShadows();
  for (Gem& g : g_showcase) {
    g.SetDrawPosition();
    g.DrawShadow();
  }
}

// The level camera every level starts from.
const float kCameraFov = 35.0f;
const float kCameraElevation = 50.0f;
const float kCameraAzimuth = -30.0f;
const float kCameraDistance = -6.2f;

void LogStartDate() {
  time_t now = time(nullptr);
  struct tm t;
  localtime_r(&now, &t);
  g_log.Printf("DATE: %d.%d.%d  %d:%d:%d\n", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
               t.tm_sec);
}

}  // namespace

GameApp::GameApp() {}
GameApp::~GameApp() {}

// The one-time start-up, in its fixed order: each step relies on those
// before it (the creature reads the default profile's skin, the menu music
// needs the module loaded).
int GameApp::Init() {
  Engine* e = m_pEngine;
  LogStartDate();
  SetCursorVisible(false);
  // step 3: clear the debug lines (the level render, not built yet)

  g_sound.Init(m_hWnd);
  g_sound.LoadSounds(kSoundFileNames, kSoundIdCount, "sounds\\");

  // Camera and lights.
  m_nScreenWidth = e->m_width;
  m_nScreenHeight = e->m_height;
  const float origin[2] = {0.0f, 0.0f};
  e->m_pCamera->FollowPoint(origin);
  e->SetColor(EC_CLEAR, 0.0f, 0.0f, 0.2f, 0.0f);
  e->SetColor(EC_VERTEX, 1.0f, 1.0f, 1.0f, 1.0f);
  e->SetDefaultLighting(0);
  e->m_pCamera->SetMode(CAM_GAME);

  g_session.m_cameraFov = kCameraFov;
  g_session.m_cameraA = kCameraElevation;
  g_session.m_cameraB = kCameraAzimuth;
  g_session.m_cameraC = kCameraDistance;
  e->SetFieldOfView(kCameraFov);
  e->m_pCamera->SetElevation(kCameraElevation);
  e->m_pCamera->SetAzimuth(kCameraAzimuth);
  e->m_pCamera->SetDistance(kCameraDistance);

  // Both particle pools draw from the one particle picture; 3D particles end
  // at the floor, and box emissions fill a gem-sized box.
  Texture* particles = e->LoadTexture("effects\\particles.png", 5, 0);
  e->m_pEmitter3d->Init(4000, particles);
  e->m_pEmitter3d->m_floor = 0.0f;
  e->m_pEmitter3d->SetBox(Vec3{0.24f, 0.16f, 0.24f});
  e->m_pEmitter2d->Init(4000, particles);

  LoadGameFonts(e);
  // step 9: the splash (front end, not built yet)
  g_uiManager.LoadButtonImages();
  // step 11: the HUD pictures (in-level overlay, not built yet)

  // World objects.
  // step 12: the arena, its prefab list and the background (not built yet)
  g_session.ResetProfile();
  g_shooter.Init();
  g_levelPath.LoadMarkers();
  LoadGemResources();
  g_chainController.Reset();

  // step 13: the editor's mouse point and marker switch (editor, not built yet)
  g_levelPath.m_selected = 0;
  g_session.m_level = 1;

  RunScriptFile("effects\\effects.lua");
  LoadSkillFile();
  InitEffectResources();
  // step 17: the stage-map paths (stage map, not built yet)
  // step 18: the stage map's tower positions (stage map, not built yet)
  // step 19: the result-panel pictures (level-complete panel, not built yet)

  // The volumes from the settings, written back as they are applied.
  g_sound.SetSampleVolume(m_config.soundVolume);
  g_sound.SetMusicVolume(m_config.musicVolume);
  m_config.Save();

  // step 21: the text tables (shop and credits, not built yet)
  // step 22: the current player (players, not built yet)
  // A missing records file is made with the default tables.
  g_records.Load(0);
  g_sound.LoadMusic("music//tovask.mo3");
  // step 25: the version line (no version file made yet)
  // step 26: the main menu (front end, not built yet); its music already plays
  g_sound.PlayMusic(79);
  // step 27: the first-player screen when there is no player (not built yet)
  g_gameLog.Start(true);

  if (FileExists(kStartPicture)) g_startPicture.Load(kStartPicture);
  MakeShowcase();
  return 0;
}

int GameApp::Update(float dt) {
  if (m_pEngine && m_pEngine->BeginFrame() == 1) {
    m_pEngine->ClearToColor(0.0f, 0.0f, 0.2f);
    // The gems' passes leave their shadow colour set: the card is drawn white.
    m_pEngine->SetColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    m_pEngine->BeginSprites(0);
    g_startPicture.Draw(0.0f, 0.0f);
    m_pEngine->FlushSprites(0);
    DrawShowcase(m_pEngine, dt);
    m_pEngine->EndFrame();
  }
  return 0;
}

int GameApp::Shutdown() {
  g_gameLog.PrintfRaw("- EXIT GAME (last level time=%.0f secs)", static_cast<double>(g_session.m_levelTime));
  // step 2: stop the splash, or save a running level (not built yet)
  // step 3: the HUD pictures (in-level overlay, not built yet)
  g_startPicture.Release();
  // step 4: clear the arena (not built yet)
  WriteEditorConfig();
  return 0;
}

void GameApp::OnActivate(bool active) {
  if (active)
    g_sound.Resume();
  else
    g_sound.Pause();
}
