// The real game, started from its own folder on the X server named by
// DISPLAY, played by a script through its window: the clicks and keys of a
// person, and a scripted player that reads the chain from the game's own
// state. "play_mode.txt" beside the program names the scene (first line) and
// the folder for screenshots (second line); "play_report.txt" beside it gets
// what was seen, a "FAIL ..." line at the first thing that went wrong, and
// "DONE" when the scene went through. The end-to-end test
// (tests/e2e/scripted_play_test.cpp) copies this program into a copy of the
// game folder and runs it.
//
// Scenes:
//   first-level  a first start: the name typed on the first player's screen,
//                "start", the stage map's "play", level 1 won, its statistics
//                panel, "play", level 2 rolling in.
//   save-last    the game's own level start of level 105 for the player of
//                game.cfg at the lowest difficulty offset, which writes the
//                saved game, then back to the main menu and out.
//   last-level   the main menu's "start", "Continue" of the saved game, level
//                105 won, the panel's "play", the congratulations.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "ProgramDriver.h"
#include "WindowPlayer.h"
#include "engine/framework/GameRandom.h"
#include "engine/fx/RandFloat.h"
#include "engine/render/DX8Engine.h"
#include "engine/ui/UiManager.h"
#include "frontend/Splash.h"
#include "game/app/GameApp.h"
#include "game/app/GameState.h"
#include "game/chain/Gem.h"
#include "game/flow/LevelFlow.h"
#include "game/session/GameSession.h"
#include "platform/FileSystem.h"
#include "platform/VirtualKeys.h"

namespace {

const char kCaption[] = "Quorvish  by Harnskel Entertainment";
const int kSecond = 60;  // frames

// The game's decisions (colours, bonuses) from a fixed seed, so every run
// deals the same chain.
std::mt19937 g_decisions(2103u);
int FixedRand() { return static_cast<int>(g_decisions() & 0x7FFF); }

// Every random stream back to its start, just before the click that starts
// a level: the splash runs on the wall clock, so the menus' particles have
// drawn a different number of times in every run.
void Reseed() {
  g_decisions.seed(2103u);
  std::srand(2103u);
  SetRandFloatState(0x2103u);
}

bool OnScreen(const char* file) { return std::strcmp(g_uiManager.m_currentFile.c_str(), file) == 0; }

std::string g_shots;
std::string ShotFile(const char* name) { return g_shots + "/" + name; }

// The splash sent to its end by a click, and the screen after it up (the
// first player's screen stands in front of the splash's last page).
bool PastSplash(ProgramDriver& p, const char* screen) {
  if (!p.Frames(kSecond / 2) || !p.ClickAt(700, 560)) return false;
  const bool menu = std::string(screen) == "ui\\MainMenu.ui";
  if (!p.FramesUntil([&] { return (!menu || !g_splash.m_active) && OnScreen(screen); }, 20 * kSecond))
    return p.Fail(std::string("no ") + screen + " after the splash");
  return p.Frames(kSecond);
}

bool ToMainMenu(ProgramDriver& p) {
  return PastSplash(p, "ui\\MainMenu.ui") && g_session.m_gameState == GS_MAIN_MENU;
}

// Plays the running level through the window until it is won; a picture of
// the play at `midShot` frames. With `retry` a lost life is no failure.
bool WinLevel(ProgramDriver& p, WindowPlayer& player, float maxSeconds, const char* midShot, bool retry = false) {
  GameSession& s = g_session;
  const int level = s.m_level;
  LevelOutcome out;
  int frames = 0;
  bool shotTaken = midShot == nullptr;
  for (; frames < static_cast<int>(maxSeconds * kSecond) && !out.won && !out.lost; ++frames) {
    if (!player.Frame()) return false;
    out.won = s.m_levelComplete != 0;
    out.lost = s.m_lifeLostShown || s.m_gameOver;
    // Progress, for a run cut short by its time limit.
    if (frames % (10 * kSecond) == 0)
      p.Note("PLAYING level " + std::to_string(level) + " frame " + std::to_string(frames) + " score " +
             std::to_string(s.m_levelScore) + " in " + std::to_string(static_cast<int>(p.FrameSeconds())) + " s");
    if (!shotTaken && frames >= 6 * kSecond) {
      if (!p.Shot(ShotFile(midShot))) return false;
      shotTaken = true;
    }
  }
  p.Note("LEVEL " + std::to_string(level) + (out.won ? " WON" : out.lost ? " LOST" : " UNFINISHED") + " frames " +
         std::to_string(frames) + " shots " + std::to_string(player.shots) + " swaps " + std::to_string(player.swaps) +
         " clock " + std::to_string(static_cast<int>(s.m_levelTime)) + " score " + std::to_string(s.m_levelScore) +
         " of " + std::to_string(s.m_targetScore) + " closest " + std::to_string(static_cast<int>(s.m_maxDangerPercent)));
  if (!out.won && !(retry && s.m_lifeLostShown)) return p.Fail("level " + std::to_string(level) + " not won");
  return true;
}

bool White(const int* c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; }
bool Dark(const int* c) { return c[0] < 70 && c[1] < 70 && c[2] < 80; }

// The statistics panel after a won level: its count-up run through, then
// its "play".
bool StatsPanelPlay(ProgramDriver& p, const char* shot) {
  if (!p.FramesUntil([] { return OnScreen("ui\\Stats.ui"); }, kSecond)) return p.Fail("no statistics panel");
  if (!p.Frames(5 * kSecond / 2) || !p.Shot(ShotFile(shot))) return false;
  // "Level Complete!" in white across the panel's title bar.
  const int title = p.Hand().CountPixels(250, 75, 550, 110, White);
  p.Note("STATS " + std::string(g_uiManager.m_currentFile.c_str()) + " level " + std::to_string(g_session.m_level) +
         " title " + std::to_string(title) + " stars " + std::to_string(g_session.m_halfStars) + " shown " +
         std::to_string(g_session.m_shownLevelScore) + " score " + std::to_string(g_session.m_levelScore));
  return p.ClickWidget("play");
}

bool FirstLevel(ProgramDriver& p, DX8Engine& engine) {
  if (!PastSplash(p, "ui\\PlayerCreateFirst.ui")) return false;
  for (const char* key : {"a", "n", "n"})
    if (!p.TypeKey(key, key[0] - 'a' + 'A')) return false;
  const char* typed = g_uiManager.GetInputText("playerName");
  p.Note(std::string("TYPED ") + (typed ? typed : "<none>"));
  if (!p.TypeKey("Return", VK_RETURN)) return false;
  if (!p.FramesUntil([] { return OnScreen("ui\\MainMenu.ui"); }, 5 * kSecond)) return p.Fail("no main menu after the name");
  p.Note(std::string("PLAYER ") + g_session.m_playerName.c_str());
  if (!p.Frames(kSecond) || !p.ClickWidget("start")) return false;
  if (!p.FramesUntil([] { return g_session.m_gameState == GS_STAGE_MAP; }, 5 * kSecond)) return p.Fail("no stage map");
  if (!p.Frames(kSecond) || !p.ClickWidget("play", Reseed)) return false;
  if (!p.FramesUntil([] { return g_session.m_gameState == GS_LEVEL && g_session.m_level == 1; }, 5 * kSecond))
    return p.Fail("level 1 did not start");
  p.Note("LEVEL 1 STARTED stage " + std::to_string(g_session.m_stage) + "-" + std::to_string(g_session.m_levelInStage));

  WindowPlayer player(p, &engine);
  if (!WinLevel(p, player, 300.0f, "e2e_play_level1.png")) return false;
  if (!StatsPanelPlay(p, "e2e_play_stats.png")) return false;
  if (!p.FramesUntil([] { return g_session.m_gameState == GS_LEVEL && g_session.m_level == 2 && !g_session.m_paused; },
                     5 * kSecond))
    return p.Fail("level 2 did not start");
  // The next chain rolls in through the opening gate.
  if (!p.Frames(3 * kSecond) || !p.Shot(ShotFile("e2e_play_level2.png"))) return false;
  p.Note("LEVEL 2 STARTED stage " + std::to_string(g_session.m_stage) + "-" + std::to_string(g_session.m_levelInStage) +
         " chain " + std::to_string(g_chain.size()) + " progress " +
         std::to_string(static_cast<int>(g_session.m_progressPercent)));
  return true;
}

bool SaveLast(ProgramDriver& p) {
  if (!ToMainMenu(p)) return false;
  GameSession& s = g_session;
  // As the stage map's "play" starts a new game, but at the last level.
  s.m_mapNode = 14;
  s.m_level = kStageLevelCount;
  g_gameApp.LoadLevel();
  s.ResetLevelCounters();
  // As after four lives lost in a row: the level starts at its easiest, so
  // the win does not hang on how lucky the chain is dealt.
  s.m_difficulty = -4;
  Reseed();
  g_gameApp.BeginLevel();
  p.Note("SAVED level " + std::to_string(s.m_level) + " stage " + std::to_string(s.m_stage) + "-" +
         std::to_string(s.m_levelInStage) + " lives " + std::to_string(s.m_lives));
  GoToMainMenu();
  return p.Frames(kSecond);
}

bool LastLevel(ProgramDriver& p, DX8Engine& engine) {
  if (!ToMainMenu(p) || !p.ClickWidget("start")) return false;
  if (!p.FramesUntil([] { return g_uiManager.Find("yes") != nullptr; }, 5 * kSecond)) return p.Fail("no continue question");
  if (!p.Shot(ShotFile("e2e_play_continue.png")) || !p.ClickWidget("yes", Reseed)) return false;
  if (!p.FramesUntil([] { return g_session.m_gameState == GS_LEVEL && g_session.m_level == kStageLevelCount; },
                     5 * kSecond))
    return p.Fail("the saved game did not continue");
  p.Note("LEVEL 105 CONTINUED stage " + std::to_string(g_session.m_stage) + "-" +
         std::to_string(g_session.m_levelInStage) + " target " + std::to_string(g_session.m_targetScore));

  // The last level is no level for a leisurely pace: every ball goes as
  // soon as the creature has reloaded.
  WindowPlayer player(p, &engine);
  player.shotInterval = 0.0f;
  // A lost life is played again from the lose-life panel's "play", as a
  // person would, on an easier chain each time; the lives left allow three.
  if (!WinLevel(p, player, 600.0f, "e2e_play_level105.png", true)) return false;
  for (int again = 0; again < 3 && g_session.m_lifeLostShown; ++again) {
    if (!p.Frames(kSecond) || !p.ClickWidget("play")) return false;
    if (!p.FramesUntil([] { return !g_session.m_paused; }, 5 * kSecond)) return p.Fail("the level did not restart");
    if (!WinLevel(p, player, 600.0f, nullptr, again < 2)) return false;
  }
  if (!g_session.m_levelComplete) return p.Fail("level 105 not won");
  if (!StatsPanelPlay(p, "e2e_play_stats105.png")) return false;
  if (!p.FramesUntil([] { return g_session.m_gameState == GS_CONGRATULATIONS; }, 5 * kSecond))
    return p.Fail("no congratulations");
  // The lines fade in over the first second and stand for seven.
  if (!p.Frames(2 * kSecond)) return false;
  const int lines = p.Hand().CountPixels(100, 180, 700, 300, White);
  // Below the lines the dark backdrop, fireworks bursting over it; the
  // credits start below the screen.
  const int dark = p.Hand().CountPixels(100, 330, 700, 560, Dark);
  p.Note("CONGRATULATIONS " + std::string(g_uiManager.m_currentFile.c_str()) + " white " + std::to_string(lines) +
         " dark " + std::to_string(dark) + " of " + std::to_string(600 * 230) + " score " +
         std::to_string(g_session.m_totalScore) + " player " + g_session.m_playerName.c_str());
  return p.Shot(ShotFile("e2e_play_congratulations.png"));
}

}  // namespace

int main() {
  SetCurrentFolder(GetProgramFolder().c_str());
  std::ifstream modeFile("play_mode.txt");
  std::string scene;
  std::getline(modeFile, scene);
  std::getline(modeFile, g_shots);
  if (g_shots.empty()) g_shots = ".";
  FILE* report = std::fopen("play_report.txt", "w");
  ProgramDriver p(report);

  DX8Engine engine;  // lives until the run is over
  g_gameApp.Create(kCaption, &engine);
  // From the start-up on: it deals the creature's first balls.
  SetGameRandHook(&FixedRand);
  bool ok = p.Start(kCaption);
  if (ok) {
    std::srand(2103u);
    if (scene == "first-level")
      ok = FirstLevel(p, engine);
    else if (scene == "save-last")
      ok = SaveLast(p);
    else if (scene == "last-level")
      ok = LastLevel(p, engine);
    else
      ok = p.Fail("no scene \"" + scene + "\"");
  }
  const int code = p.Finish();
  p.Note("EXIT " + std::to_string(code) + " frames " + std::to_string(p.FrameCount()) + " in " +
         std::to_string(static_cast<int>(p.FrameSeconds())) + " s, pointer waits " +
         std::to_string(static_cast<int>(p.InputSeconds())) + " s");
  if (ok && code == 0) p.Note("DONE");
  if (report) std::fclose(report);
  return ok && code == 0 ? 0 : 1;
}
