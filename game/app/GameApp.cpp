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
#include "engine/render/SpriteScope.h"
#include "engine/ui/UiFileChooser.h"
#include "engine/ui/UiManager.h"
#include "frontend/PlayerScreens.h"
#include "frontend/Records.h"
#include "frontend/map/StageMapStartup.h"
#include "frontend/Splash.h"
#include "frontend/shop/ShopFlow.h"
#include "game/chain/ChainController.h"
#include "game/editor/Editor.h"
#include "game/hud/OverlayState.h"
#include "game/effects/DebrisExplosion.h"
#include "game/app/EditorConfig.h"
#include "game/app/GameFonts.h"
#include "game/session/GameSession.h"
#include "game/session/SavedGame.h"
#include "game/chain/GemResources.h"
#include "game/flow/LevelFlow.h"
#include "game/track/Path.h"
#include "game/shooter/Shooter.h"
#include "game/session/SkillTable.h"
#include "game/world/CameraMotion.h"

GameApp g_gameApp;

namespace {
// The menu scene behind the main menu, and its snow period.
float g_snowTimer = 0.0f;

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
// needs the module loaded). A required file that is missing posts the quit
// message: nothing after that step runs.
int GameApp::Init() {
  Engine* e = m_pEngine;
  LogStartDate();
  SetCursorVisible(false);
  InstallPlayerAndSplashLinks();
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
  if (QuitPosted()) return 1;
  g_splash.Load();
  g_uiManager.LoadButtonImages();
  LoadHudPictures();

  // World objects.
  m_arena.Load();
  if (QuitPosted()) return 1;
  m_arena.LoadPrefabs();
  if (QuitPosted()) return 1;
  m_background.Init();
  if (QuitPosted()) return 1;
  g_session.ResetProfile();
  g_shooter.Init();
  InstallWeaponCameraLink();
  if (QuitPosted()) return 1;
  g_levelPath.LoadMarkers();
  if (QuitPosted()) return 1;
  LoadGemResources();
  if (QuitPosted()) return 1;
  g_chainController.Reset();

  // step 13: the editor's mouse point and marker switch; its file dialogs
  // are drawn in the game window.
  g_showPathMarkers = 1;
  SetFileChooser(&RunFileChooser);
  g_pfnDrawEditorInfo = &DrawEditorInfo;
  g_levelPath.m_selected = 0;
  g_session.m_level = 1;

  RunScriptFile("effects\\effects.lua");
  LoadSkillFile();
  InitEffectResources();
  if (QuitPosted()) return 1;
  // The stage map's paths ("ui\map.pts") and its towers' places.
  LoadStageMap();
  LoadResultPictures();

  // The volumes from the settings, written back as they are applied.
  g_sound.SetSampleVolume(m_config.soundVolume);
  g_sound.SetMusicVolume(m_config.musicVolume);
  m_config.Save();

  // step 21: the text tables (shop and credits, not built yet)
  InstallSavedGameLinks();
  g_session.LoadCurrentPlayer();
  // A missing records file is made with the default tables.
  g_records.Load(0);
  g_sound.LoadMusic("music//tovask.mo3");
  // step 25: the version line (no version file made yet)
  // step 26: the main menu (front end, not built yet); its music already plays
  g_sound.PlayMusic(79);
  // The menu scene with the camera swaying over it; the menus come later.
  g_session.m_level = kMenuSceneLevel;
  LoadLevel();
  e->m_pCamera->SetElevation(40.0f);
  g_cameraMotion.StartSway();
  ShowPlayerCreateFirstWhenNoPlayers();
  InstallLevelFlowLinks();
  InstallStageMapLinks();
  InstallShopLinks();
  g_gameLog.Start(true);
  return 0;
}

// The main menu's frame: the menu scene swaying behind it.
int GameApp::Update(float dt) {
  Engine* e = m_pEngine;
  if (!e) return 0;
  if (e->m_pCamera) e->m_pCamera->Update();
  m_arena.Update(dt);
  g_cameraMotion.Update(dt);
  if (g_session.m_level == kMenuSceneLevel) {
    g_snowTimer -= dt;
    if (g_snowTimer < 0.0f) {
      g_snowTimer = 0.1f;
      e->m_efCursor.Set(0.0f, 2.8f, 0.0f);
      CallScript("EF_Snow");
    }
  }
  e->UpdateEmitters3D(dt);
  e->UpdateEmitters2D(dt);
  if (e->BeginFrame() != 1) return 0;
  e->SetColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  m_background.Draw();
  m_arena.Draw();
  m_arena.DrawObjects();
  e->SetState(ES_LIGHT0, 0);
  e->SetState(ES_TEXTURE, 1);
  e->SetRenderMode(ES_ADDITIVE);
  e->RenderEmitters3D();
  e->SetRenderMode(ES_ADDITIVE);
  e->RenderEmitters2D();
  e->SetColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  {
    // The 2D layer: the screen and its dialog, the splash over everything.
    SpriteScope sprites(e);
    e->SetSpriteDepth(0.0f);
    g_uiManager.DrawScreen();
    g_uiManager.DrawDialog();
    g_splash.Play(dt);
  }
  e->EndFrame();
  return 0;
}

int GameApp::Shutdown() {
  g_gameLog.PrintfRaw("- EXIT GAME (last level time=%.0f secs)", static_cast<double>(g_session.m_levelTime));
  g_splash.Stop();
  // step 2: save a running level (not built yet)
  ReleaseHudPictures();
  m_arena.Clear();
  WriteEditorConfig();
  return 0;
}

void GameApp::OnActivate(bool active) {
  if (active)
    g_sound.Resume();
  else
    g_sound.Pause();
}
