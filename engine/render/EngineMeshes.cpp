// The engine's mesh slots, kept by the mesh registry over the engine's list.
#include "engine/render/DX8Engine.h"
#include "engine/render/DX8State.h"
#include "engine/render/MeshRegistry.h"

Mesh* DX8Engine::LoadMesh(const char* path, float scale, int flags) {
  return MeshRegistry(g_dx8.meshes).Load(path, scale, flags);
}
Mesh* DX8Engine::CreateMesh() { return MeshRegistry(g_dx8.meshes).Create(); }
void DX8Engine::DeleteMesh(Mesh* m) { MeshRegistry(g_dx8.meshes).Delete(m); }
void FreeListedMeshes() { MeshRegistry(g_dx8.meshes).FreeAll(); }
void DestroyListedMeshes() { MeshRegistry(g_dx8.meshes).DestroyAll(); }
