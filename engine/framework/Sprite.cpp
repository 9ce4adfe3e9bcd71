/*
 * Keeps one engine texture with its size and draws it; without a texture, binding, drawing and
 * releasing do nothing.
 */
#include "engine/framework/Sprite.h"

#include "engine/render/Engine.h"
#include "engine/render/Texture.h"

void Sprite::Load(const char* path) {
  if (!g_pEngine) return;
  m_pTexture = g_pEngine->LoadTexture(path, 5, 0);
  m_nWidth = m_pTexture ? m_pTexture->GetWidth() : 0;
  m_nHeight = m_pTexture ? m_pTexture->GetHeight() : 0;
}

void Sprite::Bind() {
  if (m_pTexture) m_pTexture->Bind();
}

void Sprite::Draw(float x, float y) { DrawSized(x, y, static_cast<float>(m_nWidth), static_cast<float>(m_nHeight)); }

void Sprite::DrawSized(float x, float y, float w, float h) {
  if (!m_pTexture || !g_pEngine) return;
  m_pTexture->Bind();
  // The full 0 to 1 texture range is stretched over w by h.
  g_pEngine->DrawSprite(x, y, w, h, 0.0f, 0.0f, 1.0f, 1.0f);
}

void Sprite::Release() {
  if (!m_pTexture) return;
  if (g_pEngine) g_pEngine->DeleteTexture(m_pTexture);
  // Cleared even when the engine is gone; the size stays.
  m_pTexture = nullptr;
}
