// The level's keys and clicks: Escape and the pause keys, the debug lines,
// Ctrl keeping clicks for the camera, a click resuming a key pause, and
// every panel at a level's end taking only its own buttons.
#include "engine/framework/MouseEvent.h"
#include "game/app/GameState.h"
#include "game/app/LevelFrame.h"
#include "game/chain/Gem.h"
#include "game/shooter/Shooter.h"
#include "level_fixture.h"
#include "platform/Input.h"
#include "platform/VirtualKeys.h"

namespace {

const int kEscape = 0x1B, kP = 0x50, kSpace = 0x20, kPause = 0x13, kF = 0x46;

class LevelInputTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    Start(1);
    Frames(60);
  }
  void TearDown() override {
    SetKeyStateHook(nullptr);
    LevelTest::TearDown();
  }
};

TEST_F(LevelInputTest, EscapeOpensTheInGameMenuAndClosesItAgain) {
  GameSession& s = g_session;
  EXPECT_EQ(g_gameApp.OnLevelKey(kEscape), 1);
  EXPECT_EQ(g_frontEnd.inGameMenu, 1);
  s.m_paused = 1;
  s.m_keyPaused = 1;
  const int screens = g_frontEnd.gameScreen;
  g_gameApp.OnLevelKey(kEscape);
  EXPECT_EQ(g_frontEnd.gameScreen, screens + 1);
  EXPECT_EQ(s.m_keyPaused, 0);
  EXPECT_EQ(g_frontEnd.inGameMenu, 1);
}

TEST_F(LevelInputTest, ThePauseKeysPauseAndResume) {
  GameSession& s = g_session;
  for (int key : {kP, kSpace, kPause}) {
    g_gameApp.OnLevelKey(key);
    EXPECT_EQ(s.m_paused, 1) << key;
    EXPECT_EQ(s.m_keyPaused, 1) << key;
    g_gameApp.OnLevelKey(key);
    EXPECT_EQ(s.m_paused, 0) << key;
  }
  // A pause of the menu (not a key pause) is left to the menu.
  s.m_paused = 1;
  g_gameApp.OnLevelKey(kP);
  EXPECT_EQ(g_frontEnd.pause, 3);
  EXPECT_EQ(g_frontEnd.resume, 3);
  g_gameApp.OnLevelKey(kF);
  EXPECT_EQ(g_debugLines, 1);
  g_gameApp.OnLevelKey(kF);
  EXPECT_EQ(g_debugLines, 0);
}

// Escape and the pause keys under a panel at a level's end: nothing moves,
// only the panel's buttons lead on.
TEST_F(LevelInputTest, UnderTheLoseLifePanelAndTheOtherEndPanelsOnlyTheirButtonsAct) {
  GameSession& s = g_session;
  for (int panel = 0; panel < 3; ++panel) {
    s.m_lifeLostShown = panel == 0;
    s.m_levelComplete = panel == 1;
    s.m_gameOver = panel == 2;
    s.m_paused = 1;
    s.m_keyPaused = 0;
    for (int key : {kEscape, kP, kSpace, kPause}) {
      g_gameApp.OnLevelKey(key);
      EXPECT_EQ(s.m_paused, 1) << panel << " " << key;
    }
    EXPECT_EQ(g_frontEnd.inGameMenu, 0);
    EXPECT_EQ(g_frontEnd.resume, 0);
  }
  // A key pause left over from before the chain ran out is not resumed by a click either.
  s.m_levelComplete = s.m_gameOver = 0;
  s.m_lifeLostShown = 1;
  s.m_keyPaused = 1;
  g_gameApp.OnLevelKey(kP);
  g_gameApp.OnLevelMouse(MOUSE_LBUTTON_DOWN, 400, 300);
  EXPECT_EQ(g_frontEnd.resume, 0);
  EXPECT_EQ(s.m_paused, 1);
}

TEST_F(LevelInputTest, AClickResumesAKeyPauseAndIsUsedUp) {
  GameSession& s = g_session;
  g_gameApp.OnLevelKey(kP);
  ASSERT_EQ(s.m_keyPaused, 1);
  g_shooter.m_reloadTimer = 0.0f;
  g_gameApp.OnLevelMouse(MOUSE_LBUTTON_DOWN, 400, 300);
  EXPECT_EQ(s.m_paused, 0);
  EXPECT_EQ(g_flyingGems.GetSize(), 0);  // no shot with the same click
  g_gameApp.OnLevelMouse(MOUSE_LBUTTON_DOWN, 400, 300);
  EXPECT_EQ(g_flyingGems.GetSize(), 1);
}

TEST_F(LevelInputTest, CtrlKeepsEveryClickAwayFromTheCreature) {
  SetKeyStateHook([](int vk) -> short { return vk == VK_CONTROL ? static_cast<short>(0x8000) : 0; });
  g_shooter.m_reloadTimer = 0.0f;
  const int ball = g_shooter.m_ballColor;
  g_gameApp.OnLevelMouse(MOUSE_LBUTTON_DOWN, 400, 300);
  g_gameApp.OnLevelMouse(MOUSE_RBUTTON_DOWN, 400, 300);
  EXPECT_EQ(g_flyingGems.GetSize(), 0);
  EXPECT_EQ(g_shooter.m_ballColor, ball);
  SetKeyStateHook(nullptr);
  g_gameApp.OnLevelMouse(MOUSE_LBUTTON_DOWN, 400, 300);
  EXPECT_EQ(g_flyingGems.GetSize(), 1);
}

TEST_F(LevelInputTest, WhilePausedClicksDoNotShoot) {
  g_session.m_paused = 1;
  g_shooter.m_reloadTimer = 0.0f;
  g_gameApp.OnLevelMouse(MOUSE_LBUTTON_DOWN, 400, 300);
  EXPECT_EQ(g_flyingGems.GetSize(), 0);
}

TEST_F(LevelInputTest, WithTheEditorOnTheLevelKeysDoNothing) {
  g_session.m_editorOn = 1;
  EXPECT_EQ(g_gameApp.OnLevelKey(kEscape), 0);
  EXPECT_EQ(g_gameApp.OnLevelKey(kP), 0);
  EXPECT_EQ(g_gameApp.OnLevelKey(kF), 0);
  EXPECT_EQ(g_session.m_paused, 0);
  EXPECT_EQ(g_debugLines, 0);
  g_session.m_editorOn = 0;
}

}  // namespace
