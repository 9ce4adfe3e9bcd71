#include "engine/render/Engine.h"

#include "engine/render/FontTable.h"

Engine* g_pEngine = nullptr;

Engine::Engine() {
  m_efCursor2d[0] = 0.0f;
  m_efCursor2d[1] = 0.0f;
  m_textureBytes = 0;
  m_vertexBufferBytes = 0;
  m_pDefaultFont = nullptr;
  m_pCamera = nullptr;
  g_pEngine = this;
  // The effect-script state opens here, between g_pEngine and the font table.
  for (Font*& f : g_fonts) f = nullptr;
}

// The effect-script state closes here.
Engine::~Engine() {}
