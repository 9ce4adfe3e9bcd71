// The engine's vertex buffers: layouts from the creation flags, the writer,
// drawing and the list.
#include <gtest/gtest.h>

#include <cstring>

#include "RenderFixture.h"
#include "engine/render/D3DVertexBuffer.h"

namespace {

using VertexBufferTest = HeadlessEngineTest;

// Each row pairs creation flags with the layout they must give. Flag 1 puts a 12-byte position
// first and flag 2 a 16-byte one, with 12 bytes when both are set; 4 adds a 12-byte normal, 8 a
// 4-byte colour and 16 an 8-byte texture coordinate, in that order. So 1 | 8 | 16 gives 12 + 4 + 8
// = 24, with colour at 12 and texture at 16. An offset of -1 marks an absent part.
TEST_F(VertexBufferTest, LayoutsFollowTheFlags) {
  struct Case {
    int flags;
    int stride, normal, colour, tex;
    uint32_t fvf;
  } cases[] = {
      {1 | 8 | 16, 24, -1, 12, 16, 0x142},
      {2 | 4, 28, 16, -1, -1, 0x014},
      {3, 12, -1, -1, -1, 0x002},
      {1 | 4 | 16, 32, 12, -1, 24, 0x112},
      {2 | 8 | 16, 28, -1, 16, 20, 0x144},
  };
  for (const Case& c : cases) {
    VertexBuffer* vb = engine->CreateVertexBuffer(4, c.flags, 0);
    auto* d = static_cast<D3DVertexBuffer*>(vb);
    EXPECT_EQ(vb->getStride(), c.stride) << c.flags;
    EXPECT_EQ(d->GetNormalOffset(), c.normal) << c.flags;
    EXPECT_EQ(d->GetColorOffset(), c.colour) << c.flags;
    EXPECT_EQ(d->GetTextureOffset(), c.tex) << c.flags;
    EXPECT_EQ(d->GetVertexFormat(), c.fvf) << c.flags;
    EXPECT_EQ(vb->getFlags(), c.flags);
    EXPECT_EQ(vb->getCount(), 4);
    EXPECT_EQ(engine->DeleteVertexBuffer(vb), 1);
  }
}

TEST_F(VertexBufferTest, TheWriterFillsVerticesInOrder) {
  VertexBuffer* vb = engine->CreateVertexBuffer(2, 1 | 4 | 8 | 16, 1);
  ASSERT_TRUE(vb->lock());
  EXPECT_TRUE(vb->isLocked());
  vb->normal(0, 0, 1);
  vb->color(0xFF112233);
  vb->texCoord(0.25f, 0.75f);
  // The position closes a vertex and moves the writer on, so the normal, colour and texture
  // coordinate set before it belong to vertex 0.
  vb->vertex(1, 2, 3);
  vb->vertex(4, 5, 6);
  // The full layout has a stride of 12 + 12 + 4 + 8 = 36: normal at 12, colour at 24, texture at
  // 28, and the second vertex at 36.
  const uint8_t* p = static_cast<const uint8_t*>(vb->getStart());
  float f[3];
  std::memcpy(f, p, 12);
  EXPECT_EQ(f[2], 3.0f);
  std::memcpy(f, p + 12, 12);
  EXPECT_EQ(f[2], 1.0f);
  uint32_t c;
  std::memcpy(&c, p + 24, 4);
  EXPECT_EQ(c, 0xFF112233u);
  std::memcpy(f, p + 28, 8);
  EXPECT_EQ(f[1], 0.75f);
  std::memcpy(f, p + 36, 12);
  EXPECT_EQ(f[0], 4.0f);
  EXPECT_TRUE(vb->unlock());
  EXPECT_FALSE(vb->isLocked());
  // The start pointer is null once unlocked, so the reads through it have to come before unlock().
  EXPECT_EQ(vb->getStart(), nullptr);
}

TEST_F(VertexBufferTest, WritesOutsideTheLockedMemoryAreDropped) {
  VertexBuffer* vb = engine->CreateVertexBuffer(2, 1 | 8, 0);  // stride 16, 32 bytes
  vb->vertex(9, 9, 9);  // not locked: nothing happens
  ASSERT_TRUE(vb->lock());
  for (int i = 0; i < 5; ++i) vb->vertex(float(i), 0, 0);  // only two fit
  uint8_t big[64] = {};
  vb->writeRaw(big, 64);
  vb->unlock();
  auto* d = static_cast<D3DVertexBuffer*>(vb);
  // The lock has ended, so the result is read from the device buffer. Byte 16 is the x of vertex
  // 1, which must still be 1 after the dropped writes.
  const uint8_t* data = d->GetDeviceBuffer()->Data();
  float x;
  std::memcpy(&x, data + 16, 4);
  EXPECT_EQ(x, 1.0f);
  // A part the layout lacks is not written over the position.
  VertexBuffer* plain = engine->CreateVertexBuffer(1, 1, 0);
  ASSERT_TRUE(plain->lock());
  plain->texCoord(7, 7);
  plain->normal(7, 7, 7);
  const uint8_t* q = static_cast<const uint8_t*>(plain->getStart());
  // This relies on fresh memory being zero: a 7.0f written into the position would leave non-zero
  // bytes.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(q[i], 0) << i;
  plain->unlock();
}

TEST_F(VertexBufferTest, WriteOffsetShiftsPositionsAndTextureCoordinates) {
  VertexBuffer* vb = engine->CreateVertexBuffer(4, 1 | 8 | 16, 0);
  float src[12] = {};
  src[0] = 1;   // vertex 0 x
  src[4] = 0.5f;  // vertex 0 u
  src[6] = 2;   // vertex 1 x
  src[11] = 0.25f;  // vertex 1 v
  const float pos[3] = {10, 20, 30}, uv[2] = {1, 2};
  ASSERT_TRUE(vb->lock());
  // The stride is 24, so 48 bytes are two vertices. pos is added to each position and uv to each
  // texture coordinate: x becomes 1 + 10 = 11 and 2 + 10 = 12, and the last v becomes 0.25 + 2 =
  // 2.25.
  vb->writeOffset(src, 48, pos, uv);
  vb->vertex(0, 0, 0);  // the write position moved on by two vertices
  const uint8_t* p = static_cast<const uint8_t*>(vb->getStart());
  float v[6];
  std::memcpy(v, p, 24);
  EXPECT_EQ(v[0], 11.0f);
  EXPECT_EQ(v[1], 20.0f);
  EXPECT_EQ(v[2], 30.0f);
  EXPECT_EQ(v[4], 1.5f);
  EXPECT_EQ(v[5], 2.0f);
  std::memcpy(v, p + 24, 24);
  EXPECT_EQ(v[0], 12.0f);
  EXPECT_EQ(v[5], 2.25f);
  vb->unlock();
}

TEST_F(VertexBufferTest, DrawingAndTheList) {
  Dev()->SetDrawRecording(true);
  VertexBuffer* vb = engine->CreateVertexBuffer(8, 1 | 8, 0);
  ASSERT_TRUE(vb->lock());
  for (int i = 0; i < 8; ++i) vb->vertex(float(i), 0, 0);
  vb->unlock();
  EXPECT_FALSE(engine->DrawVertexBuffer(3, nullptr, 0, 1));
  ASSERT_EQ(engine->BeginFrame(), 1);
  EXPECT_TRUE(engine->DrawVertexBuffer(7, vb, 0, 5));  // an unknown type is a point list
  // The last argument counts primitives: two triangles from vertex 2 use 2 + 2 * 3 = 8 vertices,
  // just filling the buffer.
  EXPECT_TRUE(engine->DrawVertexBuffer(3, vb, 2, 2));
  // A fan of six triangles needs 6 + 2 = 8 vertices.
  EXPECT_TRUE(engine->DrawVertexBuffer(5, vb, 0, 6));
  EXPECT_FALSE(engine->DrawVertexBuffer(3, vb, 0, 3));  // nine vertices of eight
  engine->EndFrame();
  const auto& r = Dev()->DrawRecords();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].type, D3DPT_POINTLIST);
  EXPECT_EQ(r[0].vertices, 5u);
  EXPECT_EQ(r[1].type, D3DPT_TRIANGLELIST);
  EXPECT_EQ(r[2].type, D3DPT_TRIANGLEFAN);
  EXPECT_EQ(r[2].vertices, 8u);
  EXPECT_EQ(r[0].fvf, 0x42u);

  VertexBuffer* other = engine->CreateVertexBuffer(1, 1, 0);
  D3DVertexBuffer stranger(1, 1, 0);
  // A buffer built directly was not entered in the engine's list, so the engine refuses it with 0.
  EXPECT_EQ(engine->DeleteVertexBuffer(&stranger), 0);
  EXPECT_EQ(engine->DeleteVertexBuffer(vb), 1);
  EXPECT_EQ(engine->DeleteVertexBuffer(vb), 0);
  ASSERT_EQ(g_dx8.vertexBuffers.GetSize(), 1);
  EXPECT_EQ(g_dx8.vertexBuffers[0], other);
}

TEST_F(VertexBufferTest, ARefusedBufferStaysListedWithoutADeviceBuffer) {
  // Only one creation is refused. The caller still gets an object, whose lock() and apply() report
  // the failure.
  Dev()->ScriptVertexBufferFailures(1, D3DERR_OUTOFVIDEOMEMORY);
  VertexBuffer* vb = engine->CreateVertexBuffer(4, 1, 0);
  EXPECT_EQ(static_cast<D3DVertexBuffer*>(vb)->GetDeviceBuffer(), nullptr);
  EXPECT_EQ(g_dx8.vertexBuffers.GetSize(), 1);
  EXPECT_FALSE(vb->lock());
  vb->vertex(1, 2, 3);  // must not crash
  EXPECT_FALSE(vb->apply());
}

}  // namespace
