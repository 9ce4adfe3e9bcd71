// The arena: pictures from numbered folders, the road built from the track,
// the gates and their leaves, and the passes that draw them.
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "game/session/GameSession.h"
#include "game/track/Path.h"
#include "game/world/Arena.h"
#include "game/world/Background.h"
#include "platform/MessageQueue.h"
#include "support/Harness.h"
#include "support/MessageCapture.h"
#include "support/RecordingMesh.h"
#include "support/TempDir.h"

namespace {

class ArenaTest : public GameRulesTest {
 protected:
  void SetUp() override {
    GameRulesTest::SetUp();
    ClearMessageQueue();
  }
  void TearDown() override {
    ClearMessageQueue();
    GameRulesTest::TearDown();
  }
  // The exit code of a posted quit, or -1 when none waits.
  static int PostedQuitCode() {
    MSG msg;
    while (PeekMessage(&msg))
      if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
    return -1;
  }
  void SetPath(const std::vector<std::vector<float>>& points) {
    g_levelPath.m_points.SetSize(0);
    for (const auto& p : points) g_levelPath.AppendPoint(p[0], p[1]);
    g_levelPath.Recalculate();
    // The heights as given, past the track's own end dip.
    for (size_t i = 0; i < points.size(); ++i) g_levelPath[int(i)].height = points[i].size() > 2 ? points[i][2] : 0.0f;
  }
  // Straight track along +z, one point a unit, with these heights.
  void SetStraightPath(const std::vector<float>& heights) {
    std::vector<std::vector<float>> pts;
    for (size_t i = 0; i < heights.size(); ++i) pts.push_back({0.0f, float(i), heights[i]});
    SetPath(pts);
  }
  TempDir m_dir;
  MessageCapture m_boxes;
  Arena m_arena;
};

struct NumberedCase {
  std::vector<std::string> files;
  int number;
  std::string loaded;
  int numberAfter;
};

TEST_F(ArenaTest, NumberedFolderLoadsTheFirstPictureFromTheNumberOn) {
  const NumberedCase cases[] = {
      // Gaps: 5 and 6 are missing, 07 exists only as JPEG.
      {{"07.jpg", "12.png"}, 4, "gfx\\arena\\07.jpg", 6},
      // Three digits: picture 100 is found.
      {{"100.png"}, 0, "gfx\\arena\\100.png", 99},
      // Wrapping: 100 is tried, then 1.
      {{"01.png"}, 99, "gfx\\arena\\01.png", 0},
      // The search goes on through a whole second round after wrapping.
      {{"30.png"}, 50, "gfx\\arena\\30.png", 29},
      // PNG before JPEG of the same number.
      {{"03.jpg", "03.png"}, 2, "gfx\\arena\\03.png", 2},
      {{"01.png", "02.png"}, 0, "gfx\\arena\\01.png", 0},
      // Numbers far outside the folder's range (a damaged settings file).
      {{"05.png"}, 2147483647, "gfx\\arena\\05.png", 4},
      {{"05.png"}, -2147483647 - 1, "gfx\\arena\\05.png", 4},
  };
  for (const NumberedCase& c : cases) {
    TempDir dir;
    for (const std::string& f : c.files) dir.WriteFile("gfx/arena/" + f, "x");
    int number = c.number;
    Texture* t = nullptr;
    LoadAnyCountTexture("gfx\\arena", &number, &t);
    ASSERT_NE(t, nullptr) << c.loaded;
    EXPECT_EQ(static_cast<RecordingTexture*>(t)->m_path, c.loaded);
    EXPECT_EQ(static_cast<RecordingTexture*>(t)->m_flags, 5);
    EXPECT_EQ(number, c.numberAfter) << c.loaded;
  }
  EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(ArenaTest, NumberedFolderGivesBackTheOldPictureFirst) {
  m_dir.WriteFile("gfx/road/02.png", "x");
  int number = 0;
  Texture* t = nullptr;
  LoadAnyCountTexture("gfx\\road", &number, &t);
  Texture* first = t;
  number = 1;
  LoadAnyCountTexture("gfx\\road", &number, &t);
  ASSERT_EQ(E().Count("DeleteTexture"), 1);
  EXPECT_EQ(E().Calls("DeleteTexture")[0].object, first);
  EXPECT_NE(t, nullptr);
}

TEST_F(ArenaTest, EmptyNumberedFolderShowsTheMessageAndQuitsWithCodeOne) {
  m_dir.MakeDir("gfx/bg");
  m_dir.WriteFile("gfx/bg/readme.txt", "not a picture");
  int number = 41;
  Texture* t = nullptr;
  LoadAnyCountTexture("gfx\\bg", &number, &t);
  EXPECT_EQ(t, nullptr);
  ASSERT_EQ(m_boxes.Count(), 1u);
  EXPECT_EQ(m_boxes.Boxes()[0].text, "Error - LoadAnyCountTexture: No files found in gfx\\bg folder!");
  EXPECT_EQ(PostedQuitCode(), 1);
  EXPECT_EQ(E().Count("LoadTexture"), 0);
}

TEST_F(ArenaTest, ShortTracksBuildAnEmptyRoad) {
  for (size_t n : {0u, 1u, 2u, 3u}) {
    E().Clear();
    SetStraightPath(std::vector<float>(n, 0.0f));
    m_arena.BuildRoad();
    EXPECT_EQ(E().Count("CreateMesh"), 1) << n;
    EXPECT_EQ(E().Count("Mesh.AddVertex"), 0) << n;
    EXPECT_EQ(m_arena.m_roadVertexCount, 0);
  }
}

TEST_F(ArenaTest, RoadRunsFromPointOneToTheSecondLastAndSkipsTunnels) {
  // Heights: floor, floor, floor, into a tunnel, tunnel, tunnel, out, floor, floor.
  SetStraightPath({0.0f, 0.0f, 0.01f, 0.01f, -0.01f, -0.01f, 0.01f, 0.01f, 0.0f});
  m_arena.BuildRoad();
  // Segments 1-2 .. 6-7 (6 segments); 4-5 has both ends under the floor.
  EXPECT_EQ(m_arena.m_roadVertexCount, 5 * 12);
  EXPECT_EQ(E().Count("Mesh.AddFace"), 5 * 6);
  EXPECT_EQ(E().Count("Mesh.BuildVertexBuffer"), 1);
  float lowestZ = 1e9f, highestZ = -1e9f;
  for (const EngineCall& c : E().Calls("Mesh.AddVertex")) {
    lowestZ = std::fmin(lowestZ, c.args[2]);
    highestZ = std::fmax(highestZ, c.args[2]);
    // Between point 4 and 5 (both in the tunnel) no road.
    EXPECT_FALSE(c.args[2] > 4.0f && c.args[2] < 5.0f);
    EXPECT_NEAR(std::fabs(c.args[0]), 0.1f, 1e-6f);  // 0.2 wide
  }
  EXPECT_FLOAT_EQ(lowestZ, 1.0f);   // no road on the entry segment
  EXPECT_FLOAT_EQ(highestZ, 7.0f);  // nor into the end gate
}

TEST_F(ArenaTest, RoadQuadsCarryTheirPictureHalvesAndFaceNormals) {
  SetStraightPath({0.0f, 0.05f, 0.05f, 0.0f});
  m_arena.BuildRoad();
  const auto verts = E().Calls("Mesh.AddVertex");
  const auto faces = E().Calls("Mesh.AddFace");
  ASSERT_EQ(verts.size(), 12u);
  ASSERT_EQ(faces.size(), 6u);
  // The top (second quad) faces up and takes the upper half of the picture.
  EXPECT_NEAR(verts[4].args[4], 1.0f, 1e-6f) << "the top faces up";
  EXPECT_EQ(faces[2].args, (std::vector<float>{4, 5, 7, 0, 0.5f, 1, 0.5f, 1, 0}));
  EXPECT_EQ(faces[3].args, (std::vector<float>{4, 7, 6, 0, 0.5f, 1, 0, 0, 0}));
  // The sides take the lower half and face sideways.
  EXPECT_EQ(faces[0].args, (std::vector<float>{0, 1, 3, 0, 1, 1, 1, 1, 0.5f}));
  EXPECT_NEAR(std::fabs(verts[0].args[3]), 1.0f, 1e-6f);
  EXPECT_NEAR(std::fabs(verts[8].args[3]), 1.0f, 1e-6f);
}

TEST_F(ArenaTest, DegenerateRoadSidesFallBackOnTheNextProduct) {
  m_arena.m_pRoadMesh = E().CreateMesh();
  // One end at the floor: p2 equals p0, the second product gives the normal.
  m_arena.AddRoadQuad({0, 0, 1}, {0, 0, 0}, {0, 0, 1}, {0, 0.05f, 0}, 0, 0.5f, 1, 0.5f);
  // Both ends at the floor: no area, the zero first product stays.
  m_arena.AddRoadQuad({0, 0, 1}, {0, 0, 0}, {0, 0, 1}, {0, 0, 0}, 0, 0.5f, 1, 0.5f);
  const auto verts = E().Calls("Mesh.AddVertex");
  ASSERT_EQ(verts.size(), 8u);
  EXPECT_NEAR(std::fabs(verts[0].args[3]), 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(verts[0].args[4], 0.0f);
  EXPECT_EQ((std::vector<float>(verts[4].args.begin() + 3, verts[4].args.end())), (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(m_arena.m_roadVertexCount, 8);
  EXPECT_EQ(E().Calls("Mesh.AddFace")[2].args[0], 4.0f);  // the second quad's corners follow the first's
}

TEST_F(ArenaTest, LongTracksBuildTheirWholeRoad) {
  // Far beyond the 513 points a fixed buffer would take.
  std::vector<float> heights(2000, 0.0f);
  SetStraightPath(heights);
  m_arena.BuildRoad();
  EXPECT_EQ(m_arena.m_roadVertexCount, (2000 - 3) * 12);
}

TEST_F(ArenaTest, RebuildingGivesTheOldRoadBack) {
  SetStraightPath({0, 0, 0, 0});
  m_arena.BuildRoad();
  Mesh* first = m_arena.m_pRoadMesh;
  m_arena.BuildRoad();
  ASSERT_EQ(E().Count("DeleteMesh"), 1);
  EXPECT_EQ(E().Calls("DeleteMesh")[0].object, first);
  EXPECT_EQ(m_arena.m_roadVertexCount, 12);
}

TEST_F(ArenaTest, GatesStandAtTheTrackEnds) {
  SetPath({{0, 0}});
  m_arena.PlaceGates();
  EXPECT_EQ(Arena::StartGate().pos.x, 6.0f);
  EXPECT_EQ(Arena::EndGate().pos.x, 6.0f);
  EXPECT_EQ(Arena::EndGate().rot.y, 0.0f);
  SetPath({{-3, 0, 0}, {-2, 0, -0.01f}, {-2, 1, 0}, {1, 2, 0}});
  m_arena.PlaceGates();
  EXPECT_EQ(Arena::StartGate().pos.x, -2.0f);
  EXPECT_EQ(Arena::StartGate().pos.y, 0.0f);  // on the floor whatever the point's height
  EXPECT_EQ(Arena::StartGate().pos.z, 0.0f);
  EXPECT_FLOAT_EQ(Arena::StartGate().rot.y, g_levelPath[1].angle);
  EXPECT_FLOAT_EQ(Arena::StartGate().rot.y, 0.0f);  // heading along +z
  EXPECT_EQ(Arena::EndGate().pos.x, 1.0f);
  EXPECT_EQ(Arena::EndGate().pos.z, 2.0f);
  EXPECT_EQ(Arena::EndGate().rot.y, -15.0f);
}

TEST_F(ArenaTest, GateLeavesSlideSinkTiltAndVanishAsTheGateOpens) {
  SetPath({{0, 0}, {0, 1}, {2, 3}});
  for (int i = 0; i < 4; ++i) m_arena.m_gateLeaves[i].m_index = i;  // as the arena's load numbers them
  m_arena.PlaceGates();
  m_arena.SetGateOpening(0.0f);
  for (int i = 0; i < 4; ++i) {
    const GateLeaf& l = m_arena.m_gateLeaves[i];
    const float a = (i * 90.0f + 45.0f) * 0.01745329f;
    EXPECT_EQ(l.m_hidden, 0);
    EXPECT_NEAR(l.m_pos.x, 2.0f + std::cos(a) * 0.152f, 1e-5f);
    EXPECT_NEAR(l.m_pos.z, 3.0f + std::sin(a) * 0.152f, 1e-5f);
    EXPECT_NEAR(l.m_pos.y, 0.018f, 1e-6f);
    EXPECT_EQ(l.m_angle, 0.0f);
  }
  m_arena.SetGateOpening(-1.0f);  // counts as closed
  EXPECT_EQ(m_arena.m_gateLeaves[0].m_angle, 0.0f);
  m_arena.SetGateOpening(0.9f);
  EXPECT_FLOAT_EQ(m_arena.m_gateLeaves[0].m_angle, 46.0f);
  EXPECT_FLOAT_EQ(m_arena.m_gateLeaves[1].m_angle, -46.0f);
  EXPECT_FLOAT_EQ(m_arena.m_gateLeaves[2].m_angle, 46.0f);
  EXPECT_FLOAT_EQ(m_arena.m_gateLeaves[3].m_angle, -46.0f);
  EXPECT_NEAR(m_arena.m_gateLeaves[0].m_pos.y, 0.018f - 0.8f * 0.02f * 7.1f, 1e-6f);
  const Vec3 before = m_arena.m_gateLeaves[2].m_pos;
  for (float t : {0.951f, 1.0f, 5.0f}) {
    m_arena.SetGateOpening(t);
    for (const GateLeaf& l : m_arena.m_gateLeaves) EXPECT_EQ(l.m_hidden, 1) << t;
    EXPECT_EQ(m_arena.m_gateLeaves[2].m_pos.x, before.x);  // nothing else changes
  }
  m_arena.SetGateOpening(0.95f);
  EXPECT_EQ(m_arena.m_gateLeaves[0].m_hidden, 0);
}

TEST_F(ArenaTest, LoadReadsTheWorldModelsAtTheirScales) {
  m_dir.WriteFile("gfx/arena/01.png", "x");
  m_dir.WriteFile("gfx/road/01.jpg", "x");
  m_arena.Load();
  EXPECT_EQ(m_arena.m_showObjects, 1);
  const std::vector<std::pair<std::string, float>> meshes = {
      {"gfx\\trig.mkf", 0.008f},         {"gfx\\objects\\arena.mkf", 0.02f}, {"gfx\\start.mkf", 0.02f},
      {"gfx\\endGate.mkf", 0.016f},      {"gfx\\gate1.mkf", 0.016f},         {"gfx\\gate4.mkf", 0.016f},
      {"gfx\\endGateFloor.mkf", 0.016f}};
  for (const auto& m : meshes) EXPECT_NE(E().MeshLoadedAs(m.first, m.second), nullptr) << m.first;
  EXPECT_EQ(m_arena.m_gateLeaves[3].m_pMesh, E().MeshLoadedAs("gfx\\gate4.mkf", 0.016f));
  EXPECT_EQ(m_arena.m_gateLeaves[3].m_index, 3);
  ASSERT_NE(m_arena.m_pFloorTexture, nullptr);
  EXPECT_EQ(static_cast<RecordingTexture*>(m_arena.m_pFloorTexture)->m_path, "gfx\\arena\\01.png");
  EXPECT_EQ(static_cast<RecordingTexture*>(m_arena.m_pRoadTexture)->m_path, "gfx\\road\\01.jpg");
  EXPECT_NE(E().TextureLoadedAs("gfx\\start.jpg"), nullptr);
  EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(ArenaTest, DrawShowsTheRoadAndGatesOnlyWhereTheEditorWantsThem) {
  m_dir.WriteFile("gfx/arena/01.png", "x");
  m_dir.WriteFile("gfx/road/01.png", "x");
  m_arena.Load();
  SetStraightPath({0, 0, 0, 0});
  m_arena.BuildRoad();
  m_arena.Reset();
  struct Case {
    int editorOn, mode, showRoad, showObjects;
    bool road, gates;
  };
  const Case cases[] = {{0, 0, 0, 0, true, true},  {1, 0, 0, 1, false, true}, {1, 1, 0, 0, true, false},
                        {1, 2, 0, 0, true, false}, {1, 3, 1, 0, true, false}, {1, 3, 0, 1, false, true}};
  for (const Case& c : cases) {
    g_session.m_editorOn = c.editorOn;
    g_session.m_editorMode = c.mode;
    g_session.m_editorShowRoad = c.showRoad;
    m_arena.m_showObjects = c.showObjects;
    E().Clear();
    m_arena.Draw();
    int roadDraws = 0, gateDraws = 0;
    for (const EngineCall& call : E().calls) {
      if (call.op == "Mesh.Draw" && call.object == m_arena.m_pRoadMesh) ++roadDraws;
      if (call.op == "Mesh.DrawRotY") ++gateDraws;
    }
    EXPECT_EQ(roadDraws, c.road ? 1 : 0) << c.editorOn << c.mode;
    EXPECT_EQ(gateDraws, c.gates ? 2 : 0) << c.editorOn << c.mode;
    EXPECT_EQ(E().Count("Mesh.DrawAxisRotated"), c.gates ? 4 : 0);
  }
}

TEST_F(ArenaTest, SkyIsTheSphereWithTheFirstPictureFromItsNumber) {
  m_dir.WriteFile("gfx/bg/02.jpg", "x");
  m_dir.WriteFile("gfx/bg/03.png", "x");
  g_session.m_bgTexture = 0;
  Background sky;
  sky.Init();
  RecordingMesh* sphere = E().MeshLoadedAs("gfx\\skybox\\skybox_sphere.mkf", 0.39999998f);
  ASSERT_NE(sphere, nullptr);
  EXPECT_EQ(sphere->m_flags, 0);
  EXPECT_LT(sphere->m_scale, 0.4f);  // the single-precision value just below 0.4
  ASSERT_NE(sky.m_pTexture, nullptr);
  EXPECT_EQ(static_cast<RecordingTexture*>(sky.m_pTexture)->m_path, "gfx\\bg\\02.jpg");
  EXPECT_EQ(g_session.m_bgTexture, 1);
  E().Clear();
  sky.Draw();
  ASSERT_EQ(E().Count("Mesh.Draw"), 1);
  const int draw = static_cast<int>(E().calls.size()) - 1;
  ASSERT_NE(E().LastBefore("Texture.Bind", draw), nullptr);
  EXPECT_EQ(E().LastBefore("Texture.Bind", draw)->object, sky.m_pTexture);
  // Light 0 is off for the sky and left off.
  const EngineCall* light = nullptr;
  for (const EngineCall& c : E().calls)
    if (c.op == "SetState" && c.args[0] == ES_LIGHT0) light = &c;
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->args[1], 0.0f);
}

}  // namespace
