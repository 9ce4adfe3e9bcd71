/*
 * Keeps and draws the level's surroundings: floor, road, gates and placed objects. Load fetches
 * the fixed meshes and first pictures through g_pEngine, so the engine must exist by then. Reset
 * then stands the gates on g_levelPath and closes the end gate, which has to be repeated whenever
 * the track changes. The gate placements are shared by the whole file and not held per Arena,
 * while the numbers of the floor and road pictures live in g_session. Engine states outlast a draw
 * call, so the order of state changes inside the drawing methods matters.
 */
#include "game/world/Arena.h"

#include <cmath>

#include "engine/framework/FileUtil.h"
#include "engine/framework/Messages.h"
#include "engine/render/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "game/session/GameSession.h"
#include "game/track/Path.h"
#include "platform/MessageQueue.h"

Mesh* g_arenaMarkerMesh = nullptr;

namespace {
GatePlacement g_startGate = {{6, 0, 0}, {0, 0, 0}};
GatePlacement g_endGate = {{6, 0, 0}, {0, 0, 0}};

void Material(float ambient, const float diffuse[4]) {
  const float a[4] = {ambient, ambient, ambient, 1.0f};
  g_pEngine->SetMaterialColors(a, diffuse);
}
const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const float kGateDiffuse[4] = {0.6f, 0.6f, 0.99f, 1.0f};
const float kObjectDiffuse[4] = {0.99f, 0.99f, 0.99f, 1.0f};

// A picture can be null after a failed search in LoadAnyCountTexture, so drawing goes on with
// whatever was bound before.
void Bind(Texture* t) {
  if (t) t->Bind();
}
void DrawMesh(Mesh* m) {
  if (m) m->Draw();
}
void DrawGate(Mesh* m, const GatePlacement& g) {
  if (m) m->DrawRotY(g.pos, g.rot);
}
}  // namespace

const GatePlacement& Arena::StartGate() { return g_startGate; }
const GatePlacement& Arena::EndGate() { return g_endGate; }

// Tries number + 1 as png, then as jpg, and counts up until a file exists. With *number at 4 it
// looks for 05.png and 05.jpg; if only 07.jpg exists, *number ends at 6. Success does not move the
// number past the loaded picture, so a second call with the same number loads the same picture
// again.
void LoadAnyCountTexture(const char* folder, int* number, Texture** texture) {
  if (*texture) {
    g_pEngine->DeleteTexture(*texture);
    *texture = nullptr;
  }
  // Numbers from a settings file: far outside the folder's range they would
  // overflow or count for ages before reaching it. Clamped, they end where
  // the count would have taken them (below 0 up to 00, above 100 round to 01).
  if (*number < -1) *number = -1;
  if (*number > 100) *number = 100;
  // Goes up each time the count restarts at 0, so a start in the middle of the range still gets
  // every number tried before giving up.
  int wrap = 1;
  for (;;) {
    const int n = *number + 1;
    char name[512];
    std::snprintf(name, sizeof name, "%s\\%02d%s.png", folder, n, "");
    if (!FileExists(name)) std::snprintf(name, sizeof name, "%s\\%02d%s.jpg", folder, n, "");
    if (FileExists(name)) {
      *texture = g_pEngine->LoadTexture(name, 5, 0);
      return;
    }
    // The rest of the first round and a whole second one found nothing.
    if (wrap > 2) {
      ShowMessage("Error - LoadAnyCountTexture: No files found in %s folder!", folder);
      // This only queues the quit: the caller carries on with *texture null, which the drawing
      // code has to tolerate.
      PostQuitMessage(1);
      return;
    }
    ++*number;
    if (*number > 99) {
      *number = 0;
      ++wrap;
    }
  }
}

Arena::Arena()
    : m_pFloorTexture(nullptr),
      m_pFloorMesh(nullptr),
      m_pRoadMesh(nullptr),
      m_pRoadTexture(nullptr),
      m_roadVertexCount(0),
      m_pStartMesh(nullptr),
      m_pStartTexture(nullptr),
      m_pEndGateMesh(nullptr),
      m_pEndGateFloorMesh(nullptr),
      m_selected(0),
      m_showObjects(0) {}

// The engine owns every mesh and texture; only the lists go.
Arena::~Arena() {}

void Arena::Load() {
  Engine* e = g_pEngine;
  m_showObjects = 1;
  g_arenaMarkerMesh = e->LoadMesh("gfx\\trig.mkf", 0.008f, 0);
  m_pFloorMesh = e->LoadMesh("gfx\\objects\\arena.mkf", 0.02f, 0);
  // Nulled before the search because LoadAnyCountTexture deletes any texture it finds in the
  // pointer.
  m_pFloorTexture = nullptr;
  NextArenaTexture();
  m_pRoadTexture = nullptr;
  NextRoadTexture();
  m_pStartTexture = e->LoadTexture("gfx\\start.jpg", 5, 0);
  m_pStartMesh = e->LoadMesh("gfx\\start.mkf", 0.02f, 0);
  m_pEndGateMesh = e->LoadMesh("gfx\\endGate.mkf", 0.016f, 0);
  for (int i = 0; i < 4; ++i) {
    // The index decides the leaf's diagonal in GateLeaf::SetOpening, so mesh and index must stay
    // paired: leaf 0 uses gate1.mkf, leaf 3 gate4.mkf.
    m_gateLeaves[i].m_index = i;
    char name[64];
    std::snprintf(name, sizeof name, "gfx\\gate%d.mkf", i + 1);
    m_gateLeaves[i].m_pMesh = e->LoadMesh(name, 0.016f, 0);
  }
  m_pEndGateFloorMesh = e->LoadMesh("gfx\\endGateFloor.mkf", 0.016f, 0);
}

void Arena::NextArenaTexture() { LoadAnyCountTexture("gfx\\arena", &g_session.m_arenaTexture, &m_pFloorTexture); }

void Arena::NextRoadTexture() { LoadAnyCountTexture("gfx\\road", &g_session.m_roadTexture, &m_pRoadTexture); }

// The gates are placed first because SetGateOpening positions the leaves around g_endGate.
void Arena::Reset() {
  PlaceGates();
  SetGateOpening(0.0f);
}

// The start gate stands on point 1, where BuildRoad also begins, and the end gate on the last
// point. With exactly two points both stand on point 1; with fewer, both go to the default spot at
// x = 6.
void Arena::PlaceGates() {
  const int n = g_levelPath.GetCount();
  if (n < 2) {
    g_startGate = GatePlacement{{6, 0, 0}, {0, 0, 0}};
    g_endGate = GatePlacement{{6, 0, 0}, {0, 0, 0}};
    return;
  }
  const PathPoint& first = g_levelPath[1];
  const PathPoint& last = g_levelPath[n - 1];
  g_startGate = GatePlacement{{first.x, 0, first.z}, {0, first.angle, 0}};
  // The end gate always faces the same way, whatever the track does.
  g_endGate = GatePlacement{{last.x, 0, last.z}, {0, -15.0f, 0}};
}

void Arena::SetGateOpening(float t) {
  for (GateLeaf& leaf : m_gateLeaves) leaf.SetOpening(t, g_endGate.pos);
}

void Arena::Update(float dt) {
  for (int i = 0; i < m_objects.GetSize(); ++i) m_objects[i].Update(dt);
}

void Arena::Draw() {
  Engine* e = g_pEngine;
  const GameSession& s = g_session;
  e->SetState(ES_LIGHT0, 1);
  e->SetState(ES_TEXTURE, 1);
  Bind(m_pFloorTexture);
  e->SetState(ES_SPECULAR, 0);
  Material(0.4f, kWhite);
  DrawMesh(m_pFloorMesh);

  // Outside the editor the road is always drawn; inside it, only in modes 1 and 2 or when the road
  // is switched on.
  if (!s.m_editorOn || s.m_editorMode == 1 || s.m_editorMode == 2 || s.m_editorShowRoad) {
    Bind(m_pRoadTexture);
    e->SetState(ES_LIGHT0, 1);
    Material(0.5f, kWhite);
    DrawMesh(m_pRoadMesh);
  }

  if (!s.m_editorOn || m_showObjects) {
    Bind(m_pStartTexture);
    DrawGate(m_pStartMesh, g_startGate);
    e->SetState(ES_SPECULAR, 1);
    Material(0.4f, kGateDiffuse);
    DrawGate(m_pEndGateMesh, g_endGate);
    for (GateLeaf& leaf : m_gateLeaves) leaf.Draw();
    // The gate's floor piece is drawn in flat black, which needs light 0 off; it is switched on
    // again for whatever is drawn next.
    e->SetColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    e->SetState(ES_LIGHT0, 0);
    if (m_pEndGateFloorMesh) m_pEndGateFloorMesh->DrawAt(g_endGate.pos);
    e->SetState(ES_LIGHT0, 1);
  }
}

void Arena::DrawObjects() {
  Engine* e = g_pEngine;
  const GameSession& s = g_session;
  e->SetState(ES_SPECULAR, 0);
  Material(0.5f, kObjectDiffuse);
  e->SetState(ES_TEXTURE, 1);
  if (!s.m_editorOn || m_showObjects) {
    // The marker and circle appear only in editor mode 1. The range check is needed because
    // m_selected can be -1 once the list is empty.
    if (s.m_editorOn && s.m_editorMode == 1 && m_selected >= 0 && m_selected < m_objects.GetSize()) {
      const PlacedObject& o = m_objects[m_selected];
      e->SetState(ES_TEXTURE, 0);
      e->SetState(ES_LIGHT0, 0);
      e->SetColor4f(0.99f, 0.3f, 0.3f, 1.0f);
      if (g_arenaMarkerMesh) {
        const Vec3 top = {o.m_pos.x, o.m_pos.y + o.m_topHeight + 0.02f, o.m_pos.z};
        g_arenaMarkerMesh->DrawAt(top);
      }
      const float r = o.m_radius;
      // Draws the object's radius as 36 chords of 10 degrees, just above the floor. The first runs
      // from -10 to 0 degrees and the last from 340 to 350, which closes the circle.
      for (int i = 0; i < 36; ++i) {
        const float a0 = (i * 10.0f - 10.0f) * 0.01745329f;
        const float a1 = (i * 10.0f) * 0.01745329f;
        const Vec3 p0 = {o.m_pos.x + r * std::cos(a0), 0.01f, o.m_pos.z + r * std::sin(a0)};
        const Vec3 p1 = {o.m_pos.x + r * std::cos(a1), 0.01f, o.m_pos.z + r * std::sin(a1)};
        e->DrawLine(p0, p1, 1.0f);
      }
      // The marker was drawn unlit and untextured, so lighting, texturing and material must be set
      // again before the objects.
      Material(0.4f, kObjectDiffuse);
      e->SetState(ES_LIGHT0, 1);
      e->SetState(ES_TEXTURE, 1);
    }
    for (int i = 0; i < m_objects.GetSize(); ++i) m_objects[i].Draw();
  }
  e->SetState(ES_SPECULAR, 1);
}

// Draws road, gates and objects in dark flat colours for BakeRoadIntoFloor, which blends the
// result into the floor picture.
void Arena::DrawDimmed() {
  Engine* e = g_pEngine;
  // Without depth writes nothing drawn here can hide what follows, so the drawing order alone
  // decides what ends up on top. They are switched on again at the end, or later frames would sort
  // wrongly.
  e->SetState(ES_DEPTH_WRITE, 0);
  e->SetState(ES_LIGHT0, 0);
  e->SetColor4f(0.2f, 0.2f, 0.2f, 1.0f);
  e->SetState(ES_TEXTURE, 1);
  Bind(m_pRoadTexture);
  DrawMesh(m_pRoadMesh);
  e->SetState(ES_TEXTURE, 0);
  DrawGate(m_pStartMesh, g_startGate);
  DrawGate(m_pEndGateMesh, g_endGate);
  e->SetState(ES_TEXTURE, 1);
  e->SetColor4f(0.0f, 0.0f, 0.0f, 1.0f);
  for (int i = 0; i < m_objects.GetSize(); ++i) m_objects[i].Draw();
  e->SetState(ES_DEPTH_WRITE, 1);
  e->SetState(ES_LIGHT0, 1);
}

// Prefabs and objects hold plain pointers to the cached meshes and textures, so all four lists are
// emptied together. Unlike PurgeUnused, this deletes nothing in the engine.
void Arena::Clear() {
  m_prefabs.SetSize(0);
  m_objects.SetSize(0);
  m_meshCache.SetSize(0);
  m_textures.SetSize(0);
}
