// The level's world around the track: the floor with its exchangeable
// picture, the road the chain rolls on (built from the track), the start gate
// and the end gate with its four leaves, and the placed arena objects with
// the prefab catalogue and the caches of their meshes and pictures.
#pragma once

#include <cstdio>

#include "engine/framework/Array.h"
#include "engine/framework/String.h"
#include "engine/framework/Vec3.h"
#include "game/world/GateLeaf.h"
#include "game/world/PlacedObject.h"
#include "game/world/Prefab.h"
#include "game/world/TextureEntry.h"

class Mesh;
class Texture;

// Loads picture number `number` + 1 of the numbered folder `folder` (NN.png,
// then NN.jpg), or the next number that exists, wrapping after 100. The
// number is left at the loaded picture's number minus one. An empty folder
// ends the program with a message (exit code 1). `texture` is given back
// first when it holds one.
void LoadAnyCountTexture(const char* folder, int* number, Texture** texture);

// Where a gate stands: position, and rotation in degrees.
struct GatePlacement {
  Vec3 pos;
  Vec3 rot;
};

class Arena {
 public:
  Arena();
  ~Arena();
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  void Load();
  void NextArenaTexture();
  void NextRoadTexture();

  // The road from g_levelPath: 0.2 wide, no road in tunnels, on the first
  // segment or on the one into the end gate.
  void BuildRoad();
  void AddRoadQuad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float u, float v, float du,
                   float dv);

  void Reset();
  void PlaceGates();
  void SetGateOpening(float t);
  void Update(float dt);
  void Draw();
  void DrawObjects();
  void DrawDimmed();
  void Clear();

  // The prefab catalogue and its caches.
  // False when the list file cannot be opened (the program is then asked to
  // end with code 1, after the message).
  bool LoadPrefabs();
  // Reads the catalogue from an open list file (records until a non-number).
  void ReadPrefabList(FILE* f);
  Prefab* FindPrefab(int id);
  int NextPrefabId(int id);
  int PrevPrefabId(int id);
  MeshCacheEntry* GetMesh(const String& file);
  Texture* ResolveTexture(const String& file);
  void ResolvePrefab(Prefab& p);
  void ResolvePrefabs();
  void MarkUsedPrefabs();
  void PurgeUnused();
  void BindObjects();
  bool WriteObjects(FILE* f) const;
  // Empties the list and reads the count and records. False, with the list
  // left empty, for a count the file cannot hold or a damaged record.
  bool ReadObjects(FILE* f);
  // Reads a whole object file into `out` without touching the arena.
  static bool ReadObjectList(FILE* f, Array<PlacedObject>& out);
  // Takes the objects of `from`, leaving it empty.
  void TakeObjects(Array<PlacedObject>& from);
  void EditSelectedObject(int key);

  static const GatePlacement& StartGate();
  static const GatePlacement& EndGate();

  Texture* m_pFloorTexture;
  Mesh* m_pFloorMesh;
  Mesh* m_pRoadMesh;
  Texture* m_pRoadTexture;
  int m_roadVertexCount;
  Mesh* m_pStartMesh;
  Texture* m_pStartTexture;
  Mesh* m_pEndGateMesh;
  Mesh* m_pEndGateFloorMesh;
  GateLeaf m_gateLeaves[4];
  Array<MeshCacheEntry> m_meshCache;
  Array<TextureEntry> m_textures;
  Array<Prefab> m_prefabs;
  Array<PlacedObject> m_objects;
  int m_selected;
  int m_showObjects;
};

// The editor's marker mesh ("gfx\trig.mkf" at 0.008), loaded by Arena::Load.
extern Mesh* g_arenaMarkerMesh;
