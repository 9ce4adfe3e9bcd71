// The splash sequence on the recording engine: its phases on the doubled
// clock with and without a publisher page, the click that skips, the end
// and the shut-down, and splash.txt lines that are no data path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/GameAppBase.h"
#include "frontend/Splash.h"
#include "support/Harness.h"
#include "support/ResetModules.h"
#include "support/TempDir.h"
#include "tools/picgen/lib/Draw.h"
#include "tools/picgen/lib/PictureFiles.h"

namespace {

class SplashTest : public TempDirTest {
 protected:
  void SetUp() override {
    m_h.reset(new Harness());
    RenewModuleObject(g_splash);
    m_dir.MakeDir("_title");
    WritePicture("_title/harnskelSplashWhite.jpg", true);
    SetCursorVisible(false);
  }
  void TearDown() override {
    g_splash.Stop();
    RenewModuleObject(g_splash);
    m_h.reset();
  }
  void WritePicture(const std::string& path, bool jpeg) {
    picgen::Picture p(64, 32, picgen::MakeRgba(200, 40, 40));
    ASSERT_TRUE(jpeg ? picgen::WriteJpeg(p, m_dir.Join(path)) : picgen::WritePng(p, m_dir.Join(path)));
  }
  void AddPublisher(const std::string& line) {
    m_dir.MakeDir("_Title");
    m_dir.MakeDir("_Title/Acme");
    WritePicture("_Title/Acme/logo.png", false);
    m_dir.WriteFile("_Title/Acme/splash.txt", line + "\n");
  }
  // Frames of dt until the sequence ends; the phase of every frame.
  std::vector<int> RunToTheEnd(float dt) {
    std::vector<int> phases;
    while (g_splash.Play(dt) == 1 && phases.size() < 10000) phases.push_back(g_splash.m_phase);
    return phases;
  }
  static int FramesIn(const std::vector<int>& phases, int phase) {
    int n = 0;
    for (int p : phases) n += p == phase;
    return n;
  }
  // The background alpha of the last page drawn: the colour set before the
  // full-screen quad.
  float LastBackgroundAlpha() {
    const std::vector<EngineCall>& calls = m_h->engine->calls;
    for (int i = static_cast<int>(calls.size()) - 1; i > 0; --i)
      if (calls[i].op == "DrawSprite" && calls[i].args[2] == 800.0f) {
        const EngineCall* c = m_h->engine->LastBefore("SetColor4f", i);
        return c ? c->args[3] : -1.0f;
      }
    return -1.0f;
  }

  std::unique_ptr<Harness> m_h;
};

TEST_F(SplashTest, WithoutAPublisherTheDeveloperPageRunsFourSeconds) {
  g_splash.Load();
  EXPECT_EQ(g_splash.m_noPublisher, 1);
  EXPECT_EQ(g_splash.m_phase, 3);
  EXPECT_EQ(g_splash.m_active, 1);
  EXPECT_GE(m_h->engine->Count("EndFrame"), 1);  // the first page is drawn at once
  const std::vector<int> phases = RunToTheEnd(0.01f);
  // 2.5 s steady, half a second fading, a second of white fading out.
  EXPECT_NEAR(FramesIn(phases, 3), 250, 3);
  EXPECT_NEAR(FramesIn(phases, 4), 50, 2);
  EXPECT_NEAR(FramesIn(phases, 5), 100, 2);
  EXPECT_EQ(FramesIn(phases, 0) + FramesIn(phases, 1) + FramesIn(phases, 2), 0);
  EXPECT_EQ(g_splash.m_active, 0);
  EXPECT_TRUE(IsCursorVisible());
  EXPECT_EQ(g_splash.m_picturesLoaded, 0);
  EXPECT_EQ(g_splash.Play(0.01f), 0);
}

TEST_F(SplashTest, APublisherPageComesFirstAndFadesIntoTheDeveloperPage) {
  AddPublisher("Acme\\logo.png");
  g_splash.Load();
  EXPECT_EQ(g_splash.m_noPublisher, 0);
  EXPECT_EQ(g_splash.m_phase, 0);
  EXPECT_EQ(g_splash.m_pictures[0].m_nWidth, 64);
  const std::vector<int> phases = RunToTheEnd(0.01f);
  EXPECT_NEAR(FramesIn(phases, 0), 300, 3);
  EXPECT_NEAR(FramesIn(phases, 1), 100, 2);
  EXPECT_NEAR(FramesIn(phases, 2), 100, 2);
  EXPECT_NEAR(FramesIn(phases, 3), 250, 3);
  EXPECT_NEAR(static_cast<int>(phases.size()), 900, 10);
}

TEST_F(SplashTest, TheLastPhaseFadesTheWhiteAwayOverTheMenu) {
  g_splash.Load();
  while (g_splash.m_phase != 5) g_splash.Play(0.01f);
  for (int i = 0; i < 50; ++i) g_splash.Play(0.01f);
  EXPECT_NEAR(LastBackgroundAlpha(), 0.5f, 0.03f);
  EXPECT_NEAR(g_splash.m_fade, 0.5f, 0.03f);
}

TEST_F(SplashTest, AClickEndsTheSequenceWithTheNextFrame) {
  AddPublisher("Acme\\logo.png");
  g_splash.Load();
  g_splash.Play(0.01f);
  g_splash.Skip();
  EXPECT_EQ(g_splash.m_phase, 5);
  EXPECT_EQ(g_splash.Play(0.01f), 1);
  EXPECT_EQ(g_splash.m_active, 0);
  EXPECT_TRUE(IsCursorVisible());
  EXPECT_EQ(g_splash.Play(0.01f), 0);
  EXPECT_EQ(g_splash.m_picturesLoaded, 0);
}

TEST_F(SplashTest, ShutDownDuringTheSplashShowsTheCursorAndFreesThePictures) {
  g_splash.Load();
  g_splash.Play(0.01f);
  g_splash.Stop();
  EXPECT_TRUE(IsCursorVisible());
  EXPECT_EQ(g_splash.m_active, 0);
  EXPECT_EQ(g_splash.m_picturesLoaded, 0);
}

TEST_F(SplashTest, ASplashLineThatIsNoPictureOfTheFolderGivesNoPublisherPage) {
  m_dir.WriteFile("outside.png", "x");
  for (const char* line : {"/etc/hostname", "..\\outside.png", "Acme\\..\\..\\outside.png", "../outside.png", "",
                           "Acme\\missing.png"}) {
    SCOPED_TRACE(line);
    RenewModuleObject(g_splash);
    AddPublisher(line);
    g_splash.Load();
    EXPECT_EQ(g_splash.m_noPublisher, 1);
    EXPECT_EQ(g_splash.m_phase, 3);
    EXPECT_EQ(g_splash.m_pictures[0].m_nWidth, 0);
    g_splash.Stop();
  }
  EXPECT_TRUE(Splash::PublisherPicturePath("..").IsEmpty());
  EXPECT_STREQ(Splash::PublisherPicturePath("Acme\\logo.png").c_str(), "_Title\\Acme\\logo.png");
}

}  // namespace
