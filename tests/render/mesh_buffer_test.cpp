// A mesh's vertex buffer: what goes into it, the byte counters, free,
// rebuild and reload, a device that refuses buffers, and the immediate
// writer.
#include "mesh_fixture.h"

#include <cstring>

#include "engine/render/D3DVertexBuffer.h"

namespace {

// Ten faces over a strip of twelve vertices, built by hand.
void FillStrip(Mesh* m) {
  // Vertex i sits at (i, i % 2, -i) with a normal that flips from one vertex to the next, so a
  // corner read back from a buffer shows which vertex it came from.
  for (int i = 0; i < 12; ++i) m->AddVertex(float(i), float(i % 2), float(-i), 0, 0, (i % 2) ? 1.0f : -1.0f);
  for (int f = 0; f < 10; ++f)
    m->AddFace(f, f + 1, f + 2, 0.1f * f, 0.25f, 0.5f, 0.75f, 1.0f, 0.0f);
}

// The 32 bytes of one vertex in the buffer. It has no colour, unlike the mesh's own flat array,
// and its field order must match the buffer's format.
struct BufferVertex {
  float x, y, z, nx, ny, nz, u, v;
};

BufferVertex ReadVertex(const MkfMesh* m, int i) {
  BufferVertex v;
  // The index is not checked, so the caller must make sure the buffer exists and holds vertex i.
  std::memcpy(&v, m->m_pVertexBuffer->Data() + size_t(i) * 32, sizeof v);
  return v;
}

}  // namespace

TEST_F(MeshTest, TenFacesMakeThirtyFlatVerticesInA960ByteBuffer) {
  Mesh* m = engine->CreateMesh();
  FillStrip(m);
  EXPECT_EQ(Single(m)->m_body.frames.GetSize(), 1);  // the first vertex made the one frame
  m->BuildVertexBuffer();
  MkfMesh* s = Single(m);
  EXPECT_EQ(s->m_flat.GetSize(), 30);
  EXPECT_EQ(s->m_triangleCount, 10);
  EXPECT_EQ(s->m_vertexBufferBytes, 960);
  // Ten faces of three corners at 32 bytes each make 960, counted both in the mesh and in the
  // engine's total.
  EXPECT_EQ(Counted(), 960);
  EXPECT_EQ(s->m_built, 1);
  ASSERT_NE(s->m_pVertexBuffer, nullptr);
  EXPECT_EQ(s->m_pVertexBuffer->Size(), 960u);
  EXPECT_EQ(s->m_pVertexBuffer->Pool(), D3DPOOL_MANAGED);
  D3DVERTEXBUFFER_DESC desc;
  ASSERT_EQ(s->m_pVertexBuffer->GetDesc(&desc), D3D_OK);
  // 0x112 is D3DFVF_XYZ (0x002), D3DFVF_NORMAL (0x010) and D3DFVF_TEX1 (0x100), which matches the
  // eight floats of BufferVertex.
  EXPECT_EQ(desc.FVF, 0x112u);
  EXPECT_EQ(desc.Usage & D3DUSAGE_WRITEONLY, uint32_t(D3DUSAGE_WRITEONLY));

  // Corner k of face f is vertex f + k, with the face's own u, v (no flip).
  for (int f = 0; f < 10; ++f)
    for (int k = 0; k < 3; ++k) {
      BufferVertex v = ReadVertex(s, f * 3 + k);
      int i = f + k;
      EXPECT_FLOAT_EQ(v.x, float(i));
      EXPECT_FLOAT_EQ(v.y, float(i % 2));
      EXPECT_FLOAT_EQ(v.z, float(-i));
      EXPECT_FLOAT_EQ(v.nz, (i % 2) ? 1.0f : -1.0f);
      const float us[3] = {0.1f * f, 0.5f, 1.0f}, vs[3] = {0.25f, 0.75f, 0.0f};
      EXPECT_FLOAT_EQ(v.u, us[k]);
      EXPECT_FLOAT_EQ(v.v, vs[k]);
      // The colour exists in the flat array but not in the buffer, which is why a flat vertex
      // takes 36 bytes and a buffer vertex 32.
      EXPECT_EQ(s->m_flat[f * 3 + k].color, 0xFFFFFFFFu);
    }
  int bytes = -1;
  // The pointer is to the mesh's own array, not to a copy, so the caller must not free it.
  EXPECT_EQ(m->GetVertexData(&bytes), s->m_flat.GetData());
  EXPECT_EQ(bytes, 30 * 36);

  m->Free();
  EXPECT_EQ(Counted(), 0);
  EXPECT_EQ(s->m_pVertexBuffer, nullptr);
  EXPECT_EQ(s->m_built, 0);
  EXPECT_EQ(m->GetFaceCount(), 0);
  EXPECT_EQ(m->GetVertexCount(), 0);
  // A second Free must not take the bytes off again, or the engine's total would fall to -960.
  m->Free();
  EXPECT_EQ(Counted(), 0);
}

TEST_F(MeshTest, BuildingAgainReplacesTheBufferAndCountsItOnce) {
  Mesh* m = engine->CreateMesh();
  FillStrip(m);
  m->BuildVertexBuffer();
  m->BuildVertexBuffer();
  // The total would be 1920 if the second build did not first give back the bytes of the buffer it
  // replaces.
  EXPECT_EQ(Counted(), 960);
  m->AddFace(0, 1, 2, 0, 0, 0, 0, 0, 0);
  m->RebuildVertexBuffer();
  EXPECT_EQ(Counted(), 11 * 3 * 32);
  EXPECT_EQ(Single(m)->m_triangleCount, 11);
  engine->DeleteMesh(m);
  EXPECT_EQ(Counted(), 0);
}

TEST_F(MeshTest, FacesNamingMissingVerticesAreLeftOut) {
  Mesh* m = engine->CreateMesh();
  // Indices 0 to 2 name nothing while the mesh has no vertices, so the build has no corners left
  // and makes no buffer at all.
  m->AddFace(0, 1, 2, 0, 0, 0, 0, 0, 0);  // no vertices yet
  m->BuildVertexBuffer();
  EXPECT_EQ(Single(m)->m_pVertexBuffer, nullptr);
  EXPECT_EQ(Single(m)->m_triangleCount, 0);
  EXPECT_EQ(Counted(), 0);

  m->AddVertex(0, 0, 0, 0, 0, 1);
  m->AddVertex(1, 0, 0, 0, 0, 1);
  m->AddVertex(0, 1, 0, 0, 0, 1);
  m->AddFace(0, 1, 7, 0, 0, 0, 0, 0, 0);
  m->AddFace(2, 1, 0, 0, 0, 0, 0, 0, 0);
  // The index keeps its low 16 bits, 70000 - 65536 = 4464, which is still far past the three
  // vertices.
  m->AddFace(70000, 1, 2, 0, 0, 0, 0, 0, 0);  // stored as 16 bits: 4464
  m->BuildVertexBuffer();
  EXPECT_EQ(Single(m)->m_triangleCount, 2);  // the first and the third face
  EXPECT_EQ(Counted(), 2 * 3 * 32);
  // All four faces stay in the face list; the bad ones are passed over when the flat vertices are
  // made. Code that walks the list must therefore check the indices itself.
  EXPECT_EQ(Single(m)->m_body.faces[3].index[0], uint16_t(70000));

  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  Vec3 o, d;
  o.Set(0.2f, 0.2f, -1);
  d.Set(0, 0, 1);
  // Picking has to get past the faces with missing vertices and still find the triangle. The ray
  // meets it at (0.2, 0.2), inside because 0.2 + 0.2 is below 1.
  EXPECT_EQ(m->RayPick(o, d, identity), 1);
}

TEST_F(MeshTest, ARefusedBufferLeavesTheMeshBuiltButWithoutBytes) {
  Mesh* m = engine->CreateMesh();
  FillStrip(m);
  // One failure is scripted, so the first build is refused and the rebuild further down succeeds.
  Dev()->ScriptVertexBufferFailures(1, D3DERR_OUTOFVIDEOMEMORY);
  m->BuildVertexBuffer();
  EXPECT_EQ(Single(m)->m_pVertexBuffer, nullptr);
  // The built flag is set although there is no buffer, so it must not be taken to mean that the
  // pointer can be used.
  EXPECT_EQ(Single(m)->m_built, 1);
  EXPECT_EQ(Counted(), 0);
  EXPECT_NE(LogText().find("no vertex buffer"), std::string::npos);

  ASSERT_EQ(engine->BeginFrame(), 1);
  Dev()->SetDrawRecording(true);
  m->Draw();
  EXPECT_TRUE(Dev()->DrawRecords().empty());
  engine->EndFrame();

  m->RebuildVertexBuffer();  // the device takes it now
  EXPECT_NE(Single(m)->m_pVertexBuffer, nullptr);
  EXPECT_EQ(Counted(), 960);
  m->Free();
  EXPECT_EQ(Counted(), 0);
}

TEST_F(MeshTest, DrawingIsOneTriangleListFromTheBuffer) {
  Mesh* m = engine->CreateMesh();
  FillStrip(m);
  m->BuildVertexBuffer();
  ASSERT_EQ(engine->BeginFrame(), 1);
  Dev()->SetDrawRecording(true);
  m->Draw();
  ASSERT_EQ(Dev()->DrawRecords().size(), 1u);
  const D3DDrawRecord& r = Dev()->DrawRecords()[0];
  EXPECT_EQ(r.type, D3DPT_TRIANGLELIST);
  EXPECT_EQ(r.primitives, 10u);
  EXPECT_EQ(r.fvf, 0x112u);
  // The vertices must come from the stream source, not from a pointer handed over with the draw
  // call.
  EXPECT_FALSE(r.fromMemory);
  IDirect3DVertexBuffer8* stream = nullptr;
  uint32_t stride = 0;
  ASSERT_EQ(Dev()->GetStreamSource(0, &stream, &stride), D3D_OK);
  EXPECT_EQ(stream, Single(m)->m_pVertexBuffer);
  EXPECT_EQ(stride, 32u);
  // GetStreamSource adds a reference to the buffer it returns, which has to be given back here or
  // the buffer would outlive its mesh.
  if (stream) stream->Release();
  engine->EndFrame();
}

TEST_F(MeshTest, ReloadingASingleModelKeepsTheOldBufferUntilTheRebuild) {
  WriteModel("gfx/a.mkf", Model(BoxShape(0, 0, 0, 1, 1, 1)), "mkf1");
  Mesh* m = engine->LoadMesh("gfx\\a.mkf", 2.0f, 0);
  IDirect3DVertexBuffer8* before = Single(m)->m_pVertexBuffer;
  ASSERT_NE(before, nullptr);
  // The box is 1 wide and the scale is 2, so the largest x is 2.
  EXPECT_NEAR(Bounds(m)[3], 2.0f, 1e-5);

  modelgen::Shape cube = BoxShape(0, 0, 0, 1, 1, 1);
  modelgen::Shape two = cube;
  modelgen::MergeShape(two, BoxShape(2, 0, 0, 3, 1, 1));
  WriteModel("gfx/a.mkf", Model(two), "mkf1");
  // Reload replaces the faces and bounds but leaves the buffer alone, so mesh and buffer disagree
  // until the rebuild. The second box ends at x = 3, which the new scale of 3 takes to 9.
  EXPECT_EQ(m->Reload(3.0f), 1);
  EXPECT_EQ(Single(m)->m_pVertexBuffer, before);
  EXPECT_EQ(Single(m)->m_built, 1);
  EXPECT_EQ(Single(m)->m_triangleCount, 12);  // still the old shape
  EXPECT_EQ(m->GetFaceCount(), 24);
  EXPECT_NEAR(Bounds(m)[3], 9.0f, 1e-5);
  EXPECT_FLOAT_EQ(Single(m)->m_scale, 3.0f);
  EXPECT_EQ(Counted(), 1152);

  m->RebuildVertexBuffer();
  EXPECT_EQ(Single(m)->m_triangleCount, 24);
  // Two boxes of 12 faces give 24 x 3 x 32 = 2304 bytes.
  EXPECT_EQ(Counted(), 2 * 1152);
}

TEST_F(MeshTest, ReloadingAGroupLeavesItsSubModelsUnbuilt) {
  WriteGroup("gfx/g.mkg", {Model(BoxShape(0, 0, 0, 1, 1, 1)), Model(BoxShape(0, 0, 0, 2, 2, 2))}, "mkf0");
  Mesh* g = engine->LoadMesh("gfx\\g.mkg", 1.0f, 0);
  EXPECT_EQ(Counted(), 2 * 1152);
  WriteGroup("gfx/g.mkg", {Model(BoxShape(0, 0, 0, 1, 1, 1))}, "mkf0");
  EXPECT_EQ(g->Reload(4.0f), 1);
  // A group's buffers belong to its sub-models. Reloading replaces those, so their bytes go at
  // once, whereas a single model keeps its old buffer.
  EXPECT_EQ(Counted(), 0);
  ASSERT_EQ(g->GetSubMeshCount(), 1);
  EXPECT_EQ(Single(g->GetSubMesh(0))->m_built, 0);
  EXPECT_EQ(Single(g->GetSubMesh(0))->m_pVertexBuffer, nullptr);
  EXPECT_NEAR(Bounds(g)[3], 4.0f, 1e-5);
  g->BuildVertexBuffer();
  EXPECT_EQ(Counted(), 1152);

  // Loading over a built group gives its buffers back too.
  EXPECT_EQ(g->Load("gfx\\g.mkg", 1.0f, 0), 1);
  EXPECT_EQ(Counted(), 0);
}

TEST_F(MeshTest, TheImmediateWriterGetsEveryCornerMovedByTheOffset) {
  Mesh* m = engine->CreateMesh();
  FillStrip(m);
  // Room for exactly the 30 corners of the ten faces. The colour makes a vertex 36 bytes, and Out
  // below has to follow the same order.
  D3DVertexBuffer vb(30, VertexBuffer::VB_XYZ | VertexBuffer::VB_NORMAL | VertexBuffer::VB_COLOR |
                             VertexBuffer::VB_TEX,
                     0);
  ASSERT_TRUE(vb.lock());
  Vec3 offset;
  offset.Set(10, 20, 30);
  m->DrawImmediate(&vb, offset);
  // A null writer must be ignored. The first call has already filled all 30 places.
  m->DrawImmediate(nullptr, offset);
  struct Out {
    float x, y, z, nx, ny, nz;
    uint32_t c;
    float u, v;
  };
  Out o[30];
  // Copied out while the buffer is still locked, since the pointer from getStart must not be used
  // after unlock.
  std::memcpy(o, vb.getStart(), sizeof o);
  ASSERT_TRUE(vb.unlock());
  for (int f = 0; f < 10; ++f)
    for (int k = 0; k < 3; ++k) {
      const Out& v = o[f * 3 + k];
      int i = f + k;
      EXPECT_FLOAT_EQ(v.x, i + 10.0f);
      EXPECT_FLOAT_EQ(v.y, (i % 2) + 20.0f);
      // Vertex i has z = -i, so adding the offset of 30 gives 30 - i: vertex 4 ends up at (14, 20,
      // 26).
      EXPECT_FLOAT_EQ(v.z, 30.0f - i);
      EXPECT_FLOAT_EQ(v.nz, (i % 2) ? 1.0f : -1.0f);
      EXPECT_EQ(v.c, 0xFFFFFFFFu);
    }
  // Entry 4 is corner 1 of face 1, whose coordinates are 0.5 and 0.75 in all ten faces.
  EXPECT_FLOAT_EQ(o[4].u, 0.5f);
  EXPECT_FLOAT_EQ(o[4].v, 0.75f);
}

TEST_F(MeshTest, AMeshKeepsItsManagedBufferAcrossADeviceReset) {
  Mesh* m = engine->CreateMesh();
  FillStrip(m);
  m->BuildVertexBuffer();
  IDirect3DVertexBuffer8* vb = Single(m)->m_pVertexBuffer;
  Dev()->ScriptLost();
  EXPECT_EQ(engine->BeginFrame(), 0);
  Dev()->ScriptReadyToReset();
  // The frame that finds the device ready to be reset still returns 0; drawing starts again with
  // the one after it.
  EXPECT_EQ(engine->BeginFrame(), 0);
  ASSERT_EQ(engine->BeginFrame(), 1);
  EXPECT_GE(Dev()->GetStats().resets, 1);
  Dev()->SetDrawRecording(true);
  m->Draw();
  engine->EndFrame();
  // The same pointer is still in use: Direct3D restores managed buffers itself, so the mesh need
  // not rebuild after a reset.
  EXPECT_EQ(Single(m)->m_pVertexBuffer, vb);
  ASSERT_EQ(Dev()->DrawRecords().size(), 1u);
  EXPECT_EQ(Dev()->DrawRecords()[0].primitives, 10u);
  EXPECT_EQ(Counted(), 960);
}
