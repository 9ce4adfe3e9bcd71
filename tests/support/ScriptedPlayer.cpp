#include "ScriptedPlayer.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <unordered_set>
#include <vector>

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
// Shots leave from the creature's mouth, this far ahead of it.
const float kLaunchAhead = 0.3f;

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

// The chain gem a shot launched from `from` along `dir` touches first: each
// gem is taken where it will be when the shot comes level with it, and the
// contact is where the shot's circle first meets the gem's, so a gem beside
// the line a little nearer than the one aimed at is caught.
const Gem* ScriptedPlayer::FirstContact(const float from[2], const float dir[2]) const {
  const Gem* first = nullptr;
  float best = 1e9f;
  for (const Gem& g : g_chain) {
    if (!g.m_alive) continue;
    auto sp = m_speed.find(&g);
    const float speed = sp != m_speed.end() ? sp->second : 0.0f;
    float d = g.m_distance, x = g.m_pathX, z = g.m_pathZ;
    float contact = -1.0f;
    for (int k = 0; k < 3; ++k) {
      const float dx = x - from[0], dz = z - from[1];
      const float along = dx * dir[0] + dz * dir[1], off = dx * dir[1] - dz * dir[0];
      if (along < -kContact || std::fabs(off) >= kContact) {
        contact = -1.0f;
        break;
      }
      contact = std::max(0.0f, along - std::sqrt(kContact * kContact - off * off));
      d = g.m_distance + speed * contact / kShotSpeed;
      g_levelPath.PositionAt(d, &x, &z);
    }
    if (contact < 0.0f || contact >= best || !Visible(d)) continue;
    best = contact;
    first = &g;
  }
  return first;
}

int ScriptedPlayer::ChooseAim(int colour, Vec3* aim, const void** target) {
  const Shooter& sh = g_shooter;
  const float from[2] = {sh.m_pos.x, sh.m_pos.z};
  // Runs of one top colour along the chain; a shot beside any gem of a run joins it.
  std::unordered_map<const Gem*, int> runOf;
  std::vector<int> runLength;
  const Gem* previous = nullptr;
  for (const Gem& g : g_chain) {
    const bool joins = previous && previous->m_alive && g.m_alive && Top(*previous) == Top(g);
    if (!joins) runLength.push_back(0);
    runOf[&g] = int(runLength.size()) - 1;
    ++runLength.back();
    previous = &g;
  }
  // A run a shot in the air is on already has its gem coming: it comes last,
  // for that shot may well clear it first.
  std::unordered_set<int> covered;
  for (const Pending& p : m_inFlight) {
    auto r = p.target ? runOf.find(static_cast<const Gem*>(p.target)) : runOf.end();
    if (r != runOf.end() && r->first->m_time > p.targetAge) covered.insert(r->second);
  }
  struct Candidate {
    const Gem* gem;
    int rank;
    float key;
  };
  std::vector<Candidate> candidates;
  for (const Gem& g : g_chain) {
    if (!g.m_alive || g.m_inserting || Top(g) != colour || !Visible(g.m_distance)) continue;
    const int rank = runLength[size_t(runOf[&g])] >= 2 ? 2 : 1;
    // A match comes first; near the hole, a pair well ahead of it does.
    float key = g.m_distance + (rank == 2 ? (g_session.m_dangerPercent > 75.0f ? 4.0f : 1000.0f) : 0.0f);
    if (covered.count(runOf[&g])) key -= 3000.0f;
    candidates.push_back({&g, rank, key});
  }
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.key > b.key; });
  for (const Candidate& c : candidates) {
    const Gem& g = *c.gem;
    // Where the gem will be when a shot reaches it, at its own speed.
    auto sp = m_speed.find(&g);
    const float speed = sp != m_speed.end() ? sp->second : 0.0f;
    float d = g.m_distance, x = g.m_pathX, z = g.m_pathZ;
    for (int k = 0; k < 3; ++k) {
      const float t = std::max(0.0f, std::hypot(x - from[0], z - from[1]) - kLaunchAhead) / kShotSpeed;
      d = g.m_distance + speed * t;
      g_levelPath.PositionAt(d, &x, &z);
    }
    if (!Visible(d)) continue;
    const float len = std::hypot(x - from[0], z - from[1]);
    if (len < 0.3f) continue;
    const float across[2] = {-(z - from[1]) / len, (x - from[0]) / len};
    // Straight at the gem, or past one edge of it when a neighbour is nearer the line.
    for (float side : {0.0f, 0.07f, -0.07f, 0.14f, -0.14f}) {
      const float px = x + across[0] * side, pz = z + across[1] * side;
      const float l = std::hypot(px - from[0], pz - from[1]);
      const float dir[2] = {(px - from[0]) / l, (pz - from[1]) / l};
      const float launch[2] = {from[0] + dir[0] * kLaunchAhead, from[1] + dir[1] * kLaunchAhead};
      const Gem* hit = FirstContact(launch, dir);
      if (!hit || runOf[hit] != runOf[&g]) continue;
      *aim = Vec3{px, 0.14f, pz};
      *target = &g;
      return c.rank;
    }
  }
  return 0;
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

bool ScriptedPlayer::Choose(bool* swap) {
  *swap = false;
  Vec3 aim, other;
  const void* target = nullptr;
  const void* otherTarget = nullptr;
  const int ball = ChooseAim(g_shooter.m_ballColor, &aim, &target);
  const int next =
      g_shooter.m_nextColor != g_shooter.m_ballColor ? ChooseAim(g_shooter.m_nextColor, &other, &otherTarget) : 0;
  if (next > ball) {
    // The next ball does better: swap (the creature takes it at once).
    *swap = true;
    aim = other;
    target = otherTarget;
  } else if (ball == 0) {
    // No gem of either colour to reach: the ball goes out of the arena.
    aim = AwayPoint();
    target = nullptr;
  }
  m_target = target;
  m_targetAge = target ? static_cast<const Gem*>(target)->m_time : 0.0f;
  m_steady = std::hypot(aim.x - m_aim.x, aim.z - m_aim.z) < 0.3f ? m_steady + 1 : 0;
  m_aim = aim;
  return m_steady >= 2;
}

bool ScriptedPlayer::Observe(float dt) {
  TallyLandings(dt);
  // A gem is known by its place in memory, its age and its place on the track:
  // a new gem may take the memory of one removed in the same frame, but it
  // starts younger, or stands elsewhere.
  std::unordered_map<const void*, Seen> seen;
  bool targetThere = false;
  for (const Gem& g : g_chain) {
    targetThere = targetThere || (&g == m_target && g.m_alive && g.m_time >= m_targetAge);
    auto last = m_lastDistance.find(&g);
    if (last != m_lastDistance.end() && g.m_time >= last->second.age &&
        std::fabs(g.m_distance - last->second.distance) < 0.5f) {
      const float v = (g.m_distance - last->second.distance) / dt;
      auto old = m_speed.find(&g);
      m_speed[&g] = old != m_speed.end() ? 0.8f * old->second + 0.2f * v : v;
    } else {
      m_speed.erase(&g);
    }
    seen[&g] = Seen{g.m_distance, g.m_time};
  }
  m_lastDistance.swap(seen);
  for (auto it = m_speed.begin(); it != m_speed.end();)
    it = m_lastDistance.count(it->first) ? std::next(it) : m_speed.erase(it);
  // The gem aimed at went in this frame: aim again rather than shoot at nothing.
  return !m_target || targetThere;
}

void ScriptedPlayer::Fired(int flyingBefore) {
  m_fired = true;
  m_firedTarget = m_target;
  m_firedTargetAge = m_targetAge;
  m_sinceShot = 0.0f;
  m_steady = 0;
  ++shots;
  // On the recording engine the shot is in the air at once, the last one.
  if (flyingBefore < 0 || g_flyingGems.GetSize() <= flyingBefore) return;
  m_fired = false;
  const Gem& f = g_flyingGems[flyingBefore];
  const float v = std::hypot(f.m_velocity.x, f.m_velocity.z);
  if (v > 0.0f)
    m_inFlight.push_back({m_target, m_targetAge, f.m_colors[0], {f.m_pos.x, f.m_pos.z}, {f.m_velocity.x / v, f.m_velocity.z / v}, v});
  if (!m_target) ++tally.thrown;
}

void ScriptedPlayer::Frame() {
  GameSession& s = g_session;
  bool fire = false, swap = false;
  if (shoot && !s.m_paused && !g_chain.empty()) fire = Choose(&swap);
  if (swap) {
    g_gameApp.OnLevelMouse(MOUSE_RBUTTON_DOWN, 400, 300);
    g_gameApp.OnLevelMouse(MOUSE_RBUTTON_UP, 400, 300);
  }
  AimAt(m_aim);
  g_gameApp.UpdateLevel(m_dt);
  fire = Observe(m_dt) && fire;
  if (m_h) {
    m_h->engine->Clear();
    m_h->sound.calls.clear();
  }
  m_sinceShot += m_dt;
  if (fire && g_shooter.m_reloadTimer <= 0.0f && !s.m_paused && m_sinceShot >= shotInterval) {
    const int flying = g_flyingGems.GetSize();
    g_gameApp.OnLevelMouse(MOUSE_LBUTTON_DOWN, 400, 300);
    g_gameApp.OnLevelMouse(MOUSE_LBUTTON_UP, 400, 300);
    Fired(flying);
  }
}

// Through a window: a shot in the air that no pending shot accounts for is
// the one last fired.
void ScriptedPlayer::NoteNewShots() {
  for (int i = 0; i < g_flyingGems.GetSize() && m_fired; ++i) {
    const Gem& f = g_flyingGems[i];
    const float v = std::hypot(f.m_velocity.x, f.m_velocity.z);
    if (!f.m_alive || v <= 0.0f) continue;
    bool known = false;
    for (const Pending& p : m_inFlight) {
      const float travelled = p.speed * m_frameTime * float(p.frames);
      known = known || std::hypot(f.m_pos.x - (p.from[0] + p.dir[0] * travelled),
                                  f.m_pos.z - (p.from[1] + p.dir[1] * travelled)) < 0.1f;
    }
    if (known) continue;
    m_inFlight.push_back({m_firedTarget, m_firedTargetAge, f.m_colors[0], {f.m_pos.x, f.m_pos.z},
                          {f.m_velocity.x / v, f.m_velocity.z / v}, v});
    if (!m_firedTarget) ++tally.thrown;
    m_fired = false;
  }
}

// A shot that touched the chain this frame is a new inserting gem beside the
// gem it touched, its contact point on the shot's line; a shot gone from the
// air without one left the arena.
void ScriptedPlayer::TallyLandings(float dt) {
  m_frameTime = dt;
  std::unordered_set<const void*> inserting;
  for (auto it = g_chain.begin(); it != g_chain.end(); ++it) {
    if (!it->m_inserting) continue;
    inserting.insert(&*it);
    if (m_landed.count(&*it) || m_inFlight.empty()) continue;
    auto shot = m_inFlight.end();
    float nearest = 1e9f;
    for (auto p = m_inFlight.begin(); p != m_inFlight.end(); ++p) {
      const float dx = it->m_insertX - p->from[0], dz = it->m_insertZ - p->from[1];
      const float off = std::fabs(dx * p->dir[1] - dz * p->dir[0]);
      if (dx * p->dir[0] + dz * p->dir[1] > -0.2f && off < nearest) {
        nearest = off;
        shot = p;
      }
    }
    if (shot == m_inFlight.end()) continue;
    const Pending landed = *shot;
    m_inFlight.erase(shot);
    if (!landed.target) continue;
    const Gem* neighbours[2] = {it == g_chain.begin() ? nullptr : &*std::prev(it),
                                std::next(it) == g_chain.end() ? nullptr : &*std::next(it)};
    bool target = false, colour = false;
    for (const Gem* n : neighbours) {
      if (!n) continue;
      target = target || (n == landed.target && n->m_time >= landed.targetAge);
      colour = colour || Top(*n) == landed.colour;
    }
    if (target)
      ++tally.besideTarget;
    else if (colour)
      ++tally.besideColour;
    else
      ++tally.wrong;
  }
  m_landed.swap(inserting);
  // The rest are still in the air where their flight has taken them, or gone.
  for (auto p = m_inFlight.begin(); p != m_inFlight.end();) {
    ++p->frames;
    const float travelled = p->speed * dt * float(p->frames);
    const float x = p->from[0] + p->dir[0] * travelled, z = p->from[1] + p->dir[1] * travelled;
    bool flying = false;
    for (int i = 0; i < g_flyingGems.GetSize() && !flying; ++i) {
      const Gem& f = g_flyingGems[i];
      flying = f.m_alive && std::hypot(f.m_pos.x - x, f.m_pos.z - z) < 0.1f;
    }
    if (flying) {
      ++p;
      continue;
    }
    if (p->target) ++tally.flewOut;
    p = m_inFlight.erase(p);
  }
  // Through a window the click's shot leaves in the program's next frame.
  if (m_real) NoteNewShots();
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
