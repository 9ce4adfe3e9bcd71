// Every generated level read by the game's own level loader: none is
// refused as damaged, each names pictures that exist under their own number
// (no silent wrap to another picture), every placed object's prefab is in
// the catalogue (none falls back on the first), and the level camera's field
// of view is one the projection takes as it is.
#include <gtest/gtest.h>

#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "engine/framework/FileUtil.h"
#include "engine/render/Camera.h"
#include "game/app/GameApp.h"
#include "game/session/GameSession.h"
#include "game/track/Path.h"
#include "game/world/LevelFiles.h"
#include "support/Harness.h"
#include "support/MessageCapture.h"

namespace {

class WorldLevelFilesTest : public GameRulesTest {
 protected:
  void SetUp() override {
    GameRulesTest::SetUp();
    char here[4096];
    m_previous = getcwd(here, sizeof here) ? here : ".";
    ASSERT_EQ(chdir(QV_GAME_DIR), 0);
    E().m_pCamera = &m_camera;
  }
  void TearDown() override {
    E().m_pCamera = nullptr;
    EXPECT_EQ(chdir(m_previous.c_str()), 0);
    GameRulesTest::TearDown();
  }
  static std::vector<int> Levels() {
    std::vector<int> out;
    for (int level = 1; level <= 111; ++level)
      if (level != 107) out.push_back(level);
    return out;
  }
  static bool NumberedPictureExists(const char* folder, int number) {
    char png[256], jpg[256];
    std::snprintf(png, sizeof png, "%s\\%02d.png", folder, number + 1);
    std::snprintf(jpg, sizeof jpg, "%s\\%02d.jpg", folder, number + 1);
    return FileExists(png) || FileExists(jpg);
  }
  std::string m_previous;
  Camera m_camera;
  MessageCapture m_boxes;
};

TEST_F(WorldLevelFilesTest, EveryLevelLoadsWholeWithItsOwnPicturesAndPrefabs) {
  GameApp app;
  ASSERT_TRUE(app.m_arena.LoadPrefabs());
  std::set<int> ids;
  for (int i = 0; i < app.m_arena.m_prefabs.GetSize(); ++i) ids.insert(app.m_arena.m_prefabs[i].m_id);
  ASSERT_GE(ids.size(), 24u);
  std::set<int> arenaPictures;
  for (int level : Levels()) {
    g_session.m_level = level;
    g_session.m_editorOn = 0;
    app.LoadLevel();
    const std::string name = LevelFileName(level, "");
    EXPECT_EQ(m_boxes.Count(), 0u) << name << (m_boxes.Count() ? m_boxes.Boxes()[0].text : "");
    m_boxes.Clear();
    EXPECT_EQ(g_session.m_editorOn, 0) << name << " has no track";
    EXPECT_GE(g_levelPath.GetCount(), 4) << name;
    EXPECT_GT(app.m_arena.m_roadVertexCount, 0) << name;
    EXPECT_GT(app.m_curve.m_segments.GetSize(), 0) << name;
    for (int i = 0; i < app.m_arena.m_objects.GetSize(); ++i)
      EXPECT_TRUE(ids.count(app.m_arena.m_objects[i].m_prefabId)) << name << " object " << i;
    EXPECT_TRUE(NumberedPictureExists("gfx\\arena", g_session.m_arenaTexture)) << name;
    EXPECT_TRUE(NumberedPictureExists("gfx\\road", g_session.m_roadTexture)) << name;
    EXPECT_TRUE(NumberedPictureExists("gfx\\bg", g_session.m_bgTexture)) << name;
    EXPECT_GE(g_session.m_cameraFov, 5.0f) << name;
    EXPECT_LE(g_session.m_cameraFov, 120.0f) << name;
    EXPECT_LT(g_session.m_cameraC, 0.0f) << name << ": the camera stands in front of the arena";
    arenaPictures.insert(g_session.m_arenaTexture);
  }
  // The stages differ in look.
  EXPECT_GE(arenaPictures.size(), 7u);
}

}  // namespace
