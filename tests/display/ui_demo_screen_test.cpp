// The demonstration screen drawn by the real engine in a window: the menu
// pictures, captions in the game's fonts, bound values and the question box
// on top. The shots go to <build>/display-shots/ to be looked at.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "menu_display_fixture.h"
#include "engine/text/BitmapFont.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiManager.h"
#include "game/app/GameFonts.h"

namespace {

int g_clicks = 0;
void Clicked() { ++g_clicks; }

class UiScreenDisplayTest : public MenuDisplayTest {
 protected:
  void SetUp() override {
    MenuDisplayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The game's menu data beside the test's own _save.
    for (const char* folder : {"ui", "fonts"})
      ASSERT_EQ(symlink((std::string(QV_GAME_DIR) + "/" + folder).c_str(), m_dir.Join(folder).c_str()), 0);
    // The game's seven fonts, as start-up loads them.
    LoadGameFonts(engine.get());
    for (int i = 0; i < kGameFontCount; ++i) ASSERT_NE(g_fonts[i], nullptr) << "font " << i;
    m_dir.WriteFile("_save/players.cfg", "Ada\nBram\nCleo\n");
    g_uiManager.LoadButtonImages();
    ASSERT_EQ(g_uiManager.LoadScreen("ui\\Demo.ui"), 1);
    g_uiManager.BindSlider("music", &m_music);
    g_uiManager.BindCheck("sound", &m_sound);
    g_uiManager.BindScroller("scroll", &m_position, &m_total);
    g_uiManager.SetInputText("name", "PLAYER ONE");
  }
  void TearDown() override {
    g_uiManager.Clear();
    g_uiManager.ReleaseButtonImages();
    MenuDisplayTest::TearDown();
    for (Font*& f : g_fonts) f = nullptr;
  }

  void DrawFrame() { DrawMenuFrame(); }

  float m_music = 0.75f;
  int m_sound = 1;
  float m_position = 0, m_total = 400;
};

}  // namespace

TEST_F(UiScreenDisplayTest, TheDemonstrationScreenLooksLikeAMenu) {
  DrawFrame();
  SaveShot();
  // The backdrop outside the panel, the panel inside it.
  EXPECT_TRUE(Near(At(20, 300), 13, 13, 26, 3));
  Pixel panel = At(400, 470);
  EXPECT_GT(panel.b, panel.r);
  // Indigo buttons with orange captions.
  UiElement* play = g_uiManager.Find("play");
  ASSERT_NE(play, nullptr);
  Pixel face = At(play->m_left + 12, play->m_top + 24);
  EXPECT_GT(face.b, face.r + 30);
  EXPECT_GT(OrangePixels(play), 40);
  EXPECT_GT(OrangePixels(g_uiManager.Find("options")), 80);
  // The ticked box shows its green gem.
  UiElement* sound = g_uiManager.Find("sound");
  Pixel gem = At((sound->m_left + sound->m_right) / 2, (sound->m_top + sound->m_bottom) / 2);
  EXPECT_GT(gem.g, gem.r + 40);
  // The knob stands three quarters along the track (gold on the groove).
  UiElement* music = g_uiManager.Find("music");
  const int travel = music->m_right - music->m_left - 20;
  Pixel knob = At(music->m_left + 10 + travel * 3 / 4 - 5, (music->m_top + music->m_bottom) / 2 - 6);
  EXPECT_GT(knob.r, 150);
  EXPECT_GT(knob.r, knob.b + 60);
  // The typed name is drawn in the field.
  UiElement* name = g_uiManager.Find("name");
  int light = 0;
  for (int x = name->m_left + 10; x < name->m_left + 120; ++x)
    for (int y = name->m_top + 10; y < name->m_top + 30; ++y)
      if (At(x, y).r > 180 && At(x, y).b > 180) ++light;
  EXPECT_GT(light, 40);
}

TEST_F(UiScreenDisplayTest, TheQuestionBoxLiesOnTopAndTakesTheClicks) {
  g_uiManager.SetCallback("play", Clicked);
  g_uiManager.AskDialog("Leave the demo?", "The question box lies over the screen until it is answered.", ASK_YES_NO);
  g_uiManager.SetCallback("yes", Clicked);
  DrawFrame();
  SaveShot();
  UiElement* box = g_uiManager.Find("topBase");
  ASSERT_NE(box, nullptr);
  EXPECT_GT(OrangePixels(g_uiManager.Find("yes")), 20);
  EXPECT_GT(OrangePixels(g_uiManager.Find("no")), 20);
  // The title in its orange inside the box's band.
  UiElement band{};
  band.m_left = box->m_left + 20;
  band.m_right = box->m_right - 20;
  band.m_top = 196;
  band.m_bottom = 236;
  EXPECT_GT(OrangePixels(&band), 100);
  g_clicks = 0;
  UiElement* play = g_uiManager.Find("play");
  EXPECT_EQ(g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, play->m_left + 5, play->m_top + 5), 0);
  UiElement* yes = g_uiManager.Find("yes");
  EXPECT_EQ(g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, yes->m_left + 10, yes->m_top + 10), 1);
  EXPECT_EQ(g_clicks, 1);
}
