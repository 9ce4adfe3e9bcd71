// Meshes, textures and sizes shared by every gem, loaded once at start-up.
#pragma once

#include "engine/framework/Vec3.h"

class Mesh;
class Texture;

const int kBonusIconCount = 13;  // 0..7 the bonus kinds, then random, weapon, money, speed, luck

extern Mesh* g_gemMesh;               // the ball of a shot and of the preview
extern Mesh* g_gemLayerMeshes[3];     // the stacked layers, each 0.7 of the one below
extern float g_gemTopHeight;          // height of one layer
extern float g_gemLayerHeights[3];    // step from one drawn layer to the next
extern Vec3 g_shadowOffset;
extern Texture* g_gemTexture;
extern Texture* g_rainbowTexture;
extern Texture* g_shadowTexture;
extern Texture* g_trailTexture;
extern Texture* g_starTexture;
extern Texture* g_bonusIcons[kBonusIconCount];
extern Mesh* g_shadowMesh;
extern Mesh* g_trailMesh;

// Used for the layer height when the gem model gives none.
const float kFallbackGemTopHeight = 0.12f;

void LoadGemResources();
// The layer heights from the gem model's bounds (or the fallback).
void ComputeGemHeights();
