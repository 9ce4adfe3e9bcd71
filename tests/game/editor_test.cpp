// The level editor headless: the path keys keep the selection on a point,
// boundary painting, the curve's capped sampling, the object list's pages,
// placing, picking and copying objects, level switching that never writes
// one level's state into another's files, the commit, the keys that choose
// the sub-mode, and the file chooser.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/framework/FileDialogs.h"
#include "engine/framework/MouseEvent.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiFileChooser.h"
#include "game/app/GameApp.h"
#include "game/app/GameState.h"
#include "game/app/LevelFrame.h"
#include "game/chain/Gem.h"
#include "game/editor/Editor.h"
#include "game/editor/ObjectSelectList.h"
#include "game/session/GameSession.h"
#include "game/shooter/Shooter.h"
#include "game/track/Path.h"
#include "game/world/LevelFiles.h"
#include "platform/Input.h"
#include "platform/MessageQueue.h"
#include "platform/VirtualKeys.h"
#include "support/Harness.h"
#include "support/MessageCapture.h"
#include "support/RecordingMesh.h"
#include "support/TempDir.h"

namespace {

std::string Word(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xff);
  return s;
}
std::string Float(float f) {
  uint32_t w;
  std::memcpy(&w, &f, 4);
  return Word(w);
}
std::string PathFile(const std::vector<std::vector<float>>& points) {
  std::string s = Word(static_cast<uint32_t>(points.size()));
  for (const auto& p : points) s += Float(p[0]) + Float(p[1]) + Float(p[2]);
  return s;
}
const char kCfg[] =
    "arena   0  0\n"
    "bg      0  0\n"
    "road    0  0\n"
    "player  10  -20\n"
    "camera  50  -30  -62  35 \n"
    "numCombos\t0\nmaxCombo\t0\nmaxChain\t0\ngapShots\t3\nscore\t0\ntime\t0\n";
const char kCfgNoGoals[] =
    "arena   0  0\n"
    "bg      0  0\n"
    "road    0  0\n"
    "player  10  -20\n"
    "camera  50  -30  -62  35 \n"
    "numCombos\t0\nmaxCombo\t0\nmaxChain\t0\ngapShots\t0\nscore\t0\ntime\t0\n";
const std::vector<std::vector<float>> kTrack = {{-2, 0, 0}, {-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}};

// Keys the test holds down, for the editor's asynchronous key reads.
std::vector<int> g_held;
short HeldKeys(int vk) {
  for (int k : g_held)
    if (k == vk) return static_cast<short>(0x8000);
  return 0;
}

class EditorTest : public GameRulesTest {
 protected:
  void SetUp() override {
    GameRulesTest::SetUp();
    E().m_pCamera = &m_camera;
    g_held.clear();
    SetKeyStateHook(&HeldKeys);
    m_dir.WriteFile("gfx/arena/01.png", "x");
    m_dir.WriteFile("gfx/road/01.png", "x");
    m_dir.WriteFile("gfx/objects/prefabs", "1 Boulder rock.mkf rock.png\n2 Tree tree.mkf tree.png\n");
    m_app.m_arena.LoadPrefabs();
    g_session.m_level = 5;
    g_session.m_editorOn = 1;
    // The curve as every load leaves it: one segment at the origin.
    m_app.m_curve.m_segments.SetSize(1);
    m_app.m_curve.m_segments[0] = CurveSegment{};
    m_app.m_curve.Sample();
  }
  void TearDown() override {
    SetKeyStateHook(nullptr);
    SetFileChooser(nullptr);
    ClearMessageQueue();
    E().m_pCamera = nullptr;
    GameRulesTest::TearDown();
  }
  void WriteLevel(int level, const std::string& path, const std::string& cfg) {
    const std::string base = LevelBase(level);
    if (!path.empty()) m_dir.WriteFile(base + "path", path);
    if (!cfg.empty()) m_dir.WriteFile(base + "cfg", cfg);
  }
  static std::string LevelBase(int level) {
    const std::string n = LevelFileName(level, "");
    return "levels/" + n.substr(8, n.size() - 8);
  }
  void SetPath(const std::vector<std::vector<float>>& points, int selected) {
    Path& p = g_levelPath;
    p.m_points.SetSize(0);
    for (const auto& q : points) p.AppendPoint(q[0], q[1]);
    p.Recalculate();
    p.m_selected = selected;
  }
  void Key(int vk) { m_app.OnEditorKey(vk); }
  TempDir m_dir;
  MessageCapture m_boxes;
  Camera m_camera;
  GameApp m_app;
};

// The program's key dispatch hands an edited level's keys to the editor.
TEST_F(EditorTest, KeysOfTheProgramReachTheEditorDuringAnEditedLevel) {
  g_session.m_gameState = GS_LEVEL;
  g_session.m_editorOn = 1;
  g_session.m_editorMode = 1;
  m_app.OnKeyDown(VK_F2);
  EXPECT_EQ(g_session.m_editorMode, 3);
  m_app.OnKeyDown(VK_F1);
  EXPECT_EQ(g_session.m_editorMode, 0);
  g_session.m_editorOn = 0;
  m_app.OnKeyDown(VK_F3);
  EXPECT_EQ(g_session.m_editorMode, 0);
}

// --- Path mode --------------------------------------------------------------

TEST_F(EditorTest, PathKeysMoveTheSelectedPointAndKeepTheSelectionOnAPoint) {
  g_session.m_editorMode = 0;
  SetPath({{0, 0}, {1, 0}, {2, 0}}, 1);
  Key(VK_DOWN);  // towards +z
  EXPECT_FLOAT_EQ(g_levelPath[1].z, 0.01f);
  Key(VK_UP);
  Key(VK_UP);
  EXPECT_FLOAT_EQ(g_levelPath[1].z, -0.01f);

  // Three times past the end, then Left moves the last point.
  Key('M');
  Key('M');
  Key('M');
  EXPECT_EQ(g_levelPath.m_selected, 2);
  Key(VK_LEFT);
  EXPECT_FLOAT_EQ(g_levelPath[2].x, 2.0f - 0.01f);
  EXPECT_FLOAT_EQ(g_levelPath[1].x, 1.0f);
  // And below the first.
  for (int i = 0; i < 5; ++i) Key('N');
  EXPECT_EQ(g_levelPath.m_selected, 0);

  // Heights on a point the track's ends do not fix.
  SetPath({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 2);
  Key(VK_PRIOR);
  EXPECT_FLOAT_EQ(g_levelPath[2].height, 0.01f);
  Key(VK_NEXT);
  Key(VK_NEXT);
  EXPECT_FLOAT_EQ(g_levelPath[2].height, -0.01f);

  // Deleting the last point leaves the selection on the new last one.
  g_levelPath.m_selected = 4;
  Key(VK_DELETE);
  ASSERT_EQ(g_levelPath.GetCount(), 4);
  EXPECT_EQ(g_levelPath.m_selected, 3);
  EXPECT_EQ(g_levelEdited, 1);
}

TEST_F(EditorTest, DeletingTheOnlyPointLeavesAnEmptyPathThatFurtherKeysLeaveAlone) {
  g_session.m_editorMode = 0;
  SetPath({{0.5f, 0.5f}}, 0);
  Key(VK_DELETE);
  EXPECT_EQ(g_levelPath.GetCount(), 0);
  for (int vk : std::vector<int>{VK_LEFT, VK_INSERT, VK_DELETE, 'M', 'N', VK_PRIOR}) Key(vk);
  EXPECT_EQ(g_levelPath.GetCount(), 0);
  EXPECT_EQ(g_levelPath.m_selected, 0);
  // The display switches still work.
  Key('1');
  EXPECT_EQ(g_showPathMarkers, 0);
  Key('2');
  EXPECT_EQ(g_session.m_editorShowRoad, 1);
}

TEST_F(EditorTest, InsertOnPointZeroPutsTheSelectedCopyFirst) {
  g_session.m_editorMode = 0;
  SetPath({{0, 0}, {1, 0}, {2, 0}}, 0);
  Key(VK_INSERT);
  ASSERT_EQ(g_levelPath.GetCount(), 4);
  EXPECT_EQ(g_levelPath.m_selected, 0);
  EXPECT_FLOAT_EQ(g_levelPath[0].x, 0.08f);
  EXPECT_FLOAT_EQ(g_levelPath[1].x, 0.0f);
  EXPECT_FLOAT_EQ(g_levelPath[3].x, 2.0f);
}

TEST(PathPointTest, ANewPointStartsAtTheOriginWithNoDirectionOrNormal) {
  // Built over leftover bytes, as an array's new slot would be.
  alignas(PathPoint) unsigned char storage[sizeof(PathPoint)];
  std::memset(storage, 0xff, sizeof storage);
  const PathPoint* p = new (storage) PathPoint;
  EXPECT_EQ(p->x, 0.0f);
  EXPECT_EQ(p->z, 0.0f);
  EXPECT_EQ(p->dirX, 0.0f);
  EXPECT_EQ(p->dirZ, 0.0f);
  EXPECT_EQ(p->normalX, 0.0f);
  EXPECT_EQ(p->normalZ, 0.0f);
  EXPECT_EQ(p->height, 0.0f);
  EXPECT_EQ(p->type, PT_NORMAL);
}

TEST_F(EditorTest, PaintingTheBoundaryAtFloorPoints) {
  g_session.m_editorMode = 0;
  for (float& r : g_session.m_arenaRadius) r = 10.0f;
  g_held = {'W'};
  g_mouseFloorPoint = Vec3{0, 0, 3};
  m_app.OnEditorMouse(MOUSE_MOVE, 0, 0);
  EXPECT_FLOAT_EQ(g_session.m_arenaRadius[90], 3.0f);
  g_held = {'E'};
  g_mouseFloorPoint = Vec3{3, 0, 0};
  m_app.OnEditorMouse(MOUSE_MOVE, 0, 0);
  EXPECT_FLOAT_EQ(g_session.m_arenaRadius[0], 9.0f);
  // Only moves paint; a point nowhere paints nothing.
  g_held = {'W'};
  g_mouseFloorPoint = Vec3{0, 0, -4};
  m_app.OnEditorMouse(MOUSE_LBUTTON_DOWN, 0, 0);
  EXPECT_FLOAT_EQ(g_session.m_arenaRadius[270], 10.0f);
  g_mouseFloorPoint = Vec3{INFINITY, 0, 1};
  m_app.OnEditorMouse(MOUSE_MOVE, 0, 0);
  // A point at (r cos d, r sin d) lies in entry d, all round.
  struct Case {
    float x, z;
    int entry;
  };
  for (const Case& c : {Case{1, 0, 0}, Case{0, 1, 90}, Case{-1, 0.001f, 179}, Case{-1, -0.001f, 180},
                        Case{0, -1, 270}, Case{1, -0.001f, 359}, Case{0.7071f, 0.7072f, 45}})
    EXPECT_EQ(ArenaRadiusIndex(c.x, c.z), c.entry) << c.x << "," << c.z;
  // The painted ring is drawn open between 359 and 0: 359 lines.
  E().Clear();
  m_app.DrawArenaRadius();
  EXPECT_EQ(E().Calls("DrawLine").size(), 359u);
}

// --- Curve mode -------------------------------------------------------------

TEST_F(EditorTest, AHeldUpKeyCannotBlowUpTheCurve) {
  g_session.m_editorMode = 3;
  Curve& c = m_app.m_curve;
  c.AppendSegment(CurvePoint{1, 1});
  for (int i = 0; i < 1000; ++i) Key(VK_UP);
  EXPECT_EQ(c.m_step, kMaxCurveStep);
  for (int i = 0; i < 1000; ++i) Key(VK_RIGHT);
  EXPECT_EQ(c.m_segments[c.m_selSegment].extraSteps, kMaxCurveExtraSteps);
  EXPECT_LE(c.m_samples.GetSize(), c.m_segments.GetSize() * (kMaxCurveStep + kMaxCurveExtraSteps) + 1);
  for (int i = 0; i < 1000; ++i) Key(VK_DOWN);
  EXPECT_EQ(c.m_step, 1);
  // A segment's extra steps may go below zero.
  for (int i = 0; i < 1000; ++i) Key(VK_LEFT);
  EXPECT_LT(c.m_segments[c.m_selSegment].extraSteps, 0);
  EXPECT_GE(c.m_samples.GetSize(), c.m_segments.GetSize() + 1);
}

TEST_F(EditorTest, ShiftClickAppendsASegmentAtTheMouse) {
  g_session.m_editorMode = 3;
  const int before = m_app.m_curve.m_segments.GetSize();
  g_held = {VK_SHIFT};
  g_mouseFloorPoint = Vec3{1.5f, 0, -0.5f};
  m_app.OnEditorMouse(MOUSE_LBUTTON_DOWN, 0, 0);
  ASSERT_EQ(m_app.m_curve.m_segments.GetSize(), before + 1);
  EXPECT_FLOAT_EQ(m_app.m_curve.m_segments[before].p[3].x, 1.5f);
  EXPECT_FLOAT_EQ(m_app.m_curve.m_segments[before].p[3].z, -0.5f);
}

// --- Object list ------------------------------------------------------------

TEST_F(EditorTest, ObjectListPagesAndRows) {
  ObjectSelectList& l = g_objectSelectList;
  for (int i = 0; i < 45; ++i) l.m_names.Add(String("p"));
  l.UpdatePageCount();
  EXPECT_EQ(l.m_pageCount, 3);
  l.m_page = 1;
  EXPECT_TRUE(l.OnKey(VK_RIGHT));
  EXPECT_EQ(l.m_page, 2);
  EXPECT_EQ(l.m_selected, 40);
  EXPECT_TRUE(l.OnKey(VK_RIGHT));  // the last page: nothing
  EXPECT_EQ(l.m_page, 2);
  EXPECT_EQ(l.m_selected, 40);
  EXPECT_TRUE(l.OnKey(VK_UP));
  EXPECT_EQ(l.m_selected, 39);
  EXPECT_EQ(l.m_page, 1);
  l.m_selected = 44;
  EXPECT_TRUE(l.OnKey(VK_DOWN));
  EXPECT_EQ(l.m_selected, 44);
  EXPECT_TRUE(l.OnKey(VK_LEFT));
  EXPECT_EQ(l.m_page, 0);
  EXPECT_EQ(l.m_selected, 0);
  EXPECT_FALSE(l.OnKey('Q'));

  // Rows 15 pixels high from y 50; the area's edges count.
  struct Case {
    int x, y, page, hovered;
  };
  for (const Case& c : {Case{50, 50, 0, 0}, Case{350, 64, 0, 0}, Case{100, 65, 0, 1}, Case{100, 349, 0, 19},
                        Case{100, 350, 0, 20}, Case{351, 60, 0, -1}, Case{100, 49, 0, -1},
                        Case{100, 80, 2, 42}, Case{100, 130, 2, -1}}) {
    l.m_page = c.page;
    l.OnMouse(MOUSE_MOVE, c.x, c.y);
    EXPECT_EQ(l.m_hovered, c.hovered) << c.x << "," << c.y << " page " << c.page;
  }
  // 15 and 20 rows: exact and remainder page counts.
  l.m_names.SetSize(20);
  l.UpdatePageCount();
  EXPECT_EQ(l.m_pageCount, 1);
  l.m_names.SetSize(0);
  l.UpdatePageCount();
  EXPECT_EQ(l.m_pageCount, 0);
}

TEST_F(EditorTest, ListDrawsThePageWithHoveredAndChosenColours) {
  ObjectSelectList& l = g_objectSelectList;
  for (int i = 0; i < 25; ++i) l.m_names.Add(String("x"));
  l.m_page = 1;
  l.m_selected = 21;
  l.m_hovered = 22;
  E().Clear();
  l.Draw();
  const std::vector<EngineCall> colours = E().Calls("SetColor4f");
  ASSERT_EQ(colours.size(), 6u);  // five rows and the page line
  EXPECT_EQ(l.m_pageCount, 2);
  EXPECT_FLOAT_EQ(colours[1].args[1], 0.0f);  // row 21 red
  EXPECT_FLOAT_EQ(colours[1].args[0], 1.0f);
  EXPECT_FLOAT_EQ(colours[2].args[1], 1.0f);  // row 22 yellow
  EXPECT_FLOAT_EQ(colours[2].args[2], 0.0f);
  EXPECT_FLOAT_EQ(colours[3].args[2], 1.0f);  // white
}

TEST_F(EditorTest, AClickBelowTheLastRowStillPlacesTheRowChosenBefore) {
  WriteLevel(5, PathFile(kTrack), kCfg);
  m_app.LoadLevel();
  ASSERT_EQ(g_objectSelectList.RowCount(), 2);  // refilled by the load
  EXPECT_STREQ(g_objectSelectList.m_names[1].c_str(), "Tree");
  g_session.m_editorMode = 1;
  g_mouseFloorPoint = Vec3{0.5f, 0, 0.25f};
  Key('A');
  EXPECT_EQ(g_session.m_editorMode, 2);
  g_mouseFloorPoint = Vec3{3, 0, 3};
  Key(VK_DOWN);
  m_app.OnEditorMouse(MOUSE_LBUTTON_DOWN, 100, 200);  // inside the area, no row there
  EXPECT_EQ(g_objectSelectList.m_hovered, -1);
  EXPECT_EQ(g_session.m_editorMode, 1);
  const Arena& a = m_app.m_arena;
  ASSERT_EQ(a.m_objects.GetSize(), 1);
  EXPECT_EQ(a.m_objects[0].m_prefabId, 2);
  EXPECT_FLOAT_EQ(a.m_objects[0].m_pos.x, 0.5f);
  EXPECT_FLOAT_EQ(a.m_objects[0].m_pos.z, 0.25f);
  EXPECT_EQ(a.m_selected, 0);
  // The prefab no other object used has its mesh at once.
  EXPECT_NE(a.m_objects[0].m_pMesh, nullptr);
  EXPECT_EQ(a.m_prefabs[1].m_used, 1);
}

TEST_F(EditorTest, PlacingWithNoPrefabsDoesNothing) {
  m_app.m_arena.m_prefabs.SetSize(0);
  m_app.AddArenaObject(Vec3{1, 0, 1}, 0);
  m_app.AddArenaObject(Vec3{1, 0, 1}, -1);
  EXPECT_EQ(m_app.m_arena.m_objects.GetSize(), 0);
  g_session.m_editorMode = 2;
  Key(VK_RETURN);
  EXPECT_EQ(m_app.m_arena.m_objects.GetSize(), 0);
  EXPECT_EQ(g_session.m_editorMode, 1);
}

// --- Object mode ------------------------------------------------------------

class PickMesh : public RecordingMesh {
 public:
  PickMesh(RecordingEngine* e, int hit) : RecordingMesh(e, "pick", 1, 0, kBounds), m_hit(hit) {}
  int RayPick(const Vec3&, const Vec3&, const float*) override { return m_hit; }
  int m_hit;
  static constexpr float kBounds[6] = {0, 0, 0, 1, 1, 1};
};

TEST_F(EditorTest, ObjectsArePickedInListOrderMovedAndCopied) {
  WriteLevel(5, PathFile(kTrack), kCfg);
  m_app.LoadLevel();
  g_session.m_editorMode = 1;
  Arena& a = m_app.m_arena;
  for (int i = 0; i < 3; ++i) m_app.AddArenaObject(Vec3{static_cast<float>(i), 0.1f, 0}, 0);
  PickMesh miss(&E(), 0), hit(&E(), 1), hitToo(&E(), 1);
  a.m_objects[0].m_pMesh = &miss;
  a.m_objects[1].m_pMesh = &hit;
  a.m_objects[2].m_pMesh = &hitToo;
  a.m_selected = 0;
  m_app.OnEditorMouse(MOUSE_LBUTTON_DOWN, 0, 0);
  EXPECT_EQ(a.m_selected, 1);  // the first one hit
  hit.m_hit = hitToo.m_hit = 0;
  m_app.OnEditorMouse(MOUSE_LBUTTON_DOWN, 0, 0);
  EXPECT_EQ(a.m_selected, 1);  // nothing hit: the selection stays

  g_mouseFloorPoint = Vec3{2.5f, 0, -1.5f};
  m_app.OnEditorMouse(MOUSE_RBUTTON_DOWN, 0, 0);
  EXPECT_FLOAT_EQ(a.m_objects[1].m_pos.x, 2.5f);
  EXPECT_FLOAT_EQ(a.m_objects[1].m_pos.y, 0.1f);
  EXPECT_FLOAT_EQ(a.m_objects[1].m_pos.z, -1.5f);

  a.m_objects[1].m_rot.Set(0, 45, 0);
  a.m_objects[1].m_scale.Set(2, 2, 2);
  g_mouseFloorPoint = Vec3{-1, 0, -1};
  Key('C');
  ASSERT_EQ(a.m_objects.GetSize(), 4);
  EXPECT_EQ(a.m_selected, 3);
  EXPECT_FLOAT_EQ(a.m_objects[3].m_rot.y, 45);
  EXPECT_FLOAT_EQ(a.m_objects[3].m_scale.x, 2);
  EXPECT_FLOAT_EQ(a.m_objects[3].m_pos.x, -1);
  // Up moves a selected object towards +z.
  Key(VK_UP);
  EXPECT_FLOAT_EQ(a.m_objects[3].m_pos.z, -0.99f);
  a.m_selected = -1;
  Key('C');
  EXPECT_EQ(a.m_objects.GetSize(), 4);
}

// --- Editor-wide keys and level switching ------------------------------------

TEST_F(EditorTest, CameraAndCreatureKeys) {
  WriteLevel(5, PathFile(kTrack), kCfg);
  m_app.LoadLevel();
  g_session.m_editorMode = 1;
  g_mouseFloorPoint = Vec3{1.23f, 0, -0.5f};
  Key('P');
  EXPECT_FLOAT_EQ(g_session.m_playerX, 1.23f * 50);
  EXPECT_FLOAT_EQ(g_shooter.m_pos.x, 1.23f * 50 * 0.02f);
  EXPECT_FLOAT_EQ(g_session.m_playerZ, -25.0f);
  m_camera.SetElevation(40);
  m_camera.SetAzimuth(10);
  m_camera.SetDistance(-8);
  Key('R');
  EXPECT_FLOAT_EQ(g_session.m_cameraA, 40);
  EXPECT_FLOAT_EQ(g_session.m_cameraB, 10);
  EXPECT_FLOAT_EQ(g_session.m_cameraC, -8);
  g_session.m_cameraA = 30;
  Key('T');
  EXPECT_FLOAT_EQ(m_camera.GetElevation(), 30);
  const int shown = m_app.m_arena.m_showObjects;
  Key('3');
  EXPECT_EQ(m_app.m_arena.m_showObjects, 1 - shown);
  // Y then S writes the defaults' camera line.
  Key('Y');
  Key('S');
  const std::string cfg = m_dir.ReadFile("levels/05.cfg");
  EXPECT_NE(cfg.find("camera  50  -30  -62  35 \n"), std::string::npos) << cfg;
  EXPECT_NE(cfg.find("player  61  -25\n"), std::string::npos) << cfg;
  // The save kept the level's previous files beside them.
  EXPECT_EQ(m_dir.ReadFile("levels/05.cfg.bak"), kCfg);
  EXPECT_EQ(m_dir.ReadFile("levels/05.path.bak"), PathFile(kTrack));
}

TEST_F(EditorTest, XAndZWrapAroundTheLevelsAndCtrlZDoesNothing) {
  g_session.m_editorMode = 1;
  g_session.m_level = 111;
  Key('X');
  EXPECT_EQ(g_session.m_level, 1);
  Key('Z');
  EXPECT_EQ(g_session.m_level, 111);
  g_held = {VK_CONTROL};
  Key('Z');
  EXPECT_EQ(g_session.m_level, 111);
}

TEST_F(EditorTest, XOnALevelWithoutTrackLeavesEveryLevelsFilesAsTheyWere) {
  WriteLevel(5, PathFile(kTrack), kCfg);
  WriteLevel(7, PathFile(kTrack), kCfg);
  m_dir.WriteFile("levels/06.cfg", "their own");
  m_app.LoadLevel();
  m_app.m_arena.m_objects.SetSize(0);
  m_app.AddArenaObject(Vec3{1, 0, 1}, 0);  // level 5 edited in memory
  // Level 6 has no track: the editor makes it, on level 5's leftovers.
  g_session.m_level = 6;
  m_app.LoadLevel();
  ASSERT_EQ(g_session.m_editorOn, 1);
  g_session.m_editorMode = 1;
  m_app.AddArenaObject(Vec3{2, 0, 2}, 1);
  Key('X');
  EXPECT_EQ(g_session.m_level, 7);
  EXPECT_FALSE(m_dir.Exists("levels/06.path"));
  EXPECT_FALSE(m_dir.Exists("levels/06.map"));
  EXPECT_EQ(m_dir.ReadFile("levels/06.cfg"), "their own");
  EXPECT_EQ(m_dir.ReadFile("levels/05.cfg"), kCfg);
  EXPECT_FALSE(m_dir.Exists("levels/05.map"));
  EXPECT_EQ(m_dir.ReadFile("levels/07.path"), PathFile(kTrack));
  // Level 7 unedited: Z leaves it alone too.
  Key('Z');
  EXPECT_EQ(g_session.m_level, 6);
  EXPECT_FALSE(m_dir.Exists("levels/07.map"));
  EXPECT_FALSE(m_dir.Exists("levels/07.curve"));
}

TEST_F(EditorTest, XSavesALevelLoadedFromItsFilesAndEdited) {
  WriteLevel(5, PathFile(kTrack), kCfg);
  m_app.LoadLevel();
  g_session.m_editorMode = 0;
  g_levelPath.m_selected = 2;
  Key(VK_RIGHT);
  Key('X');
  EXPECT_EQ(g_session.m_level, 6);
  const std::string saved = m_dir.ReadFile("levels/05.path");
  ASSERT_EQ(saved.size(), 4u + 12u * kTrack.size());
  float x;
  std::memcpy(&x, saved.data() + 4 + 12 * 2, 4);
  EXPECT_FLOAT_EQ(x, 0.01f);
  EXPECT_EQ(m_dir.ReadFile("levels/05.path.bak"), PathFile(kTrack));
}

TEST_F(EditorTest, ARandomGoalIsNotWrittenBack) {
  WriteLevel(5, PathFile(kTrack), kCfgNoGoals);
  H().rand.Script({1, 0});
  m_app.LoadLevel();
  const LevelGoals g = g_session.m_goals;
  EXPECT_TRUE(g.numCombos || g.maxCombo || g.maxChain || g.gapShots);  // the draw
  g_session.m_editorMode = 1;
  Key('S');
  EXPECT_EQ(m_dir.ReadFile("levels/05.cfg"), kCfgNoGoals);
  // A level whose file names goals keeps them.
  WriteLevel(5, PathFile(kTrack), kCfg);
  m_app.LoadLevel();
  Key('S');
  EXPECT_EQ(m_dir.ReadFile("levels/05.cfg"), kCfg);
}

// --- Commit -----------------------------------------------------------------

TEST_F(EditorTest, TheCommitMakesTheCurveTheTrackSavesAndStartsTheLevel) {
  WriteLevel(5, PathFile(kTrack), kCfg);
  m_app.LoadLevel();
  g_session.m_editorMode = 3;
  Curve& c = m_app.m_curve;
  // The load's fresh curve, all on one spot, makes no track: nothing happens.
  Key(VK_SPACE);
  EXPECT_EQ(g_session.m_editorOn, 1);
  EXPECT_EQ(m_dir.ReadFile("levels/05.path"), PathFile(kTrack));

  c.m_segments.SetSize(1);
  c.m_segments[0] = CurveSegment{{{-2, 0}, {-1, 1}, {1, 1}, {2, 0}}, 0};
  c.m_step = 10;
  c.Sample();
  Key(VK_SPACE);
  EXPECT_EQ(g_session.m_editorOn, 0);
  ASSERT_EQ(g_levelPath.GetCount(), c.m_samples.GetSize());
  const std::string saved = m_dir.ReadFile("levels/05.path");
  EXPECT_EQ(saved.size(), 4u + 12u * static_cast<size_t>(g_levelPath.GetCount()));
  EXPECT_EQ(m_dir.ReadFile("levels/05.path.bak"), PathFile(kTrack));
  EXPECT_TRUE(m_dir.Exists("levels/05.curve"));
  // The files read back as the new track.
  std::vector<PathRecord> back;
  ASSERT_EQ(ReadPathFile("levels/05.path", &back), LEVEL_FILE_READ);
  EXPECT_FLOAT_EQ(back.back().x, 2.0f);
  // Keys are play's again: the editor does not take them.
  EXPECT_EQ(m_app.OnLevelKey('Q'), 0);

  // The chain comes in and rolls along the new track (the harness has no
  // skill table: the level's goal score is given here).
  g_session.m_targetScore = 100000;
  for (int i = 0; i < 60; ++i) m_app.UpdateLevel(0.05f);
  ASSERT_FALSE(g_chain.empty());
  float furthest = 0;
  for (const Gem& g : g_chain) {
    furthest = std::max(furthest, g.m_distance);
    float x, z;
    g_levelPath.PositionAt(g.m_distance, &x, &z);
    // On the arch between (-2, 0) and (2, 0), never beyond it.
    EXPECT_GE(z, -0.01f);
    EXPECT_LE(z, 0.8f);
  }
  EXPECT_GT(furthest, 0.5f);
}

// --- Choosing the sub-mode --------------------------------------------------

TEST_F(EditorTest, FunctionKeysChooseTheSubModeFromEveryMode) {
  struct Case {
    int key;
    int mode;
  } cases[] = {{VK_F1, 0}, {VK_F2, 3}, {VK_F3, 1}};
  for (const Case& c : cases)
    for (int from : {0, 1, 2, 3}) {
      g_session.m_editorMode = from;
      Key(c.key);
      EXPECT_EQ(g_session.m_editorMode, c.mode) << "key " << c.key << " from mode " << from;
    }
  // Other function keys leave the sub-mode alone (F4 closes with Alt, F9 is
  // the frame limiter's).
  for (int k : {int(VK_F4), int(VK_F5), int(VK_F9), int(VK_F12)}) {
    g_session.m_editorMode = 3;
    Key(k);
    EXPECT_EQ(g_session.m_editorMode, 3) << "key " << k;
  }
}

TEST_F(EditorTest, TheSubModesOwnKeysStillLeaveTheModeAsBefore) {
  SetPath({{0, 0}, {1, 0}, {2, 0}}, 1);
  // Every key of the sub-modes and the editor-wide keys that stay in place;
  // A and Enter are the two that change the sub-mode.
  const int keys[] = {'1', '2', '3', 'M', 'N', 'P', 'R', 'T', 'Y', 'C', VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN,
                      VK_PRIOR, VK_NEXT, VK_INSERT, VK_NUMPAD4, VK_NUMPAD6, VK_NUMPAD9, VK_NUMPAD1};
  for (int from : {0, 1, 3})
    for (int k : keys) {
      g_session.m_editorMode = from;
      Key(k);
      EXPECT_EQ(g_session.m_editorMode, from) << "key " << k << " in mode " << from;
    }
  g_session.m_editorMode = 1;
  Key('A');
  EXPECT_EQ(g_session.m_editorMode, 2);
  Key(VK_RETURN);
  EXPECT_EQ(g_session.m_editorMode, 1);
  // The list's own keys still end there.
  g_session.m_editorMode = 2;
  Key(VK_DOWN);
  EXPECT_EQ(g_session.m_editorMode, 2);
}

TEST_F(EditorTest, ALevelWithoutTrackIsDrawnCurvedAndCommittedWithTheModeKeys) {
  // Level 5 has its settings but no track: it opens in the editor's objects.
  m_dir.WriteFile("levels/05.cfg", kCfg);
  m_app.LoadLevel();
  ASSERT_EQ(g_session.m_editorOn, 1);
  ASSERT_EQ(g_session.m_editorMode, 1);
  // The load keeps the track last shown: start from none.
  g_levelPath.m_points.SetSize(0);
  auto shiftClick = [&](float x, float z) {
    g_mouseFloorPoint = Vec3{x, 0, z};
    g_held = {VK_SHIFT};
    m_app.OnLevelMouse(MOUSE_LBUTTON_DOWN, 0, 0);
    m_app.OnLevelMouse(MOUSE_LBUTTON_UP, 0, 0);
    g_held.clear();
  };

  Key(VK_F1);
  ASSERT_EQ(g_session.m_editorMode, 0);
  const float points[][2] = {{-2, 0}, {-1, 0.5f}, {1, 0.5f}, {2, 0}};
  for (const auto& p : points) shiftClick(p[0], p[1]);
  ASSERT_EQ(g_levelPath.GetCount(), 4);
  EXPECT_FLOAT_EQ(g_levelPath[3].x, 2.0f);

  Key(VK_F2);
  ASSERT_EQ(g_session.m_editorMode, 3);
  Curve& c = m_app.m_curve;
  const int before = c.m_segments.GetSize();
  shiftClick(-2, 0);
  shiftClick(0, 0.6f);
  shiftClick(2, 0);
  ASSERT_EQ(c.m_segments.GetSize(), before + 3);
  ASSERT_GT(c.m_samples.GetSize(), 2);

  Key(VK_SPACE);
  EXPECT_EQ(g_session.m_editorOn, 0);
  ASSERT_EQ(g_levelPath.GetCount(), c.m_samples.GetSize());
  EXPECT_TRUE(m_dir.Exists("levels/05.path"));
  EXPECT_TRUE(m_dir.Exists("levels/05.curve"));

  g_session.m_targetScore = 100000;
  for (int i = 0; i < 60; ++i) m_app.UpdateLevel(0.05f);
  ASSERT_FALSE(g_chain.empty());
  float furthest = 0;
  for (const Gem& g : g_chain) furthest = std::max(furthest, g.m_distance);
  EXPECT_GT(furthest, 0.5f);
  // Play owns the keys again: F1 no longer reaches the editor's modes.
  EXPECT_EQ(m_app.OnLevelKey(VK_F1), 0);
}

// --- File chooser -----------------------------------------------------------

class ChooserTest : public EditorTest {
 protected:
  FileDialogRequest Request(bool save) {
    FileDialogRequest r;
    r.save = save;
    r.initialDir = "levels\\curve";
    r.pattern = "*.curve";
    r.flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    return r;
  }
  void PostKeys(const std::vector<int>& keys) {
    for (int k : keys) PostMessage(nullptr, WM_KEYDOWN, static_cast<uintptr_t>(k), 0);
  }
};

TEST_F(ChooserTest, ListsTheFolderSortedWithTheFilter) {
  m_dir.WriteFile("levels/curve/b.curve", "x");
  m_dir.WriteFile("levels/curve/A.curve", "x");
  m_dir.WriteFile("levels/curve/notes.txt", "x");
  m_dir.MakeDir("levels/curve/sub.curve");
  UiFileChooser c;
  c.Begin(Request(false));
  EXPECT_EQ(c.Files(), (std::vector<std::string>{"A.curve", "b.curve"}));
  c.OnKey(VK_DOWN);
  EXPECT_STREQ(c.Name(), "A.curve");
  c.OnKey(VK_DOWN);
  c.OnKey(VK_DOWN);
  EXPECT_STREQ(c.Name(), "b.curve");
  c.OnKey(VK_RETURN);
  EXPECT_EQ(c.State(), FILE_CHOOSER_CHOSEN);
  EXPECT_EQ(c.Result(), "levels\\curve\\b.curve");
}

TEST_F(ChooserTest, RowsArePickedWithTheMouseAndADoubleClickOpens) {
  for (int i = 0; i < 15; ++i) m_dir.WriteFile("levels/curve/c" + std::to_string(10 + i) + ".curve", "x");
  UiFileChooser c;
  c.Begin(Request(false));
  // Rows 22 pixels high from y 128 at x 150; twelve show at once.
  c.OnMouse(MOUSE_LBUTTON_DOWN, 160, 128 + 22 * 2 + 5);
  EXPECT_STREQ(c.Name(), "c12.curve");
  c.OnMouse(MOUSE_LBUTTON_DOWN, 160, 128 + 22 * 12 + 5);  // below the list
  EXPECT_STREQ(c.Name(), "c12.curve");
  c.OnMouse(MOUSE_WHEEL, 0, -120);  // down by three rows
  c.OnMouse(MOUSE_LBUTTON_DBLCLK, 160, 128 + 5);
  EXPECT_EQ(c.State(), FILE_CHOOSER_CHOSEN);
  EXPECT_EQ(c.Result(), "levels\\curve\\c13.curve");
}

TEST_F(ChooserTest, RefusesNamesOutsideTheFolder) {
  m_dir.MakeDir("levels/curve");
  m_dir.WriteFile("levels/x.curve", "x");
  UiFileChooser c;
  c.Begin(Request(true));
  for (const char* name : {"../x.curve", "/tmp/x.curve", "..", "sub/x.curve", "..\\x.curve", "C:x.curve", "  "}) {
    c.SetName(name);
    c.Confirm();
    EXPECT_EQ(c.State(), FILE_CHOOSER_OPEN) << name;
    EXPECT_FALSE(c.Message().empty()) << name;
  }
  // A folder outside the game folder is never opened.
  FileDialogRequest r = Request(false);
  for (const char* dir : {"/tmp", "../levels", ""}) {
    r.initialDir = dir;
    UiFileChooser outside;
    outside.Begin(r);
    EXPECT_EQ(outside.State(), FILE_CHOOSER_CANCELLED) << dir;
  }
}

TEST_F(ChooserTest, OpenWantsAFileThatExistsAndSaveAsksBeforeReplacing) {
  m_dir.WriteFile("levels/curve/old.curve", "x");
  UiFileChooser open;
  open.Begin(Request(false));
  open.SetName("missing");
  open.Confirm();
  EXPECT_EQ(open.State(), FILE_CHOOSER_OPEN);
  open.SetName("OLD");  // the extension comes with the filter, any case
  open.Confirm();
  EXPECT_EQ(open.State(), FILE_CHOOSER_CHOSEN);

  UiFileChooser save;
  save.Begin(Request(true));
  save.SetName("old");
  save.Confirm();
  EXPECT_TRUE(save.Asking());
  save.OnKey('N');
  EXPECT_FALSE(save.Asking());
  EXPECT_EQ(save.State(), FILE_CHOOSER_OPEN);
  save.Confirm();
  save.OnKey(VK_RETURN);
  EXPECT_EQ(save.State(), FILE_CHOOSER_CHOSEN);

  UiFileChooser cancel;
  cancel.Begin(Request(true));
  cancel.OnKey(VK_ESCAPE);
  EXPECT_EQ(cancel.State(), FILE_CHOOSER_CANCELLED);
}

TEST_F(ChooserTest, ASaveThroughTheChooserCreatesANewCurveFileThatLoadsBack) {
  SetFileChooser(&RunFileChooser);
  m_dir.MakeDir("levels");
  g_session.m_editorMode = 3;
  Curve& c = m_app.m_curve;
  c.AppendSegment(CurvePoint{1, 2});
  c.Sample();
  // The folder is made by the first save; the name is typed.
  PostKeys({'N', 'E', 'W', '1', VK_RETURN});
  Key('S');
  EXPECT_EQ(PendingMessageCount(), 0);
  ASSERT_TRUE(m_dir.Exists("levels/curve/NEW1.curve"));
  const int segments = c.m_segments.GetSize();

  // Cancelled dialogs change nothing; a replace asked and refused neither.
  PostKeys({'N', 'E', 'W', '1', VK_RETURN, 'N', VK_ESCAPE});
  c.AppendSegment(CurvePoint{3, 3});
  Key('S');
  PostKeys({VK_ESCAPE});
  Key('L');
  EXPECT_EQ(c.m_segments.GetSize(), segments + 1);

  // Picked from the list and opened: the saved curve is back.
  PostKeys({VK_DOWN, VK_RETURN});
  Key('L');
  EXPECT_EQ(c.m_segments.GetSize(), segments);
  EXPECT_FLOAT_EQ(c.m_segments[segments - 1].p[3].x, 1.0f);
}

}  // namespace
