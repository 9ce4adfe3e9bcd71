// The flying fragments of exploded gems: every exploding gem adds a full set
// of the debris model's pieces, which fly, spin, fall (or rise), bounce off
// the floor, fade and shrink.
#pragma once

#include "engine/framework/Array.h"
#include "engine/framework/Vec3.h"
#include "game/effects/Effect.h"

class Mesh;
class Texture;

// How one kind of debris flies.
struct DebrisKind {
  char meshName[32];  // always "gfx\exp2.mkg"; not used
  float speed;        // scales the start velocity
  float lift;         // added upwards before scaling
  float spin;         // spin range, degrees per second
  float gravity;      // downward acceleration (negative: the pieces rise)
  float bounce;       // vertical speed factor below the floor
  float bigScale;     // pieces above this scale shrink at shrinkBig
  float shrinkBig;
  float shrinkSmall;
};

const int kDebrisKindCount = 8;
extern const DebrisKind g_debrisKinds[kDebrisKindCount];
// Match explosions use this kind (1 after start-up); weapons choose their own.
extern int g_defaultDebrisKind;

// The pieces of the debris model, loaded once.
const int kMaxDebrisPieces = 32;
extern Mesh* g_debrisMesh;
extern Mesh* g_debrisPieces[kMaxDebrisPieces];
extern int g_debrisPieceCount;
extern Vec3 g_debrisCentres[kMaxDebrisPieces];
extern Texture* g_debrisTexture;

struct DebrisPiece {
  float r, g, b;
  float alpha;
  int subMesh;
  Vec3 pos;
  Vec3 rot;    // degrees
  float scale;
  Vec3 velocity;
  Vec3 spin;   // degrees per second
  int alive;
};

class DebrisExplosion : public Effect {
 public:
  DebrisExplosion();
  // k below 0 gives kind 0, above 7 kind 7.
  void SetKind(int k);
  // One piece of every debris sub-mesh around p, in colour (r, g, b).
  void AddPiece(const Vec3& p, float r, float g, float b);

  void Update(float dt) override;
  void Render() override;

  Array<DebrisPiece> m_pieces;
  int m_reserved[2];
  Vec3 m_velocity;  // added to every piece's start velocity
  int m_additive;
  const DebrisKind* m_kind;
};

// Sets the default kind, loads the debris model, its pieces and picture, and
// hands the rules' debris and message lines to the effect lists.
void InitEffectResources();
void LoadDebrisMeshes();
// The rules' hooks for debris and level-start messages (GameHooks) to the
// effect lists.
void InstallEffectHooks();
