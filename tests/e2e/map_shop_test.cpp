// The stage map, its towers and the shop of the real program under a private
// X server, driven by real clicks: a new player's "start" opens the map and
// its "play" the first level; a player past stage 1 sees the flash run on
// from stage 2; money buys a life in the shop opened from the map (the
// profile file follows); a player at stage 5 sees the Desert tower rise and
// starts its challenge by clicking it. Profiles are written before the start
// by the game's own profile writer. Leaves screenshots in build/e2e_shots.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ProgramWindow.h"
#include "SavedFields.h"
#include "WindowGrab.h"
#include "frontend/Profile.h"

namespace {

const Spot kStart{134, 178};
const Spot kMapShop{580, 560}, kMapPlay{716, 560};
const Spot kShopBuy{708, 492}, kShopExit{708, 558};
const Spot kQuestionYes{328, 368}, kNoteOk{395, 368};
// The buttons' deep blue, bluer than the map's sea even under a cloud.
bool kButtonBlue(const int* c) { return c[2] > c[0] + 25 && c[2] > c[1] + 25 && c[1] < 175; }
// The red of stage 2's tents, also under a cloud.
bool kTentRed(const int* c) { return c[0] > 150 && c[0] > c[1] + 40 && c[0] > c[2] + 50; }
// Inside the Desert tower's picture (its anchor is its top left corner).
const Spot kDesertTower{59, 440};

// The profile's body as the game writes it.
std::string ProfileBytes(const Profile& p) {
  FILE* f = std::tmpfile();
  if (!f) return std::string();
  std::string out;
  if (p.Write(f)) {
    out.resize(static_cast<size_t>(std::ftell(f)));
    std::rewind(f);
    out.resize(std::fread(&out[0], 1, out.size(), f));
  }
  std::fclose(f);
  return out;
}

// A profile the game wrote, read by the game's reader; false when it does not read.
bool ReadProfile(const std::string& bytes, Profile* p) {
  FILE* f = std::tmpfile();
  if (!f) return false;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  const bool ok = p->Read(f);
  std::fclose(f);
  return ok;
}

// The roads of "ui\map.pts": path i starts at stage i + 1's dot.
std::vector<std::vector<Spot>> MapRoads(const std::string& bytes) {
  std::vector<std::vector<Spot>> roads;
  size_t at = 0;
  auto next = [&](int32_t* v) {
    if (bytes.size() < at + 4) return false;
    std::memcpy(v, bytes.data() + at, 4);
    at += 4;
    return true;
  };
  int32_t n = 0;
  if (!next(&n)) return roads;
  for (int i = 0; i < n; ++i) {
    int32_t attribute, count;
    if (!next(&attribute) || !next(&count) || count < 0 || count > 10000) break;
    std::vector<Spot> road;
    for (int k = 0; k < count; ++k) {
      int32_t xb, yb;
      if (!next(&xb) || !next(&yb)) return roads;
      float x, y;
      std::memcpy(&x, &xb, 4);
      std::memcpy(&y, &yb, 4);
      road.push_back(Spot{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))});
    }
    roads.push_back(road);
  }
  return roads;
}

class MapShopTest : public ProgramWindowTest {
 protected:
  // Starts the program for Ann with her profile and waits for the main menu.
  void StartWith(const Profile& profile) {
    m_folder.Write("_save/players.cfg", "Ann\n");
    m_folder.Write("_save/game.cfg", "Ann\n");
    m_folder.Write("_save/Ann.pla", ProfileBytes(profile));
    Launch();
    PassSplashToMenu();
  }
  // The map picture: the menu's panel gone, the eastern sea and the green
  // land north of the lake. The drifting clouds pale what they cover by up to
  // half, so each test keeps to the colour's direction, not its strength.
  bool ShowsMap(double seconds = 10) {
    return WaitForColour(40, 330, [](const int* c) { return !(c[2] > c[0] + 20 && c[2] > c[1] + 20); }, seconds) &&
           WaitForColour(760, 420, [](const int* c) { return c[2] > c[0] + 10; }, seconds) &&
           WaitForColour(330, 300, [](const int* c) { return c[0] > 100 && c[1] > c[2] + 15; }, seconds);
  }
  // "start" on the main menu until the map shows. On a loaded machine the
  // splash's last page may still be fading over the menu, and a click then
  // only ends the splash.
  bool StartToMap() {
    for (int attempt = 0; attempt < 3; ++attempt) {
      Click(kStart);
      if (ShowsMap(8)) return true;
      Shot("map_not_shown_" + std::to_string(attempt) + ".png");
    }
    return false;
  }

  // Pixels of a rectangle of the 800 x 600 screen for which `pred` holds.
  int CountPixels(const WindowPicture& pic, int x0, int y0, int x1, int y1, std::function<bool(const int*)> pred) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const Spot p = ToWindow(Spot{x, y});
        int c[3];
        if (pic.At(p.x, p.y, c) && pred(c)) ++n;
      }
    return n;
  }
  // Waits until Ann's saved profile reads back and `pred` holds on it.
  bool WaitForProfile(std::function<bool(const Profile&)> pred, double seconds, Profile* p) {
    for (int i = 0; i < seconds * 10; ++i) {
      if (ReadProfile(m_folder.Read("_save/Ann.pla"), p) && pred(*p)) return true;
      usleep(100000);
    }
    return false;
  }
  // Pictures of the window for `seconds`, as fast as they come, each handed
  // to `look` (a picture is large: the callers keep what they need of it).
  void Watch(double seconds, std::function<void(const WindowPicture&)> look) {
    const int n = static_cast<int>(seconds * 25);
    for (int i = 0; i < n; ++i) {
      look(GrabWindow(m_display.X(), m_window));
      usleep(40000);
    }
  }
};

// The colour sums and warmth (red over blue) of every road point, one
// picture after another.
struct RoadSamples {
  std::vector<std::vector<std::vector<int>>> bright, warm;  // [road][point][picture]
  void Add(const WindowPicture& pic, const std::vector<std::vector<Spot>>& roads) {
    bright.resize(roads.size());
    warm.resize(roads.size());
    for (size_t r = 0; r < roads.size(); ++r) {
      bright[r].resize(roads[r].size());
      warm[r].resize(roads[r].size());
      for (size_t i = 0; i < roads[r].size(); ++i) {
        int c[3] = {0, 0, 0};
        pic.At(roads[r][i].x, roads[r][i].y, c);
        bright[r][i].push_back(c[0] + c[1] + c[2]);
        warm[r][i].push_back(c[0] - c[2]);
      }
    }
  }
};

int Median(std::vector<int> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// When each point of the roads first glows with the flash: the picture's
// index, or -1. A glow is a warm spike over the point's usual colour (its
// median over the pictures), which the slow white clouds never make.
std::vector<std::vector<int>> FirstGlows(const RoadSamples& samples) {
  std::vector<std::vector<int>> first(samples.bright.size());
  for (size_t r = 0; r < samples.bright.size(); ++r) {
    for (size_t i = 0; i < samples.bright[r].size(); ++i) {
      const std::vector<int>& bright = samples.bright[r][i];
      const std::vector<int>& warm = samples.warm[r][i];
      const int usualBright = Median(bright), usualWarm = Median(warm);
      int at = -1;
      for (size_t k = 0; k < bright.size() && at < 0; ++k)
        if (bright[k] - usualBright > 120 && warm[k] - usualWarm > 30) at = static_cast<int>(k);
      first[r].push_back(at);
    }
  }
  return first;
}

// A first start: the name typed, "start" opens the map of a new game at
// stage 1 (no shop yet, no stage picture), and its "play" starts level 1-1.
TEST_F(MapShopTest, ANewPlayersStartOpensTheMapWhosePlayStartsLevelOne) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  usleep(1500000);
  Click(Spot{700, 560});
  // The first player's screen: its indigo panel at the top.
  ASSERT_TRUE(WaitForColour(400, 100, [](const int* c) { return c[2] > c[0] + 20 && c[2] > c[1] + 15 && c[1] < 120; },
                            20))
      << "the first player's screen";
  usleep(1000000);
  Type("ADA");
  Key("Return");
  ASSERT_TRUE(WaitForMenu()) << "the main menu";
  EXPECT_EQ(m_folder.Read("_save/players.cfg"), "ADA\n");
  usleep(1000000);
  ASSERT_TRUE(StartToMap()) << "the map";
  usleep(600000);
  Shot("map_new_player.png");
  const WindowPicture map = GrabWindow(m_display.X(), m_window);
  // The start map has no shop button: the map's sea where "Map.ui" has it.
  EXPECT_EQ(CountPixels(map, 530, 548, 630, 552, kButtonBlue), 0) << "a shop button";
  EXPECT_GT(CountPixels(map, 666, 548, 766, 552, kButtonBlue), 100) << "no play button";
  // Stage 2's picture is not there yet: no red tents beside its dot.
  EXPECT_EQ(CountPixels(map, 260, 420, 330, 468, kTentRed), 0);
  Click(kMapPlay);
  EXPECT_TRUE(WaitForLog("Player ADA had STARTED the game from LEVEL 1-1  (MONEY=$0 , SCORE=0)", 10)) << Log();
  CloseAndExpectCleanExit();
}

// Ann has finished stage 1 (a profile from an earlier run): "start" opens the
// map at stage 2, whose picture stands, and the flash runs from stage 2's dot
// along every later road in order, while the road to stage 2 stays dark.
TEST_F(MapShopTest, APlayerPastStageOneSeesTheFlashRunOnFromStageTwo) {
  Profile p;
  p.SetDefaults();
  p.m_reachedStage = 2;
  ASSERT_NO_FATAL_FAILURE(StartWith(p));
  const std::vector<std::vector<Spot>> roads = MapRoads(m_folder.Read("ui/map.pts"));
  ASSERT_EQ(roads.size(), 15u);
  // Watched from the click on, as the flash starts with the map.
  RoadSamples samples;
  for (int attempt = 0; attempt < 3; ++attempt) {
    samples = RoadSamples();
    Click(kStart);
    Watch(6.0, [&](const WindowPicture& pic) { samples.Add(pic, roads); });
    if (ShowsMap(1)) break;
    Shot("map_stage_two_not_shown_" + std::to_string(attempt) + ".png");
  }
  ASSERT_TRUE(ShowsMap(1)) << Log();
  Shot("map_stage_two.png");
  EXPECT_GT(CountPixels(GrabWindow(m_display.X(), m_window), 260, 420, 330, 468,
                        kTentRed),
            50)
      << "stage 2's picture";

  const std::vector<std::vector<int>> first = FirstGlows(samples);
  const Spot dot2 = roads[1][0];
  for (size_t i = 0; i < roads[0].size(); ++i) {
    // Stage 2's own pulse reaches a little way down the road that led there.
    if (std::hypot(roads[0][i].x - dot2.x, roads[0][i].y - dot2.y) < 60) continue;
    EXPECT_EQ(first[0][i], -1) << "the road to stage 2 flashed at its point " << i;
  }
  // Every later road flashes, each after the roads before it: of the points
  // two roads or more apart, nearly all pairs glow in road order.
  int glowing = 0, points = 0, inOrder = 0, pairs = 0;
  for (size_t r = 1; r < first.size(); ++r) {
    for (int f : first[r]) glowing += f >= 0;
    points += static_cast<int>(first[r].size());
    for (size_t q = r + 2; q < first.size(); ++q)
      for (int a : first[r])
        for (int b : first[q]) {
          if (a < 0 || b < 0) continue;
          ++pairs;
          inOrder += a <= b;
        }
  }
  // A slow machine catches fewer glows, but every part of the way shows some.
  EXPECT_GT(glowing * 5, points) << glowing << " of " << points << " points glowed";
  for (size_t r = 1; r + 2 < first.size(); r += 3) {
    int seen = 0;
    for (size_t q = r; q < r + 3; ++q)
      for (int f : first[q]) seen += f >= 0;
    EXPECT_GT(seen, 0) << "roads " << r << " to " << r + 2 << " never glowed";
  }
  ASSERT_GT(pairs, 0);
  EXPECT_GT(inOrder * 100, pairs * 95) << inOrder << " of " << pairs << " pairs in road order";
  CloseAndExpectCleanExit();
}

// Money from earlier games buys a life in the shop the map opens: the first
// cell, "buy", "yes"; the profile file follows and the panel shows the lives.
TEST_F(MapShopTest, MoneyBuysALifeInTheShopOpenedFromTheMap) {
  Profile p;
  p.SetDefaults();
  p.m_money = 30000;
  ASSERT_EQ(p.m_shopItems[0].m_type, IT_LIFE);
  const int price = p.m_shopItems[0].m_price;
  ASSERT_NO_FATAL_FAILURE(StartWith(p));
  ASSERT_TRUE(StartToMap()) << "the map";
  Click(kMapShop);
  ASSERT_TRUE(WaitForLog("SHOP ENTERED (MONEY=$30000,  LIVES=3)", 10)) << Log();
  usleep(1000000);
  Shot("map_shop_entered.png");
  // The offer's first cell, the life upgrade: its panel names it.
  Click(Spot{390, 256});
  Shot("map_shop_life_picked.png");
  Click(kShopBuy);
  Shot("map_shop_question.png");
  Click(kQuestionYes);
  Profile saved;
  EXPECT_TRUE(WaitForProfile([](const Profile& q) { return q.m_initialLives == 4; }, 10, &saved))
      << "initial lives " << saved.m_initialLives << ", money " << saved.m_money;
  EXPECT_EQ(saved.m_money, 30000 - price);
  ASSERT_GT(saved.m_shopItems.GetSize(), 0);
  EXPECT_EQ(saved.m_shopItems[0].m_type, IT_LIFE);
  EXPECT_EQ(saved.m_shopItems[0].m_subType, 5) << "the next life upgrade";
  EXPECT_EQ(saved.m_shopItems[0].m_price, price + 7000);
  EXPECT_TRUE(WaitForLog("PURCHASE ITEM: Life Upgrade 4 for $25000 (MONEY LEFT  $5000)", 5)) << Log();
  Shot("map_shop_bought.png");
  // The owned list's first row, then a closed skin at the strip's far end.
  MoveTo(Spot{190, 260});
  Shot("map_shop_owned_item.png");
  // The strip's right arrow held for a while: the closed skins come in.
  Mouse(Spot{770, 256}, " sleep 0.15 mousedown 1 sleep 1.5 mouseup 1 sleep 0.2");
  MoveTo(Spot{680, 256});
  Shot("map_shop_closed_item.png");
  Click(kShopExit);
  EXPECT_TRUE(ShowsMap()) << "back on the map";
  Shot("map_shop_back_on_map.png");
  CloseAndExpectCleanExit();
}

// Ann reached stage 5 but the Desert tower was never found (the program
// closed during its rise): the map raises it, announces it, stores it, and a
// click on it starts its challenge, whose chain rolls.
TEST_F(MapShopTest, StageFiveRaisesTheDesertTowerWhoseClickStartsItsChallenge) {
  Profile p;
  p.SetDefaults();
  p.m_reachedStage = 5;
  ASSERT_NO_FATAL_FAILURE(StartWith(p));
  ASSERT_TRUE(StartToMap()) << "the map";
  const WindowPicture riseStart = GrabWindow(m_display.X(), m_window);
  usleep(1000000);
  Shot("map_tower_rising.png");
  // While it rises (3 s from the map's first picture) "play" and "shop" are
  // away; "back" stays.
  EXPECT_EQ(CountPixels(riseStart, 530, 548, 766, 552, kButtonBlue), 0) << "play or shop during the rise";
  EXPECT_GT(CountPixels(riseStart, 34, 548, 134, 552, kButtonBlue), 100) << "no back button";
  Profile saved;
  ASSERT_TRUE(WaitForProfile([](const Profile& q) { return q.m_towerFound[0] == 1; }, 10, &saved))
      << "the tower is stored once risen";
  EXPECT_EQ(saved.m_towerFound[1], 0);
  usleep(500000);
  Shot("map_tower_found.png");
  const WindowPicture found = GrabWindow(m_display.X(), m_window);
  // The rise fades the tower in: from its first faint picture to the risen
  // tower much of its rectangle changes (about a third where it stands).
  int changed = 0;
  for (int y = 381; y < 480; ++y)
    for (int x = 27; x < 91; ++x) {
      int a[3], b[3];
      const Spot q = ToWindow(Spot{x, y});
      if (riseStart.At(q.x, q.y, a) && found.At(q.x, q.y, b) &&
          std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 80)
        ++changed;
    }
  EXPECT_GT(changed, 64 * 99 / 6) << "the tower did not fade in";
  // The announcement: the question box over the map's middle.
  EXPECT_GT(CountPixels(found, 300, 250, 500, 350, [](const int* c) { return c[2] > c[0] + 30; }), 2000)
      << "no announcement";
  Click(kNoteOk);
  usleep(800000);
  Shot("map_tower_standing.png");
  EXPECT_GT(CountPixels(GrabWindow(m_display.X(), m_window), 666, 548, 766, 552, kButtonBlue), 100)
      << "play is back after the rise";
  Click(kDesertTower);
  ASSERT_TRUE(WaitForLog("Player Ann START CHALLENGE 0 from LEVEL ", 20)) << Log();
  // Every level start writes the saved game: the first tower is level 108.
  EXPECT_TRUE(WaitForFile(m_folder.Join("_save/Ann.sav"), 10,
                          [](const std::string& b) {
                            int32_t level = 0;
                            const size_t at = SavedFieldOffset("level");
                            if (b.size() >= at + 4) std::memcpy(&level, b.data() + at, 4);
                            return level == 108;
                          },
                          nullptr));
  usleep(2500000);  // past the camera's flight in
  const WindowPicture before = GrabWindow(m_display.X(), m_window);
  usleep(1000000);
  const WindowPicture after = GrabWindow(m_display.X(), m_window);
  Shot("map_tower_challenge.png");
  int moved = 0;
  for (int y = 60; y < 560; y += 4)
    for (int x = 0; x < 800; x += 4) {
      int a[3], b[3];
      const Spot q = ToWindow(Spot{x, y});
      if (before.At(q.x, q.y, a) && after.At(q.x, q.y, b) &&
          std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60)
        ++moved;
    }
  EXPECT_GT(moved, 50) << "nothing moved in the challenge";
  CloseAndExpectCleanExit();
}

}  // namespace
