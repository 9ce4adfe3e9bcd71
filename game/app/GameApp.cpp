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
#include "engine/ui/TextLines.h"
#include "frontend/PlayerScreens.h"
#include "frontend/QuietScreens.h"
#include "frontend/Records.h"
#include "frontend/ScreenFlow.h"
#include "frontend/map/StageMapStartup.h"
#include "frontend/shop/ShopFlow.h"
#include "game/app/GameState.h"
#include "game/app/InputState.h"
#include "game/app/LevelFrame.h"
#include "game/flow/FrontEndLink.h"
#include "game/flow/MenuFlowLink.h"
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
#include "platform/Paths.h"
#include "platform/SafeFile.h"

GameApp g_gameApp;

namespace {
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

namespace {
// The first line of the version file, empty when there is none.
void ReadVersionText() {
  FILE* f = std::fopen(ResolvePath("data\\version.txt").c_str(), "rt");
  if (!f) return;
  g_session.m_versionText.ReadLine(f);
  std::fclose(f);
}
}  // namespace

// The one-time start-up, in its fixed order: each step relies on those
// before it (the creature reads the default profile's skin, the menu music
// needs the module loaded). A required file that is missing posts the quit
// message: nothing after that step runs.
int GameApp::Init() {
  Engine* e = m_pEngine;
  LogStartDate();
  SetCursorVisible(false);
  InstallPlayerAndSplashLinks();
  g_debugLines = 0;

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
  if (QuitPosted()) return 1;

  // No font is drawn with unless the whole list loaded.
  LoadGameFonts(e);
  if (QuitPosted()) return 1;
  if (g_pfnSplashLoad) g_pfnSplashLoad();
  if (QuitPosted()) return 1;
  g_uiManager.LoadButtonImages();
  if (QuitPosted()) return 1;
  LoadHudPictures();
  if (QuitPosted()) return 1;

  // World objects.
  m_arena.Load();
  if (QuitPosted()) return 1;
  m_arena.LoadPrefabs();
  if (QuitPosted()) return 1;
  m_background.Init();
  if (QuitPosted()) return 1;
  g_session.ResetProfile();
  g_shooter.Init();
  if (QuitPosted()) return 1;
  InstallWeaponCameraLink();
  if (QuitPosted()) return 1;
  g_levelPath.LoadMarkers();
  if (QuitPosted()) return 1;
  LoadGemResources();
  if (QuitPosted()) return 1;
  g_chainController.Reset();

  g_mouseFloorPoint.Set(2.0f, 0.0f, 0.0f);
  g_levelPath.m_selected = 0;
  g_showPathMarkers = 1;
  // The editor's file dialogs are drawn in the game window.
  SetFileChooser(&RunFileChooser);
  g_pfnDrawEditorInfo = &DrawEditorInfo;
  g_session.m_level = 1;

  RunScriptFile("effects\\effects.lua");
  if (QuitPosted()) return 1;
  LoadSkillFile();
  if (QuitPosted()) return 1;
  InitEffectResources();
  if (QuitPosted()) return 1;
  // The stage map's paths ("ui\map.pts") and its tower positions.
  LoadStageMap();
  if (QuitPosted()) return 1;
  LoadResultPictures();
  if (QuitPosted()) return 1;

  // The volumes from the settings, written back as they are applied.
  OnVolumeChanged();

  LoadTextLines(&g_session.m_skinDescriptions, "skins//skinDesc.txt", 3);
  LoadTextLines(&g_session.m_itemStrings, "data//strings.txt", 3);
  LoadTextLines(&g_session.m_skinNames, "skins//skinNames.txt", 3);
  LoadTextLines(&g_creditsLines, "data//credits.txt", 0);
  LoadTextLines(&g_session.m_bonusDescriptions, "data//powerupItems.txt", 3);
  InstallSavedGameLinks();
  g_session.LoadCurrentPlayer();
  if (QuitPosted()) return 1;
  // A missing records file is made with the default tables.
  g_records.Load(0);
  g_sound.LoadMusic("music//tovask.mo3");
  if (QuitPosted()) return 1;
  ReadVersionText();
  InstallHighscoreScreenUi();
  InstallLevelFlowLinks();
  InstallStageMapLinks();
  InstallShopLinks();
  InstallMenuLinks();
  GoToMainMenu();
  if (QuitPosted()) return 1;
  ShowPlayerCreateFirstWhenNoPlayers();
  g_gameLog.Start(true);
  return 0;
}

// Each state's handler updates and draws its whole frame.
int GameApp::Update(float dt) {
  if (!m_pEngine) return 0;
  switch (g_session.m_gameState) {
    case GS_LEVEL: UpdateLevel(dt); break;
    case GS_STAGE_MAP:
      if (g_pfnStageMapUpdate)
        g_pfnStageMapUpdate(dt);
      else
        UpdateHelp(dt);  // the quiet frame until the stage map draws its own
      break;
    case GS_MAIN_MENU: UpdateMainMenu(dt); break;
    case GS_SHOP: RunShopUpdate(dt); break;
    case GS_HELP: UpdateHelp(dt); break;
    case GS_CREDITS: UpdateCredits(dt); break;
    case GS_CONGRATULATIONS: UpdateCongratulations(dt); break;
    case GS_CHALLENGE_RESULTS: UpdateChallengeResults(dt); break;
    default: break;
  }
  return 0;
}

int GameApp::Shutdown() {
  GameSession& s = g_session;
  g_gameLog.PrintfRaw("- EXIT GAME (last level time=%.0f secs)", static_cast<double>(s.m_levelTime));
  if (SplashActive()) {
    if (g_pfnSplashStop) g_pfnSplashStop();
  } else if (s.m_gameState == GS_LEVEL && !s.m_gameOver && !s.m_levelComplete && !s.m_losing) {
    RunSaveGame();
  }
  ReleaseHudPictures();
  m_arena.Clear();
  WriteEditorConfig();
  return 0;
}

// Losing the focus pauses the output; in level play the paused, dimmed
// level stays on the screen until the window comes back.
void GameApp::OnActivate(bool active) {
  if (active) {
    g_sound.Resume();
    return;
  }
  g_sound.Pause();
  if (g_session.m_gameState != GS_LEVEL) {
    PauseGame(0);
    return;
  }
  if (g_session.m_paused == 0) PauseGame(1);
  g_pauseDim = 0.5f;
  if (m_pEngine) RenderLevel();  // draws nothing when the frame is refused
}
