#include "ResetModules.h"

#include <cstdlib>

#include "engine/framework/GameRandom.h"
#include "engine/fx/RandFloat.h"
#include "game/app/GameHooks.h"
#include "game/session/GameSession.h"
#include "game/session/SavedGame.h"
#include "game/chain/Gem.h"
#include "game/chain/GemResources.h"
#include "game/track/Path.h"
#include "game/chain/ChainController.h"
#include "game/editor/Editor.h"
#include "game/editor/ObjectSelectList.h"
#include "game/effects/DebrisExplosion.h"
#include "game/effects/EffectList.h"
#include "game/app/GameMusic.h"
#include "frontend/QuietScreens.h"
#include "frontend/ScreenFlow.h"
#include "game/flow/LevelFlowLink.h"
#include "game/flow/FrontEndLink.h"
#include "game/flow/LevelFlow.h"
#include "game/flow/MenuFlowLink.h"
#include "game/app/LevelFrame.h"
#include "game/shooter/Shooter.h"
#include "game/shooter/ShooterLink.h"
#include "game/shooter/WeaponShake.h"
#include "game/world/Arena.h"
#include "game/world/CameraMotion.h"
#include "game/world/LevelFiles.h"
#include "frontend/map/MapFlowLink.h"
#include "frontend/map/StageMap.h"

void ResetModules() {
  RenewModuleObject(g_session);
  RenewModuleObject(g_levelPath);
  g_chain.clear();
  g_flyingGems.SetSize(0);

  g_gemMesh = nullptr;
  for (Mesh*& m : g_gemLayerMeshes) m = nullptr;
  g_gemTopHeight = 0.0f;
  for (float& h : g_gemLayerHeights) h = 0.0f;
  g_shadowOffset = Vec3{0, 0, 0};
  g_gemTexture = g_rainbowTexture = g_shadowTexture = g_trailTexture = g_starTexture = nullptr;
  for (Texture*& t : g_bonusIcons) t = nullptr;
  g_shadowMesh = g_trailMesh = nullptr;
  g_pathMarker = g_pathSmallMarker = nullptr;
  // The creature's meshes and pictures belong to an earlier test's engine.
  g_shooterResources = ShooterResources{};

  SetRandFloatState(0x12345678u);
  SetGameRandHook(nullptr);
  std::srand(1);

  ResetGameHooks();

  // The chain in motion: the controller, the pop-up anchor, both effect
  // lists, the debris resources and the links to later modules.
  RenewModuleObject(g_chainController);
  g_popupX = g_popupY = 0.0f;
  for (float& c : g_popupColor) c = 0.0f;
  g_worldEffects.Clear();
  g_screenEffects.Clear();
  g_defaultDebrisKind = 0;
  g_debrisMesh = nullptr;
  for (Mesh*& m : g_debrisPieces) m = nullptr;
  g_debrisPieceCount = 0;
  for (Vec3& c : g_debrisCentres) c = Vec3{0, 0, 0};
  g_debrisTexture = nullptr;
  g_pfnAddBonusShots = nullptr;
  g_ppAimedGem = nullptr;
  g_pfnMusicObserver = nullptr;
  ResetLevelFlowLinks();
  ResetMenuFlowLinks();
  g_helpFromGame = 0;
  g_creditsY = 600.0f;
  g_congratsTime = 0.0f;
  g_borderSmokeTimer = 0.0f;
  g_pfnReloadSavedLevel = ReloadLoadedLevel;
  ResetFrontEndLinks();

  // Level play: the frame's own state and the fly-in's turn.
  g_mouseFloorPoint = Vec3{0, 0, 0};
  g_mouseMoved = 0;
  g_pauseDim = 0.0f;
  g_scoreCountTimer = 0.0f;
  g_debugLines = 0;
  g_flyInIndex = 0;

  // The world: the camera's scripted motion and its link to the weapons,
  // the editor marker and the road picture of a load.
  g_cameraMotion = CameraMotion{};
  g_weaponCameraLink = WeaponCameraLink{nullptr, nullptr, nullptr};
  g_arenaMarkerMesh = nullptr;
  g_roadSnapshot = nullptr;
  g_levelFromFiles = -1;
  g_levelEdited = 0;
  g_pickedGoalsLevel = -1;

  // The editor: its object list, new-object point and marker switch.
  RenewModuleObject(g_objectSelectList);
  g_newObjectPoint = Vec3{0, 0, 0};
  g_showPathMarkers = 1;

  // The stage map and its links to the level flow and the shop.
  RenewModuleObject(g_stageMap);
  ResetMapFlowLinks();
}
