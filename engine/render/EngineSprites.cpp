// The engine's sprite-batch operations.
#include "engine/render/DX8Engine.h"
#include "engine/render/DX8State.h"
#include "engine/render/SpriteBatch.h"

namespace {

bool ValidBatch(int batch) { return batch == 0 || batch == 1; }

}  // namespace

// Selects the batch and marks it as filling before Begin runs; a number other than 0 or 1 changes
// nothing.
void DX8Engine::BeginSprites(int batch) {
  if (!ValidBatch(batch)) return;
  g_dx8.currentBatch = batch;
  g_dx8.spriteFilling = true;
  g_spriteBatches[batch].Begin(batch);
}

void DX8Engine::BeginDefaultSprites() { BeginSprites(0); }

void DX8Engine::FlushSprites(int batch) {
  if (!ValidBatch(batch)) return;
  // The flushed batch stays current afterwards, even if another was being filled.
  g_dx8.currentBatch = batch;
  g_dx8.spriteFilling = false;
  g_spriteBatches[batch].Flush();
}

void DX8Engine::FlushDefaultSprites() { FlushSprites(0); }

void DX8Engine::SetSpriteDepth(float z) { CurrentSpriteBatch().m_depth = z; }

void DX8Engine::DrawSprite(float x, float y, float w, float h, float u, float v, float du, float dv) {
  SpriteBatch& b = CurrentSpriteBatch();
  // Every sprite drawn this way is a run of its own with one quad.
  b.BeginRun();
  b.AddQuad(x, y, w, h, u, v, du, dv);
  b.EndRun();
}
