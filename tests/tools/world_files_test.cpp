// The world generator's files in the assembled game folder, read the way the
// game reads them: models through the engine's model reader at the scales
// the game loads them with, pictures through the engine's image reader, the
// prefab list as the arena reads it. The floor covers the arena and maps its
// picture exactly where the top-down road picture lands; the gate leaves
// close the hole; the sky encloses everything and faces inwards; every
// prefab is a closed solid facing outwards within its catalogue size.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/framework/Image.h"
#include "engine/render/ModelFile.h"
#include "tests/tools/ModelGeometry.h"
#include "tools/common/PrefabCatalogue.h"

namespace {

// Positive when the faces point outwards (by their winding).
double SignedVolume(const ModelBody& m) {
  double vol = 0;
  for (int f = 0; f < m.faces.GetSize(); ++f) vol += Dot(Corner(m, f, 0), Cross(Corner(m, f, 1), Corner(m, f, 2)));
  return vol / 6;
}

// Every edge, by its corners' positions, is met once each way: the surface
// has no holes and no face turned against its neighbours.
int OpenEdges(const ModelBody& m) {
  using Key = std::tuple<long, long, long>;
  auto key = [](V p) { return Key{std::lround(p.x * 2000), std::lround(p.y * 2000), std::lround(p.z * 2000)}; };
  std::map<std::pair<Key, Key>, int> edges;
  for (int f = 0; f < m.faces.GetSize(); ++f)
    for (int k = 0; k < 3; ++k) {
      Key a = key(Corner(m, f, k)), b = key(Corner(m, f, (k + 1) % 3));
      if (a == b) continue;
      edges[{a, b}] += 1;
    }
  int open = 0;
  for (const auto& e : edges) {
    auto back = edges.find({e.first.second, e.first.first});
    if (back == edges.end() || back->second != e.second) ++open;
  }
  return open;
}

class WorldFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_game.Ok()) << QV_GAME_DIR;
    if (access("gfx/objects/prefabs", R_OK) != 0) GTEST_SKIP() << "the world files are not generated";
  }
  void Load(const std::string& path, float scale, ModelBody& body) {
    ASSERT_EQ(LoadModelFile(path.c_str(), scale, body), MODEL_LOADED) << path;
    ASSERT_EQ(body.frames.GetSize(), 1) << path;
    ASSERT_GT(body.faces.GetSize(), 0) << path;
  }
  static const float* Min(const ModelBody& b) { return b.frames[0].min; }
  static const float* Max(const ModelBody& b) { return b.frames[0].max; }

  InGameFolder m_game;
};

// The road picture the level load renders from (0, 98, 0) with a field of
// view of 3.5 degrees: its right is +z, its top +x, across 2 x 98 x tan(1.75).
const double kTile = 2 * 98 * std::tan(1.75 * 3.14159265358979 / 180);

TEST_F(WorldFilesTest, FloorCoversTheArenaFacingUpWithThePictureWhereTheRoadPictureLands) {
  ModelBody floor;
  Load("gfx\\objects\\arena.mkf", 0.02f, floor);
  EXPECT_LE(Min(floor)[0], -10.0f);
  EXPECT_GE(Max(floor)[0], 10.0f);
  EXPECT_LE(Min(floor)[2], -10.0f);
  EXPECT_GE(Max(floor)[2], 10.0f);
  EXPECT_NEAR(Min(floor)[1], 0.0f, 1e-4);
  EXPECT_NEAR(Max(floor)[1], 0.0f, 1e-4);
  for (int f = 0; f < floor.faces.GetSize(); ++f) {
    V n = Cross(Sub(Corner(floor, f, 1), Corner(floor, f, 0)), Sub(Corner(floor, f, 2), Corner(floor, f, 0)));
    ASSERT_GT(n.y, 0) << "face " << f << " faces down";
    for (int k = 0; k < 3; ++k) {
      V p = Corner(floor, f, k);
      const MeshFace& face = floor.faces[f];
      EXPECT_NEAR(face.uv[2 * k], 0.5 + p.z / kTile, 1e-3) << "u at (" << p.x << ", " << p.z << ")";
      EXPECT_NEAR(face.uv[2 * k + 1], 0.5 - p.x / kTile, 1e-3) << "v at (" << p.x << ", " << p.z << ")";
    }
  }
  // The disc's rim, not its bounding box, must reach past the boundary of 10.
  const auto& verts = floor.frames[0].vertices;
  double rmax = 0;
  for (int i = 0; i < verts.GetSize(); ++i) rmax = std::max<double>(rmax, std::hypot(verts[i].x, verts[i].z));
  EXPECT_GE(rmax * std::cos(3.14159265358979 / 72), 10.0) << "the rim's chords cut inside the boundary";
}

TEST_F(WorldFilesTest, GatesAreClosedSolidsStandingOnTheFloor) {
  struct Case {
    const char* path;
    float scale, minTop, maxTop;
  } cases[] = {
      {"gfx\\start.mkf", 0.02f, 0.3f, 0.7f},
      {"gfx\\endGate.mkf", 0.016f, 0.03f, 0.25f},
      {"gfx\\endGateFloor.mkf", 0.016f, 0.0f, 0.012f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ModelBody m;
    Load(c.path, c.scale, m);
    EXPECT_NEAR(Min(m)[1], 0.0f, 0.002f);
    EXPECT_GE(Max(m)[1], c.minTop);
    EXPECT_LE(Max(m)[1], c.maxTop);
    EXPECT_EQ(OpenEdges(m), 0);
    EXPECT_GT(SignedVolume(m), 0);
  }
  // The start gate spans the road (0.2 wide, along z at rotation 0) without
  // standing on it.
  ModelBody start;
  Load("gfx\\start.mkf", 0.02f, start);
  const auto& verts = start.frames[0].vertices;
  for (int i = 0; i < verts.GetSize(); ++i)
    if (verts[i].y < 0.05f && std::fabs(verts[i].z) < 0.05f) {
      EXPECT_GT(std::fabs(verts[i].x), 0.1f) << "a part of the gate stands on the road at x " << verts[i].x;
    }
}

// The leaves where a closed gate puts them: on the diagonals at 0.152 from
// the gate centre, 0.018 high.
V LeafPosition(int i) {
  double a = (i * 90 + 45) * 3.14159265358979 / 180;
  return {std::cos(a) * 0.152, 0.018, std::sin(a) * 0.152};
}

bool InsideTriangleXZ(double px, double pz, V a, V b, V c) {
  auto side = [](double x, double z, V p, V q) { return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x); };
  double d0 = side(px, pz, a, b), d1 = side(px, pz, b, c), d2 = side(px, pz, c, a);
  return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
}

TEST_F(WorldFilesTest, ClosedLeavesCoverTheHoleOneEachAndAreClosedPlates) {
  ModelBody leaves[4], hole;
  for (int i = 0; i < 4; ++i) {
    Load("gfx\\gate" + std::to_string(i + 1) + ".mkf", 0.016f, leaves[i]);
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(OpenEdges(leaves[i]), 0);
    EXPECT_GT(SignedVolume(leaves[i]), 0);
    // Thin, and centred in height on its position.
    EXPECT_LT(Max(leaves[i])[1] - Min(leaves[i])[1], 0.02f);
    EXPECT_NEAR(Max(leaves[i])[1] + Min(leaves[i])[1], 0.0f, 1e-3);
  }
  Load("gfx\\endGateFloor.mkf", 0.016f, hole);
  const double holeRadius = std::max(hole.frames[0].max[0], hole.frames[0].max[2]);
  // Points over the dark hole, each under exactly one leaf (seams aside).
  int uncovered = 0, doubled = 0, total = 0;
  for (double r = 0.02; r < holeRadius - 0.02; r += 0.02)
    for (int s = 0; s < 72; ++s) {
      double a = (s * 5 + 2.5) * 3.14159265358979 / 180;
      double x = r * std::cos(a), z = r * std::sin(a);
      // The seams between leaves run along the axes.
      if (std::fabs(x) < 0.005 || std::fabs(z) < 0.005) continue;
      int under = 0;
      for (int i = 0; i < 4; ++i) {
        V at = LeafPosition(i);
        bool hit = false;
        for (int f = 0; f < leaves[i].faces.GetSize() && !hit; ++f) {
          V p0 = Corner(leaves[i], f, 0), p1 = Corner(leaves[i], f, 1), p2 = Corner(leaves[i], f, 2);
          hit = InsideTriangleXZ(x - at.x, z - at.z, p0, p1, p2);
        }
        under += hit;
      }
      ++total;
      uncovered += under == 0;
      doubled += under > 1;
    }
  EXPECT_EQ(uncovered, 0) << "of " << total;
  EXPECT_EQ(doubled, 0);
  // Each leaf lies on its own diagonal: its middle is out along (cos a, sin a).
  for (int i = 0; i < 4; ++i) {
    V at = LeafPosition(i);
    double cx = at.x + (Min(leaves[i])[0] + Max(leaves[i])[0]) / 2, cz = at.z + (Min(leaves[i])[2] + Max(leaves[i])[2]) / 2;
    EXPECT_GT(cx * at.x + cz * at.z, 0) << "leaf " << i + 1 << " lies on the wrong side";
  }
}

TEST_F(WorldFilesTest, SkyEnclosesTheArenaAndFacesItsMiddle) {
  ModelBody sky;
  Load("gfx\\skybox\\skybox_sphere.mkf", 0.39999998f, sky);
  const auto& verts = sky.frames[0].vertices;
  for (int i = 0; i < verts.GetSize(); ++i) {
    double r = std::sqrt(verts[i].x * verts[i].x + verts[i].y * verts[i].y + verts[i].z * verts[i].z);
    ASSERT_GT(r, 20.0) << "vertex " << i;
    ASSERT_LT(r, 90.0) << "vertex " << i << " beyond the far plane of 100 from the camera";
  }
  EXPECT_LT(SignedVolume(sky), 0) << "seen from outside";
  EXPECT_EQ(OpenEdges(sky), 0);
  // Every face turns towards the centre, and the picture wraps once around.
  double umin = 1, umax = 0;
  for (int f = 0; f < sky.faces.GetSize(); ++f) {
    V a = Corner(sky, f, 0);
    V n = Cross(Sub(Corner(sky, f, 1), a), Sub(Corner(sky, f, 2), a));
    ASSERT_LT(Dot(n, a), 0) << "face " << f;
    for (int k = 0; k < 3; ++k) umin = std::min<double>(umin, sky.faces[f].uv[2 * k]), umax = std::max<double>(umax, sky.faces[f].uv[2 * k]);
  }
  EXPECT_NEAR(umin, 0, 1e-3);
  EXPECT_NEAR(umax, 1, 1e-3);
}

// What the arena's mesh loader makes of a prefab: centred in x and z on its
// box with its lowest point at 0, unless the name starts with '_'.
void PlaceAsTheArena(ModelBody& m, bool ownPlacement) {
  if (ownPlacement) return;
  auto& verts = m.frames[0].vertices;
  const float* lo = m.frames[0].min;
  const float* hi = m.frames[0].max;
  float cx = (lo[0] + hi[0]) / 2, cz = (lo[2] + hi[2]) / 2, y0 = lo[1];
  for (int i = 0; i < verts.GetSize(); ++i) verts[i].x -= cx, verts[i].y -= y0, verts[i].z -= cz;
}

TEST_F(WorldFilesTest, EveryPrefabIsAClosedOutwardSolidOfItsCatalogueSize) {
  for (const auto& row : catalogue::kPrefabs) {
    SCOPED_TRACE(row.mesh);
    ModelBody m;
    Load(std::string("gfx\\objects\\") + row.mesh, 0.02f, m);
    if (HasFatalFailure()) return;
    const bool own = row.mesh[0] == '_';
    PlaceAsTheArena(m, own);
    ComputeFrameBounds(m);
    double radius = 0;
    const auto& verts = m.frames[0].vertices;
    for (int i = 0; i < verts.GetSize(); ++i) radius = std::max<double>(radius, std::hypot(verts[i].x, verts[i].z));
    EXPECT_LE(radius, row.footprint);
    EXPECT_GE(radius, row.footprint * 0.5) << "much smaller than its footprint";
    EXPECT_GT(SignedVolume(m), 0) << "faces inwards";
    EXPECT_EQ(OpenEdges(m), 0);
    EXPECT_LT(m.VertexCount(), 65536);
    if (own) {
      // Centred on its spin axis z: x and y symmetric about 0.
      EXPECT_NEAR(Min(m)[0] + Max(m)[0], 0.0f, 0.01f);
      EXPECT_NEAR(Min(m)[1] + Max(m)[1], 0.0f, 0.01f);
      EXPECT_LE(Max(m)[1] * 2, row.height);
    } else {
      EXPECT_LE(Max(m)[1], row.height);
      EXPECT_GE(Max(m)[1], row.height * 0.8);
    }
  }
}

// The list file as the arena reads it: records of an integer id and three
// words, until the first record whose id is not a number.
TEST_F(WorldFilesTest, PrefabListNamesEveryCatalogueRowWithItsFiles) {
  FILE* f = std::fopen("gfx/objects/prefabs", "rt");
  ASSERT_NE(f, nullptr);
  std::vector<std::tuple<int, std::string, std::string, std::string>> rows;
  int id;
  char name[512], mesh[512], picture[512];
  while (std::fscanf(f, "%d %511s %511s %511s", &id, name, mesh, picture) == 4) rows.emplace_back(id, name, mesh, picture);
  std::fclose(f);
  const size_t n = sizeof catalogue::kPrefabs / sizeof catalogue::kPrefabs[0];
  ASSERT_EQ(rows.size(), n);
  ASSERT_GE(n, 24u);
  for (size_t i = 0; i < n; ++i) {
    const auto& row = catalogue::kPrefabs[i];
    EXPECT_EQ(std::get<0>(rows[i]), row.id);
    EXPECT_EQ(std::get<1>(rows[i]), row.name);
    EXPECT_EQ(std::get<2>(rows[i]), row.mesh);
    EXPECT_EQ(std::get<3>(rows[i]), row.picture);
    Image pic;
    EXPECT_EQ(pic.Load((std::string("gfx\\objects\\") + row.picture).c_str()), 1) << row.picture;
    EXPECT_EQ(access((std::string("gfx/objects/") + row.mesh).c_str(), R_OK), 0) << row.mesh;
  }
}

struct Sheet {
  const char* folder;
  int count;
};

std::string NumberedPicture(const char* folder, int n) {
  char name[64];
  for (const char* ext : {"png", "jpg"}) {
    std::snprintf(name, sizeof name, "%s/%02d.%s", folder, n, ext);
    if (access(name, R_OK) == 0) return name;
  }
  return std::string(folder) + "/" + std::to_string(n) + " (missing)";
}

double ColumnDifference(const Image& pic, int x0, int x1) {
  const int bpp = pic.BytesPerPixel();
  double sum = 0;
  for (int y = 0; y < pic.m_nHeight; ++y)
    for (int c = 0; c < 3; ++c)
      sum += std::fabs(double(pic.m_pPixels[(size_t(y) * pic.m_nWidth + x0) * bpp + c]) -
                       pic.m_pPixels[(size_t(y) * pic.m_nWidth + x1) * bpp + c]);
  return sum / pic.m_nHeight;
}
double RowDifference(const Image& pic, int y0, int y1) {
  const int bpp = pic.BytesPerPixel();
  double sum = 0;
  for (int x = 0; x < pic.m_nWidth; ++x)
    for (int c = 0; c < 3; ++c)
      sum += std::fabs(double(pic.m_pPixels[(size_t(y0) * pic.m_nWidth + x) * bpp + c]) -
                       pic.m_pPixels[(size_t(y1) * pic.m_nWidth + x) * bpp + c]);
  return sum / pic.m_nWidth;
}

// Floors repeat across the arena both ways, roads along the track (left to
// right), skies around the sphere (left to right): where a picture meets its
// next copy the step is no bigger than the biggest between neighbouring
// columns (or rows) inside, such as the joints of a tiled pattern.
TEST_F(WorldFilesTest, NumberedPicturesAre512SquareAndRepeatWithoutASeam) {
  const Sheet sheets[] = {{"gfx/arena", 16}, {"gfx/road", 8}, {"gfx/bg", 4}};
  for (const Sheet& s : sheets)
    for (int n = 1; n <= s.count; ++n) {
      std::string path = NumberedPicture(s.folder, n);
      SCOPED_TRACE(path);
      Image pic;
      ASSERT_EQ(pic.Load(path.c_str()), 1);
      EXPECT_EQ(pic.m_nWidth, 512);
      EXPECT_EQ(pic.m_nHeight, 512);
      double columns = 0, rows = 0;
      for (int x = 0; x + 1 < 512; ++x) columns = std::max(columns, ColumnDifference(pic, x, x + 1));
      for (int y = 0; y + 1 < 512; ++y) rows = std::max(rows, RowDifference(pic, y, y + 1));
      EXPECT_LE(ColumnDifference(pic, 511, 0), columns * 1.15 + 4);
      if (std::string(s.folder) == "gfx/arena") {
        EXPECT_LE(RowDifference(pic, 511, 0), rows * 1.15 + 4);
      }
    }
  Image start;
  ASSERT_EQ(start.Load("gfx\\start.jpg"), 1);
  EXPECT_EQ(start.m_nWidth, 512);
}

}  // namespace
