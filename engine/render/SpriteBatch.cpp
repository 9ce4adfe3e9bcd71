/*
 * Collects rectangles in a locked vertex buffer and draws them as runs of triangles that share a
 * texture. Begin locks the buffer, runs and quads fill it, and Flush unlocks it and draws the runs
 * in order. A non-null m_pStart is what marks a batch as open, and the filling methods test it
 * again after an early flush, because reopening can fail. Texture and vertex colour are read from
 * the shared g_dx8 state when a run begins or a vertex is written, so they must be set beforehand.
 */
#include "engine/render/SpriteBatch.h"

#include "engine/framework/Log.h"
#include "engine/render/DX8State.h"
#include "engine/render/Texture.h"

SpriteBatch g_spriteBatches[2];

// A value other than 1 selects batch 0, so the index stays within the array.
SpriteBatch& CurrentSpriteBatch() { return g_spriteBatches[g_dx8.currentBatch == 1 ? 1 : 0]; }

namespace {

// Said once a run, so a frame loop cannot fill the log.
void WarnNotOpen() {
  static bool warned = false;
  if (warned) return;
  warned = true;
  g_log.Printf("SPRITES DRAWN WITH NO OPEN SPRITE BATCH: IGNORED\n");
}

void WarnOpenedTwice() {
  static bool warned = false;
  if (warned) return;
  warned = true;
  g_log.Printf("SPRITE BATCH OPENED AGAIN WHILE OPEN: ITS SPRITES SO FAR DROPPED\n");
}

}  // namespace

int SpriteBatch::VerticesWritten() const { return m_pStart ? static_cast<int>(m_pWrite - m_pStart) : 0; }

void SpriteBatch::Begin(int index) {
  // Opened again before its flush: the buffer is given back first, or it stays
  // locked and every later batch draws nothing.
  if (m_pStart) {
    WarnOpenedTwice();
    // Uses the old m_index, which is why it comes before the assignment below: the buffer to
    // unlock may not be the one about to be opened.
    if (g_dx8.spriteVB[m_index]) g_dx8.spriteVB[m_index]->Unlock();
  }
  m_index = index;
  m_pWrite = m_pStart = nullptr;
  m_triangleCount = 0;
  m_runCount = 0;
  m_currentRun = 0;
  m_runOpen = false;
  IDirect3DVertexBuffer8* vb = g_dx8.spriteVB[index];
  uint8_t* data = nullptr;
  // A buffer that is missing or cannot be locked leaves the batch closed.
  if (vb && SUCCEEDED(vb->Lock(0, VERTEX_BYTES, &data, D3DLOCK_DISCARD)) && data)
    m_pWrite = m_pStart = reinterpret_cast<SpriteVertex*>(data);
}

void SpriteBatch::Flush() {
  if (!m_pStart) return;
  // An open run has no triangle count yet, and DrawRuns would skip it.
  if (m_runOpen) EndRun();
  // Only the vertices written go to the device.
  g_dx8.spriteVB[m_index]->UnlockWritten(uint32_t(VerticesWritten()) * sizeof(SpriteVertex));
  // Cleared only after VerticesWritten has been used above, since the count comes from these
  // pointers.
  m_pWrite = m_pStart = nullptr;
  DrawRuns();
}

void SpriteBatch::DrawRuns() {
  IDirect3DDevice8* dev = g_dx8.dev;
  if (m_triangleCount == 0 || !dev) return;
  dev->SetStreamSource(0, g_dx8.spriteVB[m_index], sizeof(SpriteVertex));
  dev->SetVertexShader(SPRITE_FVF);
  for (int i = 0; i < m_runCount; ++i) {
    const SpriteRun& run = m_runs[i];
    if (run.triangleCount <= 0) continue;
    if (run.texture) {
      run.texture->Bind();
      // Three vertices a triangle: a run starting at triangle 4 starts at vertex 12.
      dev->DrawPrimitive(D3DPT_TRIANGLELIST, 3 * run.firstTriangle, run.triangleCount);
    } else {
      dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
      dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
      dev->SetTexture(0, nullptr);
      dev->DrawPrimitive(D3DPT_TRIANGLELIST, 3 * run.firstTriangle, run.triangleCount);
      // Modulation is put back because textured runs in this loop bind only their texture and set
      // no stage states.
      dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
      dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
      dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    }
  }
}

// Begin resets the runs, so the open run's texture is saved first and the run is resumed as run 0
// from triangle 0. If the buffer cannot be locked again the batch stays closed, and callers must
// check m_pStart.
void SpriteBatch::FlushEarly() {
  bool inRun = m_runOpen;
  Texture* runTexture = inRun ? m_runs[m_currentRun].texture : nullptr;
  Texture* current = g_dx8.currentTexture;
  int index = m_index;
  g_dx8.spriteFilling = false;
  Flush();
  Begin(index);
  g_dx8.spriteFilling = true;
  // Binds during the draw must not change what later sprites are drawn with.
  g_dx8.currentTexture = current;
  if (inRun && m_pStart) {
    m_runs[m_currentRun].firstTriangle = 0;
    m_runs[m_currentRun].texture = runTexture;
    m_runOpen = true;
  }
}

void SpriteBatch::BeginRun() {
  if (!m_pStart) {
    WarnNotOpen();
    return;
  }
  if (m_runOpen) EndRun();
  // The previous run is closed by now, so the 513th run draws the first 512 and starts in slot 0.
  if (m_runCount >= MAX_RUNS) FlushEarly();
  if (!m_pStart) return;
  SpriteRun& run = m_runs[m_currentRun];
  run.firstTriangle = m_triangleCount;
  run.triangleCount = 0;
  run.texture = g_dx8.texturing ? g_dx8.currentTexture : nullptr;
  m_runOpen = true;
}

// Does not count triangles. Whoever calls it must raise m_triangleCount, as AddQuad does, or the
// vertices are not drawn.
void SpriteBatch::PutVertex(float x, float y, float u, float v) {
  if (!m_pStart || VerticesWritten() >= MAX_VERTICES) return;
  SpriteVertex* p = m_pWrite++;
  p->x = x;
  p->y = y;
  p->z = m_depth;
  p->rhw = 1.0f;
  p->color = g_dx8.vertexColor;
  p->u = u;
  p->v = v;
}

void SpriteBatch::AddQuad(float x, float y, float w, float h, float u, float v, float du, float dv) {
  if (!m_pStart) {
    WarnNotOpen();
    return;
  }
  if (!m_runOpen) BeginRun();
  // Checked for the whole quad, so its six vertices never straddle two buffers: 1792 quads fill
  // the batch and the next one flushes it.
  if (VerticesWritten() + 6 > MAX_VERTICES) FlushEarly();
  if (!m_pStart) return;
  float left = x - 0.5f, top = y - 0.5f;
  float right = left + w, bottom = top + h;
  float uEnd = u + du, vEnd = v + dv;
  // Both triangles share the diagonal from top left to bottom right and wind counter-clockwise on
  // screen, so the cull mode must let that winding through.
  PutVertex(left, top, u, v);
  PutVertex(right, bottom, uEnd, vEnd);
  PutVertex(right, top, uEnd, v);
  PutVertex(left, top, u, v);
  PutVertex(left, bottom, u, vEnd);
  PutVertex(right, bottom, uEnd, vEnd);
  m_triangleCount += 2;
}

// An empty run still uses up a slot; DrawRuns passes over it.
void SpriteBatch::EndRun() {
  if (!m_runOpen) return;
  m_runOpen = false;
  SpriteRun& run = m_runs[m_currentRun];
  run.triangleCount = m_triangleCount - run.firstTriangle;
  ++m_runCount;
  ++m_currentRun;
}
