/*
 * Defines the storage for the shared gem assets and heights. All of it starts null or zero, so
 * drawing and layer drops need loading first.
 */
#include "game/chain/GemResources.h"


Mesh* g_gemMesh = nullptr;
Mesh* g_gemLayerMeshes[3] = {};
float g_gemTopHeight = 0.0f;
float g_gemLayerHeights[3] = {};
Vec3 g_shadowOffset = {0.0f, 0.0f, 0.0f};
Texture* g_gemTexture = nullptr;
Texture* g_rainbowTexture = nullptr;
Texture* g_shadowTexture = nullptr;
Texture* g_trailTexture = nullptr;
Texture* g_starTexture = nullptr;
Texture* g_bonusIcons[kBonusIconCount] = {};
Mesh* g_shadowMesh = nullptr;
Mesh* g_trailMesh = nullptr;

