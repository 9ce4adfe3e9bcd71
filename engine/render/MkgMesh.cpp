/*
 * Keeps a list of sub-models and passes the drawing, buffer and transform calls on to each of them
 * in order. Load parses a file into a temporary group and moves its bodies into the sub-models; it
 * builds no vertex buffers, so Align, BuildVertexBuffer or RebuildVertexBuffer has to follow
 * before drawing. The group's boxes are a second copy of what the sub-models' own boxes say. Code
 * that moves or scales a frame must therefore change both, or call ComputeBounds afterwards.
 */
#include "engine/render/MkgMesh.h"

#include <cstdio>

#include "engine/framework/Log.h"

namespace {
// An inverted start, so the first real box replaces both ends.
const float kBoxStart = 1e7f;
}  // namespace

MkgMesh::MkgMesh() : m_aligned(0), m_fromOFile(0), m_scale(1.0f) { m_kind = MESH_KIND_GROUP; }

MkgMesh::~MkgMesh() {}

int MkgMesh::Load(const char* path, float scale, int) {
  String file(path ? path : "");  // `path` may be our own name (Reload)
  m_fromOFile = 0;
  ModelGroup group;
  ModelLoadResult r = LoadModelGroupFile(file.c_str(), scale, group);
  m_subMeshes.SetSize(0);
  m_boxes.SetSize(0);
  // A missing file leaves the old name and scale for a later Reload, while a damaged one stores
  // its own, so Reload tries that file again. The lists are already empty in both cases.
  if (r == MODEL_NOT_FOUND) return 0;
  m_fileName = file;
  m_scale = scale;
  if (r != MODEL_LOADED) return 0;
  m_fromOFile = group.fromOFile;
  int count = group.bodies.GetSize();
  if (!m_subMeshes.SetSize(count)) return 0;
  // Exchanging the bodies moves the arrays without copying a vertex; `group` then destroys what
  // the sub-models held before.
  for (int i = 0; i < count; ++i) SwapModelBodies(m_subMeshes[i].m_body, group.bodies[i]);
  int frames = group.boxes.GetSize();
  if (frames > 0 && m_boxes.SetSize(frames))
    for (int f = 0; f < frames; ++f) m_boxes[f] = group.boxes[f];
  return 1;
}

int MkgMesh::Reload(float scale) {
  for (int i = 0; i < m_subMeshes.GetSize(); ++i) m_subMeshes[i].Free();
  return Load(m_fileName.c_str(), scale, 0);
}

void MkgMesh::Draw() {
  for (int i = 0; i < m_subMeshes.GetSize(); ++i) m_subMeshes[i].DrawTranslated(0, 0, 0, 0);
}

void MkgMesh::Reserved4(int a, int b) {
  for (int i = 0; i < m_subMeshes.GetSize(); ++i) m_subMeshes[i].Reserved4(a, b);
}

void MkgMesh::DrawAt(const Vec3& pos) {
  for (int i = 0; i < m_subMeshes.GetSize(); ++i) m_subMeshes[i].DrawAt(pos);
}

void MkgMesh::DrawRotated(const Vec3& pos, const Vec3& rotDeg) {
  for (int i = 0; i < m_subMeshes.GetSize(); ++i) m_subMeshes[i].DrawRotated(pos, rotDeg);
}

void MkgMesh::DrawScaled(const Vec3& pos, const Vec3& scale) {
  for (int i = 0; i < m_subMeshes.GetSize(); ++i) m_subMeshes[i].DrawScaled(pos, scale);
}

void MkgMesh::Free() {
  for (int i = 0; i < m_subMeshes.GetSize(); ++i) m_subMeshes[i].Free();
}

void MkgMesh::BuildVertexBuffer() {
  for (int i = 0; i < m_subMeshes.GetSize(); ++i) m_subMeshes[i].BuildVertexBuffer();
}

void MkgMesh::RebuildVertexBuffer() {
  for (int i = 0; i < m_subMeshes.GetSize(); ++i) m_subMeshes[i].RebuildVertexBuffer();
}

void MkgMesh::DebugPrint() {
  String line;
  for (int i = 0; i < m_subMeshes.GetSize(); ++i) {
    MkfMesh& m = m_subMeshes[i];
    char part[96];
    // Four ints of at most 11 characters and 17 fixed ones make 61, so 96 bytes are enough.
    std::snprintf(part, sizeof part, " #%d( v:%d  t:%d  f:%d ) ", i, m.GetVertexCount(), m.GetFaceCount(),
                  m.m_body.frames.GetSize());
    line += part;
  }
  line += "\n";
  g_log.Printf("%s", line.c_str());
}

// Merges the sub-models' stored boxes without looking at vertices, so those must be current.
// Sub-models spanning x -2..1 and 0..5 give -2..5; one without vertices has an inverted box and
// changes nothing.
void MkgMesh::ComputeBounds() {
  int frames = m_subMeshes.GetSize() > 0 ? m_subMeshes[0].m_body.frames.GetSize() : 0;
  m_boxes.SetSize(frames);
  for (int f = 0; f < m_boxes.GetSize(); ++f) {
    MeshBox& box = m_boxes[f];
    for (int a = 0; a < 3; ++a) {
      box.min[a] = kBoxStart;
      box.max[a] = -kBoxStart;
    }
    for (int i = 0; i < m_subMeshes.GetSize(); ++i) {
      const ModelBody& body = m_subMeshes[i].m_body;
      if (f >= body.frames.GetSize()) continue;  // refused on loading; kept safe here
      const MeshFrame& frame = body.frames[f];
      for (int a = 0; a < 3; ++a) {
        if (frame.min[a] < box.min[a]) box.min[a] = frame.min[a];
        if (frame.max[a] > box.max[a]) box.max[a] = frame.max[a];
      }
    }
  }
}

// The offsets come from frame 0 of the whole group, so the sub-models keep their places relative
// to each other. For a box with y from 2 to 6, centring moves y by -4, standing on the floor by
// -2, and centring in x and z alone by 0.
int MkgMesh::Align(int mode) {
  ComputeBounds();
  if (m_boxes.GetSize() > 0 &&
      (mode == MESH_ALIGN_CENTRE || mode == MESH_ALIGN_CENTRE_XZ || mode == MESH_ALIGN_ON_FLOOR)) {
    const MeshBox& box = m_boxes[0];
    float dx = -(box.min[0] + box.max[0]) / 2;
    float dz = -(box.min[2] + box.max[2]) / 2;
    float dy = mode == MESH_ALIGN_CENTRE ? -(box.min[1] + box.max[1]) / 2
               : mode == MESH_ALIGN_ON_FLOOR ? -box.min[1]
                                             : 0.0f;
    // Only frame 0 moves; the other frames keep their place.
    for (int i = 0; i < m_subMeshes.GetSize(); ++i) m_subMeshes[i].TranslateFrame(0, dx, dy, dz);
    // The sub-models were moved directly, so the group box has to follow by the same offset.
    MeshBox& moved = m_boxes[0];
    const float d[3] = {dx, dy, dz};
    for (int a = 0; a < 3; ++a) {
      moved.min[a] += d[a];
      moved.max[a] += d[a];
    }
  }
  // Runs for every mode, including those that move nothing.
  RebuildVertexBuffer();
  return mode == MESH_ALIGN_CENTRE ? 1 : 0;
}

// Reports frame 0 as three minima, then three maxima. A missing or still inverted box comes out as
// zeros instead of the 1e7 start values.
void MkgMesh::GetBounds(float out[6]) {
  bool empty = m_boxes.GetSize() == 0;
  if (!empty)
    for (int a = 0; a < 3; ++a)
      if (m_boxes[0].min[a] > m_boxes[0].max[a]) empty = true;
  for (int a = 0; a < 3; ++a) {
    out[a] = empty ? 0.0f : m_boxes[0].min[a];
    out[3 + a] = empty ? 0.0f : m_boxes[0].max[a];
  }
}

void MkgMesh::ScaleFrame(int frame, float sx, float sy, float sz) {
  for (int i = 0; i < m_subMeshes.GetSize(); ++i) m_subMeshes[i].ScaleFrame(frame, sx, sy, sz);
  // Sub-models may have more frames than the first one, so a frame without a group box is still
  // passed on above.
  if (frame < 0 || frame >= m_boxes.GetSize()) return;
  MeshBox& box = m_boxes[frame];
  const float s[3] = {sx, sy, sz};
  for (int a = 0; a < 3; ++a) {
    box.min[a] *= s[a];
    box.max[a] *= s[a];
  }
}

void MkgMesh::TranslateFrame(int frame, float dx, float dy, float dz) {
  for (int i = 0; i < m_subMeshes.GetSize(); ++i) m_subMeshes[i].TranslateFrame(frame, dx, dy, dz);
  if (frame < 0 || frame >= m_boxes.GetSize()) return;
  MeshBox& box = m_boxes[frame];
  const float d[3] = {dx, dy, dz};
  for (int a = 0; a < 3; ++a) {
    box.min[a] += d[a];
    box.max[a] += d[a];
  }
}

void MkgMesh::Scale(float sx, float sy, float sz) {
  int frames = m_subMeshes.GetSize() > 0 ? m_subMeshes[0].m_body.frames.GetSize() : 0;
  for (int f = 0; f < frames; ++f) ScaleFrame(f, sx, sy, sz);
}

int MkgMesh::GetVertexCount() {
  int n = 0;
  for (int i = 0; i < m_subMeshes.GetSize(); ++i) n += m_subMeshes[i].GetVertexCount();
  return n;
}

int MkgMesh::GetFaceCount() {
  int n = 0;
  for (int i = 0; i < m_subMeshes.GetSize(); ++i) n += m_subMeshes[i].GetFaceCount();
  return n;
}

// The pointer leads into the group's own array: the caller must not delete it, nor keep it across
// Load or Reload, which empty that array.
Mesh* MkgMesh::GetSubMesh(int i) {
  if (i < 0 || i >= m_subMeshes.GetSize()) return nullptr;
  return &m_subMeshes[i];
}

Vec3* MkgMesh::GetVertex(Vec3* out, int, int) {
  out->Set(0, 0, 0);
  return out;
}

// Moves nothing and reports a zero offset; Align is what centres a group.
Vec3* MkgMesh::CentreFrame(Vec3* out, int) {
  out->Set(0, 0, 0);
  return out;
}
