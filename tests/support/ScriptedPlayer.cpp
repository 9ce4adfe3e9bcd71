#include "ScriptedPlayer.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "Harness.h"
#include "engine/framework/HitTests.h"
#include "engine/framework/MouseEvent.h"
#include "game/app/GameApp.h"
#include "game/app/GameState.h"
#include "game/app/LevelFrame.h"
#include "game/chain/ChainController.h"
#include "game/chain/Gem.h"
#include "game/chain/GemResources.h"
#include "game/flow/LevelFlow.h"
#include "game/session/GameSession.h"
#include "game/session/SkillTable.h"
#include "game/shooter/Shooter.h"
#include "game/shooter/ShooterLink.h"
#include "game/track/Path.h"
#include "ResetModules.h"
#include "platform/Input.h"

namespace {

const float kShotSpeed = 5.0f;
// A shot meets a chain gem at the sum of their radii.
const float kContact = 0.108f + 0.12f;

int PointTypeAt(float d) {
  const Path& p = g_levelPath;
  int k = 1;
  while (k + 1 < p.GetCount() && p[k + 1].distance <= d) ++k;
  return k < p.GetCount() ? p[k].type : PT_NORMAL;
}

bool Visible(float d) { return d > 0.0f && d < g_levelPath.m_length && PointTypeAt(d) != PT_HIDDEN; }

int Top(const Gem& g) { return g.m_layers > 0 ? g.m_colors[0] : -1; }

// The first chain gem a shot from `from` along `dir` meets within `reach`,
// each gem where it will be when the shot gets there, or null.
const Gem* FirstInTheWay(const float from[2], const float dir[2], float reach,
                         const std::unordered_map<const void*, float>& speeds) {
  const Gem* first = nullptr;
  float best = reach;
  for (const Gem& g : g_chain) {
    if (!g.m_alive || !Visible(g.m_distance)) continue;
    float c[2] = {g.m_pathX, g.m_pathZ};
    auto sp = speeds.find(&g);
    if (sp != speeds.end() && sp->second != 0.0f) {
      const float t = std::hypot(c[0] - from[0], c[1] - from[1]) / kShotSpeed;
      g_levelPath.PositionAt(g.m_distance + sp->second * t, &c[0], &c[1]);
    }
    if (!RayCircleHit(from, dir, c, kContact)) continue;
    const float d = std::hypot(c[0] - from[0], c[1] - from[1]);
    if (d < best) {
      best = d;
      first = &g;
    }
  }
  return first;
}

}  // namespace

LevelPlayWorld::LevelPlayWorld(Harness& harness) : h(harness) {
  char here[4096];
  m_previous = getcwd(here, sizeof here) ? here : ".";
  // Play happens in a folder of its own that links to the game's data, so the
  // records and logs a level writes never land in the game folder's _save.
  char folder[] = "/tmp/qv_play_XXXXXX";
  if (!mkdtemp(folder)) return;
  m_folder = folder;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(QV_GAME_DIR, error)) {
    if (entry.path().filename() == "_save") continue;
    std::filesystem::create_symlink(entry.path(), std::filesystem::path(m_folder) / entry.path().filename(), error);
  }
  std::filesystem::create_directory(m_folder + "/_save", error);
  if (chdir(m_folder.c_str()) != 0) return;
  h.engine->m_pCamera = &m_camera;
  // The application's world holds meshes of an earlier test's engine.
  RenewModuleObject(g_gameApp);
  // The long runs would only grow the recorders.
  g_pfnCallScript = nullptr;
  g_pfnCallScript3 = nullptr;
  g_session.ResetProfile();
  RenewModuleObject(g_shooter);
  g_shooterResources = ShooterResources{};
  LoadGemResources();
  g_shooter.Init();
  g_chainController.Reset();
  LoadSkillFile();
  g_gameApp.m_arena.Load();
  ok = g_gameApp.m_arena.LoadPrefabs();
}

LevelPlayWorld::~LevelPlayWorld() {
  g_chain.clear();
  g_flyingGems.SetSize(0);
  g_ppAimedGem = nullptr;
  RenewModuleObject(g_shooter);
  RenewModuleObject(g_gameApp);
  h.engine->m_pCamera = nullptr;
  if (chdir(m_previous.c_str()) != 0) return;
  // Links are removed as links: the game's data stays where it is.
  if (!m_folder.empty()) {
    std::error_code error;
    std::filesystem::remove_all(m_folder, error);
  }
}

int ScriptedPlayer::ChooseAim(int colour, Vec3* aim) {
  const Shooter& sh = g_shooter;
  const float from[2] = {sh.m_pos.x, sh.m_pos.z};
  int bestRun = 0;
  float bestDistance = -1.0f;
  Vec3 bestPoint = {0, 0, 0};
  for (auto it = g_chain.begin(); it != g_chain.end(); ++it) {
    const Gem& g = *it;
    if (!g.m_alive || g.m_inserting || Top(g) != colour || !Visible(g.m_distance)) continue;
    int run = 1;
    for (auto b = it; b != g_chain.begin();) {
      --b;
      if (!b->m_alive || Top(*b) != colour) break;
      ++run;
    }
    for (auto a = std::next(it); a != g_chain.end() && a->m_alive && Top(*a) == colour; ++a) ++run;
    // Where the gem will be when a shot reaches it, at its own speed.
    auto sp = m_speed.find(&g);
    const float speed = sp != m_speed.end() ? sp->second : 0.0f;
    float d = g.m_distance, x = g.m_pathX, z = g.m_pathZ;
    for (int k = 0; k < 3; ++k) {
      const float t = std::hypot(x - from[0], z - from[1]) / kShotSpeed;
      d = g.m_distance + speed * t;
      g_levelPath.PositionAt(d, &x, &z);
    }
    if (!Visible(d)) continue;
    float dir[2] = {x - from[0], z - from[1]};
    const float len = std::hypot(dir[0], dir[1]);
    if (len < 0.3f) continue;
    dir[0] /= len;
    dir[1] /= len;
    const Gem* block = FirstInTheWay(from, dir, len - 0.2f, m_speed);
    if (block && Top(*block) != colour) continue;
    const int rank = run >= 2 ? 2 : 1;
    // A match comes first; near the hole, a pair well ahead of it does.
    const float key = g.m_distance + (rank == 2 ? (g_session.m_dangerPercent > 75.0f ? 4.0f : 1000.0f) : 0.0f);
    if (key > bestDistance) {
      bestRun = rank;
      bestDistance = key;
      bestPoint = Vec3{x, 0.14f, z};
    }
  }
  if (bestRun > 0) *aim = bestPoint;
  return bestRun;
}

// A direction in which a thrown-away ball meets no chain gem and passes
// clear of the track's start, where new gems come in.
Vec3 ScriptedPlayer::AwayPoint() const {
  const Shooter& sh = g_shooter;
  const float from[2] = {sh.m_pos.x, sh.m_pos.z};
  const Path& p = g_levelPath;
  for (int k = 0; k < 16; ++k) {
    const float a = 6.2831853f * k / 16.0f;
    const float dir[2] = {std::cos(a), std::sin(a)};
    if (FirstInTheWay(from, dir, 12.0f, m_speed)) continue;
    if (p.GetCount() > 1) {
      const float c[2] = {p[1].x, p[1].z};
      if (RayCircleHit(from, dir, c, 1.0f)) continue;
    }
    return Vec3{from[0] + 9.0f * dir[0], 0.14f, from[1] + 9.0f * dir[1]};
  }
  return Vec3{from[0], 0.14f, from[1] + 9.0f};
}

namespace {
int g_cursor[2] = {400, 300};
bool CursorAt(int* x, int* y) {
  *x = g_cursor[0];
  *y = g_cursor[1];
  return true;
}
}  // namespace

ScriptedPlayer::~ScriptedPlayer() {
  if (m_real) SetCursorPosHook(nullptr);
}

void ScriptedPlayer::AimAt(const Vec3& p) {
  g_mouseMoved = 1;
  if (m_real) {
    float screen[2];
    m_real->ProjectToScreen(p, screen);
    g_cursor[0] = static_cast<int>(screen[0] + 0.5f);
    g_cursor[1] = static_cast<int>(screen[1] + 0.5f);
    SetCursorPosHook(&CursorAt);
    return;
  }
  // The mouse ray straight down onto the point: the frame's floor point.
  m_h->engine->m_rayOrigin = Vec3{p.x, 5.0f, p.z};
  m_h->engine->m_rayDir = Vec3{0.0f, -1.0f, 0.0f};
}

void ScriptedPlayer::Frame() {
  GameSession& s = g_session;
  bool fire = false;
  if (shoot && !s.m_paused && !g_chain.empty()) {
    Vec3 aim, other;
    const int ball = ChooseAim(g_shooter.m_ballColor, &aim);
    const int next =
        g_shooter.m_nextColor != g_shooter.m_ballColor ? ChooseAim(g_shooter.m_nextColor, &other) : 0;
    if (next > ball) {
      // The next ball does better: swap (the creature takes it at once).
      g_gameApp.OnLevelMouse(MOUSE_RBUTTON_DOWN, 400, 300);
      g_gameApp.OnLevelMouse(MOUSE_RBUTTON_UP, 400, 300);
      aim = other;
    } else if (ball == 0) {
      // No gem of either colour to reach: the ball goes out of the arena.
      aim = AwayPoint();
    }
    m_steady = std::hypot(aim.x - m_aim.x, aim.z - m_aim.z) < 0.3f ? m_steady + 1 : 0;
    m_aim = aim;
    fire = m_steady >= 2;
  }
  AimAt(m_aim);
  g_gameApp.UpdateLevel(m_dt);
  std::unordered_map<const void*, float> seen;
  for (const Gem& g : g_chain) {
    auto last = m_lastDistance.find(&g);
    if (last != m_lastDistance.end()) {
      const float v = (g.m_distance - last->second) / m_dt;
      auto old = m_speed.find(&g);
      m_speed[&g] = old != m_speed.end() ? 0.8f * old->second + 0.2f * v : v;
    }
    seen[&g] = g.m_distance;
  }
  m_lastDistance.swap(seen);
  for (auto it = m_speed.begin(); it != m_speed.end();)
    it = m_lastDistance.count(it->first) ? std::next(it) : m_speed.erase(it);
  if (m_h) {
    m_h->engine->Clear();
    m_h->sound.calls.clear();
  }
  m_sinceShot += m_dt;
  if (fire && g_shooter.m_reloadTimer <= 0.0f && !s.m_paused && m_sinceShot >= shotInterval) {
    m_sinceShot = 0.0f;
    g_gameApp.OnLevelMouse(MOUSE_LBUTTON_DOWN, 400, 300);
    g_gameApp.OnLevelMouse(MOUSE_LBUTTON_UP, 400, 300);
    ++shots;
    m_steady = 0;
  }
}

LevelOutcome ScriptedPlayer::PlayLevel(float maxSeconds) {
  GameSession& s = g_session;
  LevelOutcome out;
  const int startShots = shots;
  const int frames = static_cast<int>(maxSeconds / m_dt);
  for (int f = 0; f < frames; ++f) {
    Frame();
    ++out.frames;
    if (s.m_levelComplete) {
      out.won = true;
      break;
    }
    if (s.m_lifeLostShown || s.m_gameOver || s.m_gameState == GS_CHALLENGE_RESULTS) {
      out.lost = true;
      break;
    }
  }
  out.levelTime = s.m_levelTime;
  out.maxDanger = s.m_maxDangerPercent;
  out.shots = shots - startShots;
  return out;
}
