// One arena object a level places: its prefab, position, rotation and scale
// (the 40-byte record of the level's object file), and what drawing it needs.
#pragma once

#include <cstdio>

#include "engine/framework/Vec3.h"

class Mesh;
class Texture;

// Bytes of one record in the object file.
const int kPlacedObjectFileSize = 40;

struct PlacedObject {
  PlacedObject();

  Mesh* m_pMesh;
  Texture* m_pTexture;
  Vec3 m_pos;
  Vec3 m_rot;    // degrees about x, y, z
  Vec3 m_scale;
  int m_prefabId;
  float m_topHeight;  // top of its mesh above the mesh origin
  float m_radius;     // prefab radius + 0.004, the editor's ring
  float m_world[16];  // drawn with this
  float m_pick[16];   // picked with this
  int m_spin;
  float m_spinSpeed;  // degrees per second
  int m_specular;

  void Update(float dt);
  void BuildMatrices();
  void Draw();
  // The record, one field list for both directions; false on a short file.
  bool Write(FILE* f) const;
  bool Read(FILE* f);
};
