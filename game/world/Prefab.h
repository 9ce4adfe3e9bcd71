// One entry of the arena objects' catalogue ("gfx\objects\prefabs"), and the
// records of the arena's mesh and picture caches, which load each file once
// however many prefabs name it.
#pragma once

#include "engine/framework/String.h"

class Mesh;
class Texture;

struct Prefab {
  int m_resolved = 0;  // mesh, texture and radius are filled in
  int m_used = 0;      // a placed object of the current level uses it
  int m_id = 0;
  String m_name;         // shown by the editor's object selector
  String m_textureFile;  // under gfx\objects\.
  String m_meshFile;     // under gfx\objects\.
  Mesh* m_pMesh = nullptr;
  Texture* m_pTexture = nullptr;
  float m_radius = 0.0f;  // largest distance of a vertex from the vertical axis
};

struct MeshCacheEntry {
  Mesh* mesh = nullptr;
  String file;
  float radius = 0.0f;
};
