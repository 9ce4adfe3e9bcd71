// The model readers: both layouts byte for byte, the scale rules, the v flip,
// groups, the preferred pre-processed files, animation lists, and damaged
// files refused without reading out of bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/AnimList.h"
#include "engine/render/ModelFile.h"
#include "engine/render/ModelNormals.h"
#include "platform/MessageQueue.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"

namespace {

// Builds model files field by field.
class Bytes {
 public:
  // The text may hold zero bytes, since the std::string carries its length. Fields are appended
  // without padding, and each method returns the object so that calls chain in file order.
  Bytes& Raw(const std::string& s) {
    m_s += s;
    return *this;
  }
  // Four characters are copied without a terminator, so the tag must have at least four.
  Bytes& Tag(const char* t) { return Raw(std::string(t, 4)); }
  Bytes& I32(int32_t v) {
    // The lowest byte goes first, so 1 becomes 01 00 00 00. The cast to unsigned gives -1 the four
    // bytes FF without shifting a negative number.
    for (int i = 0; i < 4; ++i) m_s.push_back(static_cast<char>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Bytes& U16(int v) {
    m_s.push_back(static_cast<char>(v & 0xFF));
    m_s.push_back(static_cast<char>((v >> 8) & 0xFF));
    return *this;
  }
  Bytes& U8(int v) {
    m_s.push_back(static_cast<char>(v));
    return *this;
  }
  // The float's bits are copied with memcpy, because reading them through an int pointer would
  // break the aliasing rules.
  Bytes& F(float f) {
    int32_t bits;
    std::memcpy(&bits, &f, 4);
    return I32(bits);
  }
  // Texts end with a zero byte, so an empty one still takes one byte.
  Bytes& Text(const std::string& t) { return Raw(t).U8(0); }
  // The vertex count is per frame: with 2 frames and 3 vertices a float body holds 6 vertices.
  Bytes& Counts(int faces, int frames, int verts, int anims) { return I32(faces).I32(frames).I32(verts).I32(anims); }
  // A face takes 30 bytes: three 16-bit indices and six floats, with u before v for each corner.
  Bytes& Face(int a, int b, int c, float u0, float v0, float u1, float v1, float u2, float v2) {
    return U16(a).U16(b).U16(c).F(u0).F(v0).F(u1).F(v1).F(u2).F(v2);
  }
  Bytes& Vertex(float x, float y, float z, float nx, float ny, float nz) {
    return F(x).F(y).F(z).F(nx).F(ny).F(nz);
  }
  const std::string& Str() const { return m_s; }
  // The pointer is good only until more bytes are appended, as the string may then move its
  // storage.
  const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(m_s.data()); }
  size_t Size() const { return m_s.size(); }

 private:
  std::string m_s;
};

// A float body: one face, two frames of three vertices, one animation.
Bytes& FloatBody(Bytes& b) {
  // The values are picked so that mistakes show: frame 0 spans x 0..20, y -10..5 and z -5..5, and
  // the v values 0.25, 0.5 and 1 turn into 0.75, 0.5 and 0 when flipped. The animation stores its
  // frames as 32-bit numbers and has no loop field.
  b.Counts(1, 2, 3, 1).Text("first").Text("second");
  b.Face(0, 1, 2, 0.0f, 0.25f, 1.0f, 0.5f, 0.5f, 1.0f);
  b.Vertex(10, 0, -5, 0, 1, 0).Vertex(20, 5, 0, 1, 0, 0).Vertex(0, -10, 5, 0, 0, 1);
  b.Vertex(1, 1, 1, 0, 1, 0).Vertex(2, 2, 2, 1, 0, 0).Vertex(3, 3, 3, 0, 0, 1);
  b.Text("walk").I32(0).I32(1).F(4.0f);
  return b;
}

// A quantised body: one face, one frame of two vertices, one animation.
Bytes& QuantisedBody(Bytes& b) {
  // A vertex is four bytes here: x, y, z and an index into the normal table. A coordinate is its
  // byte divided by the divisor plus the offset. The animation uses one byte for each frame number
  // and, unlike the float layout, ends with a loop byte.
  b.Counts(1, 1, 2, 1).Text("").Text("");
  b.Face(0, 1, 1, 0.0f, 0.25f, 1.0f, 0.5f, 0.5f, 1.0f);
  b.F(-0.25f).F(1.0f).F(0.0f);   // offset
  b.F(256.0f).F(2.0f).F(4.0f);   // divisor
  b.U8(128).U8(3).U8(8).U8(0);   // vertex 0, normal entry 0
  b.U8(0).U8(0).U8(0).U8(200);   // vertex 1, no such normal
  b.Text("spin").U8(0).U8(0).F(1.5f).U8(1);
  return b;
}

Bytes FloatFile(const char* tag) {
  Bytes b;
  b.Tag(tag);
  // FloatBody returns a reference to the local b; returning by value copies it before b goes away.
  return FloatBody(b);
}

Bytes QuantisedFile() {
  Bytes b;
  b.Tag("mkf4");
  return QuantisedBody(b);
}

// The tag mkf1 does two things the other float tag does not: it applies the scale argument, and it
// replaces the stored animation "walk" with one called "def" that loops over frame 0.
TEST(ModelFileTest, Mkf1IsScaledFlippedAndGetsTheDefaultAnimation) {
  Bytes b = FloatFile("mkf1");
  ModelBody body;
  String error;
  ASSERT_TRUE(ParseModelFile(b.Data(), b.Size(), 0.02f, body, &error)) << error.c_str();
  EXPECT_STREQ(body.text1.c_str(), "first");
  EXPECT_STREQ(body.text2.c_str(), "second");
  ASSERT_EQ(body.faces.GetSize(), 1);
  const MeshFace& f = body.faces[0];
  EXPECT_EQ(f.index[0], 0);
  EXPECT_EQ(f.index[2], 2);
  // v is stored flipped in the float layout; u is kept.
  EXPECT_FLOAT_EQ(f.uv[0], 0.0f);
  EXPECT_FLOAT_EQ(f.uv[1], 0.75f);
  EXPECT_FLOAT_EQ(f.uv[3], 0.5f);
  EXPECT_FLOAT_EQ(f.uv[5], 0.0f);
  ASSERT_EQ(body.frames.GetSize(), 2);
  const MeshVertex& v = body.frames[0].vertices[1];
  EXPECT_FLOAT_EQ(v.x, 20 * 0.02f);
  EXPECT_FLOAT_EQ(v.y, 5 * 0.02f);
  EXPECT_FLOAT_EQ(v.nx, 1.0f);  // normals are not scaled
  EXPECT_FLOAT_EQ(body.frames[1].vertices[2].z, 3 * 0.02f);
  // Boxes come after the scaling.
  EXPECT_FLOAT_EQ(body.frames[0].min[0], 0.0f);
  EXPECT_FLOAT_EQ(body.frames[0].max[0], 0.4f);
  // The lowest y in frame 0 is -10, and -10 * 0.02 gives -0.2; the x and z limits follow in the
  // same way from 20 and 5.
  EXPECT_FLOAT_EQ(body.frames[0].min[1], -0.2f);
  EXPECT_FLOAT_EQ(body.frames[0].max[2], 0.1f);
  ASSERT_EQ(body.anims.GetSize(), 1);
  EXPECT_STREQ(body.anims[0].name.c_str(), "def");
  EXPECT_EQ(body.anims[0].first, 0);
  EXPECT_EQ(body.anims[0].last, 0);
  EXPECT_FLOAT_EQ(body.anims[0].speed, 2.0f);
  EXPECT_EQ(body.anims[0].loop, 1);
}

// The bytes differ from the mkf1 file only in the tag. The scale of 0.02 is ignored, so x stays
// 20, but v is still flipped. The loop flag reads 0 because the layout has no field for it.
TEST(ModelFileTest, OtherFloatTagsKeepTheirSizeAndAnimations) {
  Bytes b = FloatFile("mkf2");
  ModelBody body;
  ASSERT_TRUE(ParseModelFile(b.Data(), b.Size(), 0.02f, body, nullptr));
  EXPECT_FLOAT_EQ(body.frames[0].vertices[1].x, 20.0f);
  EXPECT_FLOAT_EQ(body.faces[0].uv[1], 0.75f);
  ASSERT_EQ(body.anims.GetSize(), 1);
  EXPECT_STREQ(body.anims[0].name.c_str(), "walk");
  EXPECT_EQ(body.anims[0].last, 1);
  EXPECT_FLOAT_EQ(body.anims[0].speed, 4.0f);
  EXPECT_EQ(body.anims[0].loop, 0);
}

TEST(ModelFileTest, QuantisedVerticesDecodeAndKeepTheirTextureCoordinates) {
  Bytes b = QuantisedFile();
  ModelBody body;
  ASSERT_TRUE(ParseModelFile(b.Data(), b.Size(), 0.02f, body, nullptr));
  const MeshVertex& v0 = body.frames[0].vertices[0];
  EXPECT_FLOAT_EQ(v0.x, 0.25f);  // 128 / 256 - 0.25, never scaled
  EXPECT_FLOAT_EQ(v0.y, 2.5f);   // 3 / 2 + 1
  EXPECT_FLOAT_EQ(v0.z, 2.0f);
  EXPECT_NEAR(v0.nx, -0.525731f, 1e-6);
  EXPECT_NEAR(v0.nz, 0.850651f, 1e-6);
  const MeshVertex& v1 = body.frames[0].vertices[1];
  // Normal byte 200 lies past the table, which gives a zero normal rather than a refused file.
  EXPECT_EQ(v1.nx, 0.0f);
  EXPECT_EQ(v1.ny, 0.0f);
  EXPECT_EQ(v1.nz, 0.0f);
  // The quantised layout keeps v as stored, where the float layout would give 0.75.
  EXPECT_FLOAT_EQ(body.faces[0].uv[1], 0.25f);
  ASSERT_EQ(body.anims.GetSize(), 1);
  EXPECT_STREQ(body.anims[0].name.c_str(), "spin");
  EXPECT_FLOAT_EQ(body.anims[0].speed, 1.5f);
  EXPECT_EQ(body.anims[0].loop, 1);
}

// The start box is inverted, with its minimum above its maximum, so that a first vertex can
// replace both ends. With no vertices it stays that way. The divisors are 1 because a zero divisor
// is refused.
TEST(ModelFileTest, FramesWithoutVerticesKeepTheStartBox) {
  Bytes b;
  b.Tag("mkf4").Counts(0, 1, 0, 0).Text("").Text("").F(0).F(0).F(0).F(1).F(1).F(1);
  ModelBody body;
  ASSERT_TRUE(ParseModelFile(b.Data(), b.Size(), 1.0f, body, nullptr));
  ASSERT_EQ(body.frames.GetSize(), 1);
  EXPECT_EQ(body.frames[0].min[0], 1e7f);
  EXPECT_EQ(body.frames[0].max[2], -1e7f);
}

// The tag and the body count come once, and the bodies follow without tags of their own. In a
// group mkf2 bodies are scaled, unlike a single mkf2 file: 20 * 0.5 gives 10. There is one box per
// frame, joined over the bodies; frame 1 spans 1..3 and so becomes 0.5..1.5.
TEST(ModelFileTest, GroupsScaleFloatBodiesAndBuildTheUnionBoxes) {
  Bytes b;
  b.Tag("mkf2").I32(2);
  FloatBody(b);
  FloatBody(b);
  ModelGroup group;
  String error;
  ASSERT_TRUE(ParseModelGroupFile(b.Data(), b.Size(), 0.5f, group, &error)) << error.c_str();
  ASSERT_EQ(group.bodies.GetSize(), 2);
  EXPECT_FLOAT_EQ(group.bodies[1].frames[0].vertices[1].x, 10.0f);
  EXPECT_EQ(group.bodies[0].anims.GetSize(), 1);  // no default animation in a group
  ASSERT_EQ(group.boxes.GetSize(), 2);
  EXPECT_FLOAT_EQ(group.boxes[0].max[0], 10.0f);
  EXPECT_FLOAT_EQ(group.boxes[1].min[0], 0.5f);
  EXPECT_FLOAT_EQ(group.boxes[1].max[0], 1.5f);

  Bytes q;
  q.Tag("mkf4").I32(1);
  QuantisedBody(q);
  ModelGroup quantised;
  ASSERT_TRUE(ParseModelGroupFile(q.Data(), q.Size(), 0.5f, quantised, nullptr));
  EXPECT_FLOAT_EQ(quantised.bodies[0].frames[0].vertices[0].x, 0.25f);  // never scaled
}

// The boxes run over the first body's frames and take in the same frame of each other body. Here
// the second body has one frame against two, so frame 1 would have nothing to read.
TEST(ModelFileTest, GroupBodiesNeedTheFirstBodysFrames) {
  Bytes fewer;
  fewer.Tag("mkf2").I32(2);
  FloatBody(fewer);
  fewer.Counts(0, 1, 0, 0).Text("").Text("");
  ModelGroup group;
  String error;
  EXPECT_FALSE(ParseModelGroupFile(fewer.Data(), fewer.Size(), 1.0f, group, &error));
  EXPECT_EQ(group.bodies.GetSize(), 0);

  // More frames than the first is well formed: the boxes follow the first.
  Bytes more;
  more.Tag("mkf2").I32(2).Counts(0, 1, 0, 0).Text("").Text("");
  FloatBody(more);
  ASSERT_TRUE(ParseModelGroupFile(more.Data(), more.Size(), 1.0f, group, &error)) << error.c_str();
  EXPECT_EQ(group.boxes.GetSize(), 1);
  // The first body's frame is empty, so the 20 comes from frame 0 of the second body.
  EXPECT_FLOAT_EQ(group.boxes[0].max[0], 20.0f);
}

// The 12.6 KB group fuzzing found: 700 bodies of 65,536 empty frames each,
// which took 2.1 GB. Each count alone is allowed; the group's frames together
// are not. A group at the budget still reads.
TEST(ModelFileTest, GroupFramesTogetherHaveABudget) {
  // Such a body takes 18 bytes, 16 for its counts and 2 for its empty texts. With the tag and the
  // body count, 700 bodies come to 700 * 18 + 8 = 12608 bytes.
  auto emptyFrames = [](int bodies, int frames) {
    Bytes b;
    b.Tag("mkf2").I32(bodies);
    for (int i = 0; i < bodies; ++i) b.Counts(0, frames, 0, 0).Text("").Text("");
    return b;
  };
  const Bytes found = emptyFrames(700, MODEL_MAX_FRAMES);
  EXPECT_EQ(found.Size(), 12608u);
  ModelGroup group;
  String error;
  EXPECT_FALSE(ParseModelGroupFile(found.Data(), found.Size(), 1.0f, group, &error));
  EXPECT_STREQ(error.c_str(), "too many frames in the group");
  EXPECT_EQ(group.bodies.GetSize(), 0);

  const Bytes atBudget = emptyFrames(MODEL_MAX_GROUP_FRAMES / MODEL_MAX_FRAMES, MODEL_MAX_FRAMES);
  EXPECT_TRUE(ParseModelGroupFile(atBudget.Data(), atBudget.Size(), 1.0f, group, &error)) << error.c_str();
  // One more full body goes past the budget, while each body alone stays within its own limit.
  const Bytes overBudget = emptyFrames(MODEL_MAX_GROUP_FRAMES / MODEL_MAX_FRAMES + 1, MODEL_MAX_FRAMES);
  EXPECT_FALSE(ParseModelGroupFile(overBudget.Data(), overBudget.Size(), 1.0f, group, &error));
}

// Every cut of a good file is refused (the last byte of the file is its final
// field), and so is every kind of damaged count, index or text.
TEST(ModelFileTest, TruncatedFilesAreRefusedAtEveryLength) {
  for (const Bytes& whole : {FloatFile("mkf1"), QuantisedFile()}) {
    // The loop stops before the full size, which is the one length that must load. Length 0 is
    // tried too, where even the tag is missing. In the mkf1 file the last cuts fall in the stored
    // animation: it must be complete although the default one replaces it.
    for (size_t n = 0; n < whole.Size(); ++n) {
      ModelBody body;
      EXPECT_FALSE(ParseModelFile(whole.Data(), n, 1.0f, body, nullptr)) << "length " << n;
      // A refused file must not leave half-read faces or frames behind.
      EXPECT_EQ(body.faces.GetSize(), 0);
      EXPECT_EQ(body.frames.GetSize(), 0);
    }
  }
  Bytes group;
  group.Tag("mkf2").I32(2);
  FloatBody(group);
  FloatBody(group);
  for (size_t n = 0; n < group.Size(); ++n) {
    ModelGroup g;
    EXPECT_FALSE(ParseModelGroupFile(group.Data(), n, 1.0f, g, nullptr)) << "length " << n;
  }
}

TEST(ModelFileTest, DamagedCountsIndicesAndTextsAreRefused) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  std::vector<Case> cases;
  // The bytes are copied into the case, so the local builder in each block may end with its block.
  auto add = [&](const char* what, const Bytes& b) { cases.push_back({what, b}); };
  {
    Bytes b;
    add("huge face count", b.Tag("mkf1").Counts(0x7FFFFFFF, 1, 3, 0).Text("").Text(""));
  }
  {
    Bytes b;
    // Float frames without vertices take no bytes, so the file's length cannot bound their number;
    // the count needs a limit of its own.
    add("huge frame count, no vertices", b.Tag("mkf1").Counts(0, 0x7FFFFFFF, 0, 0).Text("").Text(""));
  }
  {
    Bytes b;
    // 60000 is below the 65,536 frames a body may have. The file ends where the offset and divisor
    // floats should start, though no vertices are announced.
    add("huge quantised frame count", b.Tag("mkf4").Counts(0, 60000, 0, 0).Text("").Text(""));
  }
  {
    Bytes b;
    // At 24 bytes a vertex, 0x40000000 vertices take 6 * 2^32 bytes, which wraps to 0 in 32 bits.
    // A size check done in 32 bits would let this through.
    add("huge vertex count", b.Tag("mkf1").Counts(0, 2, 0x40000000, 0).Text("").Text(""));
  }
  {
    Bytes b;
    add("huge animation count", b.Tag("mkf2").Counts(0, 0, 0, 0x7FFFFFFF).Text("").Text(""));
  }
  {
    Bytes b;
    add("negative count", b.Tag("mkf1").Counts(-1, 1, 1, 0).Text("").Text(""));
  }
  {
    Bytes b;
    // With two vertices the valid indices are 0 and 1, so the third corner is the first index
    // outside.
    b.Tag("mkf1").Counts(1, 1, 2, 0).Text("").Text("").Face(0, 1, 2, 0, 0, 0, 0, 0, 0);
    add("face index at the vertex count", b.Vertex(0, 0, 0, 0, 1, 0).Vertex(1, 0, 0, 0, 1, 0));
  }
  {
    Bytes b;
    // The indices are below the vertex count of 3, but with no frame there are no vertices for
    // them to refer to.
    add("faces without frames", b.Tag("mkf1").Counts(1, 0, 3, 0).Text("").Text("").Face(0, 1, 2, 0, 0, 0, 0, 0, 0));
  }
  {
    Bytes b;
    // A zero byte does follow, but only after 5000 characters, beyond the longest text the reader
    // takes.
    add("text without its end", b.Tag("mkf1").Counts(0, 0, 0, 0).Raw(std::string(5000, 'a')).U8(0).Text(""));
  }
  {
    Bytes b;
    b.Tag("mkf4").Counts(0, 1, 1, 0).Text("").Text("");
    // Only the y divisor is zero; decoding the vertex would divide by it.
    add("zero divisor", b.F(0).F(0).F(0).F(1).F(0).F(1).U8(1).U8(1).U8(1).U8(0));
  }
  {
    Bytes b;
    add("group without bodies", b.Tag("mkf2").I32(0));
  }
  {
    Bytes b;
    add("huge group", b.Tag("mkf2").I32(0x7FFFFFFF).Counts(0, 0, 0, 0).Text("").Text(""));
  }
  for (const Case& c : cases) {
    ModelBody body;
    ModelGroup group;
    String error;
    // The case name picks the parser, so a new case must have "group" in its name exactly when its
    // bytes form a group file.
    bool isGroup = std::string(c.what).find("group") != std::string::npos;
    bool ok = isGroup ? ParseModelGroupFile(c.bytes.Data(), c.bytes.Size(), 1.0f, group, &error)
                      : ParseModelFile(c.bytes.Data(), c.bytes.Size(), 1.0f, body, &error);
    EXPECT_FALSE(ok) << c.what;
    EXPECT_FALSE(error.IsEmpty()) << c.what;
  }
}

// This is the accepted side of the text limit: 4095 characters and the zero byte that ends them.
TEST(ModelFileTest, TheLongestTextLoads) {
  Bytes b;
  b.Tag("mkf2").Counts(0, 0, 0, 0).Text(std::string(4095, 'x')).Text("");
  ModelBody body;
  ASSERT_TRUE(ParseModelFile(b.Data(), b.Size(), 1.0f, body, nullptr));
  EXPECT_EQ(body.text1.GetLength(), 4095);
}

TEST(ModelNormalsTest, TheTableHoldsDistinctUnitNormalsWithTheFixedEnds) {
  const float (*t)[3] = GetModelNormalTable();
  EXPECT_NEAR(t[0][0], -0.525731f, 1e-6);
  EXPECT_NEAR(t[0][1], 0.0f, 1e-6);
  EXPECT_NEAR(t[0][2], 0.850651f, 1e-6);
  EXPECT_NEAR(t[161][0], -0.688191f, 1e-6);
  EXPECT_NEAR(t[161][1], -0.587785f, 1e-6);
  EXPECT_NEAR(t[161][2], -0.425325f, 1e-6);
  // A geodesic sphere: unit vectors, no two closer than its finest spacing.
  float closest = 2.0f;
  // Each pair is compared once, as j starts after i. The search starts at 2, the largest distance
  // two unit vectors can have.
  for (int i = 0; i < MODEL_NORMAL_COUNT; ++i) {
    EXPECT_NEAR(t[i][0] * t[i][0] + t[i][1] * t[i][1] + t[i][2] * t[i][2], 1.0f, 1e-5) << i;
    for (int j = i + 1; j < MODEL_NORMAL_COUNT; ++j) {
      float dx = t[i][0] - t[j][0], dy = t[i][1] - t[j][1], dz = t[i][2] - t[j][2];
      closest = std::fmin(closest, std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    // Looking up an entry's own direction must give back its own index, which would fail for a
    // duplicate entry.
    EXPECT_EQ(NearestQuantisedNormal(t[i][0], t[i][1], t[i][2]), i);
  }
  EXPECT_GT(closest, 0.25f);
  // 162 is the first index after entry 161, and like -1 it gives a zero vector.
  Vec3 none = GetQuantisedNormal(162);
  EXPECT_EQ(none.x, 0.0f);
  EXPECT_EQ(GetQuantisedNormal(-1).z, 0.0f);
}

TEST(AnimListTest, EntriesAreReadAndClampedToTheModel) {
  // The leading number of the first line is the count and the words after it are ignored. Each
  // entry is a name line followed by first frame, last frame, speed and loop. With 10 frames the
  // last frame 99 becomes 9 and the first frame -3 becomes 0, while speeds 0 and 1000 become 0.1
  // and 500. The numbers of "jump" are spread over three lines and still read as one entry.
  const std::string text =
      "4 animations\r\n"
      "run fast\r\n0 99 0 1\r\n"
      "idle\n-3 2 1000 0 trailing words\n"
      "jump\n2\n3 2.5\n1\n"
      "this name is far longer than any name the game keeps, so it is cut there\n1 1 1 1\n";
  Array<MeshAnim> anims;
  String error;
  ASSERT_TRUE(ParseAnimList(text.data(), text.size(), 10, anims, &error)) << error.c_str();
  ASSERT_EQ(anims.GetSize(), 4);
  EXPECT_STREQ(anims[0].name.c_str(), "run fast");
  EXPECT_EQ(anims[0].last, 9);
  EXPECT_FLOAT_EQ(anims[0].speed, 0.1f);
  EXPECT_EQ(anims[0].loop, 1);
  EXPECT_EQ(anims[1].first, 0);
  EXPECT_EQ(anims[1].last, 2);
  EXPECT_FLOAT_EQ(anims[1].speed, 500.0f);
  EXPECT_STREQ(anims[2].name.c_str(), "jump");
  EXPECT_EQ(anims[2].first, 2);
  EXPECT_FLOAT_EQ(anims[2].speed, 2.5f);
  EXPECT_EQ(anims[3].name.GetLength(), ANIM_NAME_MAX);

  // A count of 0 is a valid list, and it clears the four entries still in the array.
  const std::string none = "0\n";
  ASSERT_TRUE(ParseAnimList(none.data(), none.size(), 10, anims, nullptr));
  EXPECT_EQ(anims.GetSize(), 0);
}

TEST(AnimListTest, DamagedListsLeaveTheAnimationsAlone) {
  // In order: no text, no number, a negative count, a count far too large, a second entry missing,
  // a word in place of the speed, and no loop value.
  const char* damaged[] = {"", "many\n", "-1\n", "99999999\n", "2\nwalk\n0 1 1 0\n", "1\nwalk\n0 1 fast 0\n",
                           "1\nwalk\n0 1 2\n"};
  for (const char* text : damaged) {
    Array<MeshAnim> anims;
    // The entry put in first shows that a refused list changes nothing, so the entries cannot be
    // written to the array as they are read.
    anims.SetSize(1);
    anims[0].name = "kept";
    String error;
    EXPECT_FALSE(ParseAnimList(text, std::strlen(text), 10, anims, &error)) << text;
    ASSERT_EQ(anims.GetSize(), 1);
    EXPECT_STREQ(anims[0].name.c_str(), "kept");
  }
}

class ModelLoadTest : public TempDirTest {
 protected:
  // A missing model file leaves a quit message in the queue, which must not reach the next test.
  void TearDown() override { ClearMessageQueue(); }
};

// The two model files are told apart by their vertex counts, 2 in the quantised one and 3 in the
// plain one. The list is looked up under the name the caller gave, even when the other file was
// loaded, and it replaces the model's own "spin".
TEST_F(ModelLoadTest, ThePreprocessedFileIsPreferredAndTheListFollowsThePathGiven) {
  m_dir.WriteFile("gfx/a.mkf", FloatFile("mkf2").Str());
  m_dir.WriteFile("gfx/a.mkfo", QuantisedFile().Str());
  m_dir.WriteFile("gfx/a.mkf.anim", "1\nwave\n0 0 3 1\n");
  // This list must be ignored; using it would give two animations instead of one.
  m_dir.WriteFile("gfx/a.mkfo.anim", "2\nwrong\n0 0 1 0\nlist\n0 0 1 0\n");
  ModelBody body;
  ASSERT_EQ(LoadModelFile("gfx\\a.mkf", 0.02f, body), MODEL_LOADED);
  EXPECT_EQ(body.VertexCount(), 2);  // the quantised one
  ASSERT_EQ(body.anims.GetSize(), 1);
  EXPECT_STREQ(body.anims[0].name.c_str(), "wave");

  // Without the pre-processed file the plain one loads.
  std::remove(m_dir.Join("gfx/a.mkfo").c_str());
  ASSERT_EQ(LoadModelFile("gfx\\a.mkf", 0.02f, body), MODEL_LOADED);
  EXPECT_EQ(body.VertexCount(), 3);

  Bytes group;
  // Only the pre-processed group file exists, so the load works without the plain one, and
  // fromOFile records which was read.
  group.Tag("mkf4").I32(1);
  QuantisedBody(group);
  m_dir.WriteFile("gfx/b.mkgo", group.Str());
  ModelGroup g;
  ASSERT_EQ(LoadModelGroupFile("gfx\\b.mkg", 1.0f, g), MODEL_LOADED);
  EXPECT_EQ(g.fromOFile, 1);
}

// The two failures are reported differently: a missing file shows a message box and posts a quit
// message, while a damaged one only writes to the log.
TEST_F(ModelLoadTest, MissingAndDamagedFilesFailTheLoad) {
  MessageCapture boxes;
  ModelBody body;
  EXPECT_EQ(LoadModelFile("gfx\\none.mkf", 1.0f, body), MODEL_NOT_FOUND);
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "ERROR: File 'gfx\\none.mkf' couldn't opened !");
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg));
  EXPECT_EQ(msg.message, static_cast<uint32_t>(WM_QUIT));

  m_dir.MakeDir("_save");
  Bytes cut = FloatFile("mkf1");
  // The last field is the animation's four-byte speed, so cutting three bytes leaves one byte of
  // it.
  m_dir.WriteFile("gfx/cut.mkf", cut.Str().substr(0, cut.Size() - 3));
  m_dir.WriteFile("gfx/cut.mkf.anim", "1\nwave\n0 0 3 1\n");
  EXPECT_EQ(LoadModelFile("gfx\\cut.mkf", 1.0f, body), MODEL_DAMAGED);
  EXPECT_EQ(body.faces.GetSize(), 0);
  // The list beside the damaged model is valid, but it must not be applied to a model that failed.
  EXPECT_EQ(body.anims.GetSize(), 0);
  EXPECT_NE(m_dir.ReadFile("_save/log.txt").find("Model file 'gfx\\cut.mkf' refused"), std::string::npos);
  EXPECT_EQ(boxes.Count(), 1u);  // a damaged file is logged, not shown

  ModelGroup g;
  // The length is given because the string would otherwise end at the first zero byte and lose the
  // body count of 0.
  m_dir.WriteFile("gfx/g.mkg", std::string("mkf2\0\0\0\0", 8));
  EXPECT_EQ(LoadModelGroupFile("gfx\\g.mkg", 1.0f, g), MODEL_DAMAGED);
  EXPECT_EQ(g.bodies.GetSize(), 0);
}

// The list announces three entries and holds one. That does not fail the load: the model still
// counts as loaded and keeps the "walk" from its own file.
TEST_F(ModelLoadTest, ADamagedAnimationListKeepsTheModelsOwn) {
  m_dir.WriteFile("m.mkf", FloatFile("mkf2").Str());
  m_dir.WriteFile("m.mkf.anim", "3\nonly one\n0 0 1 0\n");
  ModelBody body;
  ASSERT_EQ(LoadModelFile("m.mkf", 1.0f, body), MODEL_LOADED);
  ASSERT_EQ(body.anims.GetSize(), 1);
  EXPECT_STREQ(body.anims[0].name.c_str(), "walk");
}

}  // namespace
