// The level editor on the real engine in a window: a level without a track
// file opens in the editor, a track is drawn with the mouse through the
// level camera, a curve is shaped, saved and loaded through the in-window
// file chooser, objects are placed from the list, moved and turned, and the
// commit starts the level with the chain rolling along the new track.
// Screenshots of every mode and of the chooser go to build/sheets/.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/framework/FileDialogs.h"
#include "engine/framework/MouseEvent.h"
#include "engine/render/Camera.h"
#include "engine/text/Fonts.h"
#include "engine/ui/UiFileChooser.h"
#include "engine/ui/UiManager.h"
#include "game/app/GameApp.h"
#include "game/app/GameFonts.h"
#include "game/app/LevelFrame.h"
#include "game/chain/Gem.h"
#include "game/chain/GemResources.h"
#include "game/editor/Editor.h"
#include "game/editor/ObjectSelectList.h"
#include "game/hud/OverlayState.h"
#include "game/session/GameSession.h"
#include "game/session/SkillTable.h"
#include "game/shooter/Shooter.h"
#include "game/track/Path.h"
#include "game/world/LevelFiles.h"
#include "platform/FileSystem.h"
#include "platform/Input.h"
#include "platform/MessageQueue.h"
#include "platform/VirtualKeys.h"
#include "render_fixture.h"

namespace {

int g_cursorX = 400, g_cursorY = 300;
bool g_shift = false;
bool CursorAt(int* x, int* y) {
  *x = g_cursorX;
  *y = g_cursorY;
  return true;
}
short Keys(int vk) { return vk == VK_SHIFT && g_shift ? static_cast<short>(0x8000) : 0; }

// A level number with no files at all: the editor makes it.
const int kNewLevel = 107;

class EditorDisplayTest : public RenderDisplayTest {
 protected:
  void SetUp() override {
    const std::string game = QV_GAME_DIR;
    if (access((game + "/gfx/objects/prefabs").c_str(), R_OK) != 0) GTEST_SKIP() << "no game data";
    RenderDisplayTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    // Every folder of the game but its levels, which the editor writes.
    for (const char* d : {"gfx", "ui", "fonts", "effects", "sounds", "music", "skins", "data"})
      if (access((game + "/" + d).c_str(), F_OK) == 0) {
        ASSERT_EQ(symlink((game + "/" + d).c_str(), m_dir.Join(d).c_str()), 0);
      }
    m_dir.MakeDir("levels");
    // The skill table and the menu scene, which the game has loaded before
    // any level.
    for (const char* f : {"skill/skill.txt", "106.path", "106.curve", "106.cfg", "106.map"}) {
      FILE* in = std::fopen((game + "/levels/" + f).c_str(), "rb");
      ASSERT_NE(in, nullptr) << f;
      std::string bytes;
      char buf[4096];
      for (size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) bytes.append(buf, n);
      std::fclose(in);
      m_dir.WriteFile(std::string("levels/") + f, bytes);
    }
    SetCursorPosHook(&CursorAt);
    SetKeyStateHook(&Keys);
    SetFileChooser(&RunFileChooser);
    g_pfnDrawEditorInfo = &DrawEditorInfo;

    m_app.m_pEngine = engine.get();
    // The start-up's camera and lights.
    const float origin[2] = {0.0f, 0.0f};
    engine->m_pCamera->FollowPoint(origin);
    engine->SetColor(EC_VERTEX, 1.0f, 1.0f, 1.0f, 1.0f);
    engine->SetDefaultLighting(0);
    engine->m_pCamera->SetMode(CAM_GAME);
    LoadGameFonts(engine.get());
    g_uiManager.LoadButtonImages();
    g_session.ResetProfile();
    m_app.m_arena.Load();
    ASSERT_TRUE(m_app.m_arena.LoadPrefabs());
    m_app.m_background.Init();
    g_shooter.Init();
    g_levelPath.LoadMarkers();
    LoadGemResources();
    LoadSkillFile();
    g_session.m_level = 106;
    m_app.LoadLevel();
    ASSERT_EQ(g_session.m_editorOn, 0);
    g_session.m_level = kNewLevel;
    m_app.LoadLevel();
    ResetCameraDefaults();
  }
  void TearDown() override {
    SetCursorPosHook(nullptr);
    SetKeyStateHook(nullptr);
    SetFileChooser(nullptr);
    g_pfnDrawEditorInfo = nullptr;
    ClearMessageQueue();
    g_chain.clear();
    g_uiManager.ReleaseButtonImages();
    RenderDisplayTest::TearDown();
  }

  // The mouse to a screen pixel: the level frame turns it into the floor point.
  void MouseTo(int x, int y) {
    g_cursorX = x;
    g_cursorY = y;
    g_mouseMoved = 1;
    m_app.UpdateLevel(0.016f);
    m_app.OnEditorMouse(MOUSE_MOVE, x, y);
  }
  void Click(int x, int y, bool shift) {
    MouseTo(x, y);
    g_shift = shift;
    m_app.OnEditorMouse(MOUSE_LBUTTON_DOWN, x, y);
    m_app.OnEditorMouse(MOUSE_LBUTTON_UP, x, y);
    g_shift = false;
  }
  void Key(int vk) { m_app.OnEditorKey(vk); }

  // One editor frame as the level draws it, the overlay's editor lines on
  // top, read back before it is shown.
  void Frame(const char* sheet) {
    Engine* e = engine.get();
    ASSERT_EQ(e->BeginFrame(), 1);
    e->ClearToColor(0, 0, 0);
    // The level render ends in additive blending for the particles.
    e->SetRenderMode(ES_ALPHA_BLEND);
    e->SetState(ES_BLEND, 0);
    e->SetState(ES_TEXTURE, 1);
    e->SetColor4f(1, 1, 1, 1);
    m_app.m_background.Draw();
    m_app.m_arena.Draw();
    e->SetColor4f(1, 1, 1, 1);
    e->SetState(ES_LIGHT0, 1);
    e->SetState(ES_TEXTURE, 0);
    if (g_session.m_editorOn) {
      m_app.DrawEditorLines();
    } else {
      for (Gem& g : g_chain) g.SetDrawPosition();
      e->SetState(ES_TEXTURE, 1);
      Gem::BeginDraw();
      DrawChainGems();
    }
    e->SetState(ES_TEXTURE, 1);
    m_app.m_arena.DrawObjects();
    g_shooter.Render();
    e->SetState(ES_LIGHT0, 0);
    if (g_session.m_editorOn) m_app.Draw2D();
    Grab();
    e->EndFrame();
    Keep(sheet);
  }
  void Keep(const char* sheet) {
    const std::string dir = std::string(QV_BINARY_DIR) + "/sheets";
    mkdir(dir.c_str(), 0755);
    SaveShot();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string from = std::string(QV_BINARY_DIR) + "/display-shots/" + info->test_suite_name() + "." +
                             info->name() + ".png";
    rename(from.c_str(), (dir + "/" + sheet).c_str());
  }
  // Pixels of a colour anywhere on the screen.
  int CountPixels(bool (*match)(const Pixel&)) const {
    int n = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x)
        if (match(At(x, y))) ++n;
    return n;
  }

  // The overlay's editor lines read the game's one application.
  GameApp& m_app = g_gameApp;
};

bool Magenta(const Pixel& p) { return p.r > 200 && p.g < 60 && p.b > 200; }
bool EditorText(const Pixel& p) { return p.r > 170 && p.g > 220 && p.b > 220; }

TEST_F(EditorDisplayTest, ALevelIsMadeInTheEditorAndPlayed) {
  ASSERT_EQ(g_session.m_editorOn, 1);

  // Path mode: a track drawn with Shift-clicks across the screen, the
  // boundary painted in close on one side.
  Key(VK_F1);
  ASSERT_EQ(g_session.m_editorMode, 0);
  g_levelPath.m_points.SetSize(0);
  const int clicks[][2] = {{150, 420}, {260, 330}, {380, 300}, {500, 330}, {600, 260}, {640, 180}};
  for (const auto& c : clicks) Click(c[0], c[1], true);
  ASSERT_EQ(g_levelPath.GetCount(), 6);
  // The points lie where the clicks were: on the floor under the cursor.
  EXPECT_GT(g_levelPath[5].x - g_levelPath[0].x, 1.0f);
  g_levelPath.m_selected = 3;
  Key(VK_INSERT);
  EXPECT_EQ(g_levelPath.GetCount(), 7);
  Key(VK_DOWN);
  for (float& r : g_session.m_arenaRadius) r = 3.5f;
  Frame("editor_path.png");
  EXPECT_GT(CountPixels(&Magenta), 200);    // the ring
  EXPECT_GT(CountPixels(&EditorText), 20);  // "EDIT PATH:" and the point line

  // Curve mode: segments appended with Shift-clicks, then shaped.
  Key(VK_F2);
  ASSERT_EQ(g_session.m_editorMode, 3);
  for (const auto& c : clicks) Click(c[0], c[1], true);
  Curve& curve = m_app.m_curve;
  ASSERT_EQ(curve.m_segments.GetSize(), 7);
  Key(VK_DELETE);  // the first, zero-length segment
  Key(VK_NUMPAD9);
  Key(VK_NUMPAD6);
  Frame("editor_curve.png");
  EXPECT_GT(CountPixels(&EditorText), 20);

  // Saved through the chooser under a typed name, changed, loaded back.
  for (int k : {int('A'), int('R'), int('C'), int(VK_RETURN)}) PostMessage(nullptr, WM_KEYDOWN, static_cast<uintptr_t>(k), 0);
  Key('S');
  ASSERT_TRUE(PathIsFile("levels\\curve\\ARC.curve"));
  const int segments = curve.m_segments.GetSize();
  Key(VK_DELETE);
  EXPECT_EQ(curve.m_segments.GetSize(), segments - 1);
  for (int k : {int(VK_DOWN), int(VK_RETURN)}) PostMessage(nullptr, WM_KEYDOWN, static_cast<uintptr_t>(k), 0);
  Key('L');
  EXPECT_EQ(curve.m_segments.GetSize(), segments);

  // The chooser itself, as the open dialog shows it.
  {
    UiFileChooser chooser;
    FileDialogRequest r;
    r.initialDir = "levels\\curve";
    r.pattern = "*.curve";
    r.save = true;
    r.flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    chooser.Begin(r);
    chooser.Pick(0);
    chooser.Confirm();  // it exists: asked first
    EXPECT_TRUE(chooser.Asking());
    ASSERT_EQ(engine->BeginFrame(), 1);
    engine->ClearToColor(0.05f, 0.05f, 0.1f);
    engine->BeginSprites(0);
    engine->SetSpriteDepth(0);
    engine->SetColor4f(1, 1, 1, 1);
    chooser.Draw();
    engine->FlushSprites(0);
    Grab();
    engine->EndFrame();
    Keep("editor_chooser.png");
  }

  // Objects: placed from the list, moved with the right button, turned.
  Key(VK_F3);
  ASSERT_EQ(g_session.m_editorMode, 1);
  MouseTo(300, 200);
  Key('A');
  ASSERT_EQ(g_session.m_editorMode, 2);
  Key(VK_DOWN);
  Key(VK_DOWN);
  Frame("editor_object_list.png");
  EXPECT_GT(CountPixels(&EditorText) + 1, 1);
  Key(VK_RETURN);
  ASSERT_EQ(g_session.m_editorMode, 1);
  // The objects in memory are the menu scene's, as the load left them.
  const int first = m_app.m_arena.m_objects.GetSize() - 1;
  EXPECT_EQ(m_app.m_arena.m_selected, first);
  MouseTo(250, 470);
  m_app.OnEditorMouse(MOUSE_RBUTTON_DOWN, 250, 470);
  const Vec3 moved = m_app.m_arena.m_objects[first].m_pos;
  for (int i = 0; i < 30; ++i) Key(VK_NUMPAD3);
  EXPECT_FLOAT_EQ(m_app.m_arena.m_objects[first].m_rot.y, 30);
  Key('C');
  MouseTo(560, 420);
  m_app.OnEditorMouse(MOUSE_RBUTTON_DOWN, 560, 420);
  ASSERT_EQ(m_app.m_arena.m_objects.GetSize(), first + 2);
  // A click on the first object picks it through its mesh.
  int sx = 0, sy = 0;
  {
    // Walk the screen until the floor point lies on the object.
    float best = 1e9f;
    for (int y = 300; y < 600; y += 4)
      for (int x = 100; x < 500; x += 4) {
        g_cursorX = x;
        g_cursorY = y;
        engine->ComputeMouseRay();
        const Vec3 o = engine->m_rayOrigin, d = engine->m_rayDir;
        const float t = (0.05f - o.y) / d.y;
        const float dx = o.x + d.x * t - moved.x, dz = o.z + d.z * t - moved.z;
        if (dx * dx + dz * dz < best) {
          best = dx * dx + dz * dz;
          sx = x;
          sy = y;
        }
      }
  }
  MouseTo(sx, sy);
  m_app.OnEditorMouse(MOUSE_LBUTTON_DOWN, sx, sy);
  EXPECT_EQ(m_app.m_arena.m_selected, first);
  Frame("editor_objects.png");
  EXPECT_GT(CountPixels(&EditorText), 20);

  // The commit: the curve becomes the track, the files are written and the
  // level starts; the chain comes in along the new track.
  Key(VK_F2);
  ASSERT_EQ(g_session.m_editorMode, 3);
  Key(VK_SPACE);
  ASSERT_EQ(g_session.m_editorOn, 0);
  EXPECT_TRUE(PathIsFile("levels//107.path"));
  EXPECT_TRUE(PathIsFile("levels//107.map"));
  EXPECT_EQ(g_levelPath.GetCount(), curve.m_samples.GetSize());
  g_session.m_paused = 0;
  for (int i = 0; i < 200; ++i) m_app.UpdateLevel(0.02f);
  ASSERT_FALSE(g_chain.empty());
  float furthest = 0;
  for (const Gem& g : g_chain) furthest = std::max(furthest, g.m_distance);
  EXPECT_GT(furthest, 0.5f);
  Frame("editor_committed.png");
  ASSERT_EQ(boxes.Count(), 0u) << boxes.Boxes()[0].text;
}

}  // namespace
