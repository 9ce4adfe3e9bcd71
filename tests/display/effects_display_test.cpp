// The screen effects on the real engine in the game's fonts: score pop-ups
// centred on their anchor in their colour, rising as they live, stacked 17
// pixels apart; and a level-start message that slides in to x = 50. The
// picture goes to <build>/display-shots/ with QV_SAVE_SHOTS=1.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "render_fixture.h"
#include "engine/framework/FileUtil.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TextDraw.h"
#include "platform/MessageQueue.h"
#include "support/ResetModules.h"
#include "game/chain/ChainController.h"
#include "game/effects/DebrisExplosion.h"
#include "game/effects/EffectList.h"
#include "game/app/GameHooks.h"
#include "game/session/GameSession.h"

namespace {

struct Ink {
  int left = 800, right = 0, top = 600, bottom = 0;
  int pixels = 0;
  long redSum = 0, greenSum = 0;
};

class EffectsDisplayTest : public RenderDisplayTest {
 protected:
  void SetUp() override {
    RenderDisplayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ResetModules();
    g_pfnCallScript = nullptr;
    g_pfnCallScript3 = nullptr;
    ASSERT_EQ(symlink((std::string(QV_GAME_DIR) + "/fonts").c_str(), m_dir.Join("fonts").c_str()), 0);
    FILE* list = OpenFileChecked("fonts\\fonts.txt", "r");
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 7; ++i) {
      char name[256] = "";
      int spacing = 0;
      ASSERT_EQ(std::fscanf(list, "%255s %d", name, &spacing), 2) << "font " << i;
      Font* f = engine->LoadFont((std::string("Fonts\\") + name).c_str());
      static_cast<BitmapFont*>(f)->m_spacing = spacing;
      g_fonts[i] = f;
    }
    std::fclose(list);
    InstallEffectHooks();
  }
  void TearDown() override {
    RenderDisplayTest::TearDown();
    for (Font*& f : g_fonts) f = nullptr;
    SetCurrentFont(nullptr);
    ClearMessageQueue();
    ResetModules();
  }

  void DrawScreenEffects() {
    ASSERT_EQ(engine->BeginFrame(), 1);
    engine->ClearToColor(0.0f, 0.0f, 0.0f);
    engine->SetState(ES_OVERLAY, 1);
    engine->SetState(ES_BLEND, 1);
    engine->SetRenderMode(ES_ALPHA_BLEND);
    engine->BeginSprites(0);
    g_screenEffects.Render();
    engine->FlushSprites(0);
    Grab();
    engine->EndFrame();
  }

  Ink InkIn(int x0, int x1, int y0, int y1) const {
    Ink ink;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const Pixel p = At(x, y);
        if (std::max({p.r, p.g, p.b}) < 40) continue;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x + 1);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y + 1);
        ++ink.pixels;
        ink.redSum += p.r;
        ink.greenSum += p.g;
      }
    return ink;
  }
};

TEST_F(EffectsDisplayTest, PopupsAreCentredColouredStackedAndRise) {
  g_popupX = 400.0f;
  g_popupY = 300.0f;
  g_popupColor[0] = 1.0f;
  g_popupColor[1] = 0.09f;
  g_popupColor[2] = 0.09f;
  AddFloatingText("+%d", 4590);
  DrawScreenEffects();
  const Ink one = InkIn(0, 800, 0, 600);
  ASSERT_GT(one.pixels, 20);
  // Centred on the anchor's x (the advance width counts the spacing after
  // the last glyph, so the ink sits a pixel or three to the left).
  EXPECT_NEAR((one.left + one.right) / 2.0, 400.0, 5.0);
  EXPECT_GE(one.top, 300);
  EXPECT_LT(one.top, 310);
  // Red, as the colour says.
  EXPECT_GT(one.redSum, 4 * one.greenSum);

  // The next pop-up of the same event starts 17 pixels lower.
  AddFloatingText("+%d", 4590);
  DrawScreenEffects();
  const Ink two = InkIn(0, 800, 0, 600);
  EXPECT_EQ(two.top, one.top);
  EXPECT_NEAR(two.bottom - one.bottom, 17, 1);
  EXPECT_EQ(two.left, one.left);

  // Half a second later both have risen 22 or 23 pixels.
  for (int i = 0; i < 50; ++i) g_screenEffects.Update(0.01f);
  DrawScreenEffects();
  const Ink risen = InkIn(0, 800, 0, 600);
  ASSERT_GT(risen.pixels, 20);
  EXPECT_NEAR(one.top - risen.top, 22.5, 1.5);
  // A second more and they are gone.
  for (int i = 0; i < 60; ++i) g_screenEffects.Update(0.01f);
  g_screenEffects.Update(0.01f);
  EXPECT_EQ(g_screenEffects.GetCount(), 0);
}

TEST_F(EffectsDisplayTest, ALevelStartMessageSlidesInToItsPlace) {
  g_session.m_introLines = 80;
  g_session.SetMessageColor(0.5f, 1.0f, 0.5f);
  g_session.AddMessage(1, 30, "Stage %d, level %d", 2, 3);
  g_screenEffects.Update(0.1f);
  DrawScreenEffects();
  // On its way in: its left edge still off the screen or near it.
  const Ink early = InkIn(0, 800, 70, 130);
  EXPECT_TRUE(early.pixels == 0 || early.left < 20);
  for (int i = 0; i < 60; ++i) g_screenEffects.Update(0.01f);
  DrawScreenEffects();
  const Ink there = InkIn(0, 800, 70, 130);
  ASSERT_GT(there.pixels, 20);
  EXPECT_NEAR(there.left, 50, 4);
  EXPECT_GT(there.greenSum, there.redSum);
}

}  // namespace
