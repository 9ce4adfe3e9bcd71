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
  bool fire = false;
  if (!s.m_paused && !g_chain.empty()) {
    Vec3 aim, other;
    const int ball = p.ChooseAim(g_shooter.m_ballColor, &aim);
    const int next = g_shooter.m_nextColor != g_shooter.m_ballColor ? p.ChooseAim(g_shooter.m_nextColor, &other) : 0;
    if (next > ball) {
      // The next ball does better: a right click swaps them.
      if (!Click(3)) return false;
      ++swaps;
      aim = other;
    } else if (ball == 0) {
      aim = p.AwayPoint();
    }
    p.m_steady = std::hypot(aim.x - p.m_aim.x, aim.z - p.m_aim.z) < 0.3f ? p.m_steady + 1 : 0;
    p.m_aim = aim;
    fire = p.m_steady >= 2;
  }
  // The pointer where the aim shows, kept on the screen.
  float screen[2];
  m_choice.m_real->ProjectToScreen(p.m_aim, screen);
  const int x = std::clamp(static_cast<int>(screen[0] + 0.5f), 0, 799);
  const int y = std::clamp(static_cast<int>(screen[1] + 0.5f), 0, 599);
  if (!m_program.PointAt(x, y) || !m_program.Frame()) return false;

  const float dt = ProgramDriver::kFrameTime;
  std::unordered_map<const void*, float> seen;
  for (const Gem& g : g_chain) {
    auto last = p.m_lastDistance.find(&g);
    if (last != p.m_lastDistance.end()) {
      const float v = (g.m_distance - last->second) / dt;
      auto old = p.m_speed.find(&g);
      p.m_speed[&g] = old != p.m_speed.end() ? 0.8f * old->second + 0.2f * v : v;
    }
    seen[&g] = g.m_distance;
  }
  p.m_lastDistance.swap(seen);
  for (auto it = p.m_speed.begin(); it != p.m_speed.end();)
    it = p.m_lastDistance.count(it->first) ? std::next(it) : p.m_speed.erase(it);

  p.m_sinceShot += dt;
  // A click on the top bar's menu button would open the in-game menu.
  UiElement* menu = g_uiManager.Find("menu");
  const bool overMenu = menu && !menu->m_hidden && menu->Contains(x, y);
  if (fire && !overMenu && g_shooter.m_reloadTimer <= 0.0f && !s.m_paused && p.m_sinceShot >= shotInterval &&
      s.m_gameState == GS_LEVEL) {
    p.m_sinceShot = 0.0f;
    if (!Click(1)) return false;
    ++shots;
    p.m_steady = 0;
  }
  return true;
}

bool WindowPlayer::PlayLevel(float maxSeconds, LevelOutcome* out) {
  GameSession& s = g_session;
  const int startShots = shots;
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
  out->shots = shots - startShots;
  return out->won;
}
