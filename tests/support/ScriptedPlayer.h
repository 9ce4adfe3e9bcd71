// A player that plays real levels through the real level frame on the
// recording engine: it picks a chain gem of its ball's colour (one that
// makes a run of three or more first, the one nearest the hole among them;
// with the chain near the hole, a pair well ahead of such a run), leads it
// by the gem's own speed over the shot's flight time, turns the creature
// with the mouse ray, and clicks when the gem the shot will touch first
// (each gem where it will be by then) belongs to the run it aims at, aiming
// past an edge of the gem when straight at it would touch a neighbour first.
// It tallies where its shots land. Used by the level
// play tests and by the all-levels run (build/tests/play_all_levels).
#pragma once

#include <list>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/framework/Vec3.h"
#include "engine/render/Camera.h"

class Harness;

// The world of level play on the recording engine, over the game folder's
// own data: the working folder is the game folder while it lives.
class LevelPlayWorld {
 public:
  explicit LevelPlayWorld(Harness& h);
  ~LevelPlayWorld();
  LevelPlayWorld(const LevelPlayWorld&) = delete;
  LevelPlayWorld& operator=(const LevelPlayWorld&) = delete;

  bool ok = false;  // the game folder was there and the world loaded
  Harness& h;

 private:
  std::string m_previous;
  std::string m_folder;  // the game folder's data linked in, with a _save of its own
  Camera m_camera;
};

struct LevelOutcome {
  bool won = false;          // the level-complete panel came up
  bool lost = false;         // the chain reached the hole
  float levelTime = 0.0f;    // the level clock at the end
  float maxDanger = 0.0f;    // how far the leading gem came, percent of the track
  int shots = 0;
  int frames = 0;
};

// Where the shots went: each shot aimed at a chain gem either lands beside
// that gem, beside another gem of its colour, beside a gem of another colour,
// or flies out of the arena; thrown-away shots are counted apart.
struct ShotTally {
  int besideTarget = 0;
  int besideColour = 0;
  int wrong = 0;
  int flewOut = 0;
  int thrown = 0;
  int Aimed() const { return besideTarget + besideColour + wrong + flewOut; }
};

class Engine;
class Gem;

class ScriptedPlayer {
 public:
  // On the recording engine the mouse ray is set straight down onto the aim.
  explicit ScriptedPlayer(Harness& h, float dt = 1.0f / 60.0f) : m_h(&h), m_dt(dt) {}
  // On a real engine the cursor is put where the aim point shows on the
  // screen, and the engine computes the ray from it as for a real mouse.
  explicit ScriptedPlayer(Engine* real, float dt = 1.0f / 60.0f) : m_real(real), m_dt(dt) {}
  ~ScriptedPlayer();

  // One frame: aim (and maybe click), then GameApp::UpdateLevel.
  void Frame();
  // Frames until the running level is won or lost, or `maxSeconds` passed.
  LevelOutcome PlayLevel(float maxSeconds);

  bool shoot = true;  // false: the chain is left to roll into the hole
  // Seconds at least between two shots (a person's pace, not the reload's).
  float shotInterval = 0.6f;
  int shots = 0;
  ShotTally tally;

 private:
  // The end-to-end player takes the same choices and acts through the window.
  friend class WindowPlayer;
  // The best target for a ball of `colour`: 2 makes a run of three or more,
  // 1 a pair, 0 none (aim untouched).
  int ChooseAim(int colour, Vec3* aim, const void** target);
  const Gem* FirstContact(const float from[2], const float dir[2]) const;
  Vec3 AwayPoint() const;
  void AimAt(const Vec3& p);
  // The steps of a frame, shared with the window's player: the choice of aim
  // (true when it is steady enough to shoot; `swap` when the next ball does
  // better), the look at the chain after the frame (false when the gem aimed
  // at went in it), and the note that a shot was fired (with the count of
  // shots in the air before it when it is in the air at once, else -1).
  bool Choose(bool* swap);
  bool Observe(float dt);
  void Fired(int flyingBefore = -1);
  void NoteNewShots();
  void TallyLandings(float dt);
  Harness* m_h = nullptr;
  Engine* m_real = nullptr;
  float m_dt;
  Vec3 m_aim = {0, 0, 0};
  int m_steady = 0;  // frames the creature has turned towards the aim
  float m_sinceShot = 0.0f;
  // Each chain gem's track distance and age in the last frame, for its speed.
  struct Seen {
    float distance, age;
  };
  std::unordered_map<const void*, Seen> m_lastDistance;
  std::unordered_map<const void*, float> m_speed;
  const void* m_target = nullptr;  // the chain gem the aim is on, null for a throw
  float m_targetAge = 0.0f;        // its age then, to tell it from a later gem in its place
  struct Pending {
    const void* target;
    float targetAge;
    int colour;
    float from[2], dir[2];  // the launch point and heading
    float speed;
    int frames = 0;  // frames since it left
  };
  std::list<Pending> m_inFlight;              // the shots fired and not yet landed
  bool m_fired = false;                       // a shot fired and not yet seen in the air
  const void* m_firedTarget = nullptr;
  float m_firedTargetAge = 0.0f;
  float m_frameTime = 1.0f / 60.0f;           // the last frame's time, for the shots' flights
  std::unordered_set<const void*> m_landed;  // the inserting gems already counted
};
