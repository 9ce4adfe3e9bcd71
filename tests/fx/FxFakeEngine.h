// An engine without a device for the emitter and script tests: it hands out
// texture handles and owns a pair of emitters set up as the game sets its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/fx/Emitter2D.h"
#include "engine/fx/Emitter3D.h"
#include "support/NullEngine.h"

class FxFakeEngine : public NullEngine {
 public:
  FxFakeEngine() {
    m_efCursor.Set(0, 0, 0);
    m_emitter3d.Init(4000, nullptr);
    m_emitter3d.m_floor = 0.0f;
    m_emitter3d.SetBox(Vec3{0.24f, 0.16f, 0.24f});
    m_emitter2d.Init(4000, nullptr);
    m_pEmitter3d = &m_emitter3d;
    m_pEmitter2d = &m_emitter2d;
  }

  Texture* LoadTexture(const char* path, int flags, int param) override {
    m_loaded.push_back(path);
    m_loadFlags.push_back(flags);
    return Handle(m_loaded.size());
  }
  int IsTextureLoaded(const Texture* t) override {
    for (size_t i = 1; i <= m_loaded.size(); ++i)
      if (t == Handle(i)) return 1;
    return 0;
  }
  ParticleSystem* CreateParticleSystem() override {
    ++m_particleSystemsAsked;
    return nullptr;
  }

  // Opaque handles that are never dereferenced.
  static Texture* Handle(size_t i) { return reinterpret_cast<Texture*>(static_cast<uintptr_t>(0x10000 + 16 * i)); }

  Emitter3D m_emitter3d;
  Emitter2D m_emitter2d;
  std::vector<std::string> m_loaded;
  std::vector<int> m_loadFlags;
  int m_particleSystemsAsked = 0;
};
