// A reset after real frames: the sprite batches leave their buffer bound to
// stream 0, which the reset releases with every other binding; only objects
// someone else still holds make it fail.
#include <gtest/gtest.h>

#include "RenderFixture.h"

namespace {

using ResetAfterDrawingTest = HeadlessEngineTest;

TEST_F(ResetAfterDrawingTest, AFrameOfSpritesDoesNotBlockTheResetButAHeldBoundBufferDoes) {
  ASSERT_EQ(engine->BeginFrame(), 1);
  engine->BeginSprites(0);
  engine->DrawSprite(10, 10, 20, 20, 0, 0, 1, 1);
  engine->FlushSprites(0);
  engine->EndFrame();
  IDirect3DVertexBuffer8* bound = nullptr;
  uint32_t stride = 0;
  ASSERT_EQ(Dev()->GetStreamSource(0, &bound, &stride), D3D_OK);
  ASSERT_NE(bound, nullptr);  // the batch's buffer, still bound
  bound->Release();

  Dev()->ScriptReadyToReset();
  EXPECT_EQ(engine->BeginFrame(), 0);
  EXPECT_EQ(Dev()->GetStats().resets, 1);
  EXPECT_EQ(LogText().find("FAILED"), std::string::npos) << LogText();
  ASSERT_EQ(engine->BeginFrame(), 1);
  engine->EndFrame();

  // A default-pool buffer the caller keeps and has bound is still in the way.
  IDirect3DVertexBuffer8* kept = nullptr;
  ASSERT_EQ(Dev()->CreateVertexBuffer(64, D3DUSAGE_DYNAMIC, D3DFVF_XYZ, D3DPOOL_DEFAULT, &kept), D3D_OK);
  Dev()->SetStreamSource(0, kept, 12);
  Dev()->ScriptReadyToReset();
  EXPECT_EQ(engine->BeginFrame(), 0);
  EXPECT_EQ(Dev()->GetStats().resets, 1);
  EXPECT_NE(LogText().find("FAILED m_pDev->Reset hr=D3DERR_INVALIDCALL"), std::string::npos);
  kept->Release();  // now only the binding holds it
  EXPECT_EQ(engine->BeginFrame(), 0);
  EXPECT_EQ(Dev()->GetStats().resets, 2);
  EXPECT_EQ(Dev()->DefaultPoolResources(), 3);  // the engine's sprite and quad buffers, made again
  EXPECT_EQ(engine->BeginFrame(), 1);
  engine->EndFrame();
}

}  // namespace
