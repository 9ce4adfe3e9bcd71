// The in-level overlay drawn on the recording engine: every string is read
// back from its glyphs (the fonts here give font i glyphs 8 + i pixels wide,
// so each string also tells its font) with its position and colour, and the
// pictures by the textures bound before each sprite.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "support/Harness.h"
#include "support/RecordingMesh.h"
#include "support/RecordingSprites.h"
#include "engine/framework/TimedMessageList.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TextDraw.h"
#include "frontend/Records.h"
#include "game/app/GameApp.h"
#include "game/app/GameState.h"
#include "game/app/LevelFrame.h"
#include "game/hud/OverlayState.h"
#include "game/session/GameSession.h"

namespace {

// Runs the game's 2D drawing on an engine that records its calls, then rebuilds the strings and
// pictures from that record to check place, size, font and colour. The fixture fills the global
// session, records, fonts and pictures with known values; a test changes what it needs and calls
// Draw, which empties the record first. Texts and Drawn walk the calls in order and carry the last
// colour or bound texture forward. TearDown has to clear the globals again before the fonts and
// the engine behind them go. A second fixture adds a finished level for the level-complete panel.
const int kFonts = 7;
// Holds the 96 glyphs in one row even for the widest font, 96 * 14 = 1344. Texts multiplies by it
// to turn a texture coordinate back into pixels.
const int kFontTextureWidth = 2048;

// Character 32 + i sits at x = i * w. The equal widths make this reversible: Texts divides the
// position by the width to get the character.
FontGlyphTable Glyphs(int w) {
  FontGlyphTable t;
  t.Clear();
  t.first = 32;
  t.count = 96;
  for (int i = 0; i < t.count; ++i) {
    t.x[i] = static_cast<uint16_t>(i * w);
    t.y[i] = 0;
    t.w[i] = static_cast<uint8_t>(w);
    t.h[i] = 20;
  }
  return t;
}

// One glyph run. The position is that of its first recorded glyph; font stays -1 if the run has no
// glyphs.
struct DrawnText {
  std::string text;
  float x = 0, y = 0;
  int font = -1;
  std::vector<float> colour;  // the last SetColor4f before it
};

// The size is the one drawn on screen, not the picture's own, so a bar cut to a part of its length
// can be measured.
struct DrawnPicture {
  float x, y, w, h;
  std::vector<float> colour;
};

// Starts from level 9, shown as 2 - 4, with three lives and no goals, so a test names just what
// differs. Pictures get a texture each, which is how Drawn tells them apart.
class OverlayTest : public GameRulesTest {
 protected:
  void SetUp() override {
    GameRulesTest::SetUp();
    m_sprites.reset(new RecordingSprites(E()));
    for (int i = 0; i < kFonts; ++i) {
      m_fonts[i].reset(new BitmapFont);
      m_fonts[i]->SetGlyphs(Glyphs(8 + i), kFontTextureWidth, 32);
      // The global table only borrows the font; m_fonts owns it.
      g_fonts[i] = m_fonts[i].get();
    }
    g_records.SetDefaults();
    GameSession& s = g_session;
    s.m_gameState = GS_LEVEL;
    s.m_lives = 3;
    s.m_stage = 2;
    s.m_levelInStage = 4;
    s.m_level = 9;
    // The counter runs one ahead of the chain, so 1 means that no chain is running.
    s.m_chainCount = 1;
    s.m_goals.Clear();
    Picture(g_gameApp.m_topBar, 800, 34);
    Picture(g_gameApp.m_fillBar, 280, 22);
    for (TiledPicture& p : g_starPictures) Picture(p, 48, 48);
    Picture(g_stageProgressSilver, 424, 30);
    Picture(g_stageProgressGold, 416, 18);
    Picture(g_goalCheckPicture, 16, 16);
    // The arrow is a plain texture rather than a tiled picture, so Picture cannot set it up and
    // TearDown clears it separately.
    g_moneyArrow.m_pTexture = E().CreateTexture(nullptr, 24, 40, 4, 0, 0);
    g_moneyArrow.m_nWidth = 24;
    g_moneyArrow.m_nHeight = 40;
  }
  void TearDown() override {
    // The textures belong to the engine that goes with the harness.
    for (TiledPicture* p : m_pictures) p->m_tiles.SetSize(0);
    g_moneyArrow.m_pTexture = nullptr;
    g_messages.m_messages.SetSize(0);
    // The globals must let go of the fonts here, because m_fonts frees them when the fixture is
    // destroyed.
    for (Font*& f : g_fonts) f = nullptr;
    SetCurrentFont(nullptr);
    // The sprite recorder was built on the harness's engine, so it goes before the base TearDown.
    m_sprites.reset();
    GameRulesTest::TearDown();
  }

  // One tile over the whole picture, a texture of its own.
  void Picture(TiledPicture& p, int w, int h) {
    // These pictures are globals, and Add appends; a tile left from before would stay first, and
    // the first tile is the one Drawn looks for.
    p.m_tiles.SetSize(0);
    PictureTile t;
    t.texture = E().CreateTexture(nullptr, w, h, 4, 0, 0);
    t.x = t.y = 0;
    t.w = static_cast<float>(w);
    t.h = static_cast<float>(h);
    p.m_tiles.Add(t);
    p.m_nWidth = w;
    p.m_nHeight = h;
    // Remembered without ownership so that TearDown can empty it; the picture must outlive the
    // fixture.
    m_pictures.push_back(&p);
  }

  // Clearing first means that lookups see just the latest frame, so a test can change the session
  // and draw again.
  void Draw() {
    E().Clear();
    g_gameApp.Draw2D();
  }

  // Begin opens a string, End closes it, and glyphs outside a run are ignored. The colour is
  // copied at Begin, so a change in the middle of a run does not show.
  std::vector<DrawnText> Texts() const {
    std::vector<DrawnText> out;
    std::vector<float> colour;
    bool open = false;
    for (const EngineCall& c : m_h_engine().calls) {
      if (c.op == "SetColor4f") colour = c.args;
      if (c.op == "GlyphRun.Begin") {
        out.emplace_back();
        out.back().colour = colour;
        open = true;
      } else if (c.op == "GlyphRun.End") {
        open = false;
      } else if (c.op == "Glyph" && open) {
        DrawnText& t = out.back();
        const int w = static_cast<int>(c.args[2]);
        if (t.text.empty()) {
          t.x = c.args[0];
          t.y = c.args[1];
          // The inverse of Glyphs(8 + i): a glyph 12 pixels wide means font 4.
          t.font = w - 8;
        }
        // For 'x' in font 4 the glyph starts at 88 * 12 = 1056, so the coordinate is 1056 / 2048;
        // times 2048 and divided by 12 it gives 88, and 32 + 88 = 120 is 'x'. Rounding absorbs
        // float error that a plain cast would turn into the character before.
        const int index = static_cast<int>(std::lround(c.args[4] * kFontTextureWidth / w));
        t.text += static_cast<char>(32 + index);
      }
    }
    return out;
  }
  // E() cannot be called on a const fixture, hence the cast; the lookups only read the record.
  const RecordingEngine& m_h_engine() const { return const_cast<OverlayTest*>(this)->E(); }

  // Returns the first match, or null. The pointer leads into a static list that the next Find or
  // Drew replaces, so use it before calling either again; ExpectAt does not disturb it.
  const DrawnText* Find(const std::string& text) const {
    static std::vector<DrawnText> keep;
    keep = Texts();
    for (const DrawnText& t : keep)
      if (t.text == text) return &t;
    return nullptr;
  }
  bool Drew(const std::string& text) const { return Find(text) != nullptr; }
  // Expects `text` at (x, y) (one of its drawings, when it is drawn twice).
  void ExpectAt(const std::string& text, float x, float y, int font = -1) const {
    std::string seen;
    for (const DrawnText& t : Texts()) {
      if (t.text != text) continue;
      // Exact comparison works because the expected positions are whole pixels. A negative font
      // accepts any font.
      if (t.x == x && t.y == y && (font < 0 || t.font == font)) return;
      // Near misses are collected so that a failure tells a misplaced string from one not drawn at
      // all.
      seen += " (" + std::to_string(t.x) + ", " + std::to_string(t.y) + ", font " + std::to_string(t.font) + ")";
    }
    ADD_FAILURE() << '"' << text << "\" not at (" << x << ", " << y << "), font " << font
                  << (seen.empty() ? "; not drawn" : "; drawn at" + seen);
  }

  // Each sprite drawn with the first tile of `p` bound.
  std::vector<DrawnPicture> Drawn(const TiledPicture& p) const {
    std::vector<DrawnPicture> out;
    // A picture without tiles has no texture to look for and yields an empty list.
    const void* tex = p.m_tiles.GetSize() ? p.m_tiles[0].texture : nullptr;
    const void* bound = nullptr;
    std::vector<float> colour;
    for (const EngineCall& c : m_h_engine().calls) {
      if (c.op == "SetColor4f") colour = c.args;
      if (c.op == "Texture.Bind") bound = c.object;
      if (c.op == "DrawSprite" && bound == tex && tex)
        out.push_back({c.args[0], c.args[1], c.args[2], c.args[3], colour});
    }
    return out;
  }

  std::unique_ptr<RecordingSprites> m_sprites;
  std::unique_ptr<BitmapFont> m_fonts[kFonts];
  std::vector<TiledPicture*> m_pictures;
};

// The null check comes first so that a missing string fails here instead of being dereferenced. It
// leaves just this helper; the calling test goes on. Alpha is not compared.
void ExpectColour(const DrawnText* t, float r, float g, float b) {
  ASSERT_NE(t, nullptr);
  ASSERT_GE(t->colour.size(), 3u);
  EXPECT_FLOAT_EQ(t->colour[0], r) << t->text;
  EXPECT_FLOAT_EQ(t->colour[1], g) << t->text;
  EXPECT_FLOAT_EQ(t->colour[2], b) << t->text;
}

TEST_F(OverlayTest, TopBarShowsLivesStageAndScore) {
  g_session.m_shownScore = 1234;
  g_session.m_fillBarShown = 0.5f;
  Draw();
  ExpectAt("x3", 40, 1, 4);
  ExpectAt("2 - 4", 190, 1, 4);
  ExpectColour(Find("x3"), 1, 0.84f, 0);
  ASSERT_EQ(Drawn(g_gameApp.m_topBar).size(), 1u);
  EXPECT_FLOAT_EQ(Drawn(g_gameApp.m_topBar)[0].x, 0);
  const auto fill = Drawn(g_gameApp.m_fillBar);
  ASSERT_EQ(fill.size(), 1u);
  EXPECT_FLOAT_EQ(fill[0].x, 312);
  EXPECT_FLOAT_EQ(fill[0].y, 1);
  EXPECT_FLOAT_EQ(fill[0].w, 140);  // half of 280
  // The score: right-aligned at 695, its digits one pixel closer, groups one apart.
  std::vector<float> digitsX;
  // Lives and stage share the row y = 1, so the x limit is what singles out the score's digits.
  for (const EngineCall& c : E().calls)
    if (c.op == "Glyph" && c.args[1] == 1 && c.args[0] > 600) digitsX.push_back(c.args[0]);
  ASSERT_EQ(digitsX.size(), 4u);
  // Drawn right to left: 4 ends at 695 - 1 (group gap), 3 and 2 one pixel tighter.
  EXPECT_FLOAT_EQ(digitsX[0], 695 - 1 - 12);
  // Font 4 is 12 pixels wide, so digits in a group are 11 apart and the step to the next group is
  // 13. For 1234 the places are 682, 671, 660 and 647.
  EXPECT_FLOAT_EQ(digitsX[1], 695 - 1 - 12 - 11);
  EXPECT_FLOAT_EQ(digitsX[2], 695 - 1 - 12 - 22);
  EXPECT_FLOAT_EQ(digitsX[3], 695 - 1 - 12 - 22 - 13);
}

// The first goal takes the bottom line at 570 and each further one goes 18 higher. The header
// stands 5 above the next free line: after three goals that is 516 - 5 = 511.
TEST_F(OverlayTest, GoalLinesGrowUpwardsFromTheBottom) {
  GameSession& s = g_session;
  s.m_goals.numCombos = 5;
  s.m_goals.maxChain = 4;
  s.m_goals.score = 9000;
  s.m_levelCombos = 5;
  s.m_levelMaxChain = 1;
  // The larger of the stored best chain, 1, and the running one, 4 - 1 = 3, is shown.
  s.m_chainCount = 4;  // a running chain of three counts
  s.m_levelScore = 100;
  Draw();
  ExpectAt("Combos 5 of 5", 590, 570, 6);
  ExpectAt("Max Chain 3 of 4", 590, 552, 6);
  ExpectAt("Level Score 100 of 9000", 590, 534, 6);
  ExpectAt("Bonus Goal:", 590, 511, 4);
  ExpectColour(Find("Combos 5 of 5"), 0.4f, 1, 0.4f);
  ExpectColour(Find("Max Chain 3 of 4"), 1, 0.4f, 0.4f);
  ExpectColour(Find("Bonus Goal:"), 0.9f, 0.9f, 0.9f);
  // The tick only beside the reached goal.
  const auto ticks = Drawn(g_goalCheckPicture);
  ASSERT_EQ(ticks.size(), 1u);
  EXPECT_FLOAT_EQ(ticks[0].x, 572);
  EXPECT_FLOAT_EQ(ticks[0].y, 571);
}

TEST_F(OverlayTest, NoGoalLeavesOnlyTheHeader) {
  Draw();
  // With no goal lines the next free line is the bottom one, so the header is at 570 - 5.
  ExpectAt("Bonus Goal:", 590, 565);
  EXPECT_EQ(Drawn(g_goalCheckPicture).size(), 0u);
}

TEST_F(OverlayTest, ChallengeShowsTheWaveAndNoGoals) {
  g_session.m_challengeMode = 1;
  g_session.m_challengeWave = 7;
  // A goal is set on purpose: without one, a missing goal line would prove nothing.
  g_session.m_goals.numCombos = 3;
  Draw();
  ExpectAt(" -", 40, 1);
  ExpectAt("7", 190, 1);
  EXPECT_FALSE(Drew("x3"));
  EXPECT_FALSE(Drew("Bonus Goal:"));
  EXPECT_FALSE(Drew("Combos 0 of 3"));
}

TEST_F(OverlayTest, ShopHidesGoalsAndRaisesTheScreen) {
  g_session.m_gameState = GS_SHOP;
  g_session.m_goals.numCombos = 3;
  Draw();
  EXPECT_TRUE(Drew("x3"));
  EXPECT_FALSE(Drew("Bonus Goal:"));
  bool raised = false;
  // The frame may set the depth several times; one call with 0.1 is enough.
  for (const EngineCall& c : E().Calls("SetSpriteDepth")) raised = raised || std::fabs(c.args[0] - 0.1f) < 1e-6f;
  EXPECT_TRUE(raised);
}

TEST_F(OverlayTest, EditorDrawsNoPlayOverlay) {
  g_session.m_editorOn = 1;
  // The life-lost panel and a goal are both switched on, so their absence is the editor's doing.
  g_session.m_lifeLostShown = 1;
  g_session.m_goals.numCombos = 3;
  Draw();
  EXPECT_FALSE(Drew("x3"));
  EXPECT_FALSE(Drew("Bonus Goal:"));
  EXPECT_FALSE(Drew("Lives left:  3"));
  EXPECT_EQ(Drawn(g_gameApp.m_topBar).size(), 0u);
  ExpectAt("LEVEL 9", 700, 580, 0);
}

TEST_F(OverlayTest, PausedDimsAndKeyPauseSaysSo) {
  g_session.m_paused = 1;
  g_session.m_keyPaused = 1;
  g_pauseDim = 0.4f;
  Draw();
  const auto sprites = E().Calls("DrawSprite");
  ASSERT_FALSE(sprites.empty());
  // Being the first sprite, the full-screen dimming lies under the overlay drawn after it.
  EXPECT_EQ(sprites[0].args, (std::vector<float>{0, 0, 800, 600, 0, 0, 1, 1}));
  const EngineCall* dim = E().LastBefore("SetColor4f", 0);
  (void)dim;
  bool dimmed = false;
  // g_pauseDim is passed on as the alpha of the dimming colour.
  for (const EngineCall& c : E().Calls("SetColor4f"))
    dimmed = dimmed || c.args == std::vector<float>{0.05f, 0.05f, 0.1f, 0.4f};
  EXPECT_TRUE(dimmed);
  const DrawnText* paused = Find("PAUSED");
  ASSERT_NE(paused, nullptr);
  EXPECT_FLOAT_EQ(paused->y, 200);
  // Six letters of 11 pixels make 66, so the text starts 33 left of the middle, at 367.
  EXPECT_FLOAT_EQ(paused->x, 400 - 6 * 11 / 2);  // font 3 centred
  // TearDown does not reset this global, and later tests expect an undimmed screen.
  g_pauseDim = 0;
}

TEST_F(OverlayTest, OneBatchFlushedOnceThenTheParticles) {
  g_messages.m_messages.Add(String("saved %d"));
  Draw();
  EXPECT_EQ(E().Count("BeginSprites"), 1);
  EXPECT_EQ(E().Count("FlushSprites"), 1);
  ASSERT_FALSE(E().calls.empty());
  // The 2D particles must come after the flush, or the batched sprites would be drawn over them.
  EXPECT_EQ(E().calls.back().op, "RenderEmitters2D");
  ExpectAt("saved %d", 10, 100, 0);  // a message is text, never a format
}

TEST_F(OverlayTest, LoseLifePanelListsTheGoals) {
  GameSession& s = g_session;
  s.m_lifeLostShown = 1;
  s.m_lives = 2;
  s.m_goals.numCombos = 4;
  s.m_goals.time = 90;
  Draw();
  const DrawnText* title = Find("Level 2-4");
  ASSERT_NE(title, nullptr);
  EXPECT_FLOAT_EQ(title->y, 180);
  EXPECT_EQ(title->font, 3);
  ExpectAt("Lives left:  2", 240, 225, 3);
  ExpectAt("Bonus Goal:", 240, 254, 3);
  ExpectAt("Combos: 4", 240, 287, 1);
  // The kinds between combos and time are zero and leave no gap: the lines simply follow 24 pixels
  // apart.
  ExpectAt("Time: 90", 240, 311, 1);
}

TEST_F(OverlayTest, SplitSecondsTable) {
  const struct {
    int total, h, m, s;
  } cases[] = {{3725, 1, 2, 5}, {125, 0, 2, 5}, {0, 0, 0, 0}, {59, 0, 0, 59}, {3600, 1, 0, 0}, {86399, 23, 59, 59}};
  for (const auto& c : cases) {
    int s, m, h;
    // The results come back seconds first. 3725 is 3600 + 2 * 60 + 5, so 1 hour, 2 minutes and 5
    // seconds.
    SplitSeconds(c.total, &s, &m, &h);
    EXPECT_EQ(h, c.h) << c.total;
    EXPECT_EQ(m, c.m) << c.total;
    EXPECT_EQ(s, c.s) << c.total;
  }
}

TEST_F(OverlayTest, GameOverTotalsAndTime) {
  GameSession& s = g_session;
  s.m_gameOver = 1;
  s.m_gameStats[0] = 3725;
  s.m_gameStats[5] = 777;
  s.m_totalScore = 4242;
  // -1 stands for a game that did not enter the main table.
  s.m_newRecordRow = -1;
  Draw();
  const DrawnText* title = Find("Game Over");
  ASSERT_NE(title, nullptr);
  EXPECT_FLOAT_EQ(title->y, 80);
  ExpectAt("Total Time:", 220, 140, 1);
  // Seconds are padded to two digits, minutes are not, and the hours disappear when they are zero,
  // as the second drawing shows with 2:05.
  ExpectAt("1:2:05", 390, 140, 1);
  ExpectColour(Find("1:2:05"), 0.6f, 0.95f, 0.6f);
  ExpectAt("4242", 390, 162);
  ExpectAt("$777", 390, 184);
  ExpectAt("Max Chain:", 220, 272);

  s.m_gameStats[0] = 125;
  Draw();
  ExpectAt("2:05", 390, 140);
}

// Three rows are shown, with the new one in the middle where possible: row 5 starts at 4. The
// start is held between 0 and rows - 3, so row 11 of 12 gives 9, not 10. Without a valid new row
// the last three appear.
TEST_F(OverlayTest, HighScoreExcerptRows) {
  const struct {
    int newRow, rows, first;
  } cases[] = {{0, 12, 0}, {1, 12, 0}, {5, 12, 4}, {11, 12, 9}, {-1, 12, 9}, {10, 12, 9},
               // A short or damaged table never starts above its first row.
               {-1, 2, 0}, {1, 2, 0}, {-9, 12, 9}, {40, 12, 9}};
  for (const auto& c : cases)
    EXPECT_EQ(HighscoreExcerptFirstRow(c.newRow, c.rows), c.first) << c.newRow << " of " << c.rows;

  g_session.m_gameOver = 1;
  // Rows count from 0 but are numbered from 1, so row 11 is drawn as "12.", in the highlight
  // colour.
  g_session.m_newRecordRow = 11;
  g_records.m_highscores[11].SetName("Tess");
  g_records.m_highscores[11].m_score = 12;
  Draw();
  ExpectAt("#", 215, 316);
  ExpectAt("NAME", 255, 316);
  ExpectAt("SCORE", 495, 316);
  ExpectAt("10.", 215, 340);
  ExpectAt("11.", 215, 361);
  ExpectAt("12.", 215, 382);
  ExpectAt("Tess", 255, 382);
  ExpectColour(Find("Tess"), 0.5f, 0.5f, 1);
  ExpectColour(Find("11."), 1, 1, 1);

  // Fewer rows than the excerpt holds: it must stop at the table's end and not number a row 0 or
  // 3.
  g_records.m_highscoreCount = 2;
  g_session.m_newRecordRow = -1;
  Draw();
  EXPECT_TRUE(Drew("1."));
  EXPECT_TRUE(Drew("2."));
  EXPECT_FALSE(Drew("0."));
  EXPECT_FALSE(Drew("3."));
}

// A finished level whose score has already counted up, since the shown and the real score are
// equal. Tests that need the count still running lower the shown score.
class LevelCompletePanelTest : public OverlayTest {
 protected:
  void SetUp() override {
    // Has to run first: it resets the records and picks level 9, whose best time is filled in
    // below.
    OverlayTest::SetUp();
    GameSession& s = g_session;
    s.m_levelComplete = 1;
    s.m_halfStars = 7;
    s.m_levelTime = 40.0f;
    s.m_goalTime = 45;
    s.m_levelScore = s.m_shownLevelScore = 3000;
    s.m_levelMoney = 300;
    s.m_profile.m_money = 1000;
    g_records.m_levels[9].m_bestTimes[0].m_score = 38;
    g_records.m_levels[9].m_bestTimes[0].SetName("Ann");
  }
};

TEST_F(LevelCompletePanelTest, HalfStarsShowFullHalfAndEmpty) {
  Draw();
  std::vector<int> shown;
  // Going through the places from left to right puts the star pictures in screen order. Seven
  // halves make three full stars, one half and one empty, which are pictures 2, 1 and 0.
  for (int k = 0; k < 5; ++k) {
    for (int pic = 0; pic < 3; ++pic)
      for (const DrawnPicture& d : Drawn(g_starPictures[pic]))
        if (d.x == 280 + 50 * k && d.y == 120) shown.push_back(pic);
  }
  EXPECT_EQ(shown, (std::vector<int>{2, 2, 2, 1, 0}));
  const DrawnText* title = Find("Level Complete!");
  ASSERT_NE(title, nullptr);
  EXPECT_FLOAT_EQ(title->y, 80);
  EXPECT_EQ(title->font, 3);
  EXPECT_FLOAT_EQ(title->x, 400 - 11 * 15 / 2);
  ExpectColour(title, 1, 1, 1);
  // The label colour comes back for the columns under it.
  ExpectColour(Find("Combos:"), 0.9f, 0.7f, 0.3f);
}

TEST_F(LevelCompletePanelTest, NumbersTimesAndBonus) {
  Draw();
  ExpectAt("Level Score:", 210, 278, 1);
  ExpectAt("3000", 370, 278, 1);
  ExpectAt("$300", 370, 300);
  ExpectAt("$1000", 370, 322);
  ExpectAt("0:40", 545, 170);
  ExpectAt("0:45", 545, 192);
  // The bonus is 25 for each second under 46, one past the goal of 45: 6 * 25 = 150.
  ExpectAt("$150", 545, 214);
  ExpectAt("0:38", 545, 236);
  EXPECT_FALSE(Drew("(+30% bonus!)"));
  const DrawnText* by = Find("(by Ann)");
  ASSERT_NE(by, nullptr);
  // The line is centred on 465: eight characters of 9 pixels take 72, so it starts at 429.
  EXPECT_FLOAT_EQ(by->x, 465 - 8 * 9 / 2);
  EXPECT_FLOAT_EQ(by->y, 253);
  const DrawnText* stage = Find("Stage Progress:");
  ASSERT_NE(stage, nullptr);
  EXPECT_FLOAT_EQ(stage->x, 400 - 15 * 9 / 2);
}

TEST_F(LevelCompletePanelTest, SlowLongLevelAndFullRating) {
  GameSession& s = g_session;
  // The minutes stop at 99 while the seconds stay as they are, so 101:40 reads 99:40.
  s.m_levelTime = 101 * 60 + 40;
  s.m_halfStars = 10;
  s.m_moneyBonusPercent = 20;
  // Half of the 3000 points, so the level money stands at half of its 300 too.
  s.m_shownLevelScore = 1500;
  Draw();
  ExpectAt("99:40", 545, 170);
  ExpectAt("none", 545, 214);
  ExpectColour(Find("none"), 0.95f, 0.6f, 0.6f);
  // The bonus note and the skin money stand beside their numbers.
  ExpectAt("(+30% bonus!)", 380 + 4 * 9, 278);
  ExpectAt("$150", 370, 300);
  // The skin's 20% is taken from the 150 shown so far, and the note starts 10 pixels after the
  // four characters of "$150".
  ExpectAt("+ $30 (20%)", 380 + 4 * 9, 300);
  // The profile already holds the full 1000; the 150 of level money not yet counted is held back.
  ExpectAt("$850", 370, 322);  // the overall money counts up with the score
}

// The bars are cut, not scaled, to the stage's length. While the fifth dot flashes, the gold one
// reaches just the fourth.
TEST_F(LevelCompletePanelTest, StageBarOfANineLevelStage) {
  GameSession& s = g_session;
  s.m_stage = 13;
  s.m_levelInStage = 5;
  s.m_stageDotDone = 0;  // the fifth dot is still flashing
  Draw();
  const auto silver = Drawn(g_stageProgressSilver);
  ASSERT_EQ(silver.size(), 1u);
  EXPECT_FLOAT_EQ(silver[0].x, 197);
  EXPECT_FLOAT_EQ(silver[0].y, 372);
  EXPECT_FLOAT_EQ(silver[0].w, 421);
  const auto gold = Drawn(g_stageProgressGold);
  ASSERT_EQ(gold.size(), 1u);
  EXPECT_FLOAT_EQ(gold[0].x, 204);
  EXPECT_FLOAT_EQ(gold[0].y, 378);
  EXPECT_FLOAT_EQ(gold[0].w, 169);

  // A saved game's stage out of range still draws inside the tables.
  s.m_stage = 40;
  s.m_levelInStage = 30;
  s.m_stageDotDone = 1;
  Draw();
  ASSERT_EQ(Drawn(g_stageProgressGold).size(), 1u);
  // Stage and level are both held to the last valid ones, so the gold bar is at its full length
  // for nine levels.
  EXPECT_FLOAT_EQ(Drawn(g_stageProgressGold)[0].w, 415);
  s.m_level = 5000;
  Draw();  // no best-time row to read
  EXPECT_FALSE(Drew("(by Ann)"));
}

// The gold bar stays one level behind until the flash is done, and for the first level that leaves
// nothing to draw.
TEST_F(LevelCompletePanelTest, FirstLevelOfAStageHasNoGoldUntilItsDotIsLit) {
  g_session.m_levelInStage = 1;
  g_session.m_stageDotDone = 0;
  Draw();
  EXPECT_EQ(Drawn(g_stageProgressGold).size(), 0u);
  g_session.m_stageDotDone = 1;
  Draw();
  ASSERT_EQ(Drawn(g_stageProgressGold).size(), 1u);
  EXPECT_FLOAT_EQ(Drawn(g_stageProgressGold)[0].w, 35);
}

TEST_F(LevelCompletePanelTest, MoneyArrowPulsesUntilTheCountEnds) {
  GameSession& s = g_session;
  s.m_shownLevelScore = 10;
  g_gameApp.UpdateLevelCompletePanel(0.01f);
  // A step of 0.01 brings the pulse to cos(1) while the shown score is still behind the real one.
  EXPECT_NEAR(g_moneyArrowPulse, std::cos(1.0f), 1e-6f);
  s.m_shownLevelScore = s.m_levelScore;
  g_gameApp.UpdateLevelCompletePanel(0.01f);
  // Once the two scores meet, the pulse rests at 1 whatever time passes, which fixes the arrow's
  // place for the check below.
  EXPECT_FLOAT_EQ(g_moneyArrowPulse, 1.0f);
  Draw();
  bool arrow = false;
  const void* tex = g_moneyArrow.m_pTexture;
  const void* bound = nullptr;
  for (const EngineCall& c : E().calls) {
    // The same pairing of bind and sprite as in Drawn, which takes tiled pictures only.
    if (c.op == "Texture.Bind") bound = c.object;
    if (c.op == "DrawSprite" && bound == tex) {
      arrow = true;
      EXPECT_FLOAT_EQ(c.args[0], 344);
      EXPECT_FLOAT_EQ(c.args[1], 285);
    }
  }
  EXPECT_TRUE(arrow);
}

TEST_F(LevelCompletePanelTest, ShopShinesOnlyWhileASkinIsAffordable) {
  GameSession& s = g_session;
  // The timer is a global, so time left over from another test would shift the bursts.
  g_shopShineTimer = 0;
  ShopItem skin;
  skin.m_type = IT_SKIN;
  skin.m_price = 5000;
  s.m_profile.m_shopItems.Add(skin);
  // The skin costs 5000 and the player has 1000, so even a step longer than the pause between
  // bursts gives none.
  g_gameApp.UpdateLevelCompletePanel(0.2f);
  EXPECT_EQ(H().script.Count("EF_ShopButtonShine_2d"), 0);

  s.m_profile.m_money = 6000;
  g_gameApp.UpdateLevelCompletePanel(0.05f);
  EXPECT_EQ(H().script.Count("EF_ShopButtonShine_2d"), 5);
  EXPECT_FLOAT_EQ(E().m_efCursor2d[0], 370);  // 270 and four steps of 20, moved once more after the last
  EXPECT_FLOAT_EQ(E().m_efCursor2d[1], 451);
  g_gameApp.UpdateLevelCompletePanel(0.05f);  // 0.1 s between bursts
  EXPECT_EQ(H().script.Count("EF_ShopButtonShine_2d"), 5);
  // 0.05 + 0.06 = 0.11 passes the 0.1 pause, so the second burst of five comes now.
  g_gameApp.UpdateLevelCompletePanel(0.06f);
  EXPECT_EQ(H().script.Count("EF_ShopButtonShine_2d"), 10);

  // A closed item no longer counts, though the money would still do. The next step is 0.2, so a
  // pause cannot explain the missing burst.
  s.m_profile.m_shopItems[0].m_closed = 1;
  g_gameApp.UpdateLevelCompletePanel(0.2f);
  EXPECT_EQ(H().script.Count("EF_ShopButtonShine_2d"), 10);
  // The item was added to the global session's profile and is taken out again for the tests that
  // follow.
  s.m_profile.m_shopItems.SetSize(0);
}

}  // namespace
