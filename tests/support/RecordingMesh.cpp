#include "RecordingMesh.h"

#include "RecordingEngine.h"

namespace {
std::vector<float> V(const Vec3& v) { return {v.x, v.y, v.z}; }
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
  m_engine->Record("Mesh.DrawScaledRotated", Cat(Cat(V(pos), {s}), V(rot)), this);
}
void RecordingMesh::DrawAxisRotated(const Vec3& pos, float yaw, const Vec3& axis, float angle) {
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
Vec3* RecordingMesh::GetVertex(Vec3* out, int, int) {
  *out = Vec3{0, 0, 0};
  return out;
}
Vec3* RecordingMesh::CentreFrame(Vec3* out, int) {
  *out = Vec3{0, 0, 0};
  return out;
}

RecordingTexture::RecordingTexture(RecordingEngine* engine, const std::string& path, int flags, int param)
    : m_path(path), m_flags(flags), m_param(param), m_engine(engine) {}

void RecordingTexture::Bind() { m_engine->Record("Texture.Bind", {}, this, m_path); }
