// The stage map's generated data read back by the game's own readers: the
// paths file makes one continuous road whose paths start at the stage dots,
// the stage pictures stand beside their dots without hiding any dot or tower,
// the towers (the fourth in a place of its own) clear of each other, and the
// map picture shows a dot at every path's start.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "engine/framework/Image.h"
#include "frontend/map/MapPath.h"
#include "frontend/map/StageMap.h"
#include "support/MessageCapture.h"

namespace {

struct Box {
  float x0, y0, x1, y1;
  bool Contains(float x, float y, float pad) const {
    return x >= x0 - pad && x < x1 + pad && y >= y0 - pad && y < y1 + pad;
  }
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

class MapArtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    m_previous = cwd;
    ASSERT_EQ(chdir(QV_GAME_DIR), 0) << QV_GAME_DIR;
    ASSERT_EQ(LoadMapPaths("ui\\map.pts", m_paths), kMapPathsNeeded);
    FILE* f = std::fopen("ui/stageCoords.txt", "r");
    ASSERT_NE(f, nullptr);
    for (int i = 0; i < kStagePictureCount; ++i) {
      int x, y;
      ASSERT_EQ(std::fscanf(f, "%d %d", &x, &y), 2) << "place " << i;
      Image pic;
      char name[32];
      std::snprintf(name, sizeof name, "ui/stages/%02d.png", i + 2);
      ASSERT_EQ(pic.Load(name), 1) << name;
      m_places[i] = Box{float(x), float(y), float(x + pic.m_nWidth), float(y + pic.m_nHeight)};
    }
    std::fclose(f);
    InitStageMapTowers();
    const char* towers[4] = {"SandTower", "IceTower", "DarkTower", "WoodTower"};
    for (int k = 0; k < 4; ++k) {
      Image pic;
      ASSERT_EQ(pic.Load((std::string("ui/towers/") + towers[k] + ".png").c_str()), 1) << towers[k];
      const Vec2 a = g_stageMap.m_towerAnchors[k];
      // The ball floats above the picture's top.
      m_towers[k] = Box{a.x, a.y - 26, a.x + pic.m_nWidth, a.y + pic.m_nHeight};
    }
  }
  void TearDown() override { ASSERT_EQ(chdir(m_previous.c_str()), 0); }

  Vec2 Dot(int i) const { return m_paths[i].m_points[0]; }

  std::string m_previous;
  MessageCapture m_messages;
  Array<MapPath> m_paths;
  Box m_places[kStagePictureCount];
  Box m_towers[4];
};

TEST_F(MapArtTest, ThePathsMakeOneRoadFromDotToDot) {
  for (int i = 0; i < kMapPathsNeeded; ++i) {
    const MapPath& p = m_paths[i];
    ASSERT_GE(p.m_points.GetSize(), 2) << "path " << i;
    for (int k = 1; k < p.m_points.GetSize(); ++k) {
      const float step = std::hypot(p.m_points[k].x - p.m_points[k - 1].x, p.m_points[k].y - p.m_points[k - 1].y);
      EXPECT_LE(step, 10.0f) << "path " << i << " point " << k;
    }
    if (i + 1 < kMapPathsNeeded) {
      const Vec2 end = p.m_points[p.m_points.GetSize() - 1];
      EXPECT_LT(std::hypot(end.x - Dot(i + 1).x, end.y - Dot(i + 1).y), 8.0f) << "path " << i << " reaches the next dot";
    }
    // Dots lie on the map, clear of the frame and above the buttons.
    EXPECT_GT(Dot(i).x, 20.0f);
    EXPECT_LT(Dot(i).x, 780.0f);
    EXPECT_GT(Dot(i).y, 20.0f);
    EXPECT_LT(Dot(i).y, 530.0f);
    for (int j = 0; j < i; ++j)
      EXPECT_GT(std::hypot(Dot(i).x - Dot(j).x, Dot(i).y - Dot(j).y), 50.0f) << "dots " << j << " and " << i;
  }
  // The last path leads to the Dark tower, the one found at the last stage.
  const MapPath& last = m_paths[kMapPathsNeeded - 1];
  const Vec2 end = last.m_points[last.m_points.GetSize() - 1];
  EXPECT_TRUE(m_towers[2].Contains(end.x, end.y, 8.0f));
}

TEST_F(MapArtTest, StagePicturesStandBesideTheirDotsAndHideNothing) {
  for (int i = 0; i < kStagePictureCount; ++i) {
    const Box& b = m_places[i];
    EXPECT_GE(b.x0, 10.0f);
    EXPECT_GE(b.y0, 10.0f);
    EXPECT_LE(b.x1, 790.0f);
    // Clear of the buttons: left of x 150 and right of x 515 below y 536.
    EXPECT_LE(b.y1, 588.0f) << "stage " << i + 2;
    if (b.x0 < 150.0f || b.x1 > 515.0f) {
      EXPECT_LE(b.y1, 536.0f) << "stage " << i + 2 << " clear of the buttons";
    }
    const Vec2 own = Dot(i + 1);
    EXPECT_LT(std::hypot(own.x - (b.x0 + b.x1) / 2, own.y - (b.y0 + b.y1) / 2), 90.0f) << "stage " << i + 2;
    for (int d = 0; d < kMapPathsNeeded; ++d)
      EXPECT_FALSE(b.Contains(Dot(d).x, Dot(d).y, 9.0f)) << "stage " << i + 2 << "'s picture hides dot " << d + 1;
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(b.Overlaps(m_towers[k])) << "stage " << i + 2 << " and tower " << k;
    for (int j = 0; j < i; ++j) EXPECT_FALSE(b.Overlaps(m_places[j])) << "stages " << j + 2 << " and " << i + 2;
  }
}

TEST_F(MapArtTest, TowersStandApartAndHideNoDot) {
  for (int k = 0; k < 4; ++k) {
    for (int d = 0; d < kMapPathsNeeded; ++d)
      EXPECT_FALSE(m_towers[k].Contains(Dot(d).x, Dot(d).y, 9.0f)) << "tower " << k << " hides dot " << d + 1;
    for (int j = 0; j < k; ++j) EXPECT_FALSE(m_towers[k].Overlaps(m_towers[j])) << "towers " << j << " and " << k;
  }
}

TEST_F(MapArtTest, TheMapPictureHasADotAtEveryPathsStart) {
  Image map;
  ASSERT_EQ(map.Load("ui/map.png"), 1);
  ASSERT_EQ(map.m_nWidth, 800);
  ASSERT_EQ(map.m_nHeight, 600);
  const int bpp = map.BytesPerPixel();
  for (int i = 0; i < kMapPathsNeeded; ++i) {
    const unsigned char* p = map.m_pPixels + (size_t(int(Dot(i).y)) * 800 + int(Dot(i).x)) * bpp;
    EXPECT_GT(p[0], p[1] + 60) << "the red enamel of dot " << i + 1;
  }
}

}  // namespace
