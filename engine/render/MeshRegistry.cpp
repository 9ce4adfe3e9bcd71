/*
 * Makes meshes by file extension and keeps the list that owns them. Load creates the object, reads
 * the file, lists it, then aligns or builds it. Deleting a mesh also takes it off the list, so no
 * destroyed mesh stays listed.
 */
#include "engine/render/MeshRegistry.h"

#include "engine/framework/String.h"
#include "engine/render/MkfMesh.h"
#include "engine/render/MkgMesh.h"

Mesh* MeshRegistry::Load(const char* path, float scale, int flags) {
  if (!path) return nullptr;
  String ext = String(path).GetExtension();
  Mesh* mesh;
  int kind;
  if (ext.Equals("mkg")) {
    mesh = new MkgMesh;
    kind = MESH_KIND_GROUP;
  } else if (ext.Equals("mkf")) {
    mesh = new MkfMesh;
    kind = MESH_KIND_SINGLE;
  } else {
    return nullptr;
  }
  int loaded = mesh->Load(path, scale, flags);
  mesh->m_kind = kind;
  m_list.Add(mesh);
  // A mesh whose file failed stays empty and is never made into a buffer.
  if (loaded != 1) return mesh;
  // For an MkfMesh, Align builds the vertex buffer itself, so BuildVertexBuffer is called only
  // when no alignment is asked for.
  if (flags & MESH_ALIGN_CENTRE)
    mesh->Align(MESH_ALIGN_CENTRE);
  else if (flags & MESH_ALIGN_ON_FLOOR)
    mesh->Align(MESH_ALIGN_ON_FLOOR);
  else if (flags & MESH_ALIGN_CENTRE_XZ)
    mesh->Align(MESH_ALIGN_CENTRE_XZ);
  else
    mesh->BuildVertexBuffer();
  return mesh;
}

Mesh* MeshRegistry::Create() {
  Mesh* mesh = new MkfMesh;
  mesh->m_kind = MESH_KIND_SINGLE;
  m_list.Add(mesh);
  return mesh;
}

int MeshRegistry::IndexOf(const Mesh* m) const {
  for (int i = 0; i < m_list.GetSize(); ++i)
    if (m_list[i] == m) return i;
  return -1;
}

void MeshRegistry::Delete(Mesh* m) {
  if (!m) return;
  // The pointer is only compared here; an unlisted one is never dereferenced.
  int i = IndexOf(m);
  if (i < 0) return;
  m->Free();
  delete m;
  m_list.RemoveAt(i);
}

void MeshRegistry::FreeAll() {
  for (int i = 0; i < m_list.GetSize(); ++i) m_list[i]->Free();
}

void MeshRegistry::DestroyAll() {
  for (int i = 0; i < m_list.GetSize(); ++i) delete m_list[i];
  m_list.SetSize(0);
}
