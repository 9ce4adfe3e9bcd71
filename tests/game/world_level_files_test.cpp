// The level files: the track, curve, settings and objects read in their
// order, the road picture folded into the floor, damaged files refused with
// the level in place kept, and saving through temporary files.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "game/app/GameApp.h"
#include "game/session/GameSession.h"
#include "game/shooter/Shooter.h"
#include "game/track/Path.h"
#include "game/world/LevelFiles.h"
#include "support/Harness.h"
#include "support/MessageCapture.h"
#include "support/RecordingMesh.h"
#include "support/TempDir.h"

namespace {

// Lays the value out lowest byte first whatever the host's byte order: 7 becomes 07 00 00 00. The
// string is built by length because most words contain zero bytes.
std::string Word(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xff);
  return s;
}
// Copies the bit pattern through memcpy, as a cast would convert the number instead: 1.0f is
// 0x3f800000, so the file bytes are 00 00 80 3f.
std::string Float(float f) {
  uint32_t w;
  std::memcpy(&w, &f, 4);
  return Word(w);
}
// Builds a track file: the point count, then three floats a point with x first and the height
// third. Seven points take 4 + 7 * 12 = 88 bytes.
std::string PathFile(const std::vector<std::vector<float>>& points) {
  std::string s = Word(static_cast<uint32_t>(points.size()));
  for (const auto& p : points) s += Float(p[0]) + Float(p[1]) + Float(p[2]);
  return s;
}
// One 40-byte object record: the id, a position at height 0, three zero angles and three scales of
// 1.
std::string ObjectRecord(int id, float x, float z) {
  return Word(static_cast<uint32_t>(id)) + Float(x) + Float(0) + Float(z) + Float(0) + Float(0) + Float(0) +
         Float(1) + Float(1) + Float(1);
}
// The column spacing and the blank after 35 matter, because the save tests compare the written
// file with this text byte for byte. The camera line holds elevation, azimuth, ten times the
// distance, and the field of view.
const char kCfg[] =
    "arena   2  7\n"
    "bg      0  0\n"
    "road    0  3\n"
    "player  61  -40\n"
    "camera  50  -30  -62  35 \n"
    "numCombos\t0\nmaxCombo\t0\nmaxChain\t0\ngapShots\t3\nscore\t0\ntime\t0\n";

// Runs whole loads and saves through GameApp on files in a temporary folder, with message boxes
// caught in m_boxes. The results land partly in m_app and partly in the globals g_session,
// g_levelPath and g_shooter, so the tests look at both.
class LevelFilesTest : public GameRulesTest {
 protected:
  // The prefab list has to be on disk before LoadPrefabs runs. The pictures hold a single letter,
  // since the tests ask which names were loaded and not what the pictures show.
  void SetUp() override {
    GameRulesTest::SetUp();
    E().m_pCamera = &m_camera;
    m_dir.WriteFile("gfx/arena/01.png", "x");
    m_dir.WriteFile("gfx/arena/03.png", "x");
    m_dir.WriteFile("gfx/road/01.png", "x");
    m_dir.WriteFile("gfx/objects/prefabs", "1 Boulder rock.mkf rock.png\n2 Tree tree.mkf tree.png\n");
    m_app.m_arena.LoadPrefabs();
    g_session.m_level = 5;
  }
  void TearDown() override {
    E().m_pCamera = nullptr;
    GameRulesTest::TearDown();
  }
  // An empty string skips that file and does not delete it, so one written earlier in the same
  // test is still found by the next load.
  void WriteLevel(int level, const std::string& path, const std::string& cfg, const std::string& map) {
    const std::string n = LevelFileName(level, "");
    // LevelFileName(7, "") gives "levels//07."; cutting the 8 characters of "levels//" leaves
    // "07.", to which each extension is added.
    const std::string base = "levels/" + n.substr(8, n.size() - 8);
    if (!path.empty()) m_dir.WriteFile(base + "path", path);
    if (!cfg.empty()) m_dir.WriteFile(base + "cfg", cfg);
    if (!map.empty()) m_dir.WriteFile(base + "map", map);
  }
  std::vector<float> Heights() const {
    std::vector<float> h;
    for (int i = 0; i < g_levelPath.GetCount(); ++i) h.push_back(g_levelPath[i].height);
    return h;
  }
  TempDir m_dir;
  MessageCapture m_boxes;
  Camera m_camera;
  GameApp m_app;
};

// Each height probes a rule: -0.02 lies below the lowest height kept, -0.01 exactly on it, and the
// last two, -0.5 and 0.2, are values the load replaces.
const std::vector<std::vector<float>> kTrack = {
    {-2, 0, 0}, {-1, 0, 0}, {0, 1, -0.02f}, {1, 1, -0.01f}, {2, 0, 0.3f}, {3, 0, -0.5f}, {4, 0, 0.2f}};

TEST_F(LevelFilesTest, NamesHaveAtLeastTwoDigits) {
  EXPECT_EQ(LevelFileName(7, "path"), "levels//07.path");
  EXPECT_EQ(LevelFileName(106, "path"), "levels//106.path");
  EXPECT_EQ(LevelFileName(12, "map"), "levels//12.map");
}

TEST_F(LevelFilesTest, TrackHeightsAreClampedAndTheSecondLastRisesOutOfTheFloor) {
  g_session.m_level = 7;
  WriteLevel(7, PathFile(kTrack), kCfg, "");
  m_app.LoadLevel();
  ASSERT_EQ(g_levelPath.GetCount(), 7);
  // -0.02 is raised to -0.01, -0.01 stays; the second-last point (stored
  // under the floor) is lifted to 0.01 before the track is recalculated, so
  // it counts as above the floor, and then dips into the hole with the end.
  EXPECT_EQ(Heights(), (std::vector<float>{0, 0, -0.01f, -0.01f, 0.3f, 0.04f, -0.08f}));
  EXPECT_EQ(g_levelPath[2].type, PT_HIDDEN);
  // Point 5 was stored at -0.5. Had its type been worked out from that height it would be hidden
  // like point 2, so PT_NORMAL shows that the lift came before the recalculation.
  EXPECT_EQ(g_levelPath[5].type, PT_NORMAL);
  EXPECT_EQ(g_levelPath[4].x, 2.0f);
  EXPECT_EQ(g_levelPath.m_selected, 6);
  EXPECT_GT(g_levelPath.m_length, 0.0f);  // recalculated
  EXPECT_EQ(g_session.m_editorOn, 0);
  EXPECT_EQ(m_boxes.Count(), 0u);
  // Two points keep both their heights.
  WriteLevel(7, PathFile({{0, 0, -0.005f}, {1, 0, 0.2f}}), "", "");
  m_app.LoadLevel();
  EXPECT_EQ(Heights(), (std::vector<float>{-0.005f, 0.2f}));
}

TEST_F(LevelFilesTest, SettingsPlaceTheCreatureAndTheLevelCamera) {
  g_session.m_level = 106;
  WriteLevel(106, PathFile(kTrack), kCfg, "");
  // A value other than the expected 10 is put in first, so the check below proves that the load
  // resets every radius.
  for (float& r : g_session.m_arenaRadius) r = 3.0f;
  m_app.LoadLevel();
  EXPECT_EQ(g_session.m_arenaTexture, 2);
  EXPECT_EQ(g_session.m_arenaTextureExtra, 7);
  EXPECT_EQ(g_session.m_roadTextureExtra, 3);
  EXPECT_EQ(g_session.m_playerX, 61.0f);
  EXPECT_EQ(g_session.m_playerZ, -40.0f);
  EXPECT_FLOAT_EQ(g_shooter.m_pos.x, 61 * 0.02f);
  EXPECT_FLOAT_EQ(g_shooter.m_pos.z, -40 * 0.02f);
  EXPECT_EQ(g_session.m_cameraA, 50.0f);
  EXPECT_EQ(g_session.m_cameraB, -30.0f);
  // The expected value repeats the multiplication, because -62.0f * 0.1f need not equal the
  // literal -6.2f in its last bit.
  EXPECT_EQ(g_session.m_cameraC, -62.0f * 0.1f);
  EXPECT_EQ(g_session.m_cameraFov, 35.0f);
  EXPECT_EQ(m_camera.GetElevation(), 50.0f);
  EXPECT_EQ(m_camera.GetAzimuth(), -30.0f);
  EXPECT_EQ(m_camera.GetDistance(), -62.0f * 0.1f);
  EXPECT_EQ(g_session.m_goals.gapShots, 3);
  for (float r : g_session.m_arenaRadius) ASSERT_EQ(r, 10.0f);
  // The floor picture is picture 3 (number 2 + 1), the road picture 1.
  EXPECT_NE(E().TextureLoadedAs("gfx\\arena\\03.png"), nullptr);
  EXPECT_NE(E().TextureLoadedAs("gfx\\road\\01.png"), nullptr);
}

TEST_F(LevelFilesTest, CameraLineAndCreatureAreWrittenBackAsRead) {
  WriteLevel(5, PathFile(kTrack), kCfg, "");
  m_app.LoadLevel();
  ASSERT_TRUE(m_app.SaveLevel());
  EXPECT_EQ(m_dir.ReadFile("levels/05.cfg"), kCfg);
  // The editor's creature key can leave halves: truncated towards zero.
  g_session.m_playerX = 61.5f;
  g_session.m_playerZ = -61.5f;
  // -6.2f is slightly nearer zero than -6.2, so ten times it falls a hair short of -62 and cutting
  // off the fraction could give -61. The distance must still be written as -62, while the
  // creature's -61.5 does become -61.
  g_session.m_cameraC = -6.2f;
  ASSERT_TRUE(m_app.SaveLevel());
  const std::string cfg = m_dir.ReadFile("levels/05.cfg");
  EXPECT_NE(cfg.find("player  61  -61\n"), std::string::npos) << cfg;
  EXPECT_NE(cfg.find("camera  50  -30  -62  35 \n"), std::string::npos) << cfg;
}

TEST_F(LevelFilesTest, FieldsOfViewTheProjectionCannotTakeFallBackTo35) {
  // The accepted range is 5 to 120 with both ends included; 4 and 121 are the nearest values
  // outside it.
  const struct {
    int fov;
    float expected;
  } cases[] = {{0, 35}, {4, 35}, {5, 5}, {60, 60}, {120, 120}, {121, 35}, {-40, 35}, {100000, 35}};
  for (const auto& c : cases) {
    std::string cfg = kCfg;
    cfg.replace(cfg.find("35 \n"), 2, std::to_string(c.fov));
    WriteLevel(5, PathFile(kTrack), cfg, "");
    // Forgets the calls of the previous case, so the SetFieldOfView found below belongs to this
    // load.
    E().Clear();
    m_app.LoadLevel();
    EXPECT_EQ(g_session.m_cameraFov, c.expected) << c.fov;
    ASSERT_NE(E().LastBefore("SetFieldOfView"), nullptr);
    EXPECT_EQ(E().LastBefore("SetFieldOfView")->args[0], c.expected) << c.fov;
  }
}

TEST_F(LevelFilesTest, WithoutATrackFileTheEditorComesOnAndNothingElseIsRead) {
  g_session.m_level = 42;
  m_dir.WriteFile("levels/42.cfg", kCfg);
  // A marker: the settings file on disk would set 50, so an unchanged 11 proves that it was not
  // read.
  g_session.m_cameraA = 11.0f;
  m_app.LoadLevel();
  EXPECT_EQ(g_session.m_editorOn, 1);
  EXPECT_EQ(g_session.m_cameraA, 11.0f);
  EXPECT_EQ(E().Count("CreateRenderTarget"), 0);
  // The path is the one segment at the origin, sampled.
  ASSERT_EQ(m_app.m_curve.m_segments.GetSize(), 1);
  ASSERT_GT(g_levelPath.GetCount(), 0);
  for (int i = 0; i < g_levelPath.GetCount(); ++i) {
    EXPECT_EQ(g_levelPath[i].x, 0.0f);
    EXPECT_EQ(g_levelPath[i].z, 0.0f);
  }
  // A later load never switches it off.
  WriteLevel(42, PathFile(kTrack), kCfg, "");
  m_app.LoadLevel();
  EXPECT_EQ(g_session.m_editorOn, 1);
}

// A count of zero is a valid track, unlike a negative one: the load goes on, builds no road and
// still reads the settings.
TEST_F(LevelFilesTest, EmptyTrackLeavesAnEmptyPathAndLoadsTheRest) {
  WriteLevel(5, Word(0), kCfg, "");
  m_app.LoadLevel();
  EXPECT_EQ(g_levelPath.GetCount(), 0);
  EXPECT_EQ(m_app.m_arena.m_roadVertexCount, 0);
  EXPECT_EQ(g_session.m_arenaTextureExtra, 7);
}

TEST_F(LevelFilesTest, DamagedFilesAreRefusedAndTheLevelInPlaceStays) {
  const std::string map = Word(1) + ObjectRecord(2, 0.5f, 0.5f);
  WriteLevel(5, PathFile(kTrack), kCfg, map);
  m_app.LoadLevel();
  ASSERT_EQ(g_levelPath.GetCount(), 7);
  ASSERT_EQ(m_app.m_arena.m_objects.GetSize(), 1);
  // Three points against the seven in place, so a path taken over by mistake shows up in the
  // count.
  const std::string goodPath = PathFile({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  const std::string pathBody = goodPath.substr(4);
  const struct {
    // The count cases claim far more records than the bytes that follow, or a negative number; the
    // truncated ones end inside the last float. The map cases pair a bad map with a good path, so
    // the path may not replace the old one until the map has been read as well.
    std::string what, path, map, named;
  } cases[] = {
      {"path count 2^31-1", Word(0x7fffffffu) + pathBody, map, "levels//06.path"},
      {"path count -1", Word(0xffffffffu) + pathBody, map, "levels//06.path"},
      {"path truncated", goodPath.substr(0, goodPath.size() - 2), map, "levels//06.path"},
      {"path infinite", Word(1) + Float(INFINITY) + Float(0) + Float(0), map, "levels//06.path"},
      {"map count 2^31-1", goodPath, Word(0x7fffffffu) + ObjectRecord(1, 0, 0), "levels//06.map"},
      {"map count -1", goodPath, Word(0xffffffffu) + ObjectRecord(1, 0, 0), "levels//06.map"},
      {"map truncated", goodPath, map.substr(0, map.size() - 3), "levels//06.map"},
  };
  g_session.m_level = 6;
  for (const auto& c : cases) {
    // These settings are valid and differ from those in place (camera 10 against 50), so reading
    // them before the refusal would be noticed.
    WriteLevel(6, c.path, "arena 0 0\nbg 0 0\nroad 0 0\nplayer 1 1\ncamera 10 10 -10 35\n", c.map);
    m_boxes.Clear();
    E().Clear();
    m_app.LoadLevel();
    ASSERT_EQ(m_boxes.Count(), 1u) << c.what;
    EXPECT_NE(m_boxes.Boxes()[0].text.find(c.named), std::string::npos) << m_boxes.Boxes()[0].text;
    // Nothing of the level in place changed.
    EXPECT_EQ(g_levelPath.GetCount(), 7) << c.what;
    EXPECT_EQ(m_app.m_arena.m_objects.GetSize(), 1) << c.what;
    EXPECT_EQ(m_app.m_arena.m_objects[0].m_prefabId, 2);
    EXPECT_EQ(g_session.m_cameraA, 50.0f) << c.what;
    EXPECT_EQ(g_session.m_arenaTextureExtra, 7);
    EXPECT_EQ(E().Count("CreateMesh"), 0) << c.what;
  }
}

TEST_F(LevelFilesTest, ObjectsAreBoundToTheirPrefabsAfterTheLoad) {
  // The list holds ids 1 and 2; the second record asks for 9.
  WriteLevel(5, PathFile(kTrack), kCfg, Word(2) + ObjectRecord(2, 0.5f, 0.5f) + ObjectRecord(9, 1, 1));
  m_app.LoadLevel();
  ASSERT_EQ(m_app.m_arena.m_objects.GetSize(), 2);
  EXPECT_EQ(static_cast<RecordingMesh*>(m_app.m_arena.m_objects[0].m_pMesh)->m_path, "gfx\\objects\\tree.mkf");
  // An id not in the list takes the first prefab.
  EXPECT_EQ(static_cast<RecordingMesh*>(m_app.m_arena.m_objects[1].m_pMesh)->m_path, "gfx\\objects\\rock.mkf");
  // A level without an object file keeps the objects of the one before.
  g_session.m_level = 8;
  WriteLevel(8, PathFile(kTrack), kCfg, "");
  m_app.LoadLevel();
  EXPECT_EQ(m_app.m_arena.m_objects.GetSize(), 2);
}

TEST_F(LevelFilesTest, RoadPictureIsDrawnFromAboveAndBlendedIntoTheFloor) {
  E().m_bRenderTargets = 1;
  WriteLevel(5, PathFile(kTrack), kCfg, "");
  m_app.LoadLevel();
  const auto& calls = E().calls;
  // Finds the first recorded call with this name and, if given, this first argument. NAN means any
  // argument and needs isnan, because NaN equals nothing, itself included. The result is -1 when
  // there is no such call.
  auto index = [&calls](const std::string& op, float arg0 = NAN) {
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i].op == op && (std::isnan(arg0) || (!calls[i].args.empty() && calls[i].args[0] == arg0)))
        return static_cast<int>(i);
    return -1;
  };
  const int target = index("CreateRenderTarget");
  ASSERT_GE(target, 0);
  EXPECT_EQ(calls[target].args, (std::vector<float>{512, 512}));
  const int perspective = index("SetPerspective");
  const int clear = index("ClearToColor");
  const int narrow = index("SetFieldOfView", 3.5f);
  const int blend = index("Texture.BlendFrom");
  ASSERT_GE(blend, 0);
  // A call that was not made has index -1 and breaks this chain, because target is known to be at
  // least 0.
  EXPECT_LT(target, perspective);
  EXPECT_LT(perspective, clear);
  EXPECT_LT(clear, narrow);
  EXPECT_LT(narrow, blend);
  EXPECT_EQ(calls[perspective].args, (std::vector<float>{0, 0, 512, 512}));
  EXPECT_EQ(calls[clear].args, (std::vector<float>{1, 1, 1}));
  EXPECT_FLOAT_EQ(calls[blend].args[0], 0.4f);
  EXPECT_EQ(calls[blend].text, "<copy>");
  EXPECT_EQ(calls[blend].object, m_app.m_arena.m_pFloorTexture);
  EXPECT_EQ(g_roadSnapshot, nullptr);
  EXPECT_EQ(E().Count("DeleteTexture") >= 2, true);  // the target and the copy
  // The level camera is back afterwards.
  EXPECT_EQ(E().LastBefore("SetFieldOfView")->args[0], 35.0f);
  EXPECT_EQ(m_camera.m_mode, CAM_GAME);
  EXPECT_EQ(m_camera.GetDistance(), -62.0f * 0.1f);
}

TEST_F(LevelFilesTest, WithoutRenderTargetsTheFloorPictureStillLoads) {
  WriteLevel(5, PathFile(kTrack), kCfg, "");
  m_app.LoadLevel();
  EXPECT_NE(E().TextureLoadedAs("gfx\\arena\\03.png"), nullptr);
  EXPECT_EQ(m_app.m_arena.m_pFloorTexture, E().TextureLoadedAs("gfx\\arena\\03.png"));
  EXPECT_EQ(E().Count("Texture.BlendFrom"), 0);
  EXPECT_EQ(E().Count("SetPerspective"), 0);
}

TEST_F(LevelFilesTest, SaveWritesTheFourFilesAndTheyReadBack) {
  WriteLevel(5, PathFile(kTrack), kCfg, Word(1) + ObjectRecord(2, 0.5f, 0.5f));
  m_app.LoadLevel();
  // Saving under another number leaves level 5's files untouched, so the new ones can be checked
  // on their own.
  g_session.m_level = 9;
  ASSERT_TRUE(m_app.SaveLevel());
  // The heights are written as the load adjusted them, so -0.02 comes back as -0.01 and the last
  // two as 0.04 and -0.08.
  EXPECT_EQ(m_dir.ReadFile("levels/09.path"),
            PathFile({{-2, 0, 0}, {-1, 0, 0}, {0, 1, -0.01f}, {1, 1, -0.01f}, {2, 0, 0.3f}, {3, 0, 0.04f},
                      {4, 0, -0.08f}}));
  EXPECT_EQ(m_dir.ReadFile("levels/09.map"), Word(1) + ObjectRecord(2, 0.5f, 0.5f));
  EXPECT_TRUE(m_dir.Exists("levels/09.curve"));
  EXPECT_EQ(m_dir.ReadFile("levels/09.cfg"), kCfg);
  // No temporary files are left behind.
  EXPECT_EQ(m_dir.List("levels").size(), 4u + 3u);
}

TEST_F(LevelFilesTest, SaveReportsAFileItCannotWriteAndKeepsItsOldContent) {
  WriteLevel(5, PathFile(kTrack), kCfg, "");
  m_app.LoadLevel();
  // A folder where the object file should be: it cannot be replaced.
  m_dir.MakeDir("levels/05.map");
  // A file inside keeps the folder from being removed as an empty one when the save tries to put
  // the map in its place.
  m_dir.WriteFile("levels/05.map/keep", "x");
  EXPECT_FALSE(m_app.SaveLevel());
  ASSERT_EQ(m_boxes.Count(), 1u);
  EXPECT_NE(m_boxes.Boxes()[0].text.find("levels//05.map"), std::string::npos);
  EXPECT_TRUE(m_dir.Exists("levels/05.map/keep"));
  EXPECT_EQ(m_dir.ReadFile("levels/05.cfg"), kCfg);  // the others are written

  // Without the track written nothing is.
  m_boxes.Clear();
  g_session.m_level = 77;
  // The track has to be saved first for this to hold: its failure ends the save before the
  // settings are written.
  m_dir.MakeDir("levels/77.path");
  EXPECT_FALSE(m_app.SaveLevel());
  ASSERT_EQ(m_boxes.Count(), 1u);
  EXPECT_NE(m_boxes.Boxes()[0].text.find("levels//77.path"), std::string::npos);
  EXPECT_FALSE(m_dir.Exists("levels/77.cfg"));
}

}  // namespace
