// The game folder's menu data: the built-in button pictures, the question
// box and the demonstration screen, read as the game reads them.
#include <unistd.h>

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "support/MessageCapture.h"
#include "support/RecordingEngine.h"
#include "engine/framework/Image.h"
#include "engine/text/BitmapFont.h"
#include "engine/ui/UiManager.h"

namespace {

// Reads the real game folder rather than a temporary one. The message capture is a member, so it
// is already there when SetUp loads the fonts, and a missing font table would be counted too.
class GameDataTest : public ::testing::Test {
 protected:
  // The work is here and not in a constructor because ASSERT macros return from the function,
  // which a constructor does not allow. The old folder is noted before the change so that TearDown
  // can go back to it.
  void SetUp() override {
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    m_previous = here;
    ASSERT_EQ(chdir(QV_GAME_DIR), 0);
    // The order gives each font its number: "menu" is font 1, the one the caption check below
    // measures.
    const char* names[7] = {"small", "menu", "text", "title", "hud", "huge", "label"};
    for (int i = 0; i < 7; ++i) {
      m_fonts[i].Load((std::string("Fonts\\") + names[i] + ".png").c_str());
      g_fonts[i] = &m_fonts[i];
    }
  }
  // The global font pointers lead into m_fonts, which goes with the fixture, so they are cleared
  // here. The current folder belongs to the whole process and would otherwise stay changed for the
  // next test.
  void TearDown() override {
    g_uiManager.Clear();
    g_uiManager.ReleaseButtonImages();
    for (Font*& f : g_fonts) f = nullptr;
    ASSERT_EQ(chdir(m_previous.c_str()), 0);
  }
  MessageCapture m_boxes;
  RecordingEngine m_engine;
  BitmapFont m_fonts[7];
  std::string m_previous;
};

}  // namespace

TEST_F(GameDataTest, ButtonSlotsAndTheQuestionBoxExistWithTheirHoverTwins) {
  for (int s = 0; s < 4; ++s) {
    Image plain, hover;
    const std::string base = "ui/button" + std::to_string(s);
    ASSERT_EQ(plain.Load((base + ".png").c_str()), 1) << base;
    ASSERT_EQ(hover.Load((base + "_h.png").c_str()), 1) << base;
    // The hover picture takes the place of the plain one, so both need the same size.
    EXPECT_EQ(plain.m_nWidth, hover.m_nWidth);
    EXPECT_EQ(plain.m_nHeight, hover.m_nHeight);
    // Room for a caption of the menu font in the part that counts as the button.
    EXPECT_GE(plain.m_nHeight - 12, g_fonts[1]->GetCharHeight("M") + 8) << base;
    EXPECT_EQ(plain.m_nBpp, 32) << base;
  }
  g_uiManager.LoadButtonImages();
  for (int s = 0; s < 4; ++s) EXPECT_GT(g_uiManager.ButtonPicture(s).Width(), 0);
  // Four slots have pictures on disk; the remaining ones answer with an empty picture of width 0.
  for (int s = 4; s < 8; ++s) EXPECT_EQ(g_uiManager.ButtonPicture(s).Width(), 0);
  g_uiManager.AskDialog("Quit the game?", "Your progress is saved when you leave.", ASK_YES_NO);
  UiElement* box = g_uiManager.Find("topBase");
  ASSERT_NE(box, nullptr);
  // The box holds its title, its message and its answers.
  EXPECT_LE(box->m_top, 200);
  // 350 is the top of the answer buttons and 12 the rows of a slot picture that do not count as
  // button, so this is the bottom edge of the answers.
  EXPECT_GE(box->m_bottom, 350 + g_uiManager.ButtonPicture(1).Height() - 12);
  EXPECT_LE(box->m_left, 435 - (box->m_right - box->m_left) / 2);
  EXPECT_GE(box->m_right, g_uiManager.Find("no")->m_right);
}

TEST_F(GameDataTest, TheDemonstrationScreenHoldsEveryWidgetOnScreen) {
  g_uiManager.LoadButtonImages();
  ASSERT_EQ(g_uiManager.LoadScreen("ui\\Demo.ui"), 1);
  EXPECT_EQ(m_boxes.Count(), 0u);
  // Collecting the types in a set makes the comparison at the end fail for a missing kind as well
  // as for an unexpected one.
  std::set<int> kinds;
  for (int i = 0; i < g_uiManager.WidgetCount(); ++i) {
    UiElement* e = g_uiManager.Widget(i);
    kinds.insert(e->m_type);
    EXPECT_GE(e->m_left, 0) << e->m_name.c_str();
    EXPECT_GE(e->m_top, 0) << e->m_name.c_str();
    EXPECT_LE(e->m_right, 800) << e->m_name.c_str();
    EXPECT_LE(e->m_bottom, 600) << e->m_name.c_str();
    // Scrollers and players lists only have to lie within 800 x 600; the other kinds must also
    // have a width, which a picture that failed to load would leave at 0.
    if (e->m_type != UI_SCROLLER && e->m_type != UI_PLAYERS_LIST) {
      EXPECT_GT(e->m_right, e->m_left) << e->m_name.c_str();
    }
  }
  EXPECT_EQ(kinds, (std::set<int>{UI_BACKGROUND, UI_TEXT, UI_BUTTON, UI_HYPERLINK, UI_SLIDER, UI_CHECK,
                                  UI_PLAYERS_LIST, UI_INPUT, UI_SCROLLER}));
}
