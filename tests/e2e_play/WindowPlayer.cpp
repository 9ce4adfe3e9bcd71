/*
 * Plays the game by turning the choices of ScriptedPlayer into pointer moves and clicks sent
 * through ProgramDriver. Frame decides, swaps if asked, aims, runs one program frame and then
 * shoots if the shot is still allowed. PlayLevel repeats it and reads the outcome from g_session.
 */
#include "WindowPlayer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "ProgramDriver.h"
#include "engine/render/Engine.h"
#include "engine/ui/UiManager.h"
#include "game/app/GameApp.h"
#include "game/app/GameState.h"
#include "game/chain/Gem.h"
#include "game/session/GameSession.h"
#include "game/shooter/Shooter.h"

bool WindowPlayer::Click(int button) { return m_program.Press(button, true) && m_program.Press(button, false); }

bool WindowPlayer::Frame() {
  ScriptedPlayer& p = m_choice;
  GameSession& s = g_session;
  bool fire = false, swap = false;
  if (!s.m_paused && !g_chain.empty()) fire = p.Choose(&swap);
  if (swap) {
    // The next ball does better: a right click swaps them.
    if (!Click(3)) return false;
    ++swaps;
  }
  // The pointer where the aim shows, kept on the screen.
  float screen[2];
  m_choice.m_real->ProjectToScreen(p.m_aim, screen);
  // Rounded to the nearest pixel, then held on the screen: an aim at 812.3 puts the pointer at
  // 799.
  const int x = std::clamp(static_cast<int>(screen[0] + 0.5f), 0, 799);
  const int y = std::clamp(static_cast<int>(screen[1] + 0.5f), 0, 599);
  if (!m_program.PointAt(x, y) || !m_program.Frame()) return false;

  const float dt = ProgramDriver::kFrameTime;
  // Observe stands first so that it runs every frame; behind a false fire it would be skipped.
  fire = p.Observe(dt) && fire;
  p.m_sinceShot += dt;
  // A click on the top bar's menu button would open the in-game menu.
  UiElement* menu = g_uiManager.Find("menu");
  const bool overMenu = menu && !menu->m_hidden && menu->Contains(x, y);
  // Tested after the frame has run, since that frame may have paused the game or ended the level
  // since the choice was made.
  if (fire && !overMenu && g_shooter.m_reloadTimer <= 0.0f && !s.m_paused && p.m_sinceShot >= shotInterval &&
      s.m_gameState == GS_LEVEL) {
    if (!Click(1)) return false;
    p.Fired();
    ++shots;
  }
  return true;
}

bool WindowPlayer::PlayLevel(float maxSeconds, LevelOutcome* out) {
  GameSession& s = g_session;
  const int startShots = shots;
  // The limit is in game time, 60 frames to the second, however long they take to draw.
  const int frames = static_cast<int>(maxSeconds / ProgramDriver::kFrameTime);
  *out = LevelOutcome{};
  for (int f = 0; f < frames && !out->won && !out->lost; ++f) {
    if (!Frame()) break;
    ++out->frames;
    out->won = s.m_levelComplete != 0;
    out->lost = s.m_lifeLostShown || s.m_gameOver || s.m_gameState == GS_CHALLENGE_RESULTS;
  }
  out->levelTime = s.m_levelTime;
  out->maxDanger = s.m_maxDangerPercent;
  // The shots member keeps adding up over levels, so the outcome gets the difference: 12 before
  // and 40 after makes 28.
  out->shots = shots - startShots;
  return out->won;
}
