// The procedural shapes and the model writer: shapes are closed and face
// outwards, and every layout the writer produces loads back through the
// engine's readers with the vertices, normals, texture coordinates,
// animations and boxes that went in.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/AnimList.h"
#include "engine/render/ModelFile.h"
#include "engine/render/ModelNormals.h"
#include "support/TempDir.h"
#include "tools/modelgen/lib/ModelWriter.h"
#include "tools/modelgen/lib/ShapeOps.h"
#include "tools/modelgen/lib/Shapes.h"

using namespace modelgen;

namespace {

// Volume by the divergence theorem: positive when every triangle faces out.
double SignedVolume(const Shape& s) {
  // Each triangle forms a tetrahedron with the origin, of signed volume a·(b×c)/6. On a closed
  // surface the parts lying outside cancel, so the origin may be outside the shape and a moved
  // shape keeps its volume.
  double v = 0;
  for (const ShapeFace& f : s.faces) {
    V3 a = s.verts[f.i[0]].p, b = s.verts[f.i[1]].p, c = s.verts[f.i[2]].p;
    v += Dot(a, Cross(b, c)) / 6.0;
  }
  return v;
}

// Every triangle has area, and every corner's normal is a unit vector on the
// triangle's front side; texture coordinates lie in the picture.
void ExpectWellFormed(const Shape& s, const std::string& name) {
  // A failed ASSERT here leaves only this helper; the calling test goes on with its next check.
  ASSERT_FALSE(s.faces.empty()) << name;
  int bad = 0;
  for (const ShapeFace& f : s.faces) {
    // The indices are checked before the lines below use them to read vertices.
    for (uint32_t i : f.i) ASSERT_LT(i, s.verts.size()) << name;
    V3 a = s.verts[f.i[0]].p, b = s.verts[f.i[1]].p, c = s.verts[f.i[2]].p;
    V3 facing = Cross(b - a, c - a);
    // The cross product's length is twice the triangle's area, so repeated or collinear corners
    // give about zero. One face can add to the count here and again for each of its corners.
    if (Length(facing) < 1e-9f) ++bad;
    for (uint32_t i : f.i) {
      EXPECT_NEAR(Length(s.verts[i].n), 1.0f, 1e-4) << name;
      // A smooth normal may lean away from its own triangle, but by less than 90 degrees; one
      // lying exactly in the plane already counts as bad.
      if (Dot(Normalize(facing), s.verts[i].n) <= 0.0f) ++bad;
    }
    for (float t : f.uv) {
      EXPECT_GE(t, -1e-6f) << name;
      EXPECT_LE(t, 1.0f + 1e-6f) << name;
    }
  }
  EXPECT_EQ(bad, 0) << name << ": degenerate or inward-facing triangles";
}

const double kPi = 3.14159265358979;

TEST(ShapesTest, ClosedShapesFaceOutwardsWithTheirVolume) {
  std::vector<P2> ell = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};  // area 3, not convex
  // The same outline run the other way round, and extruded below with its two heights swapped as
  // well. The volume must still come out as +6, so neither order may turn the solid inside out.
  std::vector<P2> ellReversed(ell.rbegin(), ell.rend());
  std::vector<P2> capsule = {{0, 1}, {1, 1}, {1, 1}, {1, -1}, {1, -1}, {0, -1}};  // a cylinder with sharp rims
  GemCut cut;
  struct Case {
    const char* name;
    Shape shape;
    double volume;
    // Flat facets cut inside a curved surface, so round shapes need slack: a 32-sided prism
    // inscribed in a cylinder holds about 0.64% less, within the 1% given. Shapes with flat sides
    // get rounding error only.
    double tolerance;  // relative
  } cases[] = {
      {"sphere", MakeSphere(1.0f, 32, 16), 4.0 / 3.0 * kPi, 0.03},
      {"box", MakeBox(2, 3, 4), 24.0, 1e-5},
      {"cylinder", MakeCylinder(1.0f, 2.0f, 32), 2.0 * kPi, 0.01},
      {"cone", MakeCone(1.0f, 3.0f, 32), kPi, 0.01},
      {"torus", MakeTorus(2.0f, 0.5f, 48, 24), 2.0 * kPi * kPi * 2.0 * 0.25, 0.02},
      {"extrusion", MakeExtrusion(ell, 0, 2), 6.0, 1e-5},
      {"reversed extrusion", MakeExtrusion(ellReversed, 2, 0), 6.0, 1e-5},
      {"lathe", MakeLathe(capsule, 32), 2.0 * kPi, 0.01},
      {"gem", MakeGem(cut), -1, 0},
  };
  for (const Case& c : cases) {
    ExpectWellFormed(c.shape, c.name);
    double v = SignedVolume(c.shape);
    // The gem's volume of -1 marks it as having no exact figure to compare with, so it only has to
    // be clearly positive.
    if (c.volume > 0)
      EXPECT_NEAR(v, c.volume, c.volume * c.tolerance) << c.name;
    else
      EXPECT_GT(v, 0.5) << c.name;  // the gem: about 1.2 for the default cut
  }
}

TEST(ShapesTest, SharpAndSmoothEdgesGetTheirNormals) {
  // The lathe's doubled points give flat caps and an upright side.
  Shape lathe = MakeLathe({{0, 1}, {1, 1}, {1, 1}, {1, -1}, {1, -1}, {0, -1}}, 16);
  for (const ShapeVertex& v : lathe.verts) {
    // Only the caps at y = 1 and y = -1 are examined; anything between them is skipped.
    if (std::fabs(v.p.y) < 1 - 1e-4f) continue;
    bool onRim = std::fabs(std::hypot(v.p.x, v.p.z) - 1) < 1e-4f;
    bool capNormal = std::fabs(std::fabs(v.n.y) - 1) < 1e-4f;
    bool sideNormal = std::fabs(v.n.y) < 1e-4f;
    // A rim point exists once for the cap and once for the side, so either normal is right there.
    // Inside the rim only the straight up or down normal is. A blended normal, such as 45 degrees
    // at the rim, fails both.
    EXPECT_TRUE(onRim ? (capNormal || sideNormal) : capNormal);
  }
  // Every gem facet is flat: the three corners of a face share one normal.
  Shape gem = MakeGem(GemCut());
  for (const ShapeFace& f : gem.faces) {
    V3 n0 = gem.verts[f.i[0]].n;
    // 0.9999 is the cosine of about 0.8 degrees, which leaves room for rounding but not for
    // normals smoothed across neighbouring facets.
    for (uint32_t i : f.i) EXPECT_GT(Dot(n0, gem.verts[i].n), 0.9999f);
  }
  // The sphere's normals point away from its centre.
  Shape sphere = MakeSphere(2.0f, 12, 6);
  // The sphere is centred on the origin, so a vertex's own position, made unit length, is the
  // normal it should have.
  for (const ShapeVertex& v : sphere.verts) EXPECT_GT(Dot(Normalize(v.p), v.n), 0.9999f);
}

TEST(ShapeOpsTest, TransformsKeepShapesFacingOutwards) {
  Shape cone = MakeCone(1.0f, 2.0f, 24);
  // The mesh's own volume is the reference, not the ideal 2π/3. The loss from using 24 sides then
  // cancels out and the tolerance can be as tight as 1e-4.
  double volume = SignedVolume(cone);
  struct Case {
    const char* name;
    Mat4 m;
    // The size of the matrix's determinant, without its sign: the squash gives 1 * 0.5 * 3 = 1.5.
    // The mirror's determinant is -1, yet its factor is +1, because Transformed has to turn the
    // winding back or the volume would be negative.
    double factor;
  } cases[] = {
      {"mirror", Mat4::Scaling(-1, 1, 1), 1.0},
      {"stretch", Mat4::Scaling(2, 1, 1), 2.0},
      {"turn and move", Mat4::RotationX(30) * Mat4::RotationY(-70) * Mat4::Translation(5, -2, 1), 1.0},
      {"squash and turn", Mat4::Scaling(1, 0.5f, 3) * Mat4::RotationZ(45), 1.5},
  };
  for (const Case& c : cases) {
    Shape s = Transformed(cone, c.m);
    ExpectWellFormed(s, c.name);
    EXPECT_NEAR(SignedVolume(s), volume * c.factor, volume * 1e-4) << c.name;
  }
  // Rotations turn the way the engine's do: +90 about y takes +x to -z.
  V3 p = Mat4::RotationY(90).TransformPoint({1, 0, 0});
  EXPECT_NEAR(p.z, -1.0f, 1e-6);

  Shape merged = MakeBox(1, 1, 1);
  // The second box spans x 2.5 to 3.5, clear of the first, so the volumes simply add up to 2. Its
  // face indices must be shifted past the first box's vertices to give that sum.
  MergeShape(merged, Transformed(MakeBox(1, 1, 1), Mat4::Translation(3, 0, 0)));
  ExpectWellFormed(merged, "merged");
  // A box has 24 vertices, four for each of six sides, since each side needs its own normals.
  // Merging joins the lists without welding anything.
  EXPECT_EQ(merged.verts.size(), 48u);
  EXPECT_NEAR(SignedVolume(merged), 2.0, 1e-5);

  Shape inside = MakeSphere(1.0f, 16, 8);
  InvertShape(inside);
  // Winding and normals are checked separately. ExpectWellFormed only compares one with the other,
  // so it would pass whether both were flipped or neither was.
  EXPECT_LT(SignedVolume(inside), 0);
  for (const ShapeVertex& v : inside.verts) EXPECT_LT(Dot(v.p, v.n), 0);
}

// A small animated model: a sphere with a second, larger frame.
ToolModel TwoFrameSphere() {
  Shape s = MakeSphere(10.0f, 8, 4);
  ToolModel m = ToolModel::FromShape(s);
  // Scaling keeps the vertex count and order, which lets the second frame share the first one's
  // faces.
  EXPECT_TRUE(m.AddFrame(Transformed(s, Mat4::Scaling(1.5f, 1.5f, 1.5f))));
  m.text1 = "sphere";
  // Name, first frame, last frame, speed, loop flag. One entry loops and the other does not, so a
  // lost flag shows.
  m.anims = {{"grow", 0, 1, 2.5f, 1}, {"rest", 1, 1, 0.5f, 0}};
  return m;
}

void Parse(const std::vector<uint8_t>& bytes, float scale, ModelBody& body) {
  String error;
  EXPECT_TRUE(ParseModelFile(bytes.data(), bytes.size(), scale, body, &error)) << error.c_str();
}

void ExpectFacesMatch(const ToolModel& m, const ModelBody& body, float uvTolerance) {
  // Equal counts are required before the loop indexes both lists.
  ASSERT_EQ(body.faces.GetSize(), static_cast<int>(m.faces.size()));
  for (size_t i = 0; i < m.faces.size(); ++i)
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(body.faces[i].index[c], m.faces[i].i[c]);
      EXPECT_NEAR(body.faces[i].uv[2 * c], m.faces[i].uv[2 * c], uvTolerance);
      EXPECT_NEAR(body.faces[i].uv[2 * c + 1], m.faces[i].uv[2 * c + 1], uvTolerance);
    }
}

void ExpectBoxesFitFrames(const ModelBody& body) {
  for (int f = 0; f < body.frames.GetSize(); ++f) {
    const MeshFrame& frame = body.frames[f];
    // The limits start inside out, so the first vertex sets both of them.
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (int v = 0; v < frame.vertices.GetSize(); ++v) {
      const float p[3] = {frame.vertices[v].x, frame.vertices[v].y, frame.vertices[v].z};
      for (int a = 0; a < 3; ++a) {
        lo[a] = std::fmin(lo[a], p[a]);
        hi[a] = std::fmax(hi[a], p[a]);
      }
    }
    for (int a = 0; a < 3; ++a) {
      // Exact equality: the reader's box has to hold the very coordinates of the loaded vertices,
      // after any scaling.
      EXPECT_EQ(frame.min[a], lo[a]);
      EXPECT_EQ(frame.max[a], hi[a]);
    }
  }
}

TEST(ModelWriterTest, FloatModelsRoundTripWithTheScaleRules) {
  ToolModel m = TwoFrameSphere();
  for (const char* tag : {"mkf1", "mkf2"}) {
    SCOPED_TRACE(tag);
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(EncodeModelFile(m, tag, &bytes, &error)) << error;
    ModelBody body;
    Parse(bytes, 0.02f, body);
    bool scaled = std::string(tag) == "mkf1";
    // Both layouts get the same 0.02, but a single mkf1 model is scaled by it while mkf2 comes
    // back in the units it was written in.
    float k = scaled ? 0.02f : 1.0f;
    EXPECT_STREQ(body.text1.c_str(), "sphere");
    ExpectFacesMatch(m, body, 1e-6f);
    ASSERT_EQ(body.frames.GetSize(), 2);
    for (int f = 0; f < 2; ++f)
      for (size_t v = 0; v < m.frames[f].size(); ++v) {
        const MeshVertex& got = body.frames[f].vertices[v];
        const ShapeVertex& want = m.frames[f][v];
        EXPECT_FLOAT_EQ(got.x, want.p.x * k);
        EXPECT_FLOAT_EQ(got.y, want.p.y * k);
        EXPECT_FLOAT_EQ(got.z, want.p.z * k);
        // Normals are compared exactly, because the scale must not touch them.
        EXPECT_EQ(got.nx, want.n.x);
        EXPECT_EQ(got.nz, want.n.z);
      }
    ExpectBoxesFitFrames(body);
    // The second frame's radius is 10 * 1.5 = 15, so its top is at 0.3 when scaled and at 15 when
    // not.
    EXPECT_NEAR(body.frames[1].max[1], 15.0f * k, 1e-5);
    // The two animations do not survive mkf1; the reader supplies a single one named "def".
    if (scaled) {
      ASSERT_EQ(body.anims.GetSize(), 1);
      EXPECT_STREQ(body.anims[0].name.c_str(), "def");
    } else {
      ASSERT_EQ(body.anims.GetSize(), 2);
      EXPECT_STREQ(body.anims[0].name.c_str(), "grow");
      EXPECT_EQ(body.anims[0].last, 1);
      EXPECT_FLOAT_EQ(body.anims[0].speed, 2.5f);
      EXPECT_EQ(body.anims[0].loop, 0);  // the float layout stores no loop flag
    }
  }
}

TEST(ModelWriterTest, QuantisedModelsRoundTripWithinTheirStep) {
  ToolModel m = TwoFrameSphere();
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(EncodeModelFile(m, "mkf4", &bytes, &error)) << error;
  ModelBody body;
  Parse(bytes, 0.02f, body);
  ExpectFacesMatch(m, body, 0.0f);  // texture coordinates exactly as written
  const float (*table)[3] = GetModelNormalTable();
  for (int f = 0; f < 2; ++f) {
    // The steps are 20 / 255 = 0.078 and 30 / 255 = 0.118. Rounding to the nearest step errs by at
    // most half of one, and the 0.51 below adds a little for float error.
    float step = (f == 0 ? 20.0f : 30.0f) / 255.0f;  // the frame's box over 255 steps
    for (size_t v = 0; v < m.frames[f].size(); ++v) {
      const MeshVertex& got = body.frames[f].vertices[v];
      const ShapeVertex& want = m.frames[f][v];
      EXPECT_NEAR(got.x, want.p.x, step * 0.51f);
      EXPECT_NEAR(got.y, want.p.y, step * 0.51f);
      EXPECT_NEAR(got.z, want.p.z, step * 0.51f);
      // The normal read back must be the table entry the nearest search picks, not the original
      // vector. The dot product below then limits the loss to about 14 degrees.
      int index = NearestQuantisedNormal(want.n.x, want.n.y, want.n.z);
      EXPECT_EQ(got.nx, table[index][0]);
      EXPECT_EQ(got.ny, table[index][1]);
      EXPECT_GT(got.nx * want.n.x + got.ny * want.n.y + got.nz * want.n.z, 0.97f);
    }
  }
  ExpectBoxesFitFrames(body);
  ASSERT_EQ(body.anims.GetSize(), 2);
  EXPECT_STREQ(body.anims[1].name.c_str(), "rest");
  EXPECT_EQ(body.anims[0].loop, 1);
  EXPECT_FLOAT_EQ(body.anims[1].speed, 0.5f);
}

TEST(ModelWriterTest, GroupsRoundTripScaledOnlyInTheFloatLayout) {
  ToolModel a = ToolModel::FromShape(MakeBox(2, 2, 2));
  // The cylinder covers x 4 to 6 and y -2 to 2. The joint box therefore takes its low x of -1 from
  // the first body and its high x of 6 and high y of 2 from this one.
  ToolModel b = ToolModel::FromShape(Transformed(MakeCylinder(1, 4, 12), Mat4::Translation(5, 0, 0)));
  for (const char* tag : {"mkf2", "mkf4"}) {
    SCOPED_TRACE(tag);
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(EncodeModelGroup({a, b}, tag, &bytes, &error)) << error;
    ModelGroup group;
    String readError;
    ASSERT_TRUE(ParseModelGroupFile(bytes.data(), bytes.size(), 0.5f, group, &readError)) << readError.c_str();
    // In a group mkf2 is scaled, unlike the same tag in a single model file; mkf4 is left alone in
    // both.
    float k = std::string(tag) == "mkf4" ? 1.0f : 0.5f;
    ASSERT_EQ(group.bodies.GetSize(), 2);
    ASSERT_EQ(group.boxes.GetSize(), 1);
    EXPECT_NEAR(group.boxes[0].min[0], -1.0f * k, 1e-5);
    EXPECT_NEAR(group.boxes[0].max[0], 6.0f * k, 1e-5);
    EXPECT_NEAR(group.boxes[0].max[1], 2.0f * k, 1e-5);
    EXPECT_EQ(group.bodies[1].faces.GetSize(), static_cast<int>(b.faces.size()));
  }
}

TEST(ModelWriterTest, ModelsTheReaderWouldRefuseAreNotWritten) {
  std::vector<uint8_t> bytes;
  std::string error;
  ToolModel badIndex = ToolModel::FromShape(MakeBox(1, 1, 1));
  // The box's vertices are numbered 0 to 23, so 24 is the first index out of range.
  badIndex.faces[0].i[2] = 24;
  EXPECT_FALSE(EncodeModelFile(badIndex, "mkf1", &bytes, &error));
  ToolModel mixed = ToolModel::FromShape(MakeBox(1, 1, 1));
  EXPECT_FALSE(mixed.AddFrame(MakeSphere(1, 8, 4)));
  // AddFrame has just refused this frame, so it is pushed in directly to make the encoder's own
  // check face the mismatch.
  mixed.frames.push_back(MakeSphere(1, 8, 4).verts);
  EXPECT_FALSE(EncodeModelFile(mixed, "mkf1", &bytes, &error));
  ToolModel longAnim = ToolModel::FromShape(MakeBox(1, 1, 1));
  // Frame 300 lies far beyond the model's single frame, yet mkf2 accepts it below. The refusal
  // thus belongs to the mkf4 layout and not to a check against the frame count.
  longAnim.anims = {{"far", 0, 300, 1.0f, 0}};
  EXPECT_FALSE(EncodeModelFile(longAnim, "mkf4", &bytes, &error));
  EXPECT_TRUE(EncodeModelFile(longAnim, "mkf2", &bytes, &error));
  EXPECT_FALSE(EncodeModelFile(longAnim, "mk", &bytes, &error));
  ToolModel twoFrames = TwoFrameSphere();
  // Bodies in one group must agree in their number of frames; here two meet one.
  EXPECT_FALSE(EncodeModelGroup({twoFrames, ToolModel::FromShape(MakeSphere(10.0f, 8, 4))}, "mkf2", &bytes, &error));
  EXPECT_FALSE(EncodeModelGroup({}, "mkf2", &bytes, &error));
}

TEST(ModelWriterTest, AnimationListsRoundTrip) {
  std::vector<ModelAnimation> anims = {{"walk slowly", 0, 7, 2.37f, 1}, {"x", 3, 3, 499.5f, 0}};
  std::string text = EncodeAnimList(anims);
  Array<MeshAnim> read;
  String error;
  ASSERT_TRUE(ParseAnimList(text.data(), text.size(), 8, read, &error)) << error.c_str();
  ASSERT_EQ(read.GetSize(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(std::string(read[i].name.c_str()), anims[i].name);
    EXPECT_EQ(read[i].first, anims[i].first);
    EXPECT_EQ(read[i].last, anims[i].last);
    // Exact equality, so the text must carry enough digits to bring 2.37 back as the same float.
    EXPECT_EQ(read[i].speed, anims[i].speed);
    EXPECT_EQ(read[i].loop, anims[i].loop);
  }
}

class ModelFilesTest : public TempDirTest {};

TEST_F(ModelFilesTest, WrittenFilesLoadAndThePreprocessedOneWins) {
  std::string error;
  ToolModel sphere = ToolModel::FromShape(MakeSphere(50, 16, 8));
  ToolModel box = ToolModel::FromShape(MakeBox(10, 10, 10));
  ASSERT_TRUE(WriteModelFile(m_dir.Join("gfx/a.mkf"), sphere, "mkf1", &error)) << error;
  ModelBody body;
  // Written with a forward slash and loaded with a backslash, as the game spells its paths, so the
  // reader has to translate.
  ASSERT_EQ(LoadModelFile("gfx\\a.mkf", 0.02f, body), MODEL_LOADED);
  EXPECT_EQ(body.VertexCount(), static_cast<int>(sphere.frames[0].size()));
  EXPECT_NEAR(body.frames[0].max[1], 1.0f, 1e-5);

  ASSERT_TRUE(WriteModelFile(m_dir.Join("gfx/a.mkfo"), box, "mkf4", &error)) << error;
  ASSERT_TRUE(WriteAnimListFile(m_dir.Join("gfx/a.mkf.anim"), {{"turn", 0, 0, 3, 1}}));
  // The same name and the same body object as before. The load must now prefer the .mkfo beside
  // the .mkf and replace the sphere's contents instead of adding to them.
  ASSERT_EQ(LoadModelFile("gfx\\a.mkf", 0.02f, body), MODEL_LOADED);
  EXPECT_EQ(body.VertexCount(), 24);
  EXPECT_NEAR(body.frames[0].max[0], 5.0f, 1e-5);  // quantised: never scaled
  ASSERT_EQ(body.anims.GetSize(), 1);
  EXPECT_STREQ(body.anims[0].name.c_str(), "turn");
  EXPECT_FALSE(m_dir.Exists("gfx/a.mkfo.tmp"));
}

// Runs a test body inside the test data folder, where the generator writes
// the test models under the paths the game would spell.
class InTestDataFolder {
 public:
  InTestDataFolder() {
    char here[4096];
    m_previous = getcwd(here, sizeof here) ? here : ".";
    // ASSERT macros cannot be used in a constructor, so the outcome is kept for the test to check
    // through Ok().
    m_ok = chdir(QV_TEST_DATA_DIR) == 0;
  }
  ~InTestDataFolder() {
    // The working folder belongs to the whole process, so it is restored even when an ASSERT ends
    // the test early. ADD_FAILURE is used because it does not return, which a destructor could not
    // allow.
    if (chdir(m_previous.c_str()) != 0) ADD_FAILURE() << "cannot return to " << m_previous;
  }
  bool Ok() const { return m_ok; }

 private:
  std::string m_previous;
  bool m_ok = false;
};

TEST(GeneratedModelsTest, TheTestModelsLoadAndStayOutOfTheGameFolder) {
  struct stat st;
  // The path must not exist, so here a failing stat is the wanted result.
  EXPECT_NE(stat(QV_GAME_DIR "/gfx/test", &st), 0) << "test data shipped in the game folder";
  InTestDataFolder folder;
  ASSERT_TRUE(folder.Ok());
  ModelBody sphere;
  ASSERT_EQ(LoadModelFile("gfx\\test\\sphere.mkf", 0.02f, sphere), MODEL_LOADED);
  EXPECT_NEAR(sphere.frames[0].max[0], 1.0f, 1e-4);
  EXPECT_GT(sphere.faces.GetSize(), 500);
  ModelBody gem;
  ASSERT_EQ(LoadModelFile("gfx\\test\\gem.mkf", 0.02f, gem), MODEL_LOADED);
  EXPECT_NEAR(gem.frames[0].max[0] - gem.frames[0].min[0], 1.0f, 0.02f);
  ModelGroup stand;
  ASSERT_EQ(LoadModelGroupFile("gfx\\test\\stand.mkg", 0.02f, stand), MODEL_LOADED);
  ASSERT_EQ(stand.bodies.GetSize(), 2);
  // Heights in model units before scaling: 63 * 0.02 = 1.26. The group's box spans both bodies, so
  // its top is that of the higher one.
  EXPECT_NEAR(stand.boxes[0].max[1], (55.0f + 1.0f + 7.0f) * 0.02f, 1e-3);  // the gem's table
}

}  // namespace
