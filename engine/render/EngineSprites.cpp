// Sprite batches, quads, lines and billboards. Placeholders until the sprite
// module lands: nothing is drawn.
#include "engine/render/DX8Engine.h"
#include "engine/render/DX8State.h"

void DX8Engine::DrawSprite(float, float, float, float, float, float, float, float) {}
void DX8Engine::DrawQuad(const Vec3&, const Vec3&, const Vec3&, const Vec3&) {}
void DX8Engine::SetQuadColor(float, float, float, float) {}
void DX8Engine::DrawLine(const Vec3&, const Vec3&, float) {}
void DX8Engine::DrawBillboard(const Vec3&, float) {}
void DX8Engine::SetBillboardColor(float, float, float, float) {}
void DX8Engine::BeginSprites(int batch) {
  g_dx8.currentBatch = batch;
  g_dx8.spriteFilling = true;
}
void DX8Engine::BeginDefaultSprites() { BeginSprites(0); }
void DX8Engine::FlushSprites(int batch) {
  g_dx8.currentBatch = batch;
  g_dx8.spriteFilling = false;
}
void DX8Engine::FlushDefaultSprites() { FlushSprites(0); }
void DX8Engine::SetSpriteDepth(float) {}
void DX8Engine::DrawBillboardUV(const Vec3& pos, float size, const float uv0[2], const float uv1[2]) {
  SetBillboardUV(uv0, uv1);
  DrawBillboard(pos, size);
}
void DX8Engine::SetBillboardUV(const float*, const float*) {}
