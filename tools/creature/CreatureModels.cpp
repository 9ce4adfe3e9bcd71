/*
 * Builds the creature and weapon meshes from smooth parametric surfaces and ready-made solids,
 * placed by hand in world units so that the parts overlap. MakeSurface() turns a function of (u,
 * v) into a mesh; the body goes through it directly, the ears, eyes, feet and gun caps by way of
 * MakeEllipsoid(). Parts that come in pairs are made in loops over side = -1 and 1. Scaled() comes
 * last, because the placement numbers hold only in world units.
 */
#include "tools/creature/CreatureModels.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/modelgen/lib/ShapeOps.h"
#include "tools/modelgen/lib/Shapes.h"

namespace creature {

using namespace modelgen;

namespace {

// Body outline: an egg, a little wider below, standing on the base.
const float kBodyCentreY = 0.20f;
const float kBodyTop = 0.18f;     // from the centre up
// The lowest point is at 0.20 - 0.17 = 0.03, below the pedestal's top at 0.06, so the body sinks
// into the base and leaves no gap.
const float kBodyBottom = 0.17f;  // from the centre down
const float kBodyRadius = 0.20f;

using SurfaceFn = std::function<V3(float u, float v)>;
using UvFn = std::function<UV(float u, float v, V3 p)>;

// A smooth grid surface over (u, v) in 0..1. Normals come from the surface's
// derivatives and point away from `inside`; faces are wound to face out.
Shape MakeSurface(int nu, int nv, const SurfaceFn& at, V3 inside, const UvFn& uvAt = nullptr) {
  Shape s;
  // On a closed surface column nu lies where column 0 does but keeps u = 1, so the last strip of
  // faces runs up to the picture's right edge instead of back across it.
  std::vector<std::vector<uint32_t>> rows(nv + 1);
  std::vector<std::vector<UV>> uvs(nv + 1);
  const float e = 1e-3f;
  for (int j = 0; j <= nv; ++j) {
    float v = static_cast<float>(j) / nv;
    for (int i = 0; i <= nu; ++i) {
      float u = static_cast<float>(i) / nu;
      V3 p = at(u, v);
      // At a pole the u derivative is zero, so the slopes are taken with v held within 0.002 to
      // 0.998, while p keeps its true v. u is not held: `at` must accept values just below 0 and
      // just above 1.
      float vc = std::min(std::max(v, 2 * e), 1 - 2 * e);
      V3 du = at(u + e, vc) - at(u - e, vc);
      V3 dv = at(u, vc + e) - at(u, vc - e);
      V3 n = Normalize(Cross(du, dv));
      V3 out = p - inside;
      if (Length(n) == 0) n = Normalize(out);
      if (Dot(n, out) < 0) n = -n;
      rows[j].push_back(s.AddVertex(p, n));
      uvs[j].push_back(uvAt ? uvAt(u, v, p) : UV{u, v});
    }
  }
  for (int j = 0; j < nv; ++j) {
    for (int i = 0; i < nu; ++i) {
      uint32_t a = rows[j][i], b = rows[j][i + 1], c = rows[j + 1][i + 1], d = rows[j + 1][i];
      UV ta = uvs[j][i], tb = uvs[j][i + 1], tc = uvs[j + 1][i + 1], td = uvs[j + 1][i];
      auto tri = [&](uint32_t x, uint32_t y, uint32_t z, UV tx, UV ty, UV tz) {
        const V3 &px = s.verts[x].p, &py = s.verts[y].p, &pz = s.verts[z].p;
        V3 fn = Cross(py - px, pz - px);
        // In the top row of an ellipsoid a and b are the same point, so triangle a, b, c has no
        // area and is dropped; a, c, d still closes the cap.
        if (Length(fn) < 1e-12f) return;
        V3 avg = s.verts[x].n + s.verts[y].n + s.verts[z].n;
        if (Dot(fn, avg) >= 0)
          s.AddFace(x, y, z, tx, ty, tz);
        else
          s.AddFace(x, z, y, tx, tz, ty);
      };
      tri(a, b, c, ta, tb, tc);
      tri(a, c, d, ta, tc, td);
    }
  }
  return s;
}

// A point on an ellipsoid around `c`; u goes around from -x through -z, v from the top.
V3 Ellipsoid(V3 c, V3 r, float u, float v) {
  float th = kPi * v, ph = 2 * kPi * u;
  return {c.x - r.x * std::sin(th) * std::cos(ph), c.y + r.y * std::cos(th), c.z - r.z * std::sin(th) * std::sin(ph)};
}

Shape MakeEllipsoid(V3 c, V3 r, int nu, int nv, const UvFn& uvAt = nullptr) {
  return MakeSurface(nu, nv, [=](float u, float v) { return Ellipsoid(c, r, u, v); }, c, uvAt);
}

Shape Along(Shape s, const Mat4& m) {
  TransformShape(s, m);
  return s;
}

}  // namespace

// Inverse of the height formula in MakeBody(), and must change together with it: y 0.115 lies
// 0.085 below the centre, half of kBodyBottom, so the cosine is -0.5 and v is 2/3. Heights beyond
// the body clamp to 0 or 1.
float BodyVOfHeight(float y) {
  float d = y - kBodyCentreY;
  float c = d >= 0 ? d / kBodyTop : d / kBodyBottom;
  c = std::min(1.0f, std::max(-1.0f, c));
  return std::acos(c) / kPi;
}

Shape MakeBody() {
  auto at = [](float u, float v) {
    float th = kPi * v, ph = 2 * kPi * u;
    float c = std::cos(th);
    float y = kBodyCentreY + (c >= 0 ? kBodyTop : kBodyBottom) * c;
    // Wider towards the bottom, and the face a touch fuller than the back.
    float r = kBodyRadius * std::sin(th) * (1.0f + 0.07f * (1.0f - c) * 0.5f);
    float x = -std::cos(ph), z = -std::sin(ph);
    float front = std::max(0.0f, x);
    r *= 1.0f + 0.05f * front * front;
    return V3(r * x, y, 0.96f * r * z);
  };
  Shape body = MakeSurface(48, 32, at, V3(0, kBodyCentreY, 0));

  // Ear nubs on the crown, leaning outwards; they take the top of the skin.
  for (int side = -1; side <= 1; side += 2) {
    // The ear on +z takes u 0.70 to 0.80, around that side's 0.75, and the one on -z takes 0.20 to
    // 0.30, so each matches the skin of its own side.
    float u0 = side > 0 ? 0.70f : 0.20f;
    Shape ear = MakeEllipsoid(V3(0, 0, 0), V3(0.045f, 0.075f, 0.034f), 16, 10, [u0](float u, float v, V3) {
      return UV{u0 + 0.1f * u, 0.04f + 0.12f * v};
    });
    Mat4 m = Mat4::RotationX(side * 28.0f) * Mat4::Translation(-0.03f, 0.355f, side * 0.105f);
    MergeShape(body, Along(ear, m));
  }
  return body;
}

Shape MakeEyes() {
  Shape eyes;
  for (int side = -1; side <= 1; side += 2) {
    V3 c(kEyeForward, kEyeHeight, side * kEyeSide);
    const float r = kEyeRadius;
    // Seen from the front the eye shows the whole picture, mirrored on the
    // two eyes so that both pupils look a little inwards.
    Shape eye = MakeEllipsoid(c, V3(r, r, r), 24, 16, [c, r, side](float, float, V3 p) {
      float zl = (p.z - c.z) / r, yl = (p.y - c.y) / r;
      return UV{0.5f + side * 0.5f * zl, 0.5f - 0.5f * yl};
    });
    MergeShape(eyes, eye);
  }
  return eyes;
}

Shape MakeBase() {
  std::vector<P2> profile = {{0.0f, 0.06f},   {0.16f, 0.06f},  {0.195f, 0.05f}, {0.215f, 0.03f},
                             {0.205f, 0.01f}, {0.18f, 0.0f},   {0.0f, 0.0f}};
  Shape base = MakeLathe(profile, 40);
  // The top of the pedestal maps the picture seen from above.
  for (ShapeFace& f : base.faces)
    for (int k = 0; k < 3; ++k) {
      const V3& p = base.verts[f.i[k]].p;
      // The widest radius, 0.215, maps to 0.5 + 0.467 = 0.967, so the pedestal stays inside the
      // picture. The feet join after this loop and so keep their own mapping.
      f.uv[2 * k] = 0.5f + p.x / 0.46f;
      f.uv[2 * k + 1] = 0.5f + p.z / 0.46f;
    }
  for (int side = -1; side <= 1; side += 2) {
    Shape foot = MakeEllipsoid(V3(0.15f, 0.038f, side * 0.095f), V3(0.075f, 0.042f, 0.055f), 20, 12);
    RemapUV(foot, 0.0f, 0.0f, 0.5f, 0.5f);
    MergeShape(base, foot);
  }
  return base;
}

Shape MakeBackGem() {
  GemCut cut;
  cut.radius = 0.062f;
  cut.tableRatio = 0.5f;
  cut.crownHeight = 0.032f;
  cut.girdleHeight = 0.012f;
  cut.pavilionDepth = 0.05f;
  cut.facets = 8;
  Shape gem = MakeGem(cut);
  // Set by hand 0.012 above the crown, which is at 0.20 + 0.18 = 0.38; a change of the body's
  // height must be followed here and in the ears.
  TransformShape(gem, Mat4::RotationZ(12.0f) * Mat4::Translation(-0.035f, 0.392f, 0.0f));
  return gem;
}

Shape MakeGunMounts() {
  Shape mounts;
  for (int side = -1; side <= 1; side += 2) {
    float z = side * kMuzzleSide;
    Shape housing = MakeCylinder(0.048f, 0.13f, 20);
    TransformShape(housing, Mat4::RotationZ(90.0f) * Mat4::Translation(0.0f, kMuzzleHeight, z));
    MergeShape(mounts, housing);
    Shape strap = MakeBox(0.06f, 0.03f, 0.07f);
    TransformShape(strap, Mat4::Translation(-0.01f, kMuzzleHeight, side * 0.135f));
    MergeShape(mounts, strap);
    Shape cap = MakeEllipsoid(V3(-0.065f, kMuzzleHeight, z), V3(0.02f, 0.048f, 0.048f), 16, 8);
    MergeShape(mounts, cap);
  }
  return mounts;
}

Shape MakeGunBarrels() {
  Shape barrels;
  for (int side = -1; side <= 1; side += 2) {
    float z = side * kMuzzleSide;
    // The barrel starts at 0.03, inside the housing that ends at 0.065, so its rear end stays
    // hidden.
    const float back = 0.03f, front = kMuzzleForward;
    Shape barrel = MakeCylinder(0.026f, front - back, 16);
    TransformShape(barrel, Mat4::RotationZ(90.0f) * Mat4::Translation((front + back) / 2, kMuzzleHeight, z));
    MergeShape(barrels, barrel);
    Shape ring = MakeTorus(0.03f, 0.009f, 20, 8);
    TransformShape(ring, Mat4::RotationZ(90.0f) * Mat4::Translation(front - 0.008f, kMuzzleHeight, z));
    MergeShape(barrels, ring);
    Shape band = MakeTorus(0.029f, 0.007f, 20, 8);
    TransformShape(band, Mat4::RotationZ(90.0f) * Mat4::Translation(0.11f, kMuzzleHeight, z));
    MergeShape(barrels, band);
  }
  return barrels;
}

Shape MakeBall() { return MakeSphere(1.0f, 24, 16); }

Shape Scaled(const Shape& s, float loaderScale) {
  // The loader multiplies by loaderScale, so the file holds the inverse: a height of 0.38 at scale
  // 0.013 is stored as about 29.2. loaderScale must not be 0.
  float k = 1.0f / loaderScale;
  return Transformed(s, Mat4::Scaling(k, k, k));
}

}  // namespace creature
