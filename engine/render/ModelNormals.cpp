#include "engine/render/ModelNormals.h"

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

struct D3 {
  double x, y, z;
};

D3 Normalised(D3 v) {
  double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x / l, v.y / l, v.z / l};
}
double Dot(const D3& a, const D3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 Cross(const D3& a, const D3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dist2(const D3& a, const D3& b) {
  double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

// The two directions the format fixes at the ends of the table.
const D3 kFirst = {-0.525731, 0.0, 0.850651};
const D3 kLast = {-0.688191, -0.587785, -0.425325};

struct Sphere {
  std::vector<D3> verts;
  std::vector<int> tris;  // three indices each
};

Sphere Icosahedron() {
  Sphere s;
  const double p = (1.0 + std::sqrt(5.0)) / 2.0;
  for (int a : {-1, 1})
    for (double b : {-p, p}) {
      s.verts.push_back(Normalised({0.0, double(a), b}));
      s.verts.push_back(Normalised({double(a), b, 0.0}));
      s.verts.push_back(Normalised({b, 0.0, double(a)}));
    }
  // Faces are the triples whose three sides all have the edge length.
  double edge2 = 1e9;
  for (size_t i = 0; i < s.verts.size(); ++i)
    for (size_t j = i + 1; j < s.verts.size(); ++j) edge2 = std::min(edge2, Dist2(s.verts[i], s.verts[j]));
  auto isEdge = [&](int i, int j) { return std::fabs(Dist2(s.verts[i], s.verts[j]) - edge2) < 1e-9; };
  int n = static_cast<int>(s.verts.size());
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      for (int k = j + 1; k < n; ++k)
        if (isEdge(i, j) && isEdge(j, k) && isEdge(i, k)) s.tris.insert(s.tris.end(), {i, j, k});
  return s;
}

// Splits every triangle into four, pushing the edge midpoints out to the sphere.
void Subdivide(Sphere& s) {
  std::map<std::pair<int, int>, int> mids;
  auto mid = [&](int a, int b) {
    std::pair<int, int> key(std::min(a, b), std::max(a, b));
    auto it = mids.find(key);
    if (it != mids.end()) return it->second;
    const D3& p = s.verts[a];
    const D3& q = s.verts[b];
    s.verts.push_back(Normalised({(p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2}));
    int index = static_cast<int>(s.verts.size()) - 1;
    mids[key] = index;
    return index;
  };
  std::vector<int> out;
  for (size_t t = 0; t < s.tris.size(); t += 3) {
    int a = s.tris[t], b = s.tris[t + 1], c = s.tris[t + 2];
    int ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
    out.insert(out.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
  }
  s.tris.swap(out);
}

// Rotation of v about the unit axis k by the angle whose cosine and sine are c, s.
D3 Rotate(const D3& v, const D3& k, double c, double s) {
  D3 kxv = Cross(k, v);
  double kv = Dot(k, v);
  return {v.x * c + kxv.x * s + k.x * kv * (1 - c), v.y * c + kxv.y * s + k.y * kv * (1 - c),
          v.z * c + kxv.z * s + k.z * kv * (1 - c)};
}

struct Table {
  float n[MODEL_NORMAL_COUNT][3];

  Table() {
    Sphere s = Icosahedron();
    Subdivide(s);
    Subdivide(s);
    std::vector<D3>& v = s.verts;  // 162 of them
    const D3 first = Normalised(kFirst);
    const D3 last = Normalised(kLast);
    // kFirst is a vertex of the icosahedron. kLast lies a right angle away from
    // it, as four of the vertices do: turn the sphere about kFirst until the
    // first of those lands on kLast, so both fixed entries are true vertices.
    int firstIndex = 0, perpIndex = -1;
    for (size_t i = 0; i < v.size(); ++i) {
      if (Dist2(v[i], first) < Dist2(v[firstIndex], first)) firstIndex = static_cast<int>(i);
      if (perpIndex < 0 && std::fabs(Dot(v[i], first)) < 1e-9) perpIndex = static_cast<int>(i);
    }
    const D3 from = v[perpIndex];
    double c = Dot(from, last);
    double sn = Dot(Cross(from, last), first);
    for (D3& p : v) p = Normalised(Rotate(p, first, c, sn));
    int lastIndex = 0;
    for (size_t i = 0; i < v.size(); ++i)
      if (Dist2(v[i], last) < Dist2(v[lastIndex], last)) lastIndex = static_cast<int>(i);
    // Put the fixed two at the ends, keeping the others in the order made.
    std::vector<D3> ordered;
    ordered.push_back(kFirst);
    for (size_t i = 0; i < v.size(); ++i)
      if (static_cast<int>(i) != firstIndex && static_cast<int>(i) != lastIndex) ordered.push_back(v[i]);
    ordered.push_back(kLast);
    for (int i = 0; i < MODEL_NORMAL_COUNT; ++i) {
      n[i][0] = static_cast<float>(ordered[i].x);
      n[i][1] = static_cast<float>(ordered[i].y);
      n[i][2] = static_cast<float>(ordered[i].z);
    }
  }
};

const Table& TheTable() {
  static const Table table;
  return table;
}

}  // namespace

const float (*GetModelNormalTable())[3] { return TheTable().n; }

Vec3 GetQuantisedNormal(int index) {
  Vec3 v;
  if (index < 0 || index >= MODEL_NORMAL_COUNT) return v.Set(0.0f, 0.0f, 0.0f);
  const float* n = TheTable().n[index];
  return v.Set(n[0], n[1], n[2]);
}

int NearestQuantisedNormal(float x, float y, float z) {
  const Table& t = TheTable();
  int best = 0;
  float bestDot = -2.0f;
  for (int i = 0; i < MODEL_NORMAL_COUNT; ++i) {
    float d = x * t.n[i][0] + y * t.n[i][1] + z * t.n[i][2];
    if (d > bestDot) {
      bestDot = d;
      best = i;
    }
  }
  return best;
}
