#include "ResetModules.h"

#include <cstdlib>

#include "engine/framework/GameRandom.h"
#include "engine/fx/RandFloat.h"
#include "game/GameHooks.h"
#include "game/GameSession.h"
#include "game/Gem.h"
#include "game/GemResources.h"
#include "game/Path.h"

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

  SetRandFloatState(0x12345678u);
  SetGameRandHook(nullptr);
  std::srand(1);

  ResetGameHooks();
}
