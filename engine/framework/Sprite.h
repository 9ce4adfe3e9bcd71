// One texture from the engine's texture loader, drawn at its own size or a
// given one through the open sprite batch.
#pragma once

#include <cstdint>

class Texture;

class Sprite {
 public:
  Sprite() : m_pTexture(nullptr), m_nWidth(0), m_nHeight(0) {}

  // The engine gives a texture also for a missing file (of size 0 x 0).
  void Load(const char* path);
  void Draw(float x, float y);
  void DrawSized(float x, float y, float w, float h);
  void Bind();
  // Gives the texture back; a second call does nothing.
  void Release();

  Texture* m_pTexture;
  int32_t m_nWidth, m_nHeight;
};
