// The engine's mesh list: which paths make which mesh, what the load flags
// do, failed loads (listed, never made into a buffer), deleting and shutdown.
#include "mesh_fixture.h"

#include <cmath>

using modelgen::ToolModel;

namespace {

// Takes the bounds in the order Bounds returns them, the three low values before the three high
// ones.
void ExpectBox(const std::vector<float>& b, float x0, float y0, float z0, float x1, float y1, float z1) {
  const float want[6] = {x0, y0, z0, x1, y1, z1};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(b[i], want[i], 1e-4) << "bound " << i;
}

}  // namespace

TEST_F(MeshTest, TheExtensionAsWrittenChoosesTheMeshOrNone) {
  WriteModel("gfx/a.mkf", Model(BoxShape(0, 0, 0, 1, 1, 1)), "mkf0");
  WriteGroup("gfx/g.mkg", {Model(BoxShape(0, 0, 0, 1, 1, 1))}, "mkf0");
  struct Case {
    const char* path;
    bool made;
    int kind;
  } cases[] = {
      {"gfx\\a.mkf", true, MESH_KIND_SINGLE}, {"gfx\\g.mkg", true, MESH_KIND_GROUP},
      {"gfx\\a.MKF", false, 0},              {"gfx\\a", false, 0},
      {"gfx\\a.mkfo", false, 0},             {"gfx\\g.mkf.txt", false, 0},
  };
  // Counts the meshes made so far, so the checks below show that a new mesh goes to the end of the
  // list and that a refused path leaves the list as it was.
  int listed = 0;
  for (const Case& c : cases) {
    Mesh* m = engine->LoadMesh(c.path, 1.0f, 0);
    EXPECT_EQ(m != nullptr, c.made) << c.path;
    if (m) {
      ++listed;
      EXPECT_EQ(m->m_kind, c.kind) << c.path;
      EXPECT_EQ(g_dx8.meshes[listed - 1], m);
    }
    EXPECT_EQ(Listed(), listed) << c.path;
  }
  EXPECT_EQ(engine->LoadMesh(nullptr, 1.0f, 0), nullptr);
  // A path with an unknown extension is turned down without a message box, unlike a missing file
  // with a known one.
  EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(MeshTest, EachLayoutLoadsIntoAMeshWithItsScaleRule) {
  modelgen::Shape box = BoxShape(-1, 0, -1, 1, 2, 1);
  WriteModel("gfx/one.mkf", Model(box), "mkf1");     // scaled, one animation "def"
  WriteModel("gfx/plain.mkf", Model(box), "mkf0");   // kept as stored
  WriteModel("gfx/quant.mkf", Model(box), "mkf4");   // quantised: never scaled
  WriteGroup("gfx/grp.mkg", {Model(box), Model(BoxShape(2, 0, 0, 3, 1, 1))}, "mkf0");  // bodies scaled

  Mesh* one = engine->LoadMesh("gfx\\one.mkf", 0.5f, 0);
  Mesh* plain = engine->LoadMesh("gfx\\plain.mkf", 0.5f, 0);
  Mesh* quant = engine->LoadMesh("gfx\\quant.mkf", 0.5f, 0);
  Mesh* grp = engine->LoadMesh("gfx\\grp.mkg", 0.5f, 0);
  // Scaled by 0.5, the height of 2 becomes 1. The next two keep their stored size although they
  // get the same scale.
  ExpectBox(Bounds(one), -0.5f, 0, -0.5f, 0.5f, 1, 0.5f);
  ExpectBox(Bounds(plain), -1, 0, -1, 1, 2, 1);
  ExpectBox(Bounds(quant), -1, 0, -1, 1, 2, 1);
  // The group's box spans both models: the second ends at x = 3, which becomes 1.5.
  ExpectBox(Bounds(grp), -0.5f, 0, -0.5f, 1.5f, 1, 0.5f);
  ASSERT_EQ(Single(one)->m_body.anims.GetSize(), 1);
  EXPECT_STREQ(Single(one)->m_body.anims[0].name.c_str(), "def");

  EXPECT_EQ(one->GetFaceCount(), 12);
  EXPECT_EQ(one->GetVertexCount(), 24);
  EXPECT_EQ(grp->GetSubMeshCount(), 2);
  EXPECT_EQ(grp->GetFaceCount(), 24);
  EXPECT_EQ(grp->GetVertexCount(), 48);
  EXPECT_EQ(Group(grp)->m_fromOFile, 0);
  // Every model is built: 36 corners of 32 bytes each per box.
  for (Mesh* m : {one, plain, quant}) {
    EXPECT_EQ(Single(m)->m_built, 1);
    EXPECT_EQ(Single(m)->m_vertexBufferBytes, 36 * 32);
  }
  // Five boxes are built: the three single models and the two inside the group.
  EXPECT_EQ(Counted(), 36 * 32 * 5);
  EXPECT_STREQ(Single(one)->m_fileName.c_str(), "gfx\\one.mkf");
  EXPECT_FLOAT_EQ(Single(one)->m_scale, 0.5f);
}

TEST_F(MeshTest, TheGroupRemembersItWasReadFromThePreprocessedFile) {
  WriteGroup("gfx/g.mkg", {Model(BoxShape(0, 0, 0, 1, 1, 1))}, "mkf0");
  // This file differs from the plain one in size and in number of models, so the checks below show
  // which of the two was read even though the path names the .mkg.
  WriteGroup("gfx/g.mkgo", {Model(BoxShape(0, 0, 0, 4, 4, 4)), Model(BoxShape(0, 0, 0, 1, 1, 1))}, "mkf0");
  Mesh* g = engine->LoadMesh("gfx\\g.mkg", 1.0f, 0);
  EXPECT_EQ(Group(g)->m_fromOFile, 1);
  EXPECT_EQ(g->GetSubMeshCount(), 2);
  EXPECT_NEAR(Bounds(g)[3], 4.0f, 1e-5);
}

// The flags pick exactly one of the three alignments, or a plain build.
TEST_F(MeshTest, LoadFlagsAlignOnceInTheirOrderOfPrecedence) {
  // The box has its centre at (1, 3.5, 2) and half sizes of 2, 1.5 and 2, which gives the expected
  // values below.
  WriteModel("gfx/box.mkf", Model(BoxShape(-1, 2, 0, 3, 5, 4)), "mkf0");
  struct Case {
    int flags;
    float box[6];
  } cases[] = {
      {0, {-1, 2, 0, 3, 5, 4}},
      {4, {-2, -1.5f, -2, 2, 1.5f, 2}},
      {4 | 16, {-2, -1.5f, -2, 2, 1.5f, 2}},
      {4 | 8 | 16, {-2, -1.5f, -2, 2, 1.5f, 2}},
      {16, {-2, 0, -2, 2, 3, 2}},
      {8 | 16, {-2, 0, -2, 2, 3, 2}},
      {8, {-2, 2, -2, 2, 5, 2}},
      {1 | 2, {-1, 2, 0, 3, 5, 4}},
  };
  // Flag 4 centres on all axes and wins over the others. Flag 16 centres x and z and puts the
  // lowest y at 0, and wins over 8, which centres x and z but leaves y alone. Flags 1 and 2 move
  // nothing.
  for (const Case& c : cases) {
    Mesh* m = engine->LoadMesh("gfx\\box.mkf", 1.0f, c.flags);
    ASSERT_NE(m, nullptr);
    std::vector<float> b = Bounds(m);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(b[i], c.box[i], 1e-4) << "flags " << c.flags << " bound " << i;
    EXPECT_EQ(Single(m)->m_built, 1) << "flags " << c.flags;
    EXPECT_EQ(Single(m)->m_triangleCount, 12) << "flags " << c.flags;
    // The buffer holds the moved positions.
    const float* first = reinterpret_cast<const float*>(Single(m)->m_pVertexBuffer->Data());
    // The buffer has to be filled after the move. If it were built first, the mesh would report
    // the new bounds but draw in the old place.
    EXPECT_FLOAT_EQ(first[0], Single(m)->m_flat[0].x);
    EXPECT_GE(first[1], c.box[1] - 1e-4f);
    EXPECT_LE(first[1], c.box[4] + 1e-4f);
  }
}

TEST_F(MeshTest, AGroupLoadedToStandOnTheFloorIsMovedAndBuilt) {
  // Together the two boxes span (1, 1, 1) to (5, 4, 3), with the centre at (3, 2.5, 2). Alignment
  // uses this common box, not the box of each model.
  WriteGroup("gfx/g.mkg", {Model(BoxShape(1, 1, 1, 2, 2, 2)), Model(BoxShape(3, 2, 1, 5, 4, 3))}, "mkf0");
  Mesh* centred = engine->LoadMesh("gfx\\g.mkg", 1.0f, 4);
  ExpectBox(Bounds(centred), -2, -1.5f, -1, 2, 1.5f, 1);
  Mesh* floor = engine->LoadMesh("gfx\\g.mkg", 1.0f, 16);
  ExpectBox(Bounds(floor), -2, 0, -1, 2, 3, 1);
  Mesh* xz = engine->LoadMesh("gfx\\g.mkg", 1.0f, 8);
  ExpectBox(Bounds(xz), -2, 1, -1, 2, 4, 1);
  for (Mesh* g : {centred, floor, xz})
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(Single(g->GetSubMesh(i))->m_built, 1);
      EXPECT_NE(Single(g->GetSubMesh(i))->m_pVertexBuffer, nullptr);
    }
  // The sub-models moved with the group box.
  float b[6];
  floor->GetSubMesh(1)->GetBounds(b);
  // The second model started at x = 3 and y = 1 above the group's lowest point, so it must now
  // start at (0, 1). Aligned by itself it would start at x = -1 and y = 0.
  EXPECT_NEAR(b[0], 0.0f, 1e-5);
  EXPECT_NEAR(b[1], 1.0f, 1e-5);
}

// A missing or damaged file still gives a listed mesh, but an empty one that
// never becomes a vertex buffer.
TEST_F(MeshTest, AFailedLoadIsListedEmptyAndNeverBuilt) {
  std::string good;
  {
    WriteModel("gfx/good.mkf", Model(BoxShape(0, 0, 0, 1, 1, 1)), "mkf0");
    // The bytes of a whole file, from which the damaged ones are cut or altered.
    good = m_dir.ReadFile("gfx/good.mkf");
  }
  m_dir.WriteFile("gfx/cut.mkf", good.substr(0, good.size() / 2));
  std::string huge = good;
  // The count follows the four-byte tag, low byte first. These three bytes make it 0x0FFFFF, or
  // 1048575 faces, in a file that holds 12.
  huge[4] = '\xff';  // face count far beyond the file
  huge[5] = '\xff';
  huge[6] = '\x0f';
  m_dir.WriteFile("gfx/huge.mkf", huge);
  // The length of 8 is needed because the header contains zero bytes, at which the string would
  // otherwise end. It promises one model but is followed by just 30 bytes of one.
  m_dir.WriteFile("gfx/cut.mkg", std::string("mkf0\x01\x00\x00\x00", 8) + good.substr(4, 30));

  const char* paths[] = {"gfx\\missing.mkf", "gfx\\missing.mkg", "gfx\\cut.mkf", "gfx\\huge.mkf", "gfx\\cut.mkg"};
  for (int i = 0; i < 5; ++i) {
    // The alignments are tried as well, since they must neither move the zero bounds of an empty
    // mesh nor build it.
    for (int flags : {0, 4, 8, 16}) {
      Mesh* m = engine->LoadMesh(paths[i], 1.0f, flags);
      ASSERT_NE(m, nullptr) << paths[i];
      EXPECT_EQ(g_dx8.meshes[Listed() - 1], m);
      EXPECT_EQ(m->GetVertexCount(), 0) << paths[i];
      EXPECT_EQ(m->GetFaceCount(), 0) << paths[i];
      EXPECT_EQ(Bounds(m), std::vector<float>(6, 0.0f)) << paths[i];
      if (m->m_kind == MESH_KIND_SINGLE) {
        EXPECT_EQ(Single(m)->m_pVertexBuffer, nullptr) << paths[i];
        EXPECT_EQ(Single(m)->m_built, 0) << paths[i];
      } else {
        EXPECT_EQ(m->GetSubMeshCount(), 0) << paths[i];
      }
    }
  }
  EXPECT_EQ(Counted(), 0);
  // Both missing files were reported; the damaged ones went to the log.
  ASSERT_EQ(boxes.Count(), 8u);
  // The eight boxes are two missing files times four flag values. The first comes from the first
  // path in the list.
  EXPECT_NE(boxes.Boxes()[0].text.find("missing.mkf"), std::string::npos);
  EXPECT_NE(LogText().find("cut.mkf"), std::string::npos);
  EXPECT_NE(LogText().find("huge.mkf"), std::string::npos);

  // Drawing and freeing an empty mesh is harmless.
  ASSERT_EQ(engine->BeginFrame(), 1);
  Dev()->SetDrawRecording(true);
  for (int i = 0; i < Listed(); ++i) {
    // This runs over all 20 meshes left by the loops above, five paths times four flags.
    g_dx8.meshes[i]->Draw();
    g_dx8.meshes[i]->Free();
  }
  engine->EndFrame();
  EXPECT_TRUE(Dev()->DrawRecords().empty());
}

TEST_F(MeshTest, DeletingGivesBackTheBufferAndKeepsTheOthersInOrder) {
  WriteModel("gfx/a.mkf", Model(BoxShape(0, 0, 0, 1, 1, 1)), "mkf0");
  WriteGroup("gfx/g.mkg", {Model(BoxShape(0, 0, 0, 1, 1, 1)), Model(BoxShape(0, 0, 0, 1, 1, 1))}, "mkf0");
  Mesh* a = engine->LoadMesh("gfx\\a.mkf", 1.0f, 0);
  Mesh* g = engine->LoadMesh("gfx\\g.mkg", 1.0f, 0);
  Mesh* b = engine->LoadMesh("gfx\\a.mkf", 1.0f, 0);
  Mesh* c = engine->CreateMesh();
  EXPECT_EQ(Counted(), 4 * 1152);

  engine->DeleteMesh(nullptr);
  MkfMesh stranger;
  // This mesh lives on the test's stack and is not in the list, so the engine must leave it alone:
  // deleting it would be undefined behaviour.
  engine->DeleteMesh(&stranger);
  EXPECT_EQ(Listed(), 4);
  EXPECT_EQ(Counted(), 4 * 1152);

  engine->DeleteMesh(g);
  // Deleting the group gives back the buffers of both its sub-models, 2304 bytes.
  EXPECT_EQ(Counted(), 2 * 1152);
  ASSERT_EQ(Listed(), 3);
  EXPECT_EQ(g_dx8.meshes[0], a);
  EXPECT_EQ(g_dx8.meshes[1], b);
  // The meshes behind the deleted one move down a place and keep their order.
  EXPECT_EQ(g_dx8.meshes[2], c);
  engine->DeleteMesh(c);
  ASSERT_EQ(Listed(), 2);
  EXPECT_EQ(g_dx8.meshes[1], b);
  engine->DeleteMesh(a);
  ASSERT_EQ(Listed(), 1);
  EXPECT_EQ(g_dx8.meshes[0], b);
  EXPECT_EQ(Counted(), 1152);

  // Shutdown gives back what is left.
  engine->LoadMesh("gfx\\g.mkg", 1.0f, 0);
  engine->Shutdown();
  // Shutdown empties the list but the engine object is still there, which is why its byte total
  // can be read on the next line.
  EXPECT_EQ(Listed(), 0);
  EXPECT_EQ(Counted(), 0);
}

TEST_F(MeshTest, ACreatedMeshIsAnEmptyListedSingleModel) {
  Mesh* m = engine->CreateMesh();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->m_kind, MESH_KIND_SINGLE);
  EXPECT_EQ(Listed(), 1);
  // A new mesh has no frame at all; the first AddVertex makes one.
  EXPECT_EQ(Single(m)->m_body.frames.GetSize(), 0);
  EXPECT_EQ(Single(m)->m_built, 0);
  EXPECT_EQ(Single(m)->m_pVertexBuffer, nullptr);
  EXPECT_EQ(Counted(), 0);
  // A second call must make a mesh of its own and not hand out the empty one again.
  EXPECT_NE(engine->CreateMesh(), m);
  EXPECT_EQ(Listed(), 2);
}
