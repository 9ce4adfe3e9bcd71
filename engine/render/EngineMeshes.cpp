// The mesh registry. Placeholders until the mesh module lands: no mesh is made.
#include "engine/render/DX8Engine.h"
#include "engine/render/DX8State.h"

Mesh* DX8Engine::LoadMesh(const char*, float, int) { return nullptr; }
Mesh* DX8Engine::CreateMesh() { return nullptr; }
void DX8Engine::DeleteMesh(Mesh*) {}
void FreeListedMeshes() {}
void DestroyListedMeshes() { g_dx8.meshes.SetSize(0); }
