// A DX8Engine on a device without a window (no GL: only the state model), in
// a fresh folder whose "_save/log.txt" collects the engine log, with message
// boxes captured.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/MessageCapture.h"
#include "support/TempDir.h"
#include "engine/render/DX8Engine.h"
#include "engine/render/DX8State.h"
#include "engine/render/MatrixStack.h"
#include "platform/d3d/Direct3D8.h"

class HeadlessEngineTest : public TempDirTest {
 protected:
  void SetUp() override {
    m_dir.MakeDir("_save");
    MatrixStack::Reset();
    if (StartsAtOnce()) {
      ASSERT_EQ(Start(), 0);
    }
  }
  void TearDown() override {
    if (engine) engine->Shutdown();
    engine.reset();
    D3DSetHardwareScript(nullptr);
  }
  // Fixtures that script the hardware start the engine themselves.
  virtual bool StartsAtOnce() { return true; }

  // Builds and initialises the engine (windowed unless told), with `hw` as the hardware.
  int Start(const D3DHardwareScript* hw = nullptr, bool fullscreen = false) {
    D3DSetHardwareScript(hw);
    engine.reset(new DX8Engine);
    engine->m_bWindowed = !fullscreen;
    int r = engine->Init(nullptr, 800, 600, 32, fullscreen ? 1 : 0);
    if (r == 0) engine->Resize(800, 600);
    return r;
  }

  IDirect3DDevice8* Dev() { return g_dx8.dev; }
  uint32_t RS(D3DRENDERSTATETYPE s) {
    uint32_t v = 0xDEADBEEF;
    Dev()->GetRenderState(s, &v);
    return v;
  }
  uint32_t TSS(D3DTEXTURESTAGESTATETYPE s) {
    uint32_t v = 0xDEADBEEF;
    Dev()->GetTextureStageState(0, s, &v);
    return v;
  }
  D3DMATRIX Transform(D3DTRANSFORMSTATETYPE t) {
    D3DMATRIX m = {};
    Dev()->GetTransform(t, &m);
    return m;
  }
  std::string LogText() { return m_dir.ReadFile("_save/log.txt"); }

  MessageCapture boxes;
  std::unique_ptr<DX8Engine> engine;
};
