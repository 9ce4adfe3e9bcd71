// The draw variants: the world transform each one gives the device (so the
// order of its moves, turns and scalings), the stack left as it was, what a
// group draws, and ray picking.
#include "mesh_fixture.h"

#include <cmath>
#include <functional>

#include "platform/d3dx/D3DXMath.h"

namespace {

// Pi / 180 with its sign turned, so 90 degrees becomes about -1.5708 radians.
const float kRad = -0.01745329f;  // the engine's turn: degrees, negated

// Wrapping the array in a struct lets matrices be returned by value and chained with the operator
// below.
struct M4 {
  float m[16];
};

M4 Identity() {
  M4 r;
  D3DXMatrixIdentity(r.m);
  return r;
}
// Negates z as MatrixStack::Translate does, so T(1, 2, 3) ends in the row 1, 2, -3, 1. Scalings
// and rotation axes keep their z.
M4 T(float x, float y, float z) {
  M4 r;
  D3DXMatrixTranslation(r.m, x, y, -z);
  return r;
}
M4 S(float x, float y, float z) {
  M4 r;
  D3DXMatrixScaling(r.m, x, y, z);
  return r;
}
M4 RX(float d) {
  M4 r;
  D3DXMatrixRotationX(r.m, d * kRad);
  return r;
}
M4 RY(float d) {
  M4 r;
  D3DXMatrixRotationY(r.m, d * kRad);
  return r;
}
M4 RZ(float d) {
  M4 r;
  D3DXMatrixRotationZ(r.m, d * kRad);
  return r;
}
M4 RA(float d, float x, float y, float z) {
  M4 r;
  const float axis[3] = {x, y, z};
  D3DXMatrixRotationAxis(r.m, axis, d * kRad);
  return r;
}
// a then b, as row vectors: p x a x b.
M4 operator*(const M4& a, const M4& b) {
  // The left factor acts on the vertex first, so S * T scales about the mesh's own origin and then
  // moves. The expected products below read in that order.
  M4 r;
  D3DXMatrixMultiply(r.m, a.m, b.m);
  return r;
}
// What the device gets: the third row negated.
M4 Uploaded(const M4& modelview) {
  M4 r = modelview;
  // Elements 8 to 11 are the third row. The translation in elements 12 to 14 is left alone.
  for (int c = 0; c < 4; ++c) r.m[8 + c] = -r.m[8 + c];
  return r;
}

Vec3 V(float x, float y, float z) {
  Vec3 v;
  v.Set(x, y, z);
  return v;
}

}  // namespace

// Gives each test one built triangle, an open frame and a known view in the modelview, with draws
// recorded from then on. A test can therefore compare the device's world matrix with a local
// matrix times base.
class MeshDrawTest : public MeshTest {
 protected:
  void SetUp() override {
    MeshTest::SetUp();
    mesh = engine->CreateMesh();
    mesh->AddVertex(0, 0, 0, 0, 0, 1);
    mesh->AddVertex(1, 0, 0, 0, 0, 1);
    mesh->AddVertex(0, 1, 0, 0, 0, 1);
    mesh->AddFace(0, 1, 2, 0, 0, 1, 0, 0, 1);
    mesh->BuildVertexBuffer();
    ASSERT_EQ(engine->BeginFrame(), 1);
    // A known view under everything.
    MatrixStack::MatrixMode(MM_MODELVIEW);
    // The view both turns and moves, so a variant that multiplied on the wrong side of it would
    // give a different world matrix.
    base = RY(30) * T(0.5f, -1, -6);
    MatrixStack::LoadMatrix(base.m);
    Dev()->SetDrawRecording(true);
  }
  void TearDown() override {
    // The frame has to end before the base class takes the engine down. The guard covers a set-up
    // that stopped before there was an engine or a device.
    if (engine && g_dx8.dev) engine->EndFrame();
    MeshTest::TearDown();
  }

  // Takes the matrix as the stack holds it and negates the third row itself, so callers pass plain
  // products such as c.local * base.
  void ExpectWorld(const M4& modelview, const char* what) {
    D3DMATRIX w = Transform(D3DTS_WORLD);
    M4 want = Uploaded(modelview);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(w.m[i], want.m[i], 1e-5) << what << " element " << i;
  }

  Mesh* mesh = nullptr;
  M4 base;
};

TEST_F(MeshDrawTest, EachVariantDrawsOnceWithItsOwnTransformAndRestoresTheStack) {
  // The three angles and the three scales all differ, so a variant that swapped two axes would not
  // match.
  const Vec3 pos = V(1, 2, 3), rot = V(10, 20, 30), scl = V(2, 3, 4), axis = V(0, 0, 1);
  float m[16];
  M4 extra = RX(15) * T(4, 5, 6);
  std::copy(extra.m, extra.m + 16, m);
  struct Case {
    const char* name;
    std::function<void()> draw;
    M4 local;  // applied to the vertices before the view
  } cases[] = {
      {"Draw", [&] { mesh->Draw(); }, Identity()},
      {"DrawAt", [&] { mesh->DrawAt(pos); }, T(1, 2, 3)},
      {"DrawTranslated", [&] { Single(mesh)->DrawTranslated(1, 2, 3); }, T(1, 2, 3)},
      {"DrawRotated", [&] { mesh->DrawRotated(pos, rot); }, RZ(30) * RY(20) * RX(10) * T(1, 2, 3)},
      {"DrawScaled", [&] { mesh->DrawScaled(pos, scl); }, S(2, 3, 4) * T(1, 2, 3)},
      {"DrawRotXY", [&] { mesh->DrawRotXY(pos, rot); }, RY(20) * RX(10) * T(1, 2, 3)},
      {"DrawRotYX", [&] { mesh->DrawRotYX(pos, rot); }, RX(10) * RY(20) * T(1, 2, 3)},
      {"DrawScaledRotated", [&] { mesh->DrawScaledRotated(pos, 2, rot); },
       RZ(30) * RY(20) * RX(10) * S(2, 2, 2) * T(1, 2, 3)},
      {"DrawAxisRotated", [&] { mesh->DrawAxisRotated(pos, 40, axis, 25); }, RA(25, 0, 0, 1) * RY(40) * T(1, 2, 3)},
      {"DrawScaledRotXY", [&] { mesh->DrawScaledRotXY(pos, 2, rot); }, RY(20) * RX(10) * S(2, 2, 2) * T(1, 2, 3)},
      {"DrawRotY", [&] { mesh->DrawRotY(pos, rot); }, RY(20) * T(1, 2, 3)},
      {"DrawWithMatrix", [&] { mesh->DrawWithMatrix(m); }, extra},
  };
  for (Case& c : cases) {
    // Clears the records of the case before, so the size check counts just this variant's draws.
    Dev()->ClearDrawRecords();
    int depth = MatrixStack::GetDepth();
    c.draw();
    ASSERT_EQ(Dev()->DrawRecords().size(), 1u) << c.name;
    EXPECT_EQ(Dev()->DrawRecords()[0].primitives, 1u) << c.name;
    // The stack has been restored by now, but the device keeps the last matrix uploaded to it,
    // which is the one the triangle was drawn with.
    ExpectWorld(c.local * base, c.name);
    EXPECT_EQ(MatrixStack::GetDepth(), depth) << c.name;
    const float* mv = MatrixStack::GetModelview();
    // The matrix is checked as well as the depth, because the next case starts from what this one
    // leaves behind.
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(mv[i], base.m[i]) << c.name;
  }
}

TEST_F(MeshDrawTest, AGroupDrawsEverySubModelOnlyThroughItsSupportedVariants) {
  WriteGroup("gfx/g.mkg", {Model(BoxShape(0, 0, 0, 1, 1, 1)), Model(BoxShape(0, 0, 0, 1, 1, 1)),
                           Model(BoxShape(0, 0, 0, 1, 1, 1))},
             "mkf0");
  Mesh* g = engine->LoadMesh("gfx\\g.mkg", 1.0f, 0);
  const Vec3 pos = V(1, 2, 3), rot = V(10, 20, 30);
  float m[16];
  D3DXMatrixIdentity(m);
  // Here draws is the number of sub-models that must be drawn: 3 for the four variants a group
  // carries out, 0 for the rest. DrawScaled is given rot as its scale, hence S(10, 20, 30).
  struct Case {
    const char* name;
    std::function<void()> draw;
    size_t draws;
    M4 local;
  } cases[] = {
      {"Draw", [&] { g->Draw(); }, 3, Identity()},
      {"DrawAt", [&] { g->DrawAt(pos); }, 3, T(1, 2, 3)},
      {"DrawRotated", [&] { g->DrawRotated(pos, rot); }, 3, RZ(30) * RY(20) * RX(10) * T(1, 2, 3)},
      {"DrawScaled", [&] { g->DrawScaled(pos, rot); }, 3, S(10, 20, 30) * T(1, 2, 3)},
      {"DrawRotXY", [&] { g->DrawRotXY(pos, rot); }, 0, Identity()},
      {"DrawRotYX", [&] { g->DrawRotYX(pos, rot); }, 0, Identity()},
      {"DrawScaledRotated", [&] { g->DrawScaledRotated(pos, 2, rot); }, 0, Identity()},
      {"DrawAxisRotated", [&] { g->DrawAxisRotated(pos, 1, rot, 2); }, 0, Identity()},
      {"DrawScaledRotXY", [&] { g->DrawScaledRotXY(pos, 2, rot); }, 0, Identity()},
      {"DrawRotY", [&] { g->DrawRotY(pos, rot); }, 0, Identity()},
      {"DrawWithMatrix", [&] { g->DrawWithMatrix(m); }, 0, Identity()},
  };
  for (Case& c : cases) {
    Dev()->ClearDrawRecords();
    c.draw();
    ASSERT_EQ(Dev()->DrawRecords().size(), c.draws) << c.name;
    for (const D3DDrawRecord& r : Dev()->DrawRecords()) EXPECT_EQ(r.primitives, 12u) << c.name;
    // A variant that draws nothing gives no transform to compare, so the world is checked only
    // where draws is not 0.
    if (c.draws) ExpectWorld(c.local * base, c.name);
    EXPECT_EQ(MatrixStack::GetDepth(), 0) << c.name;
  }
}

TEST_F(MeshDrawTest, AMeshNeverBindsATexture) {
  mesh->DrawRotated(V(0, 0, 0), V(1, 2, 3));
  ASSERT_EQ(Dev()->DrawRecords().size(), 1u);
  // The face has texture coordinates, yet the record shows no texture, so choosing one is up to
  // whoever draws the mesh.
  EXPECT_EQ(Dev()->DrawRecords()[0].texture, nullptr);
}

// Picking: the corners go through the matrix; both sides of a face count,
// only in front of the ray's origin.
TEST_F(MeshTest, RayPickingTransformsTheFacesAndLooksOnlyAhead) {
  // This mesh is never built, which shows that picking works from the faces and vertices and needs
  // no buffer.
  Mesh* m = engine->CreateMesh();
  // A unit square in the z = 0 plane, as two faces.
  m->AddVertex(0, 0, 0, 0, 0, -1);
  m->AddVertex(1, 0, 0, 0, 0, -1);
  m->AddVertex(1, 1, 0, 0, 0, -1);
  m->AddVertex(0, 1, 0, 0, 0, -1);
  // The square is split along the diagonal from (0, 0) to (1, 1). The point (0.75, 0.25) lies in
  // this face, (0.25, 0.75) in the next one, and (0.5, 0.5) on the edge they share, which must
  // still count as a hit.
  m->AddFace(0, 2, 1, 0, 0, 0, 0, 0, 0);
  m->AddFace(0, 3, 2, 0, 0, 0, 0, 0, 0);
  float id[16], moved[16], scaled[16];
  D3DXMatrixIdentity(id);
  // Made with D3DX directly and not with T, so z stays +5. The square then covers x from 10 to 11
  // at z = 5, ahead of a ray starting at (10.5, 0.5, 0).
  D3DXMatrixTranslation(moved, 10, 0, 5);
  D3DXMatrixScaling(scaled, 3, 3, 3);
  struct Case {
    const char* name;
    Vec3 orig, dir;
    const float* m;
    int hit;
  } cases[] = {
      {"straight on", V(0.25f, 0.75f, -2), V(0, 0, 1), id, 1},
      {"from behind the face", V(0.75f, 0.25f, 2), V(0, 0, -1), id, 1},
      {"a long direction", V(0.5f, 0.5f, -2), V(0, 0, 50), id, 1},
      {"beside it", V(1.5f, 0.5f, -2), V(0, 0, 1), id, 0},
      {"parallel to it", V(-1, 0.5f, 0), V(1, 0, 0), id, 0},
      {"behind the origin", V(0.5f, 0.5f, 2), V(0, 0, 1), id, 0},
      {"moved away", V(0.5f, 0.5f, -2), V(0, 0, 1), moved, 0},
      {"moved under the ray", V(10.5f, 0.5f, 0), V(0, 0, 1), moved, 1},
      {"scaled under the ray", V(2.5f, 2.5f, -2), V(0, 0, 1), scaled, 1},
      {"slanted", V(-1, -1, -1), V(1.5f, 1.5f, 1), id, 1},
  };
  // The slanted ray reaches (0.5, 0.5, 0) after one step of its direction, and the scaled square
  // covers 0 to 3, which takes in 2.5.
  for (const Case& c : cases) EXPECT_EQ(m->RayPick(c.orig, c.dir, c.m), c.hit) << c.name;

  // The test itself is two-sided and tells the distance, behind or ahead.
  float t, u, v;
  ASSERT_TRUE(RayTriangleIntersect(V(0.2f, 0.1f, 2), V(0, 0, 1), V(0, 0, 0), V(1, 0, 0), V(0, 1, 0), &t, &u, &v));
  // The function returns true with t = -2 for a triangle behind the origin. Turning such hits down
  // is the caller's job, as RayPick does.
  EXPECT_NEAR(t, -2.0f, 1e-6);
  // u and v are the weights of the second and third corner, which for this triangle equal the x
  // and y of the point.
  EXPECT_NEAR(u, 0.2f, 1e-6);
  EXPECT_NEAR(v, 0.1f, 1e-6);
  ASSERT_TRUE(RayTriangleIntersect(V(0.2f, 0.1f, 2), V(0, 0, -1), V(0, 0, 0), V(1, 0, 0), V(0, 1, 0), &t, &u, &v));
  EXPECT_NEAR(t, 2.0f, 1e-6);
  // The point is inside the unit square but 0.8 + 0.8 is more than 1, so it lies past the
  // triangle's long edge.
  EXPECT_FALSE(RayTriangleIntersect(V(0.8f, 0.8f, 2), V(0, 0, -1), V(0, 0, 0), V(1, 0, 0), V(0, 1, 0), &t, &u, &v));

  WriteGroup("gfx/g.mkg", {Model(BoxShape(0, 0, 0, 1, 1, 1))}, "mkf0");
  Mesh* g = engine->LoadMesh("gfx\\g.mkg", 1.0f, 0);
  // A group reports no hit even when the ray goes through its box. The next line finds the hit by
  // asking the sub-model.
  EXPECT_EQ(g->RayPick(V(0.5f, 0.5f, -2), V(0, 0, 1), id), 0);
  EXPECT_EQ(g->GetSubMesh(0)->RayPick(V(0.5f, 0.5f, -2), V(0, 0, 1), id), 1);
}
