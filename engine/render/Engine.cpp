/*
 * Stores the new engine in g_pEngine before starting Lua, and pairs LuaInit in the constructor
 * with LuaClose in the destructor.
 */
#include "engine/render/Engine.h"

#include "engine/fx/EffectScript.h"
#include "engine/text/FontTable.h"

Engine* g_pEngine = nullptr;

Engine::Engine() {
  m_efCursor2d[0] = 0.0f;
  m_efCursor2d[1] = 0.0f;
  m_textureBytes = 0;
  m_vertexBufferBytes = 0;
  m_pDefaultFont = nullptr;
  m_pCamera = nullptr;
  g_pEngine = this;
  LuaInit();
  for (Font*& f : g_fonts) f = nullptr;
}

Engine::~Engine() { LuaClose(); }
