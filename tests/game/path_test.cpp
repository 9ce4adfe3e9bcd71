// The track: derived fields, tunnels and the end dip, distances from point
// 1, and the editor's picking and dragging.
#include <cmath>
#include <vector>

#include "support/Harness.h"
#include "game/editor/EditorInput.h"
#include "game/track/Path.h"

namespace {

class PathTest : public GameRulesTest {
 protected:
  // Points (x, z) with the given heights (0 when not given).
  void Make(const std::vector<std::pair<float, float>>& pts, const std::vector<float>& heights = {}) {
    path.m_points.SetSize(0);
    for (size_t i = 0; i < pts.size(); ++i) {
      path.AppendPoint(pts[i].first, pts[i].second);
      if (i < heights.size()) path[static_cast<int>(i)].height = heights[i];
    }
    path.Recalculate();
  }
  Path& path = g_levelPath;
};

TEST_F(PathTest, LengthCountsFromPointOne) {
  // Entry segment of 1, then 3, then 4.
  Make({{0, -1}, {0, 0}, {3, 0}, {3, 4}});
  EXPECT_FLOAT_EQ(path.m_length, 7.0f);
  EXPECT_FLOAT_EQ(path[0].length, 1.0f);
  EXPECT_FLOAT_EQ(path[1].length, 3.0f);
  EXPECT_FLOAT_EQ(path[1].dirX, 1.0f);
  EXPECT_FLOAT_EQ(path[1].dirZ, 0.0f);
  EXPECT_NEAR(path[0].angle, 0.0f, 1e-4);    // along +z
  EXPECT_NEAR(path[1].angle, 90.0f, 1e-4);   // along +x
  EXPECT_NEAR(path[2].angle, 0.0f, 1e-4);
  EXPECT_FLOAT_EQ(path[1].distance, 0.0f);
  EXPECT_FLOAT_EQ(path[2].distance, 1.0f);   // the sum of segments 0 .. k-2
  EXPECT_FLOAT_EQ(path[3].distance, 4.0f);
}

TEST_F(PathTest, TwoPointsHaveNoLengthAndNoDip) {
  Make({{0, 0}, {0, 2}}, {0.3f, -0.5f});
  EXPECT_FLOAT_EQ(path.m_length, 0.0f);
  EXPECT_FLOAT_EQ(path[0].height, 0.3f);
  EXPECT_FLOAT_EQ(path[1].height, -0.5f);
}

TEST_F(PathTest, TunnelTypesAreDecidedBeforeTheEndDip) {
  Make({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}, {0, 0, -0.1f, -0.1f, 0, 0});
  const int types[] = {PT_NORMAL, PT_TUNNEL_ENTRY, PT_HIDDEN, PT_HIDDEN, PT_TUNNEL_EXIT, PT_NORMAL};
  const float heights[] = {0, 0, -0.1f, -0.1f, 0.04f, -0.08f};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(path[i].type, types[i]) << i;
    EXPECT_FLOAT_EQ(path[i].height, heights[i]) << i;
  }
}

TEST_F(PathTest, ThreePointsEndWithPointOneLevel) {
  Make({{0, 0}, {0, 1}, {0, 2}}, {0.5f, 0.5f, 0.5f});
  EXPECT_FLOAT_EQ(path[0].height, 0.0f);
  EXPECT_FLOAT_EQ(path[1].height, 0.0f);  // also the second-last point
  EXPECT_FLOAT_EQ(path[2].height, -0.08f);
}

TEST_F(PathTest, PositionAtAndLocateAgree) {
  Make({{0, -1}, {0, 0}, {3, 0}, {3, 4}, {3, 5}});
  for (float d : {0.0f, 0.5f, 2.999f, 3.0f, 4.5f, 6.9f}) {
    SCOPED_TRACE(d);
    float x = -99, z = -99;
    path.PositionAt(d, &x, &z);
    int seg = -1;
    float frac = -1;
    path.Locate(d, &seg, &frac);
    ASSERT_GE(seg, 1);
    const PathPoint& p = path[seg];
    EXPECT_NEAR(p.x + p.dirX * p.length * frac, x, 1e-5);
    EXPECT_NEAR(p.z + p.dirZ * p.length * frac, z, 1e-5);
  }
  float x, z;
  path.PositionAt(4.5f, &x, &z);
  EXPECT_FLOAT_EQ(x, 3.0f);
  EXPECT_FLOAT_EQ(z, 1.5f);
  int seg;
  float frac;
  path.Locate(3.0f, &seg, &frac);  // a segment's end is the next one's start
  EXPECT_EQ(seg, 2);
  EXPECT_FLOAT_EQ(frac, 0.0f);
}

TEST_F(PathTest, BeyondTheEnd) {
  Make({{0, -1}, {0, 0}, {3, 0}, {3, 4}});
  float x = 0, z = 0;
  path.PositionAt(100.0f, &x, &z);  // the start of the last segment
  EXPECT_FLOAT_EQ(x, 3.0f);
  EXPECT_FLOAT_EQ(z, 0.0f);
  int seg = 42;
  float frac = 0.25f;
  path.Locate(7.0f, &seg, &frac);  // the hole is not part of the walk
  EXPECT_EQ(seg, 42);
  EXPECT_FLOAT_EQ(frac, 0.25f);
  path.PositionAt(-2.0f, &x, &z);  // backwards from point 1
  EXPECT_FLOAT_EQ(x, -2.0f);
  EXPECT_FLOAT_EQ(z, 0.0f);
}

TEST_F(PathTest, CoincidentPointsGiveNoNaN) {
  // The one-segment curve at the origin samples to eleven equal points.
  std::vector<std::pair<float, float>> same(11, {0.0f, 0.0f});
  Make(same);
  path.ComputeNormals();
  for (int i = 0; i < path.GetCount(); ++i) {
    EXPECT_FALSE(std::isnan(path[i].dirX) || std::isnan(path[i].dirZ)) << i;
    EXPECT_FALSE(std::isnan(path[i].angle)) << i;
    EXPECT_FALSE(std::isnan(path[i].normalX) || std::isnan(path[i].normalZ)) << i;
  }
  EXPECT_FLOAT_EQ(path.m_length, 0.0f);
  int seg = 7;
  float frac = 0.5f;
  path.Locate(-0.1f, &seg, &frac);
  EXPECT_FALSE(std::isnan(frac));

  // A repeated point inside a track keeps the heading of the segment before.
  Make({{0, -1}, {0, 0}, {2, 0}, {2, 0}, {2, 3}, {2, 4}});
  EXPECT_FLOAT_EQ(path[2].length, 0.0f);
  EXPECT_FLOAT_EQ(path[2].dirX, 1.0f);
  EXPECT_NEAR(path[2].angle, 90.0f, 1e-4);
  path.ComputeNormals();
  for (int i = 0; i < path.GetCount(); ++i) {
    const float len = std::hypot(path[i].normalX, path[i].normalZ);
    EXPECT_NEAR(len, 1.0f, 1e-5) << i;
  }
  float x, z;
  path.PositionAt(2.0f, &x, &z);
  EXPECT_FLOAT_EQ(x, 2.0f);
  EXPECT_FLOAT_EQ(z, 0.0f);
}

TEST_F(PathTest, NormalsAreSquareToTheMeanDirection) {
  Make({{0, 0}, {0, 1}, {1, 1}, {1, 2}});
  path.ComputeNormals();
  // At point 1 the track turns from +z to +x: the mean is (1, 1)/sqrt2,
  // its normal (z, -x) normalised.
  EXPECT_NEAR(path[1].normalX, std::sqrt(0.5f), 1e-5);
  EXPECT_NEAR(path[1].normalZ, -std::sqrt(0.5f), 1e-5);
  // A straight stretch: the normal points to +x for a track along +z.
  Make({{0, 0}, {0, 1}, {0, 2}});
  path.ComputeNormals();
  EXPECT_NEAR(path[1].normalX, 1.0f, 1e-5);
  EXPECT_NEAR(path[1].normalZ, 0.0f, 1e-5);
}

TEST_F(PathTest, EditorPicksTheLaterOfTwoNearPointsAndDragsIt) {
  Make({{0, 0}, {0, 1}, {0.03f, 1.0f}, {0, 3}});
  EXPECT_EQ(path.OnMouseWithKeys(kMouseLButtonDown, 0.01f, 1.0f, false, false), 0);
  EXPECT_EQ(path.m_selected, 2);
  EXPECT_EQ(path.m_dragging, 1);
  EXPECT_EQ(path.OnMouseWithKeys(kMouseMove, 1.0f, 2.0f, false, false), 1);
  EXPECT_FLOAT_EQ(path[2].x, 1.0f);
  EXPECT_FLOAT_EQ(path[2].z, 2.0f);
  EXPECT_FLOAT_EQ(path[1].length, std::hypot(1.0f, 1.0f));  // recalculated
  EXPECT_EQ(path.OnMouseWithKeys(kMouseLButtonUp, 0, 0, false, false), 0);
  EXPECT_EQ(path.OnMouseWithKeys(kMouseMove, 5.0f, 5.0f, false, false), 0);
  EXPECT_FLOAT_EQ(path[2].x, 1.0f);

  // Nothing within 0.06: the selection stays, nothing is dragged.
  EXPECT_EQ(path.OnMouseWithKeys(kMouseLButtonDown, 0.0f, 0.5f, false, false), 0);
  EXPECT_EQ(path.m_dragging, 0);
  EXPECT_EQ(path.m_selected, 2);
}

TEST_F(PathTest, ShiftAppendsAndCtrlMovesTheLastPoint) {
  Make({{0, 0}, {0, 1}, {0, 2}});
  path.OnMouseWithKeys(kMouseLButtonDown, 0.0f, 4.0f, true, false);
  ASSERT_EQ(path.GetCount(), 4);
  EXPECT_FLOAT_EQ(path[3].z, 4.0f);
  EXPECT_FLOAT_EQ(path.m_length, 3.0f);
  path.OnMouseWithKeys(kMouseLButtonDown, 0.0f, 6.0f, false, true);
  ASSERT_EQ(path.GetCount(), 4);
  EXPECT_FLOAT_EQ(path[3].z, 6.0f);
  EXPECT_FLOAT_EQ(path.m_length, 5.0f);
  // Ctrl on an empty path does nothing.
  path.m_points.SetSize(0);
  path.OnMouseWithKeys(kMouseLButtonDown, 1.0f, 1.0f, false, true);
  EXPECT_EQ(path.GetCount(), 0);
}

}  // namespace
