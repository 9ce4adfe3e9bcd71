/*
 * Loads a model, takes it apart into pieces and throws a full set of them for each burst added.
 * The loader fills shared tables of piece meshes and centres. AddPiece turns each centre into a
 * start position and a velocity, Update moves and wears out these copies, and Render finds their
 * meshes again by index. The model must therefore be loaded before a burst is added; with no
 * pieces loaded, nothing is added and the effect ends at its next update.
 */
#include "game/effects/DebrisExplosion.h"

#include "engine/fx/RandFloat.h"
#include "engine/render/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "game/chain/Gem.h"

// The numbers follow the field order of DebrisKind after the name. Kinds 5 to 7 have negative
// gravity, so their pieces gather speed upwards.
const DebrisKind g_debrisKinds[kDebrisKindCount] = {
    {"gfx\\exp2.mkg", 1.0f, 0.04f, 200.0f, 2.0f, -0.7f, 0.3f, 1.5f, 0.3f},
    {"gfx\\exp2.mkg", 3.0f, 0.04f, 200.0f, 4.0f, -0.4f, 0.3f, 1.5f, 0.3f},
    {"gfx\\exp2.mkg", 3.0f, 0.04f, 100.0f, 4.0f, -0.7f, 0.3f, 0.9f, 0.3f},
    {"gfx\\exp2.mkg", 5.0f, 0.04f, 100.0f, 4.0f, -0.1f, 0.5f, 1.0f, 0.3f},
    {"gfx\\exp2.mkg", 1.0f, 0.04f, 100.0f, 1.0f, -0.1f, 0.2f, 1.0f, 0.3f},
    {"gfx\\exp2.mkg", 1.5f, 0.02f, 100.0f, -2.0f, -0.1f, 0.2f, 2.0f, 0.1f},
    {"gfx\\exp2.mkg", 2.5f, 0.02f, 100.0f, -2.0f, -0.1f, 0.2f, 2.0f, 0.1f},
    {"gfx\\exp2.mkg", 1.5f, 0.02f, 100.0f, -0.2f, -0.1f, 0.2f, 2.0f, 0.1f},
};
// Read when an explosion is constructed; a later change leaves existing explosions as they are.
int g_defaultDebrisKind = 0;

Mesh* g_debrisMesh = nullptr;
Mesh* g_debrisPieces[kMaxDebrisPieces] = {};
int g_debrisPieceCount = 0;
Vec3 g_debrisCentres[kMaxDebrisPieces] = {};
Texture* g_debrisTexture = nullptr;

namespace {
int ClampKind(int k) { return k < 0 ? 0 : (k >= kDebrisKindCount ? kDebrisKindCount - 1 : k); }
}  // namespace

// The clamp keeps m_kind pointing into the constant table, so the other methods use it without a
// null test.
DebrisExplosion::DebrisExplosion() : m_reserved{0, 0}, m_velocity{0, 0, 0}, m_additive(0) {
  m_kind = &g_debrisKinds[ClampKind(g_defaultDebrisKind)];
}

void DebrisExplosion::SetKind(int k) { m_kind = &g_debrisKinds[ClampKind(k)]; }

void DebrisExplosion::AddPiece(const Vec3& p, float r, float g, float b) {
  const DebrisKind& kind = *m_kind;
  for (int i = 0; i < g_debrisPieceCount; ++i) {
    DebrisPiece piece;
    piece.r = r;
    piece.g = g;
    piece.b = b;
    piece.alpha = 1.0f;
    piece.subMesh = i;
    const Vec3& c = g_debrisCentres[i];
    piece.pos = Vec3{p.x + c.x, p.y + c.y, p.z + c.z};
    piece.rot = Vec3{0, 0, 0};
    piece.scale = 1.0f;
    piece.alive = 1;
    const float ra = RandFloat();
    const float rb = RandFloat();
    const float rc = RandFloat();
    piece.spin = Vec3{(2.0f * rc - 1.0f) * kind.spin, rb * kind.spin, (2.0f * ra - 1.0f) * kind.spin};
    // A piece's offset from the model's origin is also its direction, so pieces fly apart and
    // outer ones go faster. For kind 1, c.x = 0.01 gives 3 * (100 * 0.01) = 3 units a second.
    // m_velocity is copied in here, so it must be set before the burst is added.
    piece.velocity = Vec3{kind.speed * (100.0f * c.x) + m_velocity.x,
                          kind.speed * (100.0f * c.y + kind.lift) + m_velocity.y,
                          kind.speed * (100.0f * c.z) + m_velocity.z};
    m_pieces.Add(piece);
  }
}

void DebrisExplosion::Update(float dt) {
  const DebrisKind& kind = *m_kind;
  bool anyAlive = false;
  for (int i = 0; i < m_pieces.GetSize(); ++i) {
    DebrisPiece& p = m_pieces[i];
    if (!p.alive) continue;
    // Set before the piece can die below, so the effect outlives its last piece by one update.
    anyAlive = true;
    p.pos.x += dt * p.velocity.x;
    p.pos.y += dt * p.velocity.y;
    p.pos.z += dt * p.velocity.z;
    // From 1.0 the fade takes 1 / 0.9, about 1.1 s, which is the longest a piece can live.
    p.alpha -= 0.9f * dt;
    if (p.alpha <= 0.0f) {
      p.alpha = 0.0f;
      p.alive = 0;
      continue;
    }
    p.rot.x += dt * p.spin.x;
    p.rot.y += dt * p.spin.y;
    p.rot.z += dt * p.spin.z;
    p.velocity.y -= dt * kind.gravity;
    // Shrinking changes pace at bigScale: a kind 1 piece falls from 1 to 0.3 in about 0.47 s, then
    // loses only 0.3 a second, so the fade ends it first.
    p.scale -= dt * (p.scale > kind.bigScale ? kind.shrinkBig : kind.shrinkSmall);
    if (p.scale < 0.001f) {
      p.scale = 0.001f;
      p.alive = 0;
      continue;
    }
    if (p.pos.y < 0.0f) p.velocity.y *= kind.bounce;
  }
  if (!anyAlive) m_alive = 0;
}

void DebrisExplosion::Render() {
  Engine* e = g_pEngine;
  if (!e) return;
  Gem::BeginDraw();
  if (g_debrisTexture) g_debrisTexture->Bind();
  const float specular[4] = {0.1f, 0.1f, 0.1f, 1.0f};
  e->SetMaterialSpecular(2.0f, specular);
  if (m_additive == 1) e->SetRenderMode(ES_ADDITIVE);
  // Dead pieces stay in the array and are drawn too, at alpha 0 or at scale 0.001.
  for (int i = 0; i < m_pieces.GetSize(); ++i) {
    const DebrisPiece& p = m_pieces[i];
    e->SetColor4f(p.r, p.g, p.b, p.alpha);
    Mesh* m = p.subMesh >= 0 && p.subMesh < kMaxDebrisPieces ? g_debrisPieces[p.subMesh] : nullptr;
    if (m) m->DrawScaledRotated(p.pos, p.scale, p.rot);
  }
  Gem::SetLight();
}

void LoadDebrisMeshes() {
  // Cleared first, so that a failed load leaves no pieces for AddPiece to use.
  g_debrisPieceCount = 0;
  g_debrisMesh = g_pEngine ? g_pEngine->LoadMesh("gfx\\exp2.mkg", 0.013333333f, 0) : nullptr;
  if (!g_debrisMesh) return;
  int n = g_debrisMesh->GetSubMeshCount();
  if (n > kMaxDebrisPieces) n = kMaxDebrisPieces;
  for (int i = 0; i < n; ++i) {
    Mesh* piece = g_debrisMesh->GetSubMesh(i);
    // A missing sub-mesh is passed over without leaving a gap, so each index below the count has
    // both a mesh and a centre.
    if (!piece) continue;
    Vec3 offset;
    piece->CentreFrame(&offset, 0);
    g_debrisPieces[g_debrisPieceCount] = piece;
    g_debrisCentres[g_debrisPieceCount] = Vec3{0.02f * offset.x, 0.02f * offset.y, 0.02f * offset.z};
    ++g_debrisPieceCount;
  }
}

void InitEffectResources() {
  g_defaultDebrisKind = 1;
  LoadDebrisMeshes();
  g_debrisTexture = g_pEngine ? g_pEngine->LoadTexture("gfx\\shaibaGlow.jpg", 5, 0) : nullptr;
  InstallEffectHooks();
}
