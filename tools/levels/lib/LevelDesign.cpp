#include "tools/levels/lib/LevelDesign.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "game/track/Path.h"
#include "tools/common/PrefabCatalogue.h"
#include "tools/levels/lib/LevelView.h"

namespace levels {

namespace {

const float kPi = 3.14159265f;
const int kStageSizes[15] = {5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9};

// Looks per stage (index 0 is the menu scene, 16 the towers): floor picture
// number minus one, road picture (0 cobblestone, 1 packed dirt, 2 golden brick,
// 3 ice blocks, 4 obsidian, 5 wooden planks, 6 marble slabs, 7 mossy stone), sky.
// Roads are picked to stand out from their floor: dark roads on light floors
// and light ones on dark floors (obsidian vanished on the cave and lava).
struct StageLook {
  int arena, road, bg;
  catalogue::Theme themes[3];
};
const StageLook kLooks[17] = {
    {0, 0, 0, {catalogue::kMeadow, catalogue::kForest, catalogue::kMeadow}},    // menu scene
    {0, 0, 0, {catalogue::kMeadow, catalogue::kMeadow, catalogue::kForest}},    // 1 meadow
    {1, 1, 0, {catalogue::kForest, catalogue::kForest, catalogue::kMeadow}},    // 2 forest
    {2, 2, 1, {catalogue::kDesert, catalogue::kDesert, catalogue::kStone}},     // 3 desert
    {3, 2, 0, {catalogue::kStone, catalogue::kStone, catalogue::kRuins}},       // 4 stone
    {4, 6, 1, {catalogue::kRuins, catalogue::kRuins, catalogue::kStone}},       // 5 ruins
    {5, 5, 2, {catalogue::kIce, catalogue::kIce, catalogue::kStone}},           // 6 snow
    {6, 7, 1, {catalogue::kForest, catalogue::kMeadow, catalogue::kLava}},      // 7 autumn (dead trees)
    {7, 3, 3, {catalogue::kCrystal, catalogue::kCrystal, catalogue::kStone}},   // 8 crystal cave
    {8, 2, 3, {catalogue::kLava, catalogue::kLava, catalogue::kStone}},         // 9 lava
    {9, 5, 2, {catalogue::kForest, catalogue::kForest, catalogue::kLava}},      // 10 swamp
    {10, 2, 1, {catalogue::kDesert, catalogue::kRuins, catalogue::kDesert}},    // 11 terracotta
    {11, 4, 0, {catalogue::kRuins, catalogue::kRuins, catalogue::kMeadow}},     // 12 marble
    {12, 1, 2, {catalogue::kIce, catalogue::kIce, catalogue::kCrystal}},        // 13 ice
    {13, 3, 3, {catalogue::kLava, catalogue::kStone, catalogue::kStone}},       // 14 volcanic ash
    {14, 6, 3, {catalogue::kCrystal, catalogue::kCrystal, catalogue::kRuins}},  // 15 starry crystal night
    {15, 2, 3, {catalogue::kRuins, catalogue::kCrystal, catalogue::kStone}},    // towers
};

enum Shape { kSpiral, kWavy, kMeander, kDoubleBack, kCrossover, kLoops, kFigureEight, kShapeCount };
const char* const kShapeNames[kShapeCount] = {"spiral", "S-bends ring", "S-bends", "double back",
                                              "crossover", "loops", "figure-eight"};

struct Pixel {
  float x, y;
};

// Screen-space drawing of a track around the creature's screen point c, on an
// ellipse of half axes w and h (the room the screen gives).
struct Canvas {
  Pixel c;
  float w, h;
  Pixel At(float r, float a) const { return {c.x + w * r * std::cos(a), c.y + h * r * std::sin(a)}; }
};

float Rand(std::mt19937& rng, float lo, float hi) {
  return lo + (hi - lo) * std::uniform_real_distribution<float>(0.0f, 1.0f)(rng);
}
int RandInt(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// Points from the outer edge r0 winding `turns` times to r1, one every few degrees.
void AddSpiral(std::vector<Pixel>& out, const Canvas& cv, float a0, float dir, float turns, float r0, float r1,
               float waveAmp = 0, float wavesPerTurn = 0) {
  const int steps = std::max(4, int(turns * 24));
  for (int i = 0; i <= steps; ++i) {
    const float t = float(i) / float(steps);
    const float theta = 2 * kPi * turns * t;
    float r = r0 + (r1 - r0) * t;
    // The waves fade in and out, so the ends meet the gates straight.
    if (waveAmp > 0) r += waveAmp * std::sin(theta * wavesPerTurn) * std::min(1.0f, std::min(t, 1 - t) * 8);
    out.push_back(cv.At(r, a0 + dir * theta));
  }
}

std::vector<Pixel> DrawShape(Shape shape, const Canvas& cv, int stage, std::mt19937& rng) {
  std::vector<Pixel> pts;
  const float dir = RandInt(rng, 0, 1) ? 1.0f : -1.0f;
  const float a0 = Rand(rng, 0, 2 * kPi);
  const float grow = float(std::min(stage, 15)) / 15.0f;  // 0 .. 1 across the game
  switch (shape) {
    case kSpiral: {
      const float turns = 1.35f + 0.85f * grow + Rand(rng, -0.1f, 0.1f);
      AddSpiral(pts, cv, a0, dir, turns, 1.0f, 0.36f);
      break;
    }
    case kWavy: {
      const float turns = 1.1f + 0.45f * grow + Rand(rng, -0.05f, 0.05f);
      AddSpiral(pts, cv, a0, dir, turns, 0.93f, 0.42f, 0.06f, float(RandInt(rng, 6, 8)));
      break;
    }
    case kMeander: {
      // Rows across the top half, down one side, rows across the bottom half.
      const int rows = stage >= 8 ? 3 : 2;
      const float side = dir;
      const float step = 0.28f;
      std::vector<float> ys;
      for (int r = 0; r < rows; ++r) ys.push_back(-(0.85f - step * float(r)));
      for (int r = rows - 1; r >= 0; --r) ys.push_back(0.85f - step * float(r));
      float x = -side;
      const float reach = 0.8f;
      for (size_t r = 0; r < ys.size(); ++r) {
        const float y = ys[r];
        // The first row stops short of the corner, where the end gate needs room.
        const float x0 = x * reach * (r == 0 ? 0.7f : 1.0f), x1 = -x * reach;
        for (int k = 0; k <= 6; ++k) pts.push_back({cv.c.x + cv.w * (x0 + (x1 - x0) * float(k) / 6.0f), cv.c.y + cv.h * y});
        if (r + 1 == ys.size()) break;
        const float ny = ys[r + 1];
        const bool crossing = (y < 0) != (ny < 0);
        if (crossing) {
          // Down the side, well clear of the creature.
          for (int k = 1; k < 4; ++k)
            pts.push_back({cv.c.x + cv.w * (-x) * 0.93f, cv.c.y + cv.h * (y + (ny - y) * float(k) / 4.0f)});
        } else {
          pts.push_back({cv.c.x + cv.w * (-x) * (reach + 0.1f), cv.c.y + cv.h * (y + ny) * 0.5f});
          x = -x;
          continue;
        }
        x = -x;
      }
      // Run from the near rows to the far ones: the end gate fits at the far
      // side, which the camera shows smaller.
      std::reverse(pts.begin(), pts.end());
      break;
    }
    case kDoubleBack: {
      const int rings = stage >= 6 ? 3 : 2;
      const float span = 1.55f * kPi + 0.2f * kPi * grow;
      float a = a0, d = dir;
      for (int k = 0; k < rings; ++k) {
        const float r = 0.93f - 0.28f * float(k);
        const int steps = 18;
        for (int i = 0; i <= steps; ++i) pts.push_back(cv.At(r, a + d * span * float(i) / float(steps)));
        a += d * span;
        if (k + 1 < rings) {
          // A half circle over to the next ring, beyond the end of this one.
          const float mid = r - 0.14f, half = 0.14f;
          for (int j = 1; j < 6; ++j) {
            const float phi = kPi * float(j) / 6.0f;
            pts.push_back(cv.At(mid + half * std::cos(phi), a + d * (0.08f + half * std::sin(phi) / mid)));
          }
          a += d * 0.08f;
          d = -d;
        }
      }
      break;
    }
    case kCrossover: {
      // In along a spoke, then out in a spiral that passes over the spoke.
      const float turns = 1.3f + 0.3f * grow;
      for (int i = 0; i <= 5; ++i) pts.push_back(cv.At(1.0f - 0.62f * float(i) / 5.0f, a0));
      std::vector<Pixel> ring;
      AddSpiral(ring, cv, a0 + dir * 0.35f, dir, turns, 0.38f, 0.86f);
      pts.insert(pts.end(), ring.begin(), ring.end());
      break;
    }
    case kLoops: {
      // A small circle rolling round a ring draws one loop a turn, on the ring's
      // outer side. The loop run starts and ends at an innermost point, where
      // the track runs along the ring, and a plain stretch of ring leads in and out.
      const int loops = std::min(4, 3 + int(grow * 1.5f) + RandInt(rng, 0, 1));
      const float rb = 0.62f, rho = 0.28f, m = 6.0f;
      const float theta0 = 0.0f, span = float(loops) * 2 * kPi / m;
      // In from the screen's edge along a spoke in the gap the loops leave.
      // Late on, the chain first runs round the screen's edge in that gap (the
      // last stages further), so
      // the rush leaves it time on a track whose loops hide a third of it.
      const bool edge = stage >= 10;
      const int edgeSteps = stage >= 13 ? 8 : 6;
      if (edge)
        for (int i = 0; i < edgeSteps; ++i)
          pts.push_back(cv.At(0.9f, a0 + dir * (-1.05f - 0.14f * float(edgeSteps - 1 - i))));
      const float spoke[4][2] = {{0.97f, -0.9f}, {0.76f, -0.9f}, {0.56f, -0.86f}, {0.42f, -0.72f}};
      for (int k = edge ? 1 : 0; k < 4; ++k) pts.push_back(cv.At(spoke[k][0], a0 + dir * spoke[k][1]));
      for (int i = 1; i < 4; ++i) pts.push_back(cv.At(rb - rho, a0 + dir * (theta0 - 0.36f + 0.09f * float(i))));
      const int steps = loops * 16;
      for (int i = 0; i <= steps; ++i) {
        const float th = theta0 + span * float(i) / float(steps);
        const float a = a0 + dir * th;
        const float b = a + dir * (kPi - m * th);
        pts.push_back({cv.c.x + cv.w * (rb * std::cos(a) + rho * std::cos(b)),
                       cv.c.y + cv.h * (rb * std::sin(a) + rho * std::sin(b))});
      }
      for (int i = 1; i <= 4; ++i) pts.push_back(cv.At(rb - rho, a0 + dir * (theta0 + span + 0.09f * float(i))));
      break;
    }
    case kFigureEight: {
      // Two lobes crossing in the middle of the screen; the creature sits in
      // the lobe the track starts and ends in, which it nearly rounds.
      const float s = dir;
      pts.push_back({cv.c.x - s * cv.w * 0.6f, cv.c.y + cv.h * 1.0f});
      for (int i = 0; i <= 48; ++i) {
        const float t = -0.6f + (kPi + 1.85f) * float(i) / 48.0f;
        pts.push_back({cv.c.x + s * cv.w * 0.95f * std::sin(t), cv.c.y - cv.h * 0.78f * std::sin(2 * t)});
      }
      // The end turns in towards the creature, so the end gate stands in view.
      pts.push_back({cv.c.x - s * cv.w * 0.89f, cv.c.y - cv.h * 0.2f});
      pts.push_back({cv.c.x - s * cv.w * 0.8f, cv.c.y - cv.h * 0.04f});
      break;
    }
    default:
      break;
  }
  return pts;
}

// The chain comes in from the screen's edge: the track's first heading is
// continued backwards to the edge (the menu scene keeps to the middle).
void LeadInFromEdge(std::vector<Pixel>& pts) {
  if (pts.size() < 2) return;
  const float margin = 34.0f;
  float tx = pts[1].x - pts[0].x, ty = pts[1].y - pts[0].y;
  const float len = std::hypot(tx, ty);
  if (len <= 0) return;
  tx /= len;
  ty /= len;
  // Distance back along the heading to the first border it meets.
  float t = 1e9f;
  if (tx > 1e-4f) t = std::min(t, (pts[0].x - margin) / tx);
  if (tx < -1e-4f) t = std::min(t, (800 - margin - pts[0].x) / -tx);
  if (ty > 1e-4f) t = std::min(t, (pts[0].y - margin) / ty);
  if (ty < -1e-4f) t = std::min(t, (600 - margin - pts[0].y) / -ty);
  if (t < 30.0f || t > 420.0f) return;
  const Pixel start = pts[0];
  pts.insert(pts.begin(), {start.x - tx * t * 0.5f, start.y - ty * t * 0.5f});
  pts.insert(pts.begin(), {start.x - tx * t, start.y - ty * t});
}

// Catmull-Rom through the floor points, as Bezier segments with mirrored handles.
std::vector<CurveSegment> ThroughPoints(const std::vector<CurvePoint>& w) {
  std::vector<CurveSegment> segs;
  const int n = int(w.size());
  auto at = [&](int i) {
    if (i < 0) return CurvePoint{2 * w[0].x - w[1].x, 2 * w[0].z - w[1].z};
    if (i >= n) return CurvePoint{2 * w[size_t(n - 1)].x - w[size_t(n - 2)].x, 2 * w[size_t(n - 1)].z - w[size_t(n - 2)].z};
    return w[size_t(i)];
  };
  for (int i = 0; i + 1 < n; ++i) {
    const CurvePoint a = at(i - 1), b = at(i), c = at(i + 1), d = at(i + 2);
    CurveSegment s;
    s.p[0] = b;
    s.p[1] = {b.x + (c.x - a.x) / 6.0f, b.z + (c.z - a.z) / 6.0f};
    s.p[2] = {c.x - (d.x - b.x) / 6.0f, c.z - (d.z - b.z) / 6.0f};
    s.p[3] = c;
    s.extraSteps = 0;
    segs.push_back(s);
  }
  return segs;
}

// Where the track crosses itself, the later part runs under the earlier one
// for as long as it is nearer to it than two gem widths (longer for a
// slanting crossing), so the gems dive before the crossing and come up after
// it; a crossing near the hole is passed under by the earlier part.
void MarkTunnels(std::vector<TrackPoint>& p) {
  const int n = int(p.size());
  std::vector<float> along(size_t(n), 0.0f);
  for (int i = 1; i < n; ++i) along[size_t(i)] = along[size_t(i - 1)] + std::hypot(p[i].x - p[i - 1].x, p[i].z - p[i - 1].z);
  struct Dive {
    float at, reach;
  };
  std::vector<Dive> dives;
  for (int j = 1; j + 1 < n; ++j) {
    const float jx = p[j + 1].x - p[j].x, jz = p[j + 1].z - p[j].z;
    for (int i = 0; i + 1 < j; ++i) {
      if (along[size_t(j)] - along[size_t(i + 1)] < 1.0f) break;
      const float ix = p[i + 1].x - p[i].x, iz = p[i + 1].z - p[i].z;
      const float den = ix * jz - iz * jx;
      if (std::fabs(den) < 1e-9f) continue;
      const float qx = p[j].x - p[i].x, qz = p[j].z - p[i].z;
      const float t = (qx * jz - qz * jx) / den, u = (qx * iz - qz * ix) / den;
      if (t < 0 || t > 1 || u < 0 || u > 1) continue;
      const float sine = std::fabs(den) / (std::hypot(ix, iz) * std::hypot(jx, jz));
      const float reach = std::min(2.5f, (kPartGap + 0.12f) / std::max(sine, 0.2f) + 0.15f);
      const float later = along[size_t(j)] + u * std::hypot(jx, jz);
      const float earlier = along[size_t(i)] + t * std::hypot(ix, iz);
      // Near the hole the earlier part dives instead: the chain's last
      // stretch stays in sight, where the player must be able to shoot it.
      const bool nearHole = later + reach > 0.85f * along.back();
      dives.push_back({nearHole ? earlier : later, reach});
    }
  }
  for (int k = 1; k + 1 < n; ++k)
    for (const Dive& d : dives)
      if (std::fabs(along[size_t(k)] - d.at) <= d.reach) p[size_t(k)].height = -0.01f;
}

int StepFor(const std::vector<CurveSegment>& segs) {
  float length = 0;
  for (const CurveSegment& s : segs) length += std::hypot(s.p[3].x - s.p[0].x, s.p[3].z - s.p[0].z);
  const int nseg = std::max(1, int(segs.size()));
  int step = int(std::ceil(length / (float(nseg) * 0.14f)));
  step = std::max(2, std::min(step, 20));
  while (step > 2 && nseg * step + 1 > kMaxTrackPoints) --step;
  return step;
}

// The track from the curve, sampled and recalculated as the game's editor does.
std::vector<TrackPoint> SampleTrack(int step, const std::vector<CurveSegment>& segs) {
  Curve curve;
  curve.m_step = step;
  for (const CurveSegment& s : segs) curve.m_segments.Add(s);
  Path path;
  curve.BuildPath(path);
  std::vector<TrackPoint> out;
  for (int i = 0; i < path.GetCount(); ++i) out.push_back({path[i].x, path[i].z, path[i].height});
  return out;
}

// Applies the tunnel marks the way the game will see them once loaded.
void Settle(std::vector<TrackPoint>& pts) {
  Path path;
  for (const TrackPoint& t : pts) {
    path.AppendPoint(t.x, t.z);
    path[path.GetCount() - 1].height = t.height;
  }
  path.Recalculate();
  for (int i = 0; i < path.GetCount(); ++i) pts[size_t(i)].height = path[i].height;
}

const catalogue::PrefabRow* Row(int id) {
  for (const catalogue::PrefabRow& r : catalogue::kPrefabs)
    if (r.id == id) return &r;
  return nullptr;
}

std::vector<int> PrefabsFor(const StageLook& look) {
  std::vector<int> ids;
  for (const catalogue::ThemedPrefab& t : catalogue::kThemes) {
    int weight = 0;
    for (catalogue::Theme th : look.themes) weight += th == t.theme ? 3 : 0;
    if (t.theme == catalogue::kAny) weight = 1;
    for (int k = 0; k < weight; ++k) ids.push_back(t.id);
  }
  return ids;
}

// Objects around the track: on the screen where they frame it without
// covering it, and beyond the screen's edges where the camera's sway finds them.
void PlaceObjects(LevelData* d, const StageLook& look, const LevelView& view, float creatureRadius,
                  std::mt19937& rng) {
  const std::vector<int> ids = PrefabsFor(look);
  const std::vector<TrackPoint>& p = d->path;
  const float px = d->PlayerWorldX(), pz = d->PlayerWorldZ();
  std::vector<Pixel> trackOnScreen;
  for (const TrackPoint& t : p) {
    float sx, sy;
    if (view.Project(t.x, 0.1f, t.z, &sx, &sy)) trackOnScreen.push_back({sx, sy});
  }
  {
    float sx, sy;
    if (view.Project(px, 0.2f, pz, &sx, &sy)) trackOnScreen.push_back({sx, sy});
  }
  const int wanted = 14 + RandInt(rng, 0, 8);
  const int onScreen = 7 + RandInt(rng, 0, 4);
  int placedOnScreen = 0;
  for (int attempt = 0; attempt < 4000 && int(d->objects.size()) < wanted; ++attempt) {
    const bool inView = placedOnScreen < onScreen;
    float x, z;
    if (inView) {
      if (!view.Unproject(Rand(rng, 20, 780), Rand(rng, 40, 590), &x, &z)) continue;
    } else {
      const float a = Rand(rng, 0, 2 * kPi), r = Rand(rng, 4.0f, 8.5f);
      x = r * std::cos(a);
      z = r * std::sin(a);
      float sx, sy;
      if (view.Project(x, 0.0f, z, &sx, &sy) && sx > -30 && sx < 830 && sy > -30 && sy < 630) continue;
    }
    const int id = ids[size_t(RandInt(rng, 0, int(ids.size()) - 1))];
    const catalogue::PrefabRow* row = Row(id);
    if (!row) continue;
    const float scale = Rand(rng, 0.8f, 1.3f);
    const float fp = row->footprint * scale;
    if (std::hypot(x, z) + fp > kArenaRadius - 0.3f) continue;
    bool ok = std::hypot(x - px, z - pz) > fp + creatureRadius + 0.25f;
    for (size_t i = 0; ok && i + 1 < p.size(); ++i)
      ok = SegmentPointDistance(p[i].x, p[i].z, p[i + 1].x, p[i + 1].z, x, z) > fp + kRoadHalfWidth + 0.1f;
    ok = ok && std::hypot(x - p.back().x, z - p.back().z) > fp + kEndGateRadius + 0.1f &&
         std::hypot(x - p[1].x, z - p[1].z) > fp + kStartGateRadius + 0.25f;
    for (const ObjectRecord& o : d->objects) {
      if (!ok) break;
      const catalogue::PrefabRow* other = Row(o.prefabId);
      ok = std::hypot(x - o.pos[0], z - o.pos[2]) > 0.9f * (fp + other->footprint * o.scale[0]) + 0.05f;
    }
    if (!ok) continue;
    if (inView) {
      // Its picture on the screen, foot to top, keeps off the track and the creature.
      float bx, by, tx, ty, ex, ey;
      if (!view.Project(x, 0.0f, z, &bx, &by) || !view.Project(x, row->height * scale, z, &tx, &ty) ||
          !view.Project(x + fp, 0.0f, z, &ex, &ey))
        continue;
      const float radius = std::hypot(ex - bx, ey - by) + 16.0f;
      for (const Pixel& t : trackOnScreen) {
        const float dx = tx - bx, dy = ty - by;
        const float len2 = dx * dx + dy * dy;
        float u = len2 > 0 ? ((t.x - bx) * dx + (t.y - by) * dy) / len2 : 0.0f;
        u = std::max(0.0f, std::min(1.0f, u));
        if (std::hypot(bx + u * dx - t.x, by + u * dy - t.y) < radius) {
          ok = false;
          break;
        }
      }
      if (!ok) continue;
      ++placedOnScreen;
    }
    ObjectRecord o;
    o.prefabId = id;
    o.pos[0] = x;
    o.pos[1] = id == 90 ? 0.3f : 0.0f;  // the ring floats, spinning
    o.pos[2] = z;
    o.rot[0] = 0;
    o.rot[1] = Rand(rng, 0, 360);
    o.rot[2] = 0;
    o.scale[0] = o.scale[2] = scale;
    o.scale[1] = scale * Rand(rng, 0.9f, 1.15f);
    d->objects.push_back(o);
  }
}

int RoundTo(float v, int unit) { return std::max(unit, int(std::lround(v / float(unit))) * unit); }

// One or two goals, chosen by the stage and sized by the skill record.
void ChooseGoals(LevelData* d, int stage, int index, const SkillInfo* skill, float length) {
  LevelGoals& g = d->goals;
  g.Clear();
  if (stage < 1 || stage > 15 || !skill) return;  // the scene and towers draw a random goal
  const int pick = (stage + index) % 4;
  switch (pick) {
    case 0: g.numCombos = 5 + stage / 2 + index % 2; break;
    case 1: g.maxCombo = 3 + stage / 6; break;
    case 2: g.maxChain = std::max(6, 11 - skill->colors / 2 + stage / 5); break;
    default: g.gapShots = 1 + stage / 5; break;
  }
  if (stage >= 6 && index % 3 == 0) g.score = RoundTo(float(skill->score) * 1.25f, 500);
  if (stage >= 10 && index % 3 == 1) {
    // Time to roll the track a few times over at the level's speed.
    const float speed = std::max(0.2f, skill->speed);
    g.time = RoundTo(length / speed * 3.0f + 60.0f, 10);
  }
}

}  // namespace

int StageOf(int level) {
  if (level == 106) return 0;
  if (level >= 108) return 16;
  int first = 1;
  for (int s = 0; s < 15; ++s) {
    if (level < first + kStageSizes[s]) return s + 1;
    first += kStageSizes[s];
  }
  return 15;
}

int IndexInStage(int level) {
  if (level >= 108) return level - 107;
  if (level == 106) return 1;
  int first = 1;
  for (int s = 0; s < 15; ++s) {
    if (level < first + kStageSizes[s]) return level - first + 1;
    first += kStageSizes[s];
  }
  return 1;
}

bool DesignLevel(int level, const SkillInfo* skill, const CheckLimits& limits, LevelData* out, std::string* kind,
                 std::string* error) {
  const int stage = StageOf(level);
  const int index = IndexInStage(level);
  const StageLook& look = kLooks[stage];

  // Shapes the stage offers.
  std::vector<Shape> menu;
  const Shape towers[] = {kLoops, kFigureEight, kCrossover, kDoubleBack};
  if (stage == 0) {
    menu.push_back(kSpiral);
  } else if (stage == 16) {
    menu.insert(menu.end(), std::begin(towers), std::end(towers));
  } else {
    // New kinds join as the game goes on.
    const Shape order[] = {kSpiral, kWavy, kDoubleBack, kMeander, kCrossover, kFigureEight, kLoops};
    const int firstStage[] = {1, 1, 1, 2, 3, 4, 5};
    for (int k = 0; k < 7; ++k)
      if (stage >= firstStage[k]) menu.push_back(order[k]);
  }
  const int difficulty = stage == 0 ? 1 : (stage == 16 ? 15 : stage);
  std::string lastFault;
  for (int attempt = 0; attempt < 60; ++attempt) {
    std::mt19937 rng(unsigned(level) * 7919u + unsigned(attempt) * 104729u);
    const Shape shape = menu[size_t((index + stage * 2 + attempt) % int(menu.size()))];
    LevelData d;
    d.arena = look.arena;
    d.road = look.road;
    d.bg = look.bg;
    // A camera of the stage's own, a little different on each level.
    d.camera.elevation = stage == 0 ? 52 : 50 + (stage * 5 + index * 3) % 21;
    d.camera.azimuth = stage == 0 ? -20 : -((stage * 7 + index * 5) % 31);
    d.camera.distance10 = -70 - (attempt / 10) % 2 * 5;
    d.camera.fov = 40 + (attempt / 20) * 3;
    LevelView view(d.camera);

    // The creature: usually in the middle; the figure-eight puts it in one lobe.
    float sx = 400, sy = 300;
    // The menu scene sways under the menus: its track keeps to the middle.
    // Early stages leave room around the track; later ones fill the screen.
    const float room = stage == 0 ? 0.8f : 0.86f + 0.14f * float(std::min(difficulty, 12)) / 12.0f;
    const Canvas cv{{400, 300}, 372 * room, 272 * room};
    std::vector<Pixel> drawn = DrawShape(shape, cv, difficulty, rng);
    if (stage != 0) LeadInFromEdge(drawn);
    if (shape == kFigureEight) sx = drawn[0].x > cv.c.x ? cv.c.x + cv.w * 0.5f : cv.c.x - cv.w * 0.5f;
    float wx = 0, wz = 0;
    if (!view.Unproject(sx, sy, &wx, &wz)) continue;
    d.playerX = int(wx / 0.02f);
    d.playerZ = int(wz / 0.02f);

    std::vector<CurvePoint> floor;
    bool ok = true;
    for (const Pixel& px : drawn) {
      float x, z;
      if (!view.Unproject(px.x, px.y, &x, &z)) {
        ok = false;
        break;
      }
      if (!floor.empty() && std::hypot(x - floor.back().x, z - floor.back().z) < 0.05f) continue;
      floor.push_back({x, z});
    }
    if (!ok || floor.size() < 4) continue;
    d.segments = ThroughPoints(floor);
    d.curveStep = StepFor(d.segments);
    d.path = SampleTrack(d.curveStep, d.segments);
    // Only the shapes drawn to cross themselves run under the floor; the
    // others must keep their parts apart on the floor.
    if (shape == kCrossover || shape == kLoops || shape == kFigureEight) MarkTunnels(d.path);
    Settle(d.path);
    PlaceObjects(&d, look, view, limits.creatureRadius, rng);
    LevelSummary summary;
    const std::vector<std::string> faults = CheckLevel(d, limits, &summary);
    ChooseGoals(&d, stage, index, skill, summary.length);
    if (faults.empty() && stage == 0 && SwayOffScreenPoints(d) > 0) {
      lastFault = "the menu sway loses the track";
      continue;
    }
    if (faults.empty()) {
      *out = d;
      *kind = kShapeNames[shape];
      return true;
    }
    lastFault = std::string(kShapeNames[shape]) + ": " + faults[0];
    if (std::getenv("QV_LEVELGEN_VERBOSE"))
      std::fprintf(stderr, "level %d attempt %d %s\n", level, attempt, lastFault.c_str());
  }
  if (error) *error = lastFault;
  return false;
}

}  // namespace levels
