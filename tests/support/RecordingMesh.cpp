/*
 * Turns each draw on a mesh, and each bind or blend of a texture, into one entry in the owning
 * engine's call record, passing `this` so a test can tell which object was used. The numbers are
 * flattened into one list in parameter order, with vectors spread out as x, y, z. Bounds and
 * vertex queries are answered from stored data and leave no entry.
 */
#include "RecordingMesh.h"

#include "RecordingEngine.h"

namespace {
std::vector<float> V(const Vec3& v) { return {v.x, v.y, v.z}; }
// Takes `a` by value, so it can be extended and returned without touching the caller's list;
// nested calls therefore build up a longer list from left to right.
std::vector<float> Cat(std::vector<float> a, const std::vector<float>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
}  // namespace

RecordingMesh::RecordingMesh(RecordingEngine* engine, const std::string& path, float scale, int flags,
                             const float bounds[6])
    : m_path(path), m_scale(scale), m_flags(flags), m_engine(engine) {
  for (int i = 0; i < 6; ++i) m_bounds[i] = bounds[i];
}

void RecordingMesh::Draw() { m_engine->Record("Mesh.Draw", {}, this); }
void RecordingMesh::DrawAt(const Vec3& pos) { m_engine->Record("Mesh.DrawAt", V(pos), this); }
void RecordingMesh::DrawRotated(const Vec3& pos, const Vec3& rot) {
  m_engine->Record("Mesh.DrawRotated", Cat(V(pos), V(rot)), this);
}
void RecordingMesh::DrawScaled(const Vec3& pos, const Vec3& scale) {
  m_engine->Record("Mesh.DrawScaled", Cat(V(pos), V(scale)), this);
}
void RecordingMesh::DrawRotXY(const Vec3& pos, const Vec3& rot) {
  m_engine->Record("Mesh.DrawRotXY", Cat(V(pos), V(rot)), this);
}
void RecordingMesh::DrawRotYX(const Vec3& pos, const Vec3& rot) {
  m_engine->Record("Mesh.DrawRotYX", Cat(V(pos), V(rot)), this);
}
void RecordingMesh::DrawScaledRotated(const Vec3& pos, float s, const Vec3& rot) {
  // Seven numbers: position at 0 to 2, `s` at 3, rotation at 4 to 6. The braces make a one-element
  // list holding `s`, not a list of length `s`.
  m_engine->Record("Mesh.DrawScaledRotated", Cat(Cat(V(pos), {s}), V(rot)), this);
}
void RecordingMesh::DrawAxisRotated(const Vec3& pos, float yaw, const Vec3& axis, float angle) {
  // Eight numbers: position at 0 to 2, yaw at 3, axis at 4 to 6, angle at 7.
  m_engine->Record("Mesh.DrawAxisRotated", Cat(Cat(Cat(V(pos), {yaw}), V(axis)), {angle}), this);
}
void RecordingMesh::DrawScaledRotXY(const Vec3& pos, float s, const Vec3& rot) {
  m_engine->Record("Mesh.DrawScaledRotXY", Cat(Cat(V(pos), {s}), V(rot)), this);
}
void RecordingMesh::DrawRotY(const Vec3& pos, const Vec3& rot) {
  m_engine->Record("Mesh.DrawRotY", Cat(V(pos), V(rot)), this);
}
void RecordingMesh::DrawWithMatrix(const float m[16]) {
  m_engine->Record("Mesh.DrawWithMatrix", std::vector<float>(m, m + 16), this);
}
void RecordingMesh::GetBounds(float out[6]) {
  for (int i = 0; i < 6; ++i) out[i] = m_bounds[i];
}
Vec3* RecordingMesh::GetVertex(Vec3* out, int frame, int index) {
  *out = Vec3{0, 0, 0};
  // Another frame or an index out of range leaves the zero vector set above, so with three
  // vertices index 3 gives 0, 0, 0.
  if (frame == 0 && index >= 0 && index < static_cast<int>(m_vertices.size())) *out = m_vertices[index];
  return out;
}
MeshVertex* RecordingMesh::AddVertex(float x, float y, float z, float nx, float ny, float nz) {
  // Only the position is kept for GetVertex and GetVertexCount; the normal survives in the record
  // alone.
  m_vertices.push_back(Vec3{x, y, z});
  m_engine->Record("Mesh.AddVertex", {x, y, z, nx, ny, nz}, this);
  return nullptr;
}
void RecordingMesh::AddFace(int i0, int i1, int i2, float u0, float v0, float u1, float v1, float u2, float v2) {
  m_engine->Record("Mesh.AddFace", {float(i0), float(i1), float(i2), u0, v0, u1, v1, u2, v2}, this);
}
void RecordingMesh::BuildVertexBuffer() { m_engine->Record("Mesh.BuildVertexBuffer", {}, this); }
Vec3* RecordingMesh::CentreFrame(Vec3* out, int) {
  *out = Vec3{0, 0, 0};
  return out;
}

RecordingTexture::RecordingTexture(RecordingEngine* engine, const std::string& path, int flags, int param)
    : m_path(path), m_flags(flags), m_param(param), m_engine(engine) {}

void RecordingTexture::BlendFrom(const Texture* other, float t) {
  // The object is the texture blended into and the text is the source's path, empty for a null
  // source. The cast requires `other` to be a RecordingTexture.
  m_engine->Record("Texture.BlendFrom", {t}, this, other ? static_cast<const RecordingTexture*>(other)->m_path : "");
}
void RecordingTexture::Bind() { m_engine->Record("Texture.Bind", {}, this, m_path); }
