/*
 * Tests a ray against a triangle for mesh picking, with a cross product helper; u and v stay
 * scaled by det until a hit is certain, and the outputs are written only then.
 */
#include "engine/render/Mesh.h"

namespace {

Vec3 Cross(const Vec3& a, const Vec3& b) {
  Vec3 r;
  r.Set(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
  return r;
}

}  // namespace

bool RayTriangleIntersect(const Vec3& orig, const Vec3& dir, const Vec3& c0, const Vec3& c1, const Vec3& c2,
                          float* t, float* u, float* v) {
  Vec3 edge1, edge2, s;
  c1.Sub(&edge1, c0);
  c2.Sub(&edge2, c0);
  Vec3 p = Cross(dir, edge2);
  float det = edge1.Dot(p);
  // Seen from behind, flip the frame instead of refusing: both sides count.
  if (det > 0) {
    orig.Sub(&s, c0);
  } else {
    c0.Sub(&s, orig);
    det = -det;
  }
  // A near-zero det means the ray runs along the plane or the triangle is degenerate.
  if (det < 0.0001f) return false;
  float uu = s.Dot(p);
  if (uu < 0 || uu > det) return false;
  Vec3 q = Cross(s, edge1);
  float vv = dir.Dot(q);
  if (vv < 0 || uu + vv > det) return false;
  *t = edge2.Dot(q) / det;
  *u = uu / det;
  *v = vv / det;
  return true;
}
