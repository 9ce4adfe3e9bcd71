// Opens a sprite batch for the length of a scope and flushes it however the
// scope is left, so no path can leave a batch open (an open batch keeps its
// buffer locked).
#pragma once

#include "engine/render/Engine.h"

class SpriteScope {
 public:
  explicit SpriteScope(Engine* engine, int batch = 0) : m_engine(engine), m_batch(batch) {
    if (m_engine) m_engine->BeginSprites(m_batch);
  }
  ~SpriteScope() {
    if (m_engine) m_engine->FlushSprites(m_batch);
  }
  SpriteScope(const SpriteScope&) = delete;
  SpriteScope& operator=(const SpriteScope&) = delete;

 private:
  Engine* m_engine;
  int m_batch;
};
