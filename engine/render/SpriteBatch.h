// Screen-space sprite batches: rectangles in pixels of the 800 x 600 screen,
// written into a locked dynamic vertex buffer and drawn in runs that share a
// texture. Two batches exist (0 and 1); the game fills batch 0.
//
// A batch holds at most 10752 vertices (1792 rectangles) and 512 runs between
// opening and flushing. When it is full it is drawn at once and opened again,
// so nothing is lost or written past its end. Drawing into a batch that is not
// open (or whose buffer could not be locked) draws nothing.
#pragma once

#include <cstdint>

class Texture;

struct SpriteVertex {
  float x, y;  // pixels
  float z;     // the batch depth
  float rhw;   // always 1
  uint32_t color;  // 0xAARRGGBB
  float u, v;
};
static_assert(sizeof(SpriteVertex) == 28, "sprite vertices are 28 bytes");

enum : uint32_t { SPRITE_FVF = 0x144 };  // XYZRHW | DIFFUSE | TEX1

struct SpriteRun {
  int32_t firstTriangle;
  int32_t triangleCount;
  Texture* texture;  // null: untextured
};

class SpriteBatch {
 public:
  enum { MAX_VERTICES = 10752, MAX_RUNS = 512, VERTEX_BYTES = MAX_VERTICES * 28 };

  // Opens the batch: its buffer locked whole (old contents discarded), no
  // triangles, no runs. The depth is kept. Opening a batch that is still open
  // drops what it held and opens it afresh.
  void Begin(int index);
  // Closes the batch and draws its runs in order.
  void Flush();
  bool IsOpen() const { return m_pWrite != nullptr; }

  void BeginRun();
  // Two triangles: (x, y) to (x + w, y + h), moved up and left by half a pixel
  // so that pixel centres meet texel centres, with texture corners (u, v) to
  // (u + du, v + dv), in the current vertex colour.
  void AddQuad(float x, float y, float w, float h, float u, float v, float du, float dv);
  void EndRun();
  void PutVertex(float x, float y, float u, float v);

  int32_t m_index = 0;
  int32_t m_triangleCount = 0;
  SpriteRun m_runs[MAX_RUNS] = {};
  int32_t m_runCount = 0;
  int32_t m_currentRun = 0;
  SpriteVertex* m_pWrite = nullptr;
  float m_depth = 1.0f;

 private:
  int VerticesWritten() const;
  // Draws what the batch holds and opens it again, keeping an unfinished run.
  void FlushEarly();
  void DrawRuns();
  bool m_runOpen = false;
  SpriteVertex* m_pStart = nullptr;
};

extern SpriteBatch g_spriteBatches[2];
// The batch sprites and text go into (the one last opened or flushed).
SpriteBatch& CurrentSpriteBatch();
