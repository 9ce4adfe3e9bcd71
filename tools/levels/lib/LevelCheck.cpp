/*
 * Turns a loaded level into a list of plain-text faults and a short summary, working mostly in the
 * floor's x-z plane with small point and segment distance helpers. The limits passed to CheckLevel
 * must already hold the radius that CreatureRadius measures, because it decides the track's
 * clearance and the room around objects and the end gate. CheckLevel works out the distances along
 * the track and the tunnel marks early and reuses them in the later steps. SwayOffScreenPoints
 * stands apart and tests the track against a swinging camera.
 */
#include "tools/levels/lib/LevelCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/ModelFile.h"
#include "game/track/Path.h"
#include "tools/common/PrefabCatalogue.h"
#include "tools/levels/lib/LevelView.h"

namespace levels {

namespace {

const float kPi = 3.14159265f;

// The values travel as doubles, so whole numbers such as point counts need %.0f in fmt; a %d would
// read the wrong argument type. Values that fmt does not use are ignored, and text beyond 255
// characters is cut.
std::string Format(const char* fmt, double a = 0, double b = 0, double c = 0) {
  char text[256];
  std::snprintf(text, sizeof text, fmt, a, b, c);
  return text;
}

// Gives null for an id that is not in the table, so callers must test the result before use.
const catalogue::PrefabRow* FindRow(int id) {
  // The row is taken by reference because its address is returned; a copy would be gone after the
  // return.
  for (const catalogue::PrefabRow& r : catalogue::kPrefabs)
    if (r.id == id) return &r;
  return nullptr;
}

// Takes the smallest of the four end-point-to-segment distances. That is the true distance as long
// as the segments do not cross; for an X it stays above zero, so crossings need SegmentsCross as
// well.
float SegmentSegmentDistance(const TrackPoint& a, const TrackPoint& b, const TrackPoint& c, const TrackPoint& d) {
  return std::min(std::min(SegmentPointDistance(a.x, a.z, b.x, b.z, c.x, c.z),
                           SegmentPointDistance(a.x, a.z, b.x, b.z, d.x, d.z)),
                  std::min(SegmentPointDistance(c.x, c.z, d.x, d.z, a.x, a.z),
                           SegmentPointDistance(c.x, c.z, d.x, d.z, b.x, b.z)));
}

// Two segments cross when each one's ends lie on opposite sides of the other's line. For
// (-1,0)-(1,0) and (0,-1)-(0,1) the first pair of side values is -2 and 2, and the second pair
// differs in sign too, so the result is true. Segments on one line give four zeros and do not
// count.
bool SegmentsCross(const TrackPoint& a, const TrackPoint& b, const TrackPoint& c, const TrackPoint& d) {
  auto side = [](const TrackPoint& p, const TrackPoint& q, const TrackPoint& r) {
    return (q.x - p.x) * (r.z - p.z) - (q.z - p.z) * (r.x - p.x);
  };
  const float d1 = side(a, b, c), d2 = side(a, b, d), d3 = side(c, d, a), d4 = side(c, d, b);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// Brings a difference of two headings into -pi..pi, so that a small turn across the atan2 seam
// stays small.
float WrapAngle(float a) {
  while (a > kPi) a -= 2 * kPi;
  while (a < -kPi) a += 2 * kPi;
  return a;
}

// Counts changes of direction of a running angle, each at least `hysteresis` back from the last extreme.
int CountReversals(const std::vector<float>& angles, float hysteresis) {
  if (angles.empty()) return 0;
  int reversals = 0, direction = 0;
  float extreme = angles[0];
  for (float a : angles) {
    if (direction >= 0) {
      if (a > extreme) extreme = a;
      else if (extreme - a > hysteresis) {
        if (direction > 0) ++reversals;
        direction = -1;
        extreme = a;
      }
    }
    if (direction <= 0) {
      if (a < extreme) extreme = a;
      else if (a - extreme > hysteresis) {
        if (direction < 0) ++reversals;
        direction = 1;
        extreme = a;
      }
    }
  }
  return reversals;
}

}  // namespace

// Projects the point onto the segment's line and clamps t to 0..1, so beyond an end the distance
// is to that end. For (0,0)-(4,0) and the point (6,0), t is 1.5, clamped to 1, and the distance is
// 2. A segment of zero length is treated as its first point, which avoids dividing by zero.
float SegmentPointDistance(float ax, float az, float bx, float bz, float px, float pz) {
  const float dx = bx - ax, dz = bz - az;
  const float len2 = dx * dx + dz * dz;
  float t = len2 > 0 ? ((px - ax) * dx + (pz - az) * dz) / len2 : 0.0f;
  t = std::max(0.0f, std::min(1.0f, t));
  const float qx = ax + t * dx - px, qz = az + t * dz - pz;
  return std::sqrt(qx * qx + qz * qz);
}

// Samples one full sine swing in 64 steps and returns the count for the worst single view, not a
// sum over views. Azimuth and elevation move in opposite directions: at k = 16 the swing is 1,
// giving azimuth - 40 and elevation + 10 before clamping. Points are tested at floor level against
// the bare 800 x 600 screen, without the margin CheckLevel applies.
int SwayOffScreenPoints(const LevelData& level) {
  int worst = 0;
  for (int k = 0; k < 64; ++k) {
    const float swing = std::sin(2 * kPi * float(k) / 64.0f);
    const float azimuth = std::clamp(float(level.camera.azimuth) - 40.0f * swing, float(kMinAzimuth), float(kMaxAzimuth));
    const float elevation =
        std::clamp(float(level.camera.elevation) + 10.0f * swing, float(kMinElevation), float(kMaxElevation));
    const LevelView view(elevation, azimuth, level.camera.Distance(), float(level.camera.fov));
    int off = 0;
    for (const TrackPoint& p : level.path) {
      float sx, sy;
      if (!view.Project(p.x, 0.0f, p.z, &sx, &sy) || sx < 0 || sx > 800 || sy < 0 || sy > 600) ++off;
    }
    worst = std::max(worst, off);
  }
  return worst;
}

// Writes *radius only on success, and error may be null.
bool CreatureRadius(const std::string& gameDir, float* radius, std::string* error) {
  const std::string file = gameDir + "/gfx/objects/glimmock.mkf";
  FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) {
    if (error) *error = file + ": missing";
    return false;
  }
  std::vector<uint8_t> bytes;
  const bool read = ReadWholeModelFile(f, bytes);
  std::fclose(f);
  ModelBody body;
  String why;
  if (!read || !ParseModelFile(bytes.data(), bytes.size(), 0.013f, body, &why) || body.VertexCount() == 0) {
    if (error) *error = file + ": unreadable";
    return false;
  }
  // The radius is the widest reach from the model's vertical axis in its first frame; y is left
  // out because the clearances are measured on the floor.
  float r = 0;
  const MeshFrame& frame = body.frames[0];
  for (int i = 0; i < frame.vertices.GetSize(); ++i)
    r = std::max(r, std::sqrt(frame.vertices[i].x * frame.vertices[i].x + frame.vertices[i].z * frame.vertices[i].z));
  *radius = r;
  return true;
}

// Collects faults instead of stopping at the first, so one call reports as much as possible. An
// empty result means that no rule was broken. summary may be null.
std::vector<std::string> CheckLevel(const LevelData& level, const CheckLimits& limits, LevelSummary* summary) {
  std::vector<std::string> faults;
  LevelSummary s;
  const std::vector<TrackPoint>& p = level.path;
  const int n = int(p.size());
  s.points = n;
  s.objects = int(level.objects.size());
  if (n < 4) faults.push_back(Format("only %.0f track points", n));
  if (n > kMaxTrackPoints) faults.push_back(Format("%.0f track points, more than the road builder takes", n));

  // Settings within what the game's pictures and camera allow.
  if (level.arena < 0 || level.arena > 15) faults.push_back(Format("floor picture %.0f out of range", level.arena));
  if (level.road < 0 || level.road > 7) faults.push_back(Format("road picture %.0f out of range", level.road));
  if (level.bg < 0 || level.bg > 3) faults.push_back(Format("sky picture %.0f out of range", level.bg));
  const LevelCamera& cam = level.camera;
  if (cam.elevation < kMinElevation || cam.elevation > kMaxElevation || cam.azimuth < kMinAzimuth ||
      cam.azimuth > kMaxAzimuth || cam.distance10 < kMinDistance10 || cam.distance10 > kMaxDistance10)
    faults.push_back(Format("camera %.0f %.0f %.0f outside what the live camera keeps", cam.elevation, cam.azimuth,
                            cam.distance10));
  if (cam.fov < 5 || cam.fov > 120) faults.push_back(Format("field of view %.0f out of range", cam.fov));

  const float px = level.PlayerWorldX(), pz = level.PlayerWorldZ();
  if (std::sqrt(px * px + pz * pz) > kArenaRadius - 1.0f) faults.push_back("creature outside the arena");

  // The curve file must give back the very track of the path file.
  {
    Curve curve;
    curve.m_step = level.curveStep;
    for (const CurveSegment& seg : level.segments) curve.m_segments.Add(seg);
    Path built;
    curve.BuildPath(built);
    // Starting from the count comparison keeps the loop from indexing past the shorter track. Only
    // x and z are compared, so a difference in height is not reported here.
    bool same = built.GetCount() == n;
    for (int i = 0; same && i < n; ++i)
      same = std::fabs(built[i].x - p[i].x) < 1e-4f && std::fabs(built[i].z - p[i].z) < 1e-4f;
    if (!same) faults.push_back("curve file does not sample to the track");
  }
  // The steps below index points such as p[1] and p[n - 1], so a shorter track ends here, with
  // only the point and object counts filled in.
  if (n < 4) {
    if (summary) *summary = s;
    return faults;
  }

  // Distances along the track (from point 0) and tunnel marks per segment.
  std::vector<float> along(size_t(n), 0.0f);
  for (int i = 1; i < n; ++i) {
    const float len = std::hypot(p[i].x - p[i - 1].x, p[i].z - p[i - 1].z);
    along[size_t(i)] = along[size_t(i - 1)] + len;
    if (len < 1e-4f || len > kMaxSegmentLength)
      faults.push_back(Format("segment %.0f has length %.3f", i - 1, len));
  }
  // Measured from point 1, where the start gate stands, so the first segment is not counted.
  s.length = along[size_t(n - 1)] - along[1];
  // Under the floor: the game's hidden points; the last point's dip into the hole is no tunnel.
  auto under = [&](int i) { return i >= 1 && i <= n - 2 && p[size_t(i)].height < 0; };
  // One hidden end is enough, so the segments leading down into a tunnel and up out of it are also
  // exempt from the gap rule.
  auto tunnelSeg = [&](int i) { return under(i) || under(i + 1); };

  // Arena boundary and the creature's clearance.
  const float clearance = std::max(limits.clearance, limits.creatureRadius + 0.5f * kGemWidth);
  s.minClearance = 1e9f;
  for (int i = 0; i < n; ++i) {
    const float r = std::hypot(p[i].x, p[i].z);
    if (r + kRoadHalfWidth > kArenaRadius) faults.push_back(Format("point %.0f outside the arena (%.2f)", i, r));
    if (i + 1 < n)
      s.minClearance = std::min(s.minClearance, SegmentPointDistance(p[i].x, p[i].z, p[i + 1].x, p[i + 1].z, px, pz));
  }
  if (s.minClearance < clearance)
    faults.push_back(Format("track passes %.2f from the creature (needs %.2f)", s.minClearance, clearance));

  // Parts of the track apart, unless one runs in a tunnel; crossings only over tunnels.
  s.minGap = 1e9f;
  // Neighbouring stretches of one track are close by nature, so pairs are compared only when
  // enough track lies between them. A half circle that brings the track back kPartGap away is
  // kPartGap * pi / 2 long; 0.3 is added, and the result is at least 1. A gap of 0.6 would give
  // about 1.24.
  const float nearAlong = std::max(1.0f, kPartGap * kPi * 0.5f + 0.3f);
  for (int i = 0; i + 1 < n; ++i) {
    for (int j = i + 2; j + 1 < n; ++j) {
      if (along[size_t(j)] - along[size_t(i + 1)] < nearAlong) continue;
      const float d = SegmentSegmentDistance(p[i], p[i + 1], p[j], p[j + 1]);
      if (tunnelSeg(i) || tunnelSeg(j)) continue;
      s.minGap = std::min(s.minGap, d);
      if (d < kPartGap) {
        faults.push_back(Format("segments %.0f and %.0f only %.3f apart", i, j, d));
        // Past 40 faults each remaining segment i adds at most one more gap fault, which keeps a
        // badly tangled track from flooding the list.
        if (faults.size() > 40) break;
      }
      // The gap test can miss an X: two segments of length 2 crossing at their middles have a
      // measured distance of 1.
      if (SegmentsCross(p[i], p[i + 1], p[j], p[j + 1]))
        faults.push_back(Format("segments %.0f and %.0f cross above the floor", i, j));
    }
  }
  // No turn tighter than the gems can take.
  for (int i = 1; i + 1 < n; ++i) {
    // The heading is compared over a stretch of at least 0.3 after point i, or up to the track's
    // end, so closely spaced points are not judged by a single corner. Radius is arc length over
    // angle: 0.4 of track turning 0.8 radians gives 0.5. Nearly straight stretches are skipped, as
    // the division would mean little there.
    int j = i + 1;
    while (j + 1 < n && along[size_t(j)] - along[size_t(i)] < 0.3f) ++j;
    const float a0 = std::atan2(p[i].x - p[i - 1].x, p[i].z - p[i - 1].z);
    const float a1 = std::atan2(p[j].x - p[j - 1].x, p[j].z - p[j - 1].z);
    const float turn = std::fabs(WrapAngle(a1 - a0));
    const float arc = along[size_t(j)] - along[size_t(i - 1)];
    if (turn > 0.01f && arc / turn < kMinTurnRadius) {
      faults.push_back(Format("turn at point %.0f has radius %.3f", i, arc / turn));
      break;
    }
  }

  // Tunnels: runs under the floor that come up again before the end.
  for (int i = 0; i < n; ++i) {
    // Only the step from above to below the floor counts, so a run of hidden points is one tunnel.
    if (under(i) && !under(i - 1)) ++s.tunnels;
    if (under(i) && (i < 3 || i > n - 5)) faults.push_back(Format("point %.0f in a tunnel at an end", i));
  }

  // The end gate: the last points on the floor, the gate clear of other parts of the track.
  const TrackPoint& end = p[size_t(n - 1)];
  for (int i = 0; i + 1 < n; ++i) {
    // The last unit of track leads up to the gate and must be near it, so it is left out.
    if (along[size_t(n - 1)] - along[size_t(i + 1)] < 1.0f || tunnelSeg(i)) continue;
    // Room for the gems rolling past the gate, not only for the road.
    if (SegmentPointDistance(p[i].x, p[i].z, p[i + 1].x, p[i + 1].z, end.x, end.z) < kEndGateRadius + kGemWidth) {
      faults.push_back(Format("end gate stands on the track at segment %.0f", i));
      break;
    }
  }
  if (std::hypot(end.x - px, end.z - pz) < kEndGateRadius + limits.creatureRadius)
    faults.push_back("end gate on the creature");

  // Objects: known prefabs, off the road, off the creature and the gates, inside the arena.
  for (size_t k = 0; k < level.objects.size(); ++k) {
    const ObjectRecord& o = level.objects[k];
    const catalogue::PrefabRow* row = FindRow(o.prefabId);
    if (!row) {
      faults.push_back(Format("object %.0f has unknown prefab %.0f", double(k), o.prefabId));
      continue;
    }
    // The wider of the two floor scales is used, and fabs lets a mirrored object keep a positive
    // size: a footprint of 0.5 with scales 1 and -2 becomes 1.
    const float footprint = row->footprint * std::max(std::fabs(o.scale[0]), std::fabs(o.scale[2]));
    const float ox = o.pos[0], oz = o.pos[2];
    if (std::hypot(ox, oz) + footprint > kArenaRadius) faults.push_back(Format("object %.0f outside the arena", double(k)));
    float road = 1e9f;
    // Tunnel segments are included, so an object standing over a tunnel is also reported as on the
    // road.
    for (int i = 0; i + 1 < n; ++i) road = std::min(road, SegmentPointDistance(p[i].x, p[i].z, p[i + 1].x, p[i + 1].z, ox, oz));
    if (road < footprint + kRoadHalfWidth)
      faults.push_back(Format("object %.0f (prefab %.0f) on the road (%.2f)", double(k), o.prefabId, road));
    if (std::hypot(ox - px, oz - pz) < footprint + limits.creatureRadius)
      faults.push_back(Format("object %.0f on the creature", double(k)));
    if (std::hypot(ox - end.x, oz - end.z) < footprint + kEndGateRadius ||
        std::hypot(ox - p[1].x, oz - p[1].z) < footprint + kStartGateRadius)
      faults.push_back(Format("object %.0f on a gate", double(k)));
  }

  // The level camera sees the whole track, the creature and the gates.
  LevelView view(cam);
  s.screenMin[0] = s.screenMin[1] = 1e9f;
  s.screenMax[0] = s.screenMax[1] = -1e9f;
  // Besides testing the point against the margin, this widens the screen extents in the summary,
  // even for a point that fails the margin. A point that cannot be projected leaves them
  // unchanged.
  auto seen = [&](float x, float y, float z) {
    float sx, sy;
    if (!view.Project(x, y, z, &sx, &sy)) return false;
    s.screenMin[0] = std::min(s.screenMin[0], sx);
    s.screenMin[1] = std::min(s.screenMin[1], sy);
    s.screenMax[0] = std::max(s.screenMax[0], sx);
    s.screenMax[1] = std::max(s.screenMax[1], sy);
    return sx >= kScreenMargin && sx <= 800 - kScreenMargin && sy >= kScreenMargin && sy <= 600 - kScreenMargin;
  };
  int hiddenPoints = 0;
  // Each point is tested on the floor and at the top of a gem there. Hidden points use floor
  // level, as max() drops their negative height.
  for (int i = 0; i < n; ++i)
    if (!seen(p[i].x, 0.0f, p[i].z) || !seen(p[i].x, kGemWidth + std::max(p[i].height, 0.0f), p[i].z)) ++hiddenPoints;
  if (hiddenPoints) faults.push_back(Format("%.0f track points off the level camera's screen", hiddenPoints));
  if (!seen(px, 0.0f, pz) || !seen(px, 0.4f, pz)) faults.push_back("creature off the level camera's screen");
  // The whole end gate is in view; the start may stand at the screen's edge.
  bool gateSeen = true;
  // Sixteen steps of pi / 8 go once round the gate, each tested at its foot and its top. After the
  // first miss the && skips the remaining probes, so they no longer widen the extents.
  for (int k = 0; k < 16; ++k) {
    const float a = float(k) * kPi / 8.0f;
    const float gx = end.x + kEndGateRadius * std::cos(a), gz = end.z + kEndGateRadius * std::sin(a);
    gateSeen = gateSeen && seen(gx, 0.0f, gz) && seen(gx, kEndGateHeight, gz);
  }
  if (!gateSeen) faults.push_back("end gate not wholly on the level camera's screen");

  // What the track does around the creature.
  std::vector<float> windings;
  float total = 0, last = std::atan2(p[0].x - px, p[0].z - pz);
  windings.push_back(0);
  for (int i = 1; i < n; ++i) {
    const float a = std::atan2(p[i].x - px, p[i].z - pz);
    // Adding wrapped steps keeps the total running on past the seam at pi: going from 3.0 to -3.0
    // adds about 0.28 instead of -6. This holds while one segment spans less than half a turn
    // around the creature.
    total += WrapAngle(a - last);
    last = a;
    windings.push_back(total);
  }
  // The sign keeps the direction of travel, so the tests for the kind use fabs.
  s.turns = total / (2 * kPi);
  s.reversals = CountReversals(windings, 0.8f);
  std::vector<float> headings;
  float heading = 0;
  for (int i = 1; i + 1 < n; ++i) {
    const float a0 = std::atan2(p[i].x - p[i - 1].x, p[i].z - p[i - 1].z);
    const float a1 = std::atan2(p[i + 1].x - p[i].x, p[i + 1].z - p[i].z);
    heading += WrapAngle(a1 - a0);
    headings.push_back(heading);
  }
  const int bends = CountReversals(headings, 1.0f);
  // The first match wins, so a track with tunnels is named by them however far it winds. With one
  // tunnel, 0.8 turns give a figure-eight and 1.3 a crossover.
  if (s.tunnels >= 2) s.kind = "loops";
  else if (s.tunnels == 1) s.kind = std::fabs(s.turns) < 1.0f ? "figure-eight" : "crossover";
  else if (s.reversals > 0) s.kind = "double back";
  else if (bends >= 3) s.kind = "S-bends";
  else if (std::fabs(s.turns) >= 1.15f) s.kind = "spiral";
  else s.kind = "arc";
  if (summary) *summary = s;
  return faults;
}

}  // namespace levels
