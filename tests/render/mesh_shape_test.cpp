// Reshaping meshes: the align modes, scaling, centring a frame, bounds of
// empty meshes, building vertex by vertex, copies, and the operations a class
// does not support.
#include "mesh_fixture.h"

using modelgen::ToolModel;

namespace {

// Two frames of one box: frame 0 at x -1..3, y 2..5, z 0..4; frame 1 elsewhere.
ToolModel TwoFrameBox(const modelgen::Shape& first, const modelgen::Shape& second) {
  ToolModel m = ToolModel::FromShape(first);
  m.AddFrame(second);
  return m;
}

// This compares the box stored with the frame, not the vertices, so it also shows whether a stored
// box followed a change to the mesh.
void ExpectFrameBox(const MeshFrame& f, float x0, float y0, float z0, float x1, float y1, float z1) {
  const float lo[3] = {x0, y0, z0}, hi[3] = {x1, y1, z1};
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(f.min[a], lo[a], 1e-4) << "min " << a;
    EXPECT_NEAR(f.max[a], hi[a], 1e-4) << "max " << a;
  }
}

}  // namespace

// Mode 4 centres a box on the origin in x, y and z, mode 8 centres x and z but keeps y, and mode
// 16 centres x and z and puts the lowest y at 0. Frame 0 has its centre at (1, 3.5, 2), so mode 4
// moves it by (-1, -3.5, -2), while frame 1 moves by its own centre, (-11, -12, -11).
TEST_F(MeshTest, AlignModesMoveEveryFrameByItsOwnBox) {
  WriteModel("gfx/box.mkf",
             TwoFrameBox(BoxShape(-1, 2, 0, 3, 5, 4), BoxShape(10, 10, 10, 12, 14, 12)), "mkf0");
  // f0 and f1 hold the box expected for each frame, the three minima first and then the three
  // maxima.
  struct Case {
    int mode;
    float f0[6], f1[6];
  } cases[] = {
      {4, {-2, -1.5f, -2, 2, 1.5f, 2}, {-1, -2, -1, 1, 2, 1}},
      {8, {-2, 2, -2, 2, 5, 2}, {-1, 10, -1, 1, 14, 1}},
      {16, {-2, 0, -2, 2, 3, 2}, {-1, 0, -1, 1, 4, 1}},
      {2, {-1, 2, 0, 3, 5, 4}, {10, 10, 10, 12, 14, 12}},  // no such mode: built where it is
  };
  for (const Case& c : cases) {
    MkfMesh m;
    // Align moves the vertices in place, so each case needs a fresh load; otherwise it would start
    // from the boxes the previous mode left.
    ASSERT_EQ(m.Load("gfx\\box.mkf", 1.0f, 0), 1);
    EXPECT_EQ(m.Align(c.mode), 0);
    ExpectFrameBox(m.m_body.frames[0], c.f0[0], c.f0[1], c.f0[2], c.f0[3], c.f0[4], c.f0[5]);
    ExpectFrameBox(m.m_body.frames[1], c.f1[0], c.f1[1], c.f1[2], c.f1[3], c.f1[4], c.f1[5]);
    // The buffer gets built even for the mode that moves nothing.
    EXPECT_EQ(m.m_built, 1) << "mode " << c.mode;
    EXPECT_EQ(m.m_triangleCount, 12);
    m.Free();
  }
  // The documented move of mode 16 for this box: (-1, -2, -2).
  MkfMesh m;
  // The move is a plain translation, so a single vertex shows it: x and z go back by the centre (1
  // and 2), y by the bottom (2).
  ASSERT_EQ(m.Load("gfx\\box.mkf", 1.0f, 0), 1);
  Vec3 before, after;
  m.GetVertex(&before, 0, 5);
  m.Align(16);
  m.GetVertex(&after, 0, 5);
  EXPECT_NEAR(after.x - before.x, -1.0f, 1e-5);
  EXPECT_NEAR(after.y - before.y, -2.0f, 1e-5);
  EXPECT_NEAR(after.z - before.z, -2.0f, 1e-5);
  m.Free();
}

// The sub-models move together by the centre of their joint frame 0 box. That box runs from 1 to
// 4, so its centre is 2.5 and the sub-models land at -1.5..-0.5 and 0.5..1.5, keeping their
// distance. Centring each by its own box would put both at the origin.
TEST_F(MeshTest, GroupCentringMovesOnlyFrameZero) {
  WriteGroup("gfx/g.mkg",
             {TwoFrameBox(BoxShape(1, 1, 1, 2, 2, 2), BoxShape(5, 5, 5, 6, 6, 6)),
              TwoFrameBox(BoxShape(3, 3, 3, 4, 4, 4), BoxShape(7, 7, 7, 8, 8, 8))},
             "mkf0");
  MkgMesh g;
  ASSERT_EQ(g.Load("gfx\\g.mkg", 1.0f, 0), 1);
  ASSERT_EQ(g.m_boxes.GetSize(), 2);
  // A group returns 1 for mode 4 and 0 for mode 16 below, whereas a single model returns 0 for
  // each mode tried above.
  EXPECT_EQ(g.Align(4), 1);
  EXPECT_EQ(g.m_aligned, 0);
  float b[6];
  // The bounds come as min x, y, z and then max x, y, z, so b[4] is the largest y.
  g.GetBounds(b);
  EXPECT_NEAR(b[0], -1.5f, 1e-5);
  EXPECT_NEAR(b[4], 1.5f, 1e-5);
  ExpectFrameBox(g.m_subMeshes[0].m_body.frames[0], -1.5f, -1.5f, -1.5f, -0.5f, -0.5f, -0.5f);
  ExpectFrameBox(g.m_subMeshes[1].m_body.frames[0], 0.5f, 0.5f, 0.5f, 1.5f, 1.5f, 1.5f);
  ExpectFrameBox(g.m_subMeshes[1].m_body.frames[1], 7, 7, 7, 8, 8, 8);
  // The group box of frame 1 still joins 5..6 and 7..8, as loaded.
  EXPECT_NEAR(g.m_boxes[1].min[0], 5.0f, 1e-5);
  EXPECT_NEAR(g.m_boxes[1].max[0], 8.0f, 1e-5);
  EXPECT_EQ(g.m_subMeshes[0].m_built, 1);
  EXPECT_EQ(g.m_subMeshes[1].m_built, 1);
  EXPECT_EQ(g.Align(16), 0);
  g.Free();
  EXPECT_EQ(Counted(), 0);
}

// On a single model Scale changes the vertices, but the box stays as it was until
// RebuildVertexBuffer computes it again. On a group the stored box of each frame is multiplied at
// once, without a rebuild.
TEST_F(MeshTest, ScalingASingleModelKeepsItsBoxButAGroupScalesItsBoxes) {
  WriteModel("gfx/a.mkf", Model(BoxShape(-1, 0, -1, 1, 2, 1)), "mkf0");
  WriteGroup("gfx/g.mkg", {TwoFrameBox(BoxShape(0, 0, 0, 1, 1, 1), BoxShape(0, 0, 0, 2, 2, 2))}, "mkf0");
  Mesh* a = engine->LoadMesh("gfx\\a.mkf", 1.0f, 0);
  Mesh* g = engine->LoadMesh("gfx\\g.mkg", 1.0f, 0);
  a->Scale(2, 3, 4);
  EXPECT_EQ(Bounds(a), (std::vector<float>{-1, 0, -1, 1, 2, 1}));
  Vec3 p;
  // Which corner vertex 0 is does not matter here: x and z are 1 or -1 at each corner, so only the
  // size after scaling is checked.
  a->GetVertex(&p, 0, 0);
  EXPECT_NEAR(std::abs(p.x), 2.0f, 1e-5);
  EXPECT_NEAR(std::abs(p.z), 4.0f, 1e-5);
  a->RebuildVertexBuffer();
  EXPECT_EQ(Bounds(a), (std::vector<float>{-2, 0, -4, 2, 6, 4}));
  // The two loaded meshes count 1152 each; an old buffer still counted after the rebuild would
  // make it three times 1152.
  EXPECT_EQ(Counted(), 2 * 1152);  // the rebuild replaced the buffer

  g->Scale(2, 2, 2);
  EXPECT_EQ(Bounds(g), (std::vector<float>{0, 0, 0, 2, 2, 2}));
  EXPECT_NEAR(Group(g)->m_boxes[1].max[1], 4.0f, 1e-5);
  ExpectFrameBox(Group(g)->m_subMeshes[0].m_body.frames[1], 0, 0, 0, 4, 4, 4);
}

// Only the frame asked for moves. Frame 1 has its centre at (11, 12, 11) and sizes 2, 4 and 2, so
// it ends at -1..1, -2..2 and -1..1 while frame 0 keeps its place.
TEST_F(MeshTest, CentringAFrameGivesItsFormerCentre) {
  WriteModel("gfx/box.mkf",
             TwoFrameBox(BoxShape(-1, 2, 0, 3, 5, 4), BoxShape(10, 10, 10, 12, 14, 12)), "mkf0");
  Mesh* m = engine->LoadMesh("gfx\\box.mkf", 1.0f, 0);
  Vec3 c;
  EXPECT_EQ(m->CentreFrame(&c, 1), &c);
  EXPECT_NEAR(c.x, 11.0f, 1e-5);
  EXPECT_NEAR(c.y, 12.0f, 1e-5);
  EXPECT_NEAR(c.z, 11.0f, 1e-5);
  ExpectFrameBox(Single(m)->m_body.frames[1], -1, -2, -1, 1, 2, 1);
  ExpectFrameBox(Single(m)->m_body.frames[0], -1, 2, 0, 3, 5, 4);
  // No rebuild: the buffer still holds frame 0 as it was.
  m->CentreFrame(&c, 7);
  // There is no frame 7. c still held (11, 12, 11) from the call before, so the zeros must have
  // been written by this one.
  EXPECT_EQ(c.x, 0.0f);
  EXPECT_EQ(c.y, 0.0f);
  EXPECT_EQ(c.z, 0.0f);
}

// A frame read without vertices keeps an inverted start box of 1e7 and -1e7; the bounds given out
// must be zeros instead.
TEST_F(MeshTest, EmptyMeshesHaveAZeroBox) {
  Mesh* created = engine->CreateMesh();
  EXPECT_EQ(Bounds(created), std::vector<float>(6, 0.0f));
  // A model file whose frame holds no vertices.
  modelgen::ToolModel hollow;
  hollow.frames.push_back({});
  WriteModel("gfx/hollow.mkf", hollow, "mkf0");
  Mesh* h = engine->LoadMesh("gfx\\hollow.mkf", 1.0f, 0);
  ASSERT_EQ(Single(h)->m_body.frames.GetSize(), 1);
  EXPECT_EQ(Bounds(h), std::vector<float>(6, 0.0f));
  EXPECT_EQ(Single(h)->m_pVertexBuffer, nullptr);
  WriteGroup("gfx/hollow.mkg", {hollow}, "mkf0");
  EXPECT_EQ(Bounds(engine->LoadMesh("gfx\\hollow.mkg", 1.0f, 0)), std::vector<float>(6, 0.0f));
  MkgMesh unloaded;
  EXPECT_EQ(Bounds(&unloaded), std::vector<float>(6, 0.0f));
}

// The first AddVertex creates frame 0, but neither it nor BuildVertexBuffer computes the box.
// RebuildVertexBuffer does: x values 1, -4 and 0 give -4..1, y values 2, 5 and -1 give -1..5.
TEST_F(MeshTest, AMeshBuiltByHandHasOneFrameAndAZeroBoxUntilRebuilt) {
  Mesh* m = engine->CreateMesh();
  MeshVertex* v = m->AddVertex(1, 2, 3, 0, 1, 0);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->x, 1.0f);
  EXPECT_EQ(v->ny, 1.0f);
  m->AddVertex(-4, 5, 6, 0, 1, 0);
  m->AddVertex(0, -1, 0, 0, 1, 0);
  EXPECT_EQ(Single(m)->m_body.frames.GetSize(), 1);
  EXPECT_EQ(m->GetVertexCount(), 3);
  const MeshFrame& f = Single(m)->m_body.frames[0];
  ExpectFrameBox(f, 0, 0, 0, 0, 0, 0);
  m->AddFace(0, 1, 2, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f);
  const MeshFace& face = Single(m)->m_body.faces[0];
  EXPECT_FLOAT_EQ(face.uv[1], 0.2f);  // stored as given: no v flip
  EXPECT_FLOAT_EQ(face.uv[5], 0.6f);
  m->BuildVertexBuffer();
  ExpectFrameBox(f, 0, 0, 0, 0, 0, 0);
  m->RebuildVertexBuffer();
  ExpectFrameBox(Single(m)->m_body.frames[0], -4, -1, 0, 1, 5, 6);
}

TEST_F(MeshTest, ACopyTakesFacesFramesAndAnimationsWithoutTheirLoops) {
  WriteModel("gfx/a.mkf", TwoFrameBox(BoxShape(0, 0, 0, 1, 1, 1), BoxShape(0, 0, 0, 2, 2, 2)), "mkf4");
  ASSERT_TRUE(modelgen::WriteAnimListFile(m_dir.Join("gfx/a.mkf.anim"), {{"walk", 0, 1, 8, 1}, {"idle", 1, 1, 2, 1}}));
  MkfMesh source;
  ASSERT_EQ(source.Load("gfx\\a.mkf", 1.0f, 0), 1);
  // The source does loop, so the zeros found in the copy come from CopyFrom and not from the list
  // file.
  ASSERT_EQ(source.m_body.anims[0].loop, 1);
  Mesh* copy = engine->CreateMesh();
  // This vertex must be gone after the copy: the contents are replaced, not added to.
  copy->AddVertex(9, 9, 9, 0, 0, 1);
  copy->CopyFrom(source);
  const ModelBody& c = Single(copy)->m_body;
  ASSERT_EQ(c.faces.GetSize(), 12);
  ASSERT_EQ(c.frames.GetSize(), 2);
  ASSERT_EQ(c.anims.GetSize(), 2);
  EXPECT_STREQ(c.anims[1].name.c_str(), "idle");
  EXPECT_EQ(c.anims[0].last, 1);
  EXPECT_FLOAT_EQ(c.anims[0].speed, 8.0f);
  EXPECT_EQ(c.anims[0].loop, 0);
  EXPECT_EQ(c.anims[1].loop, 0);
  EXPECT_EQ(c.faces[5].index[1], source.m_body.faces[5].index[1]);
  EXPECT_FLOAT_EQ(c.frames[1].max[0], source.m_body.frames[1].max[0]);
  EXPECT_EQ(c.frames[1].vertices.GetSize(), 24);
  // The copy is its own: changing it leaves the source alone.
  copy->Scale(10, 10, 10);
  // GetVertex returns the address it was given, so with one shared Vec3 both sides would read the
  // same vertex.
  Vec3 a, b;
  EXPECT_NEAR(copy->GetVertex(&a, 1, 3)->x, 10 * source.GetVertex(&b, 1, 3)->x, 1e-4);
  copy->BuildVertexBuffer();
  EXPECT_EQ(Single(copy)->m_triangleCount, 12);
  // Copying a mesh onto itself must not clear the arrays before they are read.
  copy->CopyFrom(*Single(copy));
  EXPECT_EQ(Single(copy)->m_body.faces.GetSize(), 12);
}

TEST_F(MeshTest, IndicesOutsideTheMeshGiveZeroVerticesAndNoSubMesh) {
  WriteModel("gfx/a.mkf", Model(BoxShape(0, 0, 0, 1, 1, 1)), "mkf0");
  WriteGroup("gfx/g.mkg", {Model(BoxShape(0, 0, 0, 1, 1, 1)), Model(BoxShape(0, 0, 0, 1, 1, 1))}, "mkf0");
  Mesh* a = engine->LoadMesh("gfx\\a.mkf", 1.0f, 0);
  Mesh* g = engine->LoadMesh("gfx\\g.mkg", 1.0f, 0);
  Vec3 v;
  // The model has one frame, so 1 is the first frame outside it, just as 24 is the first vertex
  // index outside the box below.
  for (int frame : {-1, 1}) {
    a->GetVertex(&v, frame, 0);
    EXPECT_EQ(v.x + v.y + v.z, 0.0f);
  }
  for (int index : {-1, 24, 100000}) {
    // The 5s make sure the zeros are written by the call and not left over.
    v.Set(5, 5, 5);
    EXPECT_EQ(a->GetVertex(&v, 0, index), &v);
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.z, 0.0f);
  }
  // Frame 0 and vertex 0 exist in the sub-models, yet a group answers zero for them too.
  v.Set(5, 5, 5);
  g->GetVertex(&v, 0, 0);
  EXPECT_EQ(v.x, 0.0f);
  // A single model answers with itself, even for an index beyond its count of 1.
  EXPECT_EQ(a->GetSubMesh(3), a);
  EXPECT_EQ(a->GetSubMeshCount(), 1);
  EXPECT_EQ(g->GetSubMesh(1), &Group(g)->m_subMeshes[1]);
  EXPECT_EQ(g->GetSubMesh(2), nullptr);
  EXPECT_EQ(g->GetSubMesh(-1), nullptr);
}

TEST_F(MeshTest, WhatAGroupDoesNotSupportDoesNothing) {
  WriteGroup("gfx/g.mkg", {Model(BoxShape(0, 0, 0, 1, 1, 1))}, "mkf0");
  Mesh* g = engine->LoadMesh("gfx\\g.mkg", 1.0f, 0);
  EXPECT_EQ(g->AddVertex(1, 2, 3, 0, 0, 1), nullptr);
  g->AddFace(0, 1, 2, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(g->GetFaceCount(), 12);
  // The odd start value shows that a refused call leaves the caller's count untouched.
  int bytes = 1234;
  EXPECT_EQ(g->GetVertexData(&bytes), nullptr);
  EXPECT_EQ(bytes, 1234);
  MkfMesh other;
  g->CopyFrom(other);
  EXPECT_EQ(g->GetFaceCount(), 12);
  Vec3 c;
  g->CentreFrame(&c, 0);
  EXPECT_EQ(c.x + c.y + c.z, 0.0f);
  EXPECT_NEAR(Bounds(g)[3], 1.0f, 1e-5);
}

TEST_F(MeshTest, AGroupListsItsSubModelsInTheLog) {
  WriteGroup("gfx/g.mkg", {Model(BoxShape(0, 0, 0, 1, 1, 1)), TwoFrameBox(BoxShape(0, 0, 0, 1, 1, 1),
                                                                          BoxShape(0, 0, 0, 1, 1, 1))},
             "mkf0");
  Mesh* g = engine->LoadMesh("gfx\\g.mkg", 1.0f, 0);
  g->DebugPrint();
  // The vertex count is per frame: the second sub-model has two frames and still lists 24.
  EXPECT_NE(LogText().find(" #0( v:24  t:12  f:1 )  #1( v:24  t:12  f:2 ) \n"), std::string::npos) << LogText();
}
