// Sprite batches, quads, billboards and lines on the device's memory model:
// the vertices written, the runs and draws, the limits of a batch and drawing
// with no batch open.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/Quads.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteScope.h"
#include "engine/render/Texture.h"

namespace {

// Draws sprites, quads, billboards and lines through the engine, then checks both the vertices
// left in memory and the draw calls the device recorded. Setup starts the base fixture first,
// since recording, depth and scene all need its engine and device. Sprite tests open batch 0, draw
// and flush; only after the flush do they read the buffer or count draws. Free quads, billboards
// and lines need no batch, and their draws are recorded at once. The batches are globals that
// outlive a test, so teardown sets the depth of batch 0 back to 1.
class SpriteBatchTest : public HeadlessEngineTest {
 protected:
  void SetUp() override {
    HeadlessEngineTest::SetUp();
    Dev()->SetDrawRecording(true);
    Dev()->ClearDrawRecords();
    engine->SetSpriteDepth(1.0f);
    Dev()->BeginScene();  // the device draws only inside a scene
  }
  void TearDown() override {
    Dev()->EndScene();
    g_spriteBatches[0].m_depth = 1.0f;
    HeadlessEngineTest::TearDown();
  }
  // The first `count` vertices of batch 0's buffer.
  std::vector<SpriteVertex> Vertices(int count) {
    // Call this after the flush, because an open batch keeps the buffer locked. The vertices are
    // copied out because the pointer is valid only until Unlock. Nothing clears the buffer between
    // batches, so count should cover only vertices the last drawing wrote.
    uint8_t* data = nullptr;
    EXPECT_EQ(g_dx8.spriteVB[0]->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
    std::vector<SpriteVertex> out(count);
    std::memcpy(out.data(), data, count * sizeof(SpriteVertex));
    g_dx8.spriteVB[0]->Unlock();
    return out;
  }
  Texture* Solid(uint8_t r) {
    // One opaque texel; the tests tell textures apart by the pointer in the draw record, not by
    // colour.
    uint8_t px[4] = {r, 0, 0, 255};
    return engine->CreateTexture(px, 1, 1, 4, 0, 0);
  }
  const std::vector<D3DDrawRecord>& Draws() { return Dev()->DrawRecords(); }
};

TEST_F(SpriteBatchTest, ASpriteIsTwoTrianglesMovedHalfAPixel) {
  engine->SetColor4f(1.0f, 0.5f, 0.0f, 1.0f);
  engine->BeginSprites(0);
  engine->SetSpriteDepth(0.25f);
  engine->DrawSprite(10, 20, 32, 16, 0, 0, 1, 1);
  engine->FlushSprites(0);
  std::vector<SpriteVertex> v = Vertices(6);
  // Corners run top left, bottom right, top right, then top left, bottom left, bottom right. The
  // left edge is 10 - 0.5 = 9.5 and the right edge 10 + 32 - 0.5 = 41.5; the half pixel lines
  // texels up with Direct3D 8 pixel centres.
  const float want[6][4] = {{9.5f, 19.5f, 0, 0}, {41.5f, 35.5f, 1, 1}, {41.5f, 19.5f, 1, 0},
                            {9.5f, 19.5f, 0, 0}, {9.5f, 35.5f, 0, 1},  {41.5f, 35.5f, 1, 1}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(v[i].x, want[i][0]);
    EXPECT_FLOAT_EQ(v[i].y, want[i][1]);
    EXPECT_FLOAT_EQ(v[i].u, want[i][2]);
    EXPECT_FLOAT_EQ(v[i].v, want[i][3]);
    EXPECT_FLOAT_EQ(v[i].z, 0.25f);
    EXPECT_FLOAT_EQ(v[i].rhw, 1.0f);
    // The colour is packed as ARGB and truncated: 0.5 * 255 = 127.5 becomes 0x7F, not 0x80.
    EXPECT_EQ(v[i].color, 0xFFFF7F00u);
  }
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(Draws()[0].type, D3DPT_TRIANGLELIST);
  EXPECT_EQ(Draws()[0].primitives, 2u);
  EXPECT_EQ(Draws()[0].fvf, SPRITE_FVF);
  EXPECT_FALSE(Draws()[0].fromMemory);
}

// One unbalanced open must not cost every later sprite of the run.
TEST_F(SpriteBatchTest, OpeningAnOpenBatchAgainDropsItsSpritesAndLeavesTheBufferFree) {
  engine->BeginSprites(0);
  engine->DrawSprite(0, 0, 8, 8, 0, 0, 1, 1);
  engine->BeginSprites(0);
  ASSERT_TRUE(g_spriteBatches[0].IsOpen());
  // A different position from the dropped sprite, so the first vertex tells which of the two was
  // kept.
  engine->DrawSprite(50, 60, 4, 4, 0, 0, 1, 1);
  engine->FlushSprites(0);
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(Draws()[0].primitives, 2u);
  EXPECT_FLOAT_EQ(Vertices(1)[0].x, 49.5f);  // only the second opening's sprite
  // Later batches draw as usual.
  for (int frame = 0; frame < 3; ++frame) {
    engine->BeginSprites(0);
    engine->DrawSprite(0, 0, 8, 8, 0, 0, 1, 1);
    engine->FlushSprites(0);
  }
  // One draw from the reopened batch plus three from the loop; a lock left behind by the second
  // opening would make these later batches draw nothing.
  EXPECT_EQ(Draws().size(), 4u);
  EXPECT_NE(LogText().find("SPRITE BATCH OPENED AGAIN WHILE OPEN"), std::string::npos);
}

TEST_F(SpriteBatchTest, ASpriteScopeFlushesItsBatchHoweverItIsLeft) {
  auto drawAndLeaveEarly = [this](bool early) {
    SpriteScope sprites(engine.get());
    engine->DrawSprite(0, 0, 8, 8, 0, 0, 1, 1);
    // Returns with the batch still open, so only the destructor of the scope can flush it.
    if (early) return;
    engine->DrawSprite(8, 0, 8, 8, 0, 0, 1, 1);
  };
  drawAndLeaveEarly(true);
  EXPECT_FALSE(g_spriteBatches[0].IsOpen());
  ASSERT_EQ(Draws().size(), 1u);
  drawAndLeaveEarly(false);
  EXPECT_FALSE(g_spriteBatches[0].IsOpen());
  // One draw from the first call and two from the second: each sprite is its own run, even with
  // the same texture.
  EXPECT_EQ(Draws().size(), 3u);
  SpriteScope none(nullptr);  // no engine: nothing to open or flush
}

TEST_F(SpriteBatchTest, AFlushWithNothingDrawsNothingAndKeepsStageZero) {
  // A marker value: drawing runs leaves MODULATE here, so ADD surviving proves that an empty flush
  // does not touch the stage.
  Dev()->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);
  engine->BeginSprites(0);
  engine->FlushSprites(0);
  EXPECT_TRUE(Draws().empty());
  EXPECT_EQ(TSS(D3DTSS_COLOROP), D3DTOP_ADD);
}

TEST_F(SpriteBatchTest, EachSpriteIsARunWithItsTextureAndUntexturedRunsLeaveModulate) {
  Texture* a = Solid(10);
  Texture* b = Solid(20);
  engine->BeginSprites(0);
  a->Bind();
  engine->DrawSprite(0, 0, 8, 8, 0, 0, 1, 1);
  b->Bind();
  engine->DrawSprite(8, 0, 8, 8, 0, 0, 1, 1);
  engine->SetState(ES_TEXTURE, 0);
  engine->DrawSprite(16, 0, 8, 8, 0, 0, 1, 1);
  // Turned on again before the flush: the third run must keep the untextured state it was recorded
  // with.
  engine->SetState(ES_TEXTURE, 1);
  // Binding while filling reaches the device only at the flush.
  IDirect3DBaseTexture8* bound = nullptr;
  Dev()->GetTexture(0, &bound);
  EXPECT_EQ(bound, nullptr);
  engine->FlushSprites(0);

  ASSERT_EQ(Draws().size(), 3u);
  EXPECT_NE(Draws()[0].texture, nullptr);
  EXPECT_NE(Draws()[1].texture, Draws()[0].texture);
  EXPECT_EQ(Draws()[2].texture, nullptr);
  // Runs draw from their own first vertex: 0, 6, 12 (checked by the vertices).
  std::vector<SpriteVertex> v = Vertices(18);
  EXPECT_FLOAT_EQ(v[6].x, 7.5f);
  EXPECT_FLOAT_EQ(v[12].x, 15.5f);
  // The last run had no texture, yet the stage must end as texture times diffuse for whatever is
  // drawn next.
  EXPECT_EQ(TSS(D3DTSS_COLOROP), D3DTOP_MODULATE);
  EXPECT_EQ(TSS(D3DTSS_COLORARG1), D3DTA_TEXTURE);
  EXPECT_EQ(TSS(D3DTSS_COLORARG2), D3DTA_DIFFUSE);
}

TEST_F(SpriteBatchTest, TheDepthChangesOnlyLaterVertices) {
  engine->BeginSprites(0);
  engine->SetSpriteDepth(0.9f);
  engine->DrawSprite(0, 0, 1, 1, 0, 0, 1, 1);
  engine->SetSpriteDepth(0.1f);
  engine->DrawSprite(0, 0, 1, 1, 0, 0, 1, 1);
  engine->FlushSprites(0);
  std::vector<SpriteVertex> v = Vertices(12);
  // Vertex 5 is the last of the first sprite and vertex 6 the first of the second.
  EXPECT_FLOAT_EQ(v[5].z, 0.9f);
  EXPECT_FLOAT_EQ(v[6].z, 0.1f);
  // The depth is kept for the next batch.
  EXPECT_FLOAT_EQ(g_spriteBatches[0].m_depth, 0.1f);
}

TEST_F(SpriteBatchTest, AFullBatchIsDrawnEarlyAndNothingIsLost) {
  Texture* a = Solid(10);
  Texture* b = Solid(20);
  engine->BeginSprites(0);
  a->Bind();
  // 100 runs of 6 vertices fill 600 of the buffer's 10752.
  for (int i = 0; i < 100; ++i) engine->DrawSprite(0, 0, 1, 1, 0, 0, 1, 1);
  b->Bind();
  // One run of 1790 rectangles: it cannot fit behind the first 100.
  SpriteBatch& batch = CurrentSpriteBatch();
  batch.BeginRun();
  // 1790 * 6 = 10740 vertices would fit alone, but not after 600. The x position is the
  // rectangle's index, so a vertex shows which rectangle it belongs to.
  for (int i = 0; i < 1790; ++i) batch.AddQuad(static_cast<float>(i), 0, 1, 1, 0, 0, 1, 1);
  batch.EndRun();
  EXPECT_EQ(g_dx8.currentTexture, b);  // the early draw did not change it
  engine->FlushSprites(0);

  int triangles = 0;
  for (const D3DDrawRecord& d : Draws()) triangles += d.primitives;
  EXPECT_EQ(triangles, 2 * (100 + 1790));
  // 100 single sprites, then the long run in two parts.
  ASSERT_EQ(Draws().size(), 102u);
  // The long run went on with its own texture after the early draw.
  EXPECT_EQ(Draws()[100].texture, Draws()[101].texture);
  EXPECT_NE(Draws()[101].texture, Draws()[0].texture);
  // The second part starts the buffer again with the rest of the run.
  std::vector<SpriteVertex> v = Vertices(1);
  // The buffer holds 10752 / 6 = 1792 rectangles, so 1692 of the long run go out with the first
  // 100. Rectangle 1692 then starts the buffer again at x = 1691.5, and 98 remain for the flush.
  EXPECT_FLOAT_EQ(v[0].x, (10752 / 6 - 100) - 0.5f);
}

TEST_F(SpriteBatchTest, MoreRunsThanABatchHoldsAreDrawnInTwoGoes) {
  engine->BeginSprites(0);
  // 700 sprites need only 4200 vertices, so it is the limit on runs that is reached here, not the
  // size of the buffer.
  for (int i = 0; i < 700; ++i) engine->DrawSprite(static_cast<float>(i), 0, 1, 1, 0, 0, 1, 1);
  engine->FlushSprites(0);
  EXPECT_EQ(Draws().size(), 700u);
  EXPECT_EQ(Dev()->GetStats().primitives, 1400);
}

TEST_F(SpriteBatchTest, DrawingWithNoBatchOpenIsHarmless) {
  engine->DrawSprite(0, 0, 10, 10, 0, 0, 1, 1);
  CurrentSpriteBatch().AddQuad(0, 0, 1, 1, 0, 0, 1, 1);
  CurrentSpriteBatch().PutVertex(0, 0, 0, 0);
  engine->FlushSprites(0);
  EXPECT_TRUE(Draws().empty());
  EXPECT_NE(LogText().find("SPRITES DRAWN WITH NO OPEN SPRITE BATCH"), std::string::npos);
  // An unknown batch number is ignored.
  engine->BeginSprites(7);
  engine->FlushSprites(-1);
  // Neither 7 nor -1 may become the current batch, which is used as an index.
  EXPECT_EQ(g_dx8.currentBatch, 0);
}

TEST_F(SpriteBatchTest, ABatchWhoseBufferCannotBeLockedDrawsNothing) {
  uint8_t* data = nullptr;
  ASSERT_EQ(g_dx8.spriteVB[0]->Lock(0, 0, &data, 0), D3D_OK);  // someone else holds it
  engine->BeginSprites(0);
  engine->DrawSprite(0, 0, 10, 10, 0, 0, 1, 1);
  engine->FlushSprites(0);
  EXPECT_TRUE(Draws().empty());
  g_dx8.spriteVB[0]->Unlock();
  // Without its buffer (a failed restore) as well.
  IDirect3DVertexBuffer8* vb = g_dx8.spriteVB[0];
  // The pointer is kept in vb and put back after the flush; otherwise the engine would lose its
  // reference to the buffer.
  g_dx8.spriteVB[0] = nullptr;
  engine->BeginSprites(0);
  engine->DrawSprite(0, 0, 10, 10, 0, 0, 1, 1);
  engine->FlushSprites(0);
  g_dx8.spriteVB[0] = vb;
  EXPECT_TRUE(Draws().empty());
}

TEST_F(SpriteBatchTest, TheFreeQuadIsAFanFromItsSecondCorner) {
  engine->SetQuadColor(1.0f, 0.5f, 0.0f, 1.0f);
  engine->DrawQuad(Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{1, 1, 0});
  // Fan (v0, v1, v2), (v0, v2, v3): ((1,0,0), (0,0,0), (0,1,0)) and ((1,0,0), (0,1,0), (1,1,0)).
  const float want[4][3] = {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(g_freeQuad[i].x, want[i][0]) << i;
    EXPECT_FLOAT_EQ(g_freeQuad[i].y, want[i][1]) << i;
    EXPECT_EQ(g_freeQuad[i].color, 0xFFFF7F00u);
  }
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(Draws()[0].type, D3DPT_TRIANGLEFAN);
  EXPECT_EQ(Draws()[0].primitives, 2u);
  EXPECT_EQ(Draws()[0].fvf, QUAD_FVF);
  // The vertices come straight from the g_freeQuad array, not from a vertex buffer.
  EXPECT_TRUE(Draws()[0].fromMemory);
  // Both triangles wind the same way (same sign of the z of their normals).
  auto cross = [](const QuadVertex& a, const QuadVertex& b, const QuadVertex& c) {
    // Twice the signed area in the xy plane. Both triangles give -1 here, so the product is 1;
    // opposite signs would let culling remove half of the quad.
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  };
  EXPECT_GT(cross(g_freeQuad[0], g_freeQuad[1], g_freeQuad[2]) * cross(g_freeQuad[0], g_freeQuad[2], g_freeQuad[3]),
            0.0f);
}

TEST_F(SpriteBatchTest, BillboardsFaceTheCameraAxesWithTheirCorners) {
  const float uv0[2] = {0, 0}, uv1[2] = {1, 1};
  engine->SetBillboardUV(uv0, uv1);
  // Corner 0 takes u from uv0 but v from uv1, and corner 2 the reverse, so v grows along the up
  // axis.
  EXPECT_FLOAT_EQ(g_billboardQuad[0].u, 0.0f);
  EXPECT_FLOAT_EQ(g_billboardQuad[0].v, 1.0f);
  EXPECT_FLOAT_EQ(g_billboardQuad[2].u, 1.0f);
  EXPECT_FLOAT_EQ(g_billboardQuad[2].v, 0.0f);

  const float right[3] = {1, 0, 0}, up[3] = {0, 1, 0};
  // The axes are written directly, so the expected corners do not depend on a camera.
  std::memcpy(g_dx8.billboardRight, right, sizeof right);
  std::memcpy(g_dx8.billboardUp, up, sizeof up);
  engine->SetBillboardColor(0, 0, 1, 0.5f);
  engine->DrawBillboard(Vec3{10, 20, 30}, 2.0f);
  // The size is the distance from the centre to each side: 10 - 2 = 8 and 20 + 2 = 22 for the
  // first corner, which makes the quad 4 wide. Both axes have no z part, so every corner keeps z =
  // 30.
  const float want[4][2] = {{8, 22}, {8, 18}, {12, 18}, {12, 22}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(g_billboardQuad[i].x, want[i][0]) << i;
    EXPECT_FLOAT_EQ(g_billboardQuad[i].y, want[i][1]) << i;
    EXPECT_FLOAT_EQ(g_billboardQuad[i].z, 30.0f) << i;
    EXPECT_EQ(g_billboardQuad[i].color, 0x7F0000FFu);
  }
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(Draws()[0].type, D3DPT_TRIANGLEFAN);
}

TEST_F(SpriteBatchTest, LinesIgnoreTheirWidth) {
  engine->DrawLine(Vec3{0, 0, 0}, Vec3{1, 1, 1}, 1.0f);
  engine->DrawLine(Vec3{0, 0, 0}, Vec3{1, 1, 1}, 25.0f);
  ASSERT_EQ(Draws().size(), 2u);
  for (const D3DDrawRecord& d : Draws()) {
    EXPECT_EQ(d.type, D3DPT_LINELIST);
    EXPECT_EQ(d.primitives, 1u);
    // Position only: the vertices carry no colour of their own.
    EXPECT_EQ(d.fvf, static_cast<uint32_t>(D3DFVF_XYZ));
  }
}

}  // namespace
