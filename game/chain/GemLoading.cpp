/*
 * Loads the shared models and textures of the gem drawing and works out how high stacked layers
 * sit. The three layer meshes are one model at scales shrinking by 0.7, and the layer heights
 * shrink by the same factor so that the two stay matched. The engine must be ready first.
 */
#include "game/chain/GemResources.h"

#include "engine/framework/Log.h"
#include "engine/render/Engine.h"
#include "engine/render/Mesh.h"

namespace {
const char kGemModel[] = "gfx\\shaiba.mkf";
const float kGemScale = 0.013333333f;

// Order matters: DrawBonusIcon uses m_bonus directly as the index, so entry 0 belongs to bonus 0.
const char* const kBonusIconFiles[kBonusIconCount] = {
    "gfx\\bonus_rollback.png", "gfx\\bonus_stop.png",   "gfx\\bonus_fireball.png",
    "gfx\\bonus_eye.png",      "gfx\\bonus_burning.png", "gfx\\bonus_ice.png",
    "gfx\\bonus_rock.png",     "gfx\\bonus_rainbow.png", "gfx\\bonus_random.png",
    "gfx\\bonus_random_firing.png", "gfx\\bonus_money.png", "gfx\\bonus_speed.png",
    "gfx\\bonus_luck.png",
};
}  // namespace

void ComputeGemHeights() {
  float top = 0.0f;
  if (g_gemMesh) {
    float bounds[6] = {};
    g_gemMesh->GetBounds(bounds);
    top = bounds[4];
  }
  // The negated test also catches NaN. A zero height would draw all layers inside one another.
  if (!(top > 0.0f)) {
    g_log.Printf("Gem model '%s' has no height (missing or empty): layers are stacked %.2f apart \n",
                 kGemModel, static_cast<double>(kFallbackGemTopHeight));
    top = kFallbackGemTopHeight;
  }
  g_gemTopHeight = top;
  // Each entry is the step up to the next layer: a top of 0.2 gives 0.14, 0.098 and 0.0686.
  g_gemLayerHeights[0] = top * 0.7f;
  g_gemLayerHeights[1] = g_gemLayerHeights[0] * 0.7f;
  g_gemLayerHeights[2] = g_gemLayerHeights[1] * 0.7f;
}

void LoadGemResources() {
  Engine* e = g_pEngine;
  g_gemMesh = e->LoadMesh(kGemModel, kGemScale, 8);
  g_gemLayerMeshes[0] = e->LoadMesh(kGemModel, kGemScale, 8);
  // 0.7 times kGemScale, and the next is 0.7 times this; change them together.
  g_gemLayerMeshes[1] = e->LoadMesh(kGemModel, 0.0093333333f, 8);
  g_gemLayerMeshes[2] = e->LoadMesh(kGemModel, 0.0065333333f, 8);
  // Needs g_gemMesh, so it must follow the load above.
  ComputeGemHeights();
  g_shadowOffset = Vec3{-0.02f, -0.018f, 0.02f};
  g_gemTexture = e->LoadTexture("gfx\\shaiba5.jpg", 5, 0);
  g_rainbowTexture = e->LoadTexture("gfx\\shaibaRainbow.jpg", 5, 0);
  g_shadowTexture = e->LoadTexture("gfx\\shadow\\flare2.png", 5, 0);
  g_shadowMesh = e->LoadMesh("gfx\\shadow\\shadow10.mkf", 0.058f, 0);
  g_trailMesh = e->LoadMesh("gfx\\shaiba_trail.mkf", kGemScale, 0);
  g_trailTexture = e->LoadTexture("gfx\\shaiba_trail.png", 5, 0);
  e->LoadTexture("gfx\\shadow\\flare2.png", 5, 0);  // a second copy, kept by the engine and not used
  g_starTexture = e->LoadTexture("effects\\star_5.png", 5, 0);
  for (int i = 0; i < kBonusIconCount; ++i) g_bonusIcons[i] = e->LoadTexture(kBonusIconFiles[i], 5, 0);
}
