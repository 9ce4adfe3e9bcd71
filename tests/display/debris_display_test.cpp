// Exploded gems' debris on the real engine, with the game's own debris model
// group and glow picture loaded the way the start-up loads them: a burst
// shows in its gem's colour, flies apart, fades and leaves nothing behind once
// it is dead; the weapons' rising kinds carry their pieces up while a match's
// pieces fall. The pictures go to <build>/display-shots/ to be looked at.
#include "render_fixture.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/render/Camera.h"
#include "game/effects/DebrisExplosion.h"
#include "game/chain/GemColors.h"
#include "platform/MessageQueue.h"
#include "support/ResetModules.h"

namespace {

const Vec3 kBurstAt = {0.0f, 0.08f, 0.0f};  // a gem on the road

// What a frame of debris shows against the same frame without it.
struct Seen {
  int pixels = 0;       // pixels the debris changed
  double change = 0;    // summed channel change over them
  double meanY = 0;     // their mean screen row
  int reddish = 0;      // of them, how many read as red
  double radius = 0;    // their root-mean-square distance from their middle
};

class DebrisDisplayTest : public RenderDisplayTest {
 protected:
  void SetUp() override {
    if (access((std::string(QV_GAME_DIR) + "/gfx/exp2.mkg").c_str(), R_OK) != 0)
      GTEST_SKIP() << "the debris files are not generated";
    RenderDisplayTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    ResetModules();
    ASSERT_EQ(symlink((std::string(QV_GAME_DIR) + "/gfx").c_str(), m_dir.Join("gfx").c_str()), 0);
    InitEffectResources();
    ASSERT_GT(g_debrisPieceCount, 1);
    ASSERT_NE(g_debrisTexture, nullptr);
    ASSERT_EQ(boxes.Count(), 0u) << boxes.Boxes()[0].text;
    // The empty scene every frame is compared with.
    Frame(nullptr);
    m_empty = m_shot;
  }
  void TearDown() override {
    RenderDisplayTest::TearDown();
    ResetModules();
    ClearMessageQueue();
  }

  // One frame at the play angle, close in unless told: a dark floor, then
  // the debris.
  void Frame(DebrisExplosion* burst, float distance = 1.6f) {
    engine->SetFieldOfView(35);
    engine->m_pCamera->SetMode(CAM_GAME);
    engine->m_pCamera->SetElevation(50);
    engine->m_pCamera->SetAzimuth(-30);
    engine->m_pCamera->SetDistance(-distance);
    ASSERT_EQ(engine->BeginFrame(), 1);
    engine->ClearToColor(0.08f, 0.09f, 0.1f);
    engine->SetDefaultLighting(0);
    engine->SetRenderMode(ES_ALPHA_BLEND);
    engine->SetState(ES_LIGHT0, 0);
    engine->SetState(ES_TEXTURE, 0);
    engine->SetColor4f(0.2f, 0.22f, 0.2f, 1);
    engine->SetQuadColor(0.2f, 0.22f, 0.2f, 1);
    engine->SetRenderMode(ES_CULL_NONE);
    engine->DrawQuad(Vec3{-4, 0, -4}, Vec3{-4, 0, 4}, Vec3{4, 0, -4}, Vec3{4, 0, 4});
    engine->SetRenderMode(ES_CULL_CW);
    engine->SetState(ES_TEXTURE, 1);
    engine->SetState(ES_LIGHT0, 1);
    if (burst) burst->Render();
    Grab();
    engine->EndFrame();
  }

  Seen Compare() const {
    Seen s;
    double sumX = 0, sumY = 0, sumSq = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) {
        const uint8_t* a = &m_shot[(size_t(y) * 800 + x) * 4];
        const uint8_t* b = &m_empty[(size_t(y) * 800 + x) * 4];
        const int d = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
        if (d <= 6) continue;
        ++s.pixels;
        s.change += d;
        sumX += x;
        sumY += y;
        sumSq += double(x) * x + double(y) * y;
        if (a[0] > a[1] + 40 && a[0] > a[2] + 40) ++s.reddish;
      }
    if (s.pixels) {
      const double mx = sumX / s.pixels, my = sumY / s.pixels;
      s.meanY = my;
      s.radius = std::sqrt(std::max(0.0, sumSq / s.pixels - mx * mx - my * my));
    }
    return s;
  }

  // Separate specks of debris on the screen (pixels that changed, joined
  // side by side) and the pixels they cover.
  int Specks(int* covered) const {
    std::vector<uint8_t> mask(800 * 600, 0);
    *covered = 0;
    for (int i = 0; i < 800 * 600; ++i) {
      const uint8_t* a = &m_shot[size_t(i) * 4];
      const uint8_t* b = &m_empty[size_t(i) * 4];
      if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 6) mask[i] = 1, ++*covered;
    }
    int specks = 0;
    std::vector<int> stack;
    for (int i = 0; i < 800 * 600; ++i) {
      if (mask[i] != 1) continue;
      ++specks;
      stack.push_back(i);
      mask[i] = 2;
      while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        const int x = at % 800, y = at / 800;
        const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& n : next)
          if (n[0] >= 0 && n[0] < 800 && n[1] >= 0 && n[1] < 600 && mask[n[1] * 800 + n[0]] == 1) {
            mask[n[1] * 800 + n[0]] = 2;
            stack.push_back(n[1] * 800 + n[0]);
          }
      }
    }
    return specks;
  }

  // Steps a burst on in frames of 1/50 s until `until` seconds have passed.
  static void Run(DebrisExplosion& burst, float& t, float until) {
    while (t < until - 1e-4f) {
      burst.Update(0.02f);
      t += 0.02f;
    }
  }

  // Frames on the way are written only when asked for (the fixture writes
  // the last one of a failing test anyway).
  void Keep(const char* suffix) {
    if (std::getenv("QV_SAVE_SHOTS")) SaveShot(suffix);
  }

  std::vector<uint8_t> m_empty;
};

TEST_F(DebrisDisplayTest, AMatchBurstShowsItsColourSpreadsFadesAndLeavesNothingOnceDead) {
  DebrisExplosion burst;  // the match kind, the default after start-up
  const float* red = g_gemColors[0];
  burst.AddPiece(kBurstAt, red[0], red[1], red[2]);
  ASSERT_EQ(burst.m_pieces.GetSize(), g_debrisPieceCount);

  float t = 0;
  Run(burst, t, 0.06f);
  Frame(&burst);
  Keep("_early");
  const Seen early = Compare();
  Run(burst, t, 0.3f);
  Frame(&burst);
  Keep("_spread");
  const Seen spread = Compare();
  Run(burst, t, 0.8f);
  Frame(&burst);
  Keep("_late");
  const Seen late = Compare();

  // The glow picture takes the gem's colour: the shards read red, not grey.
  ASSERT_GT(early.pixels, 60) << "the burst is hardly visible";
  EXPECT_GT(early.reddish * 10, early.pixels * 7);
  EXPECT_GT(spread.radius, early.radius * 1.3) << "the pieces fly apart";
  // Fainter and smaller as it ages.
  EXPECT_LT(late.change, spread.change * 0.6);

  Run(burst, t, 1.4f);
  EXPECT_EQ(burst.m_alive, 0);
  Frame(&burst);  // its list would have dropped it; drawn anyway, it must not show
  EXPECT_EQ(Compare().pixels, 0) << "dead pieces still show";
}

// At the level camera's distance (6.2) a match burst is a spray of shards
// that each read as a chip of the gem, not as single dots, while they fly.
TEST_F(DebrisDisplayTest, AtTheLevelCameraDistanceTheShardsAreChipsNotDots) {
  Frame(nullptr, 6.2f);
  m_empty = m_shot;
  DebrisExplosion burst;
  const float* blue = g_gemColors[2];
  burst.AddPiece(kBurstAt, blue[0], blue[1], blue[2]);
  float t = 0;
  for (float when : {0.1f, 0.25f}) {
    Run(burst, t, when);
    Frame(&burst, 6.2f);
    Keep(when < 0.2f ? "_level_early" : "_level_spread");
    int covered = 0;
    const int specks = Specks(&covered);
    ASSERT_GT(specks, 0) << "nothing shows at " << when << " s";
    EXPECT_GE(covered, 12 * g_debrisPieceCount / 2) << "at " << when << " s";
    EXPECT_GE(covered / specks, 20) << specks << " specks over " << covered << " pixels at " << when << " s";
  }
}

TEST_F(DebrisDisplayTest, RisingWeaponDebrisClimbsWhileMatchDebrisFalls) {
  struct Case {
    int kind;
    bool rises;
  };
  const Case cases[] = {{1, false}, {5, true}, {6, true}};
  Frame(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    DebrisExplosion start, later;
    for (DebrisExplosion* b : {&start, &later}) {
      b->SetKind(c.kind);
      b->AddPiece(kBurstAt, 0.09f, 1.0f, 0.09f);
    }
    float t0 = 0, t1 = 0;
    Run(start, t0, 0.04f);
    Run(later, t1, 0.3f);
    Frame(&start);
    const Seen a = Compare();
    Frame(&later);
    Keep(("_kind" + std::to_string(c.kind)).c_str());
    const Seen b = Compare();
    ASSERT_GT(a.pixels, 30);
    ASSERT_GT(b.pixels, 10);
    // Up the screen is up in the world at this angle.
    if (c.rises)
      EXPECT_LT(b.meanY, a.meanY - 25);
    else
      EXPECT_GT(b.meanY, a.meanY + 12);
  }
}

}  // namespace
