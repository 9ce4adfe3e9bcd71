// What the track and curve editors draw: markers in their colours, the lines
// between points and samples, and the road's two edges.
#include <vector>

#include "support/Harness.h"
#include "support/RecordingMesh.h"
#include "game/track/Curve.h"
#include "game/track/Path.h"

namespace {

class EditorDrawTest : public GameRulesTest {
 protected:
  void SetUp() override {
    GameRulesTest::SetUp();
    g_levelPath.LoadMarkers();
    E().Clear();
  }
  std::vector<EngineCall> MeshDraws() {
    std::vector<EngineCall> out;
    for (const EngineCall& c : E().calls)
      if (c.op.compare(0, 5, "Mesh.") == 0) out.push_back(c);
    return out;
  }
};

TEST_F(EditorDrawTest, MarkersAreTheTwoSizesOfOneModel) {
  ASSERT_NE(g_pathMarker, nullptr);
  EXPECT_EQ(g_levelPath.m_marker, g_pathMarker);
  EXPECT_EQ(static_cast<RecordingMesh*>(g_pathMarker)->m_path, "gfx\\trig.mkf");
  EXPECT_FLOAT_EQ(static_cast<RecordingMesh*>(g_pathMarker)->m_scale, 0.004f);
  EXPECT_FLOAT_EQ(static_cast<RecordingMesh*>(g_pathSmallMarker)->m_scale, 0.002f);
}

TEST_F(EditorDrawTest, TrackEditorDrawsPointsLinesAndEdges) {
  Path& p = g_levelPath;
  p.AppendPoint(0, 0);
  p.AppendPoint(0, 1);
  p.AppendPoint(0, 2);
  p.Recalculate();
  p.m_selected = 1;
  p.DrawEditor(1, 0);
  const std::vector<EngineCall> draws = MeshDraws();
  ASSERT_EQ(draws.size(), 4u);  // three points and the selected one again at its height
  EXPECT_FLOAT_EQ(draws[0].args[1], 0.02f);
  const std::vector<EngineCall> colours = E().Calls("SetColor4f");
  // Point 0: blue marker, black line; point 1: red marker (selected).
  EXPECT_FLOAT_EQ(colours[0].args[2], 1.0f);
  EXPECT_FLOAT_EQ(colours[1].args[0], 0.0f);
  EXPECT_FLOAT_EQ(colours[1].args[3], 255.0f);
  EXPECT_FLOAT_EQ(colours[2].args[0], 1.0f);
  EXPECT_FLOAT_EQ(colours[2].args[2], 0.0f);
  // Three point lines, then a red and a green edge per point.
  const std::vector<EngineCall> lines = E().Calls("DrawLine");
  ASSERT_EQ(lines.size(), 3u + 6u);
  const EngineCall& red = lines[3 + 2];
  const EngineCall& green = lines[3 + 3];
  EXPECT_FLOAT_EQ(red.args[0], 0.12f);   // 0.12 to the side of a track along +z
  EXPECT_FLOAT_EQ(green.args[0], -0.12f);
  EXPECT_FLOAT_EQ(red.args[1], 0.02f);

  E().Clear();
  p.DrawEditor(0, 1);
  EXPECT_EQ(MeshDraws().size(), 1u);  // only the selected point
  EXPECT_FLOAT_EQ(E().Calls("SetColor4f")[0].args[0], 255.0f);  // white lines
}

TEST_F(EditorDrawTest, CurveEditorDrawsControlPointsHandlesAndSamples) {
  Curve c;
  c.AddSegment({0, 0}, {1, 1}, {2, 1}, {3, 0});
  c.AddSegment({3, 0}, {4, -1}, {5, -1}, {6, 0});
  c.Sample();
  c.m_selSegment = 1;
  c.m_selPoint = 2;
  c.Draw();
  const std::vector<EngineCall> draws = MeshDraws();
  // Seven control points (the join once), 21 sample markers.
  int large = 0, small = 0;
  for (const EngineCall& d : draws) {
    large += d.object == g_pathMarker;
    small += d.object == g_pathSmallMarker;
  }
  EXPECT_EQ(large, 7);
  EXPECT_EQ(small, 21);
  EXPECT_EQ(E().Count("DrawLine"), 4 + 21);
  bool selectedColour = false;
  for (const EngineCall& col : E().Calls("SetColor4f"))
    selectedColour |= col.args[0] == 0.99f && col.args[1] == 0.3f;
  EXPECT_TRUE(selectedColour);

  E().Clear();
  c.m_showSamples = 0;
  c.Draw();
  EXPECT_EQ(MeshDraws().size(), 7u);
}

}  // namespace
