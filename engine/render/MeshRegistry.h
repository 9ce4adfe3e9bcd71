// The engine's mesh list: meshes are made, listed, freed and destroyed here,
// and callers hold plain pointers into it.
#pragma once

#include "engine/framework/Array.h"

class Mesh;

class MeshRegistry {
 public:
  explicit MeshRegistry(Array<Mesh*>& list) : m_list(list) {}

  // "mkg" (case as written) makes a group, "mkf" a single model, anything
  // else nothing (null). The mesh is listed and returned even when its file
  // failed to load; only a loaded mesh is then aligned by the flags
  // (4 centre, else 16 on the floor, else 8 centred in x and z) or built.
  Mesh* Load(const char* path, float scale, int flags);
  // An empty single model, listed, for the caller to fill and build.
  Mesh* Create();
  // Frees, destroys and unlists; null and meshes not listed are ignored.
  void Delete(Mesh* m);
  int IndexOf(const Mesh* m) const;

  // At shutdown: every buffer released, then every mesh destroyed.
  void FreeAll();
  void DestroyAll();

 private:
  Array<Mesh*>& m_list;
};
