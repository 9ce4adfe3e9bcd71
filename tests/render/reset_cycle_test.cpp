// The lost device, the reset, and restores that fail and are retried.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/D3DVertexBuffer.h"

namespace {

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

using ResetCycleTest = HeadlessEngineTest;

TEST_F(ResetCycleTest, ALostDeviceSkipsFramesUntilItCanBeResetThenDrawsAgain) {
  ASSERT_EQ(engine->BeginFrame(), 1);
  engine->EndFrame();
  Dev()->ScriptLost();
  EXPECT_EQ(engine->BeginFrame(), 0);
  EXPECT_EQ(engine->BeginFrame(), 0);
  EXPECT_EQ(Count(LogText(), " : D3DERR_DEVICELOST\n"), 2);

  Dev()->ScriptReadyToReset();
  Dev()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  EXPECT_EQ(engine->BeginFrame(), 0);  // the reset frame is skipped too
  EXPECT_EQ(Count(LogText(), " : D3DERR_DEVICENOTRESET\n"), 1);
  EXPECT_EQ(Dev()->GetStats().resets, 1);
  // The restore put the engine's states and objects back.
  EXPECT_EQ(RS(D3DRS_CULLMODE), D3DCULL_CW);
  EXPECT_NE(g_dx8.spriteVB[0], nullptr);
  EXPECT_NE(g_dx8.backBuffer, nullptr);
  EXPECT_EQ(engine->BeginFrame(), 1);
  engine->EndFrame();
}

TEST_F(ResetCycleTest, AResetNeedsEveryDefaultPoolObjectReleased) {
  // The engine's own objects are released around the reset: it succeeds.
  Dev()->ScriptReadyToReset();
  engine->BeginFrame();
  EXPECT_EQ(Dev()->GetStats().resets, 1);
  // A dynamic buffer of the engine's list loses its device buffer and gets a new one.
  VertexBuffer* vb = engine->CreateVertexBuffer(16, VertexBuffer::VB_XYZ, 1);
  IDirect3DVertexBuffer8* before = static_cast<D3DVertexBuffer*>(vb)->GetDeviceBuffer();
  ASSERT_NE(before, nullptr);
  Dev()->ScriptReadyToReset();
  engine->BeginFrame();
  EXPECT_EQ(Dev()->GetStats().resets, 2);
  EXPECT_NE(static_cast<D3DVertexBuffer*>(vb)->GetDeviceBuffer(), nullptr);
  EXPECT_EQ(LogText().find("FAILED"), std::string::npos);
  // Something else holding a default-pool object makes the reset fail.
  IDirect3DVertexBuffer8* stray = nullptr;
  ASSERT_EQ(Dev()->CreateVertexBuffer(64, D3DUSAGE_DYNAMIC, D3DFVF_XYZ, D3DPOOL_DEFAULT, &stray), D3D_OK);
  Dev()->ScriptReadyToReset();
  EXPECT_EQ(engine->BeginFrame(), 0);
  EXPECT_EQ(engine->BeginFrame(), 0);
  EXPECT_EQ(Count(LogText(), "Resize3DEnvironment(): FAILED m_pDev->Reset hr=D3DERR_INVALIDCALL \n"), 1);
  stray->Release();
  EXPECT_EQ(engine->BeginFrame(), 0);  // the reset frame
  EXPECT_EQ(engine->BeginFrame(), 1);
  engine->EndFrame();
}

TEST_F(ResetCycleTest, AFailedResetIsLoggedOnceAndRetriedEveryFrame) {
  Dev()->ScriptReadyToReset();
  Dev()->ScriptResetFailures(3, D3DERR_OUTOFVIDEOMEMORY);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(engine->BeginFrame(), 0) << i;
  std::string log = LogText();
  EXPECT_EQ(Count(log, "Resize3DEnvironment(): FAILED m_pDev->Reset hr=D3DERR_OUTOFVIDEOMEMORY \n"), 1);
  EXPECT_EQ(Count(log, " : D3DERR_DEVICENOTRESET\n"), 4);
  EXPECT_EQ(Dev()->GetStats().resets, 1);  // the fourth try worked
  EXPECT_EQ(engine->BeginFrame(), 1);
  engine->EndFrame();
  // A later failure is logged again.
  Dev()->ScriptReadyToReset();
  Dev()->ScriptResetFailures(1, E_OUTOFMEMORY);
  engine->BeginFrame();
  EXPECT_EQ(Count(LogText(), "FAILED m_pDev->Reset hr=E_OUTOFMEMORY"), 1);
}

TEST_F(ResetCycleTest, AFailedRestoreIsNotSuccessFramesWaitUntilItWorks) {
  Dev()->ScriptReadyToReset();
  Dev()->ScriptVertexBufferFailures(1, D3DERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(engine->BeginFrame(), 0);
  EXPECT_FALSE(g_dx8.restored);
  EXPECT_EQ(Count(LogText(), "Resize3DEnvironment(): FAILED RestoreDeviceObjects hr=D3DERR_OUTOFVIDEOMEMORY \n"), 1);
  // The device is ready now, but the sprite buffers are missing: no frame until they are back.
  Dev()->ScriptVertexBufferFailures(5, D3DERR_OUTOFVIDEOMEMORY);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(engine->BeginFrame(), 0);
  EXPECT_EQ(Count(LogText(), "FAILED RestoreDeviceObjects"), 1);
  Dev()->ScriptVertexBufferFailures(0, D3D_OK);
  EXPECT_EQ(engine->BeginFrame(), 1);
  EXPECT_TRUE(g_dx8.restored);
  EXPECT_NE(g_dx8.spriteVB[1], nullptr);
  engine->EndFrame();
}

class FailedFirstRestoreTest : public HeadlessEngineTest {
 protected:
  bool StartsAtOnce() override { return false; }
};

TEST_F(FailedFirstRestoreTest, InitStillSucceedsAndTheFramesRetryTheRestore) {
  D3DHardwareScript hw = D3DDefaultHardware();
  hw.vertexBufferFailures = 3;  // the start-up restore and the first two retries
  ASSERT_EQ(Start(&hw), 0);
  EXPECT_FALSE(g_dx8.restored);
  EXPECT_EQ(g_dx8.spriteVB[0], nullptr);
  EXPECT_EQ(engine->BeginFrame(), 0);
  EXPECT_EQ(engine->BeginFrame(), 0);
  EXPECT_EQ(engine->BeginFrame(), 1);
  EXPECT_TRUE(g_dx8.restored);
  EXPECT_EQ(Count(LogText(), "FAILED RestoreDeviceObjects hr=D3DERR_OUTOFVIDEOMEMORY"), 1);
  engine->EndFrame();
}

}  // namespace
