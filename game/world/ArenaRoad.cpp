// The road mesh along the track: a top and two sides per segment.
#include <cmath>
#include <vector>

#include "engine/render/Engine.h"
#include "engine/render/Mesh.h"
#include "game/track/Path.h"
#include "game/world/Arena.h"

namespace {
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
Vec3 Minus(const Vec3& a, const Vec3& b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }

struct RoadCorners {
  Vec3 l0, l1, r0, r1;
};
}  // namespace

void Arena::BuildRoad() {
  Engine* e = g_pEngine;
  if (m_pRoadMesh) e->DeleteMesh(m_pRoadMesh);
  m_pRoadMesh = e->CreateMesh();
  m_roadVertexCount = 0;
  Path& path = g_levelPath;
  const int n = path.GetCount();
  if (n < 2 || !m_pRoadMesh) return;
  path.ComputeNormals();
  // One row of corners per point, sized from the track so any length is safe.
  std::vector<RoadCorners> rows(static_cast<size_t>(n));
  for (int k = 1; k <= n - 2; ++k) {
    const PathPoint& p = path[k];
    const float nx = p.normalX * 0.1f, nz = p.normalZ * 0.1f, h = p.height;
    rows[k] = RoadCorners{{p.x + nx, 0, p.z + nz}, {p.x + nx, h, p.z + nz}, {p.x - nx, 0, p.z - nz},
                          {p.x - nx, h, p.z - nz}};
  }
  // No road on the first segment, on the one into the end gate, or where
  // both ends run under the floor.
  for (int k = 1; k <= n - 3; ++k) {
    if (path[k].height < 0.0f && path[k + 1].height < 0.0f) continue;
    const RoadCorners& a = rows[k];
    const RoadCorners& b = rows[k + 1];
    AddRoadQuad(b.l0, a.l0, b.l1, a.l1, 0.0f, 0.5f, 1.0f, 0.5f);
    AddRoadQuad(a.r1, b.r1, a.l1, b.l1, 0.0f, 0.0f, 1.0f, 0.5f);
    AddRoadQuad(a.r0, b.r0, a.r1, b.r1, 0.0f, 0.5f, 1.0f, 0.5f);
  }
  m_pRoadMesh->BuildVertexBuffer();
}

void Arena::AddRoadQuad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float u, float v, float du,
                        float dv) {
  const Vec3 a = Minus(p1, p0), b = Minus(p2, p0), c = Minus(p3, p0);
  const Vec3 candidates[3] = {Cross(a, b), Cross(a, c), Cross(b, c)};
  Vec3 normal = candidates[0];
  for (const Vec3& cand : candidates) {
    const float len = Length(cand);
    if (len > 0.0001f) {
      normal = Vec3{cand.x / len, cand.y / len, cand.z / len};
      break;
    }
  }
  Mesh* m = m_pRoadMesh;
  const Vec3* corners[4] = {&p0, &p1, &p2, &p3};
  for (const Vec3* p : corners) m->AddVertex(p->x, p->y, p->z, normal.x, normal.y, normal.z);
  const int i = m_roadVertexCount;
  m->AddFace(i, i + 1, i + 3, u, v + dv, u + du, v + dv, u + du, v);
  m->AddFace(i, i + 3, i + 2, u, v + dv, u + du, v, u, v);
  m_roadVertexCount += 4;
}
