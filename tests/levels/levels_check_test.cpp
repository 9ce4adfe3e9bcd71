// Every generated level keeps the level rules, and the checker really catches
// the faults it is there for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "tools/levels/lib/LevelCheck.h"
#include "tools/levels/lib/LevelDesign.h"
#include "tools/levels/lib/LevelView.h"

namespace {

using levels::LevelData;

std::vector<int> AllLevels() {
  std::vector<int> v;
  for (int i = 1; i <= 111; ++i)
    if (i != 107) v.push_back(i);
  return v;
}

levels::CheckLimits GameLimits() {
  levels::CheckLimits limits;
  std::string error;
  EXPECT_TRUE(levels::CreatureRadius(QV_GAME_DIR, &limits.creatureRadius, &error)) << error;
  return limits;
}

TEST(GeneratedLevels, EveryLevelReadsAndKeepsTheRules) {
  const levels::CheckLimits limits = GameLimits();
  EXPECT_GT(limits.creatureRadius, 0.1f);
  int count = 0;
  for (int level : AllLevels()) {
    LevelData data;
    std::string error;
    ASSERT_TRUE(levels::ReadLevel(QV_GAME_DIR, level, &data, &error)) << error;
    levels::LevelSummary summary;
    const std::vector<std::string> faults = levels::CheckLevel(data, limits, &summary);
    for (const std::string& f : faults) ADD_FAILURE() << "level " << level << ": " << f;
    // Dressed: objects of more than one kind, in more than one size and turn.
    EXPECT_GE(summary.objects, 8) << "level " << level;
    ASSERT_FALSE(data.objects.empty());
    bool kinds = false, sizes = false, turns = false;
    for (const levels::ObjectRecord& o : data.objects) {
      kinds = kinds || o.prefabId != data.objects[0].prefabId;
      sizes = sizes || o.scale[0] != data.objects[0].scale[0];
      turns = turns || o.rot[1] != data.objects[0].rot[1];
    }
    EXPECT_TRUE(kinds && sizes && turns) << "level " << level;
    ++count;
  }
  EXPECT_EQ(count, 110);
}

TEST(GeneratedLevels, StagesDifferInLookAndTracksGrow) {
  // Each stage has its own floor; the last stage's tracks are longer than the first's.
  const levels::CheckLimits limits = GameLimits();
  float firstStage = 0, lastStage = 0;
  int firstCount = 0, lastCount = 0;
  std::vector<int> floors(17, -1);
  for (int level : AllLevels()) {
    LevelData data;
    std::string error;
    ASSERT_TRUE(levels::ReadLevel(QV_GAME_DIR, level, &data, &error)) << error;
    const int stage = levels::StageOf(level);
    if (floors[size_t(stage)] < 0) floors[size_t(stage)] = data.arena;
    if (stage >= 1 && stage <= 15) {
      EXPECT_EQ(data.arena, stage - 1) << "level " << level;
    }
    levels::LevelSummary s;
    levels::CheckLevel(data, limits, &s);
    if (stage == 1) {
      firstStage += s.length;
      ++firstCount;
    }
    if (stage == 15) {
      lastStage += s.length;
      ++lastCount;
    }
  }
  EXPECT_EQ(floors[16], 15);
  EXPECT_EQ(floors[0], 0);
  EXPECT_GT(lastStage / float(lastCount), 1.15f * firstStage / float(firstCount));
}

TEST(GeneratedLevels, MenuSceneStaysInViewWhileTheCameraSways) {
  LevelData data;
  std::string error;
  ASSERT_TRUE(levels::ReadLevel(QV_GAME_DIR, 106, &data, &error)) << error;
  EXPECT_EQ(levels::SwayOffScreenPoints(data), 0);
  // A stage level fills the screen and would not.
  ASSERT_TRUE(levels::ReadLevel(QV_GAME_DIR, 41, &data, &error)) << error;
  EXPECT_GT(levels::SwayOffScreenPoints(data), 0);
}

// A simple good level to break one rule at a time: a ring round the creature.
class CheckerFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(levels::DesignLevel(1, nullptr, limits, &good, &kind, &error)) << error;
    ASSERT_TRUE(levels::CheckLevel(good, limits, nullptr).empty());
  }
  bool Reports(const LevelData& d, const char* words) {
    for (const std::string& f : levels::CheckLevel(d, limits, nullptr))
      if (f.find(words) != std::string::npos) return true;
    return false;
  }
  levels::CheckLimits limits;
  LevelData good;
  std::string kind, error;
};

TEST_F(CheckerFaults, TrackThroughTheCreature) {
  LevelData d = good;
  // The creature moved onto the middle of the track.
  const levels::TrackPoint& mid = d.path[d.path.size() / 2];
  d.playerX = int(mid.x / 0.02f);
  d.playerZ = int(mid.z / 0.02f);
  EXPECT_TRUE(Reports(d, "from the creature"));
}

TEST_F(CheckerFaults, ObjectOnTheRoad) {
  LevelData d = good;
  const levels::TrackPoint& mid = d.path[d.path.size() / 3];
  levels::ObjectRecord o{1, {mid.x + 0.2f, 0, mid.z}, {0, 0, 0}, {1, 1, 1}};
  d.objects.push_back(o);
  EXPECT_TRUE(Reports(d, "on the road"));
  d.objects.back().pos[0] = mid.x + 0.6f;  // boulder footprint 0.22 + road: clear again unless near another part
  d.objects.back().prefabId = 999;
  EXPECT_TRUE(Reports(d, "unknown prefab"));
}

// A hairpin: out along z = -1, a half circle, back at `gap` from the way out,
// then away from it.
std::vector<levels::TrackPoint> Hairpin(float gap) {
  std::vector<levels::TrackPoint> p;
  for (int i = 0; i <= 40; ++i) p.push_back({-2.0f + 0.1f * float(i), -1.0f, 0.08f});
  for (int i = 1; i < 12; ++i) {
    const float a = 3.14159265f * float(i) / 12.0f;
    p.push_back({2.0f + 0.5f * gap * std::sin(a), -1.0f + 0.5f * gap * (1 - std::cos(a)), 0.08f});
  }
  for (int i = 0; i <= 40; ++i)
    p.push_back({2.0f - 0.1f * float(i), -1.0f + gap + (i > 25 ? 0.08f * float(i - 25) : 0.0f), 0.08f});
  return p;
}

TEST_F(CheckerFaults, PartsTooCloseUnlessOneIsATunnel) {
  LevelData d = good;
  d.path = Hairpin(0.40f);
  EXPECT_TRUE(Reports(d, "apart"));
  d.path = Hairpin(0.50f);
  EXPECT_FALSE(Reports(d, "apart"));
  // The way back running under the floor may pass as close as it likes.
  d.path = Hairpin(0.40f);
  for (size_t i = 52; i < 52 + 28; ++i) d.path[i].height = -0.01f;
  EXPECT_FALSE(Reports(d, "apart"));
}

TEST_F(CheckerFaults, TrackOffTheCameraAndCameraOutsideItsRange) {
  LevelData d = good;
  d.camera.fov = 20;  // zoomed in: the track's outer parts leave the screen
  EXPECT_TRUE(Reports(d, "off the level camera"));
  d = good;
  d.camera.distance10 = -50;  // the live camera keeps -8 .. -6
  EXPECT_TRUE(Reports(d, "outside what the live camera keeps"));
}

TEST_F(CheckerFaults, TooManyPointsAndCurveMismatch) {
  LevelData d = good;
  d.path.resize(levels::kMaxTrackPoints + 1, d.path.back());
  EXPECT_TRUE(Reports(d, "more than the road builder takes"));
  d = good;
  d.segments[0].p[1].x += 0.5f;
  EXPECT_TRUE(Reports(d, "does not sample to the track"));
}

TEST(LevelViewMaths, ScreenAndFloorRoundTrip) {
  // The default level camera: the origin in the middle of the screen, and a
  // floor point seen at a screen position projects back onto it.
  levels::LevelView view(levels::LevelCamera{50, -30, -62, 35});
  float sx = 0, sy = 0;
  ASSERT_TRUE(view.Project(0, 0, 0, &sx, &sy));
  EXPECT_NEAR(sx, 400, 0.5);
  EXPECT_NEAR(sy, 300, 0.5);
  float x = 0, z = 0;
  ASSERT_TRUE(view.Unproject(120, 500, &x, &z));
  ASSERT_TRUE(view.Project(x, 0, z, &sx, &sy));
  EXPECT_NEAR(sx, 120, 0.05);
  EXPECT_NEAR(sy, 500, 0.05);
  // Something standing up rises on the screen.
  float tx = 0, ty = 0;
  ASSERT_TRUE(view.Project(x, 0.5f, z, &tx, &ty));
  EXPECT_LT(ty, sy);
}

class LevelFileWriting : public TempDirTest {};

TEST_F(LevelFileWriting, WrittenLevelReadsBackAsTheGameWritesIt) {
  levels::CheckLimits limits;
  LevelData d;
  std::string kind, error;
  ASSERT_TRUE(levels::DesignLevel(7, nullptr, limits, &d, &kind, &error)) << error;
  d.camera = levels::LevelCamera{50, -30, -62, 35};
  d.playerX = -61;
  d.goals.Clear();
  d.goals.maxChain = 9;
  m_dir.MakeDir("levels");
  ASSERT_TRUE(levels::WriteLevel(m_dir.Path(), 7, d, &error)) << error;
  for (const char* ext : {".path", ".curve", ".cfg", ".map"}) EXPECT_TRUE(m_dir.Exists(std::string("levels/07") + ext));
  EXPECT_EQ(m_dir.ReadFile("levels/07.cfg"),
            "arena   1  0\nbg      0  0\nroad    1  0\nplayer  -61  0\ncamera  50  -30  -62  35 \n"
            "numCombos\t0\nmaxCombo\t0\nmaxChain\t9\ngapShots\t0\nscore\t0\ntime\t0\n");
  // The track file is the count and three floats a point, nothing more.
  EXPECT_EQ(m_dir.ReadFile("levels/07.path").size(), 4 + 12 * d.path.size());
  EXPECT_EQ(m_dir.ReadFile("levels/07.map").size(), 4 + 40 * d.objects.size());
  LevelData back;
  ASSERT_TRUE(levels::ReadLevel(m_dir.Path(), 7, &back, &error)) << error;
  ASSERT_EQ(back.path.size(), d.path.size());
  for (size_t i = 0; i < d.path.size(); ++i) EXPECT_EQ(back.path[i].height, d.path[i].height);
  EXPECT_EQ(back.segments.size(), d.segments.size());
  EXPECT_EQ(back.curveStep, d.curveStep);
  EXPECT_EQ(back.camera.distance10, -62);
  EXPECT_EQ(back.goals.maxChain, 9);
  EXPECT_EQ(back.objects.size(), d.objects.size());
}

class LevelFileDamage : public ::testing::Test {
 protected:
  std::string Write(const char* name, const std::vector<unsigned char>& bytes) {
    const std::string path = std::string(QV_BINARY_DIR) + "/levels_test_" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
  }
  static std::vector<unsigned char> Count(int32_t n, size_t body) {
    std::vector<unsigned char> b(4 + body, 0);
    std::memcpy(b.data(), &n, 4);
    return b;
  }
};

TEST_F(LevelFileDamage, CountsMustMatchTheBytes) {
  std::vector<levels::TrackPoint> pts;
  std::vector<levels::ObjectRecord> objs;
  std::string error;
  struct Case {
    int32_t count;
    size_t body;
    bool ok;
  } cases[] = {{2, 24, true}, {0, 0, true}, {3, 24, false}, {2147483647, 24, false}, {-1, 24, false}, {1, 13, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(levels::ReadPathFile(Write("count.path", Count(c.count, c.body)), &pts, &error), c.ok)
        << c.count << " " << c.body;
    EXPECT_EQ(levels::ReadMapFile(Write("count.map", Count(c.count, c.body * 40 / 12)), &objs, &error), c.ok)
        << c.count;
  }
  EXPECT_NE(error.find("count.map"), std::string::npos);
}

}  // namespace
