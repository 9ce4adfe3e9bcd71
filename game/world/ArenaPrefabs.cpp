// The arena objects' catalogue, the caches of their meshes and pictures, and
// binding placed objects to them.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>

#include "engine/framework/FileUtil.h"
#include "engine/framework/Log.h"
#include "engine/framework/Messages.h"
#include "engine/render/Engine.h"
#include "engine/render/Mesh.h"
#include "game/world/Arena.h"
#include "platform/FileSystem.h"
#include "platform/MessageQueue.h"
#include "platform/Paths.h"

namespace {
const char kPrefabList[] = "gfx\\objects\\prefabs";
const char kObjectsFolder[] = "gfx\\objects\\";
const int kSpinningPrefab = 90;

// An unknown id gives index 0, so it stands for the first prefab. The result is no valid index for
// an empty catalogue, which callers must rule out first.
int IndexOfPrefab(const Array<Prefab>& prefabs, int id) {
  for (int i = 0; i < prefabs.GetSize(); ++i)
    if (prefabs[i].m_id == id) return i;
  return 0;
}

// A file name from the list stays inside the objects folder.
bool SafeObjectFile(const String& file) {
  if (IsSafeDataPath(file.c_str())) return true;
  g_log.Printf("Prefab file refused (outside the game folder): %s\n", file.c_str());
  return false;
}
}  // namespace

bool Arena::LoadPrefabs() {
  FILE* f = OpenFile(kPrefabList, "rt");
  if (!f) {
    ShowMessage("Could'not open gfx\\objects\\prefabs.txt");
    PostQuitMessage(1);
    return false;
  }
  ReadPrefabList(f);
  std::fclose(f);
  return true;
}

// Appends to the catalogue without emptying it. Each record is an id followed by three words:
// name, mesh file and picture file. A record cut short is dropped and ends the reading.
void Arena::ReadPrefabList(FILE* f) {
  for (;;) {
    int id = 0;
    if (std::fscanf(f, "%d", &id) != 1) return;
    char name[512], mesh[512], picture[512];
    if (!ReadWord(f, name, sizeof name) || !ReadWord(f, mesh, sizeof mesh) || !ReadWord(f, picture, sizeof picture))
      return;
    Prefab p;
    p.m_id = id;
    p.m_name = name;
    p.m_meshFile = mesh;
    p.m_textureFile = picture;
    m_prefabs.Add(p);
  }
}

// Null only for an empty catalogue; an unknown id yields the first prefab.
Prefab* Arena::FindPrefab(int id) {
  if (m_prefabs.GetSize() == 0) return nullptr;
  return &m_prefabs[IndexOfPrefab(m_prefabs, id)];
}

int Arena::NextPrefabId(int id) {
  const int n = m_prefabs.GetSize();
  if (n == 0) return id;
  return m_prefabs[(IndexOfPrefab(m_prefabs, id) + 1) % n].m_id;
}

// Adding n before subtracting keeps the remainder from going negative: with five prefabs, index 0
// steps back to (0 + 5 - 1) % 5 = 4.
int Arena::PrevPrefabId(int id) {
  const int n = m_prefabs.GetSize();
  if (n == 0) return id;
  return m_prefabs[(IndexOfPrefab(m_prefabs, id) + n - 1) % n].m_id;
}

// Each file name is loaded once and then served from the cache. A refused or unloadable file gets
// an entry too, so it is not tried again on every call.
MeshCacheEntry* Arena::GetMesh(const String& file) {
  for (int i = 0; i < m_meshCache.GetSize(); ++i)
    if (std::strcmp(m_meshCache[i].file.c_str(), file.c_str()) == 0) return &m_meshCache[i];
  MeshCacheEntry entry;
  entry.file = file;
  if (SafeObjectFile(file)) {
    String path(kObjectsFolder);
    path += file.c_str();
    // A leading '_' keeps the model's own placement; others stand centred on the floor.
    const int flags = file.c_str()[0] == '_' ? 0 : MESH_ALIGN_ON_FLOOR;
    entry.mesh = g_pEngine->LoadMesh(path.c_str(), 0.02f, flags);
    if (entry.mesh) {
      const int count = entry.mesh->GetVertexCount();
      for (int i = 0; i < count; ++i) {
        Vec3 v;
        entry.mesh->GetVertex(&v, 0, i);
        // The radius is the largest horizontal distance of a vertex from the model's vertical
        // axis; height does not count. A vertex at (3, 9, 4) gives 5.
        const float r = std::sqrt(v.x * v.x + v.z * v.z);
        if (r > entry.radius) entry.radius = r;
      }
    }
  }
  const int at = m_meshCache.Add(entry);
  return at >= 0 ? &m_meshCache[at] : nullptr;
}

// Works like GetMesh: failures are cached as well, so a null result stays null until PurgeUnused
// drops the entry.
Texture* Arena::ResolveTexture(const String& file) {
  for (int i = 0; i < m_textures.GetSize(); ++i)
    if (std::strcmp(m_textures[i].file.c_str(), file.c_str()) == 0) return m_textures[i].texture;
  TextureEntry entry;
  entry.file = file;
  if (SafeObjectFile(file)) {
    String path(kObjectsFolder);
    path += file.c_str();
    entry.texture = g_pEngine->LoadTexture(path.c_str(), 5, 0);
  }
  m_textures.Add(entry);
  return entry.texture;
}

// Copies mesh and radius out of the cache entry and keeps no pointer to the entry itself. The
// prefab counts as resolved even when a file failed, so a missing file costs one attempt.
void Arena::ResolvePrefab(Prefab& p) {
  if (p.m_resolved) return;
  const MeshCacheEntry* m = GetMesh(p.m_meshFile);
  p.m_pMesh = m ? m->mesh : nullptr;
  p.m_radius = m ? m->radius : 0.0f;
  p.m_pTexture = ResolveTexture(p.m_textureFile);
  p.m_resolved = 1;
}

void Arena::ResolvePrefabs() {
  for (int i = 0; i < m_prefabs.GetSize(); ++i)
    if (m_prefabs[i].m_used) ResolvePrefab(m_prefabs[i]);
}

// Marks through FindPrefab, as BindObjects binds, so an object with an unknown id keeps the first
// prefab in use. The set looks up each id once, however many objects share it.
void Arena::MarkUsedPrefabs() {
  std::set<int> ids;
  for (int i = 0; i < m_objects.GetSize(); ++i) ids.insert(m_objects[i].m_prefabId);
  for (int i = 0; i < m_prefabs.GetSize(); ++i) m_prefabs[i].m_used = 0;
  for (int id : ids) {
    Prefab* p = FindPrefab(id);
    if (p) p->m_used = 1;
  }
}

// Frees meshes and textures that the placed objects no longer need. Objects may still point at
// what was deleted, so ResolvePrefabs and BindObjects must run before the next draw.
void Arena::PurgeUnused() {
  MarkUsedPrefabs();
  // Compares file names, not prefabs, because several prefabs can share one cached file; it stays
  // as long as one used prefab names it.
  auto needed = [this](const String& file, bool mesh) {
    for (int i = 0; i < m_prefabs.GetSize(); ++i) {
      const Prefab& p = m_prefabs[i];
      if (!p.m_resolved || !p.m_used) continue;
      if ((mesh ? p.m_meshFile : p.m_textureFile).Equals(file)) return true;
    }
    return false;
  };
  // The index moves on only when an entry stays, since RemoveAt puts the next entry in the same
  // place.
  for (int i = 0; i < m_meshCache.GetSize();) {
    if (needed(m_meshCache[i].file, true)) {
      ++i;
      continue;
    }
    if (m_meshCache[i].mesh) g_pEngine->DeleteMesh(m_meshCache[i].mesh);
    m_meshCache.RemoveAt(i);
  }
  for (int i = 0; i < m_textures.GetSize();) {
    if (needed(m_textures[i].file, false)) {
      ++i;
      continue;
    }
    if (m_textures[i].texture) g_pEngine->DeleteTexture(m_textures[i].texture);
    m_textures.RemoveAt(i);
  }
  // Comes last because the search above relies on m_resolved. Clearing the flag makes
  // ResolvePrefab load the files again if the prefab returns.
  for (int i = 0; i < m_prefabs.GetSize(); ++i) {
    Prefab& p = m_prefabs[i];
    if (p.m_resolved && !p.m_used) {
      p.m_resolved = 0;
      p.m_pMesh = nullptr;
      p.m_pTexture = nullptr;
    }
  }
}

// Copies mesh, picture and sizes from the prefabs into the objects. It loads nothing, so a prefab
// that is not resolved leaves its objects without a mesh.
void Arena::BindObjects() {
  for (int i = 0; i < m_objects.GetSize(); ++i) {
    PlacedObject& o = m_objects[i];
    const Prefab* p = FindPrefab(o.m_prefabId);
    // With no catalogue at all an object has nothing to draw.
    o.m_pMesh = p ? p->m_pMesh : nullptr;
    o.m_pTexture = p ? p->m_pTexture : nullptr;
    o.m_topHeight = 0.0f;
    if (o.m_pMesh) {
      float box[6];
      o.m_pMesh->GetBounds(box);
      o.m_topHeight = box[4];
    }
    // The small margin keeps the radius above zero even for an object without a mesh.
    o.m_radius = (p ? p->m_radius : 0.0f) + 0.004f;
    if (o.m_prefabId == kSpinningPrefab) {
      o.m_spin = 1;
      o.m_spinSpeed = 30.0f;
    }
    o.BuildMatrices();
  }
}

// The count is written low byte first on every machine, as ReadObjectList expects: 300 objects
// become the bytes 44, 1, 0, 0.
bool Arena::WriteObjects(FILE* f) const {
  const int32_t count = m_objects.GetSize();
  const unsigned char bytes[4] = {static_cast<unsigned char>(count), static_cast<unsigned char>(count >> 8),
                                  static_cast<unsigned char>(count >> 16), static_cast<unsigned char>(count >> 24)};
  if (std::fwrite(bytes, 1, 4, f) != 4) return false;
  for (int i = 0; i < m_objects.GetSize(); ++i)
    if (!m_objects[i].Write(f)) return false;
  return true;
}

bool Arena::ReadObjectList(FILE* f, Array<PlacedObject>& out) {
  out.SetSize(0);
  unsigned char bytes[4];
  if (std::fread(bytes, 1, 4, f) != 4) return false;
  const int32_t count = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                             static_cast<uint32_t>(bytes[2]) << 16 |
                                             static_cast<uint32_t>(bytes[3]) << 24);
  if (count < 0) return false;
  // The count must fit in what the file still holds before anything is sized.
  const long here = std::ftell(f);
  if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return false;
  const long end = std::ftell(f);
  std::fseek(f, here, SEEK_SET);
  // Multiplied in 64 bits so that a huge count cannot overflow and slip past the check. Extra
  // bytes after the records are accepted.
  if (end < here || static_cast<long long>(count) * kPlacedObjectFileSize > end - here) return false;
  if (!out.SetSize(count)) return false;
  for (int i = 0; i < count; ++i)
    if (!out[i].Read(f)) {
      out.SetSize(0);
      return false;
    }
  return true;
}

void Arena::TakeObjects(Array<PlacedObject>& from) {
  m_objects.SetSize(from.GetSize());
  for (int i = 0; i < from.GetSize(); ++i) m_objects[i] = from[i];
  from.SetSize(0);
}

// After a failed read the temporary list is empty, so the arena loses its objects. LoadLevel calls
// ReadObjectList directly in order to keep them in that case.
bool Arena::ReadObjects(FILE* f) {
  Array<PlacedObject> objects;
  const bool ok = ReadObjectList(f, objects);
  TakeObjects(objects);
  return ok;
}
