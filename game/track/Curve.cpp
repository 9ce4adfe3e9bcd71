/*
 * Keeps an editable chain of cubic Bezier segments and samples it into points, from which
 * BuildPath fills a Path. Dragging goes through MoveControlPoint, which adjusts the neighbouring
 * segments so that joins stay shared and their handles mirrored. The samples are derived data:
 * AddSegment, AppendSegment and MoveControlPoint leave them out of date until Sample runs, while
 * moving, turning or mirroring the whole curve, deleting a segment and loading resample by
 * themselves.
 */
#include "game/track/Curve.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "game/editor/EditorInput.h"
#include "game/track/Path.h"

namespace {
const float kPickRadius = 0.06f;
// A damaged body could ask for any number of samples; a level can use no
// more than its track holds.
const long long kMaxSamples = kMaxPathPoints;

// Numbers are stored as the machine's own four bytes, so reader and writer must share byte order.
bool WriteInt(FILE* f, int32_t v) { return std::fwrite(&v, 4, 1, f) == 1; }
bool WriteFloat(FILE* f, float v) { return std::fwrite(&v, 4, 1, f) == 1; }
bool ReadInt(FILE* f, int32_t* v) { return std::fread(v, 4, 1, f) == 1; }
// Infinities and NaN count as a failed read; one such coordinate would spread into the samples and
// the path lengths.
bool ReadFloat(FILE* f, float* v) { return std::fread(v, 4, 1, f) == 1 && std::isfinite(*v); }

// Steps for one segment, held to 1..20000 so that Sample can divide by it. A step of 10 with extra
// -15 gives 1. The sum is made in 64 bits because both values may come from a file and could
// overflow an int.
int StepsOf(int step, int extra) {
  long long s = static_cast<long long>(step) + extra;
  return s < 1 ? 1 : (s > kMaxSamples ? static_cast<int>(kMaxSamples) : static_cast<int>(s));
}

// The point opposite p, equally far from about: (3, 2) about (1, 0) gives (-1, -2).
CurvePoint Mirror(const CurvePoint& about, const CurvePoint& p) {
  return CurvePoint{2.0f * about.x - p.x, 2.0f * about.z - p.z};
}

}  // namespace

// The Bernstein form with factors of u taken out. It gives a at t = 0 and d at t = 1; 0, 0, 1, 1
// at t = 0.5 gives 0.375 + 0.125 = 0.5.
float BezierCubic(float a, float b, float c, float d, float t) {
  const float u = 1.0f - t;
  return u * ((a * u + 3.0f * b * t) * u + 3.0f * c * t * t) + d * t * t * t;
}

bool CurveSegment::Write(FILE* f) const {
  bool ok = WriteInt(f, extraSteps);
  for (const CurvePoint& q : p) ok = ok && WriteFloat(f, q.x) && WriteFloat(f, q.z);
  return ok;
}

// Reads into a local copy, so a short record leaves this segment unchanged.
bool CurveSegment::Read(FILE* f) {
  CurveSegment s;
  if (!ReadInt(f, &s.extraSteps)) return false;
  for (CurvePoint& q : s.p)
    if (!ReadFloat(f, &q.x) || !ReadFloat(f, &q.z)) return false;
  *this = s;
  return true;
}

Curve::Curve()
    : m_step(10), m_showSamples(1), m_lightLines(0), m_dragging(0), m_selSegment(0), m_selPoint(0) {}

void Curve::Sample() {
  // Sized once: adding a sample at a time made long curves crawl.
  long long total = 0;
  // A segment of s steps adds s samples, and the first adds one more for its start: two segments
  // of 10 steps make 21. Read counts by the same rule, so change both together.
  for (int i = 0; i < m_segments.GetSize(); ++i) total += StepsOf(m_step, m_segments[i].extraSteps) + (i == 0 ? 1 : 0);
  if (total > kMaxSamples) total = kMaxSamples;
  // If the array can't be sized, a total of 0 skips the loop and the last SetSize empties the
  // samples.
  if (!m_samples.SetSize(static_cast<int>(total))) total = 0;
  int k = 0;
  for (int i = 0; i < m_segments.GetSize() && k < total; ++i) {
    const CurveSegment& seg = m_segments[i];
    const int s = StepsOf(m_step, seg.extraSteps);
    const float dt = 1.0f / static_cast<float>(s);
    // Starts one step before 0 because the loop advances t first, even for the join sample it
    // skips.
    float t = -dt;
    for (int j = 0; j <= s && k < total; ++j) {
      t += dt;
      if (j == 0 && i > 0) continue;  // equals the previous segment's last sample
      CurvePoint& q = m_samples[k++];
      q.x = BezierCubic(seg.p[0].x, seg.p[1].x, seg.p[2].x, seg.p[3].x, t);
      q.z = BezierCubic(seg.p[0].z, seg.p[1].z, seg.p[2].z, seg.p[3].z, t);
    }
  }
  m_samples.SetSize(k);
}

// Replaces all the path's points, so tunnel heights set there are lost. Heights must be written
// before Recalculate, which takes the point types from them and then shapes the ends. An empty
// curve leaves m_selected at -1, which Path treats as no selection.
void Curve::BuildPath(Path& path) {
  Sample();
  const int n = m_samples.GetSize();
  path.m_points.SetSize(n);
  for (int k = 0; k < n; ++k) {
    path.m_points[k].x = m_samples[k].x;
    path.m_points[k].z = m_samples[k].z;
    path.m_points[k].height = 0.08f;
  }
  path.Recalculate();
  path.m_selected = n - 1;
}

void Curve::AddSegment(const CurvePoint& p0, const CurvePoint& p1, const CurvePoint& p2,
                       const CurvePoint& p3) {
  CurveSegment s;
  s.p[0] = p0;
  s.p[1] = p1;
  s.p[2] = p2;
  s.p[3] = p3;
  s.extraSteps = 0;
  m_segments.Add(s);
}

// Continues smoothly from the last segment and does nothing on an empty curve. If that segment
// ends with handle (0, 0) and end point (1, 0), q = (4, 0) gets the handles (2, 0) and (3, 0).
void Curve::AppendSegment(const CurvePoint& q) {
  const int n = m_segments.GetSize();
  if (n < 1) return;
  const CurveSegment& last = m_segments[n - 1];
  const CurvePoint p0 = last.p[3];
  const CurvePoint p1 = Mirror(last.p[3], last.p[2]);
  const CurvePoint p2 = {(p1.x + q.x) * 0.5f, (p1.z + q.z) * 0.5f};
  AddSegment(p0, p1, p2, q);
}

void Curve::MoveControlPoint(int i, int k, float x, float z) {
  const int n = m_segments.GetSize();
  if (i < 0 || i >= n || k < 0 || k > 3) return;
  CurveSegment& seg = m_segments[i];
  const float dx = x - seg.p[k].x, dz = z - seg.p[k].z;
  // Stored before the switch, since the nested call mirrors about this point's new place. Moving a
  // join from (0, 0) to (1, 0) takes its handle from (1, 1) to (2, 1) and puts the previous
  // segment's handle at (0, -1).
  seg.p[k].x = x;
  seg.p[k].z = z;
  switch (k) {
    case 0:
      // The handle comes along, which also mirrors the previous segment's
      // handle about the moved join; that handle is not moved a second time.
      MoveControlPoint(i, 1, seg.p[1].x + dx, seg.p[1].z + dz);
      if (i > 0) m_segments[i - 1].p[3] = seg.p[0];
      break;
    case 3:
      MoveControlPoint(i, 2, seg.p[2].x + dx, seg.p[2].z + dz);
      if (i < n - 1) m_segments[i + 1].p[0] = seg.p[3];
      break;
    case 1:
      if (i > 0) m_segments[i - 1].p[2] = Mirror(seg.p[0], seg.p[1]);
      break;
    case 2:
      if (i < n - 1) m_segments[i + 1].p[1] = Mirror(seg.p[3], seg.p[2]);
      break;
  }
}

void Curve::DeleteSelectedSegment() {
  const int n = m_segments.GetSize();
  // The last remaining segment can't be deleted, as AppendSegment needs one to continue from.
  if (n < 2 || m_selSegment < 0 || m_selSegment >= n) return;
  m_segments.RemoveAt(m_selSegment);
  const int count = m_segments.GetSize();
  if (m_selSegment > count - 1) m_selSegment = count - 1;
  if (m_selSegment < 0) m_selSegment = 0;
  // Closes the gap: the segment after the deleted one now starts at the end of the one before it.
  // It keeps its own first handle, and the previous segment's second handle is mirrored to fit.
  for (int i = 1; i < count; ++i) {
    CurveSegment& s = m_segments[i];
    CurveSegment& prev = m_segments[i - 1];
    s.p[0] = prev.p[3];
    prev.p[2] = Mirror(s.p[0], s.p[1]);
  }
  Sample();
}

void Curve::Translate(float dx, float dz) {
  for (int i = 0; i < m_segments.GetSize(); ++i)
    for (CurvePoint& q : m_segments[i].p) {
      q.x += dx;
      q.z += dz;
    }
  Sample();
}

// Turns about the origin, +x towards +z: 90 degrees takes (1, 0) to (0, 1). Handles turn with the
// end points, so the joins stay mirrored.
void Curve::Rotate(float degrees) {
  const float rad = degrees * 0.01745329f;
  const float c = std::cos(rad), s = std::sin(rad);
  for (int i = 0; i < m_segments.GetSize(); ++i)
    for (CurvePoint& q : m_segments[i].p) {
      // Both are copied because q.x is overwritten before q.z is worked out from the old x.
      const float x = q.x, z = q.z;
      q.x = x * c - z * s;
      q.z = z * c + x * s;
    }
  Sample();
}

void Curve::MirrorX() {
  for (int i = 0; i < m_segments.GetSize(); ++i)
    for (CurvePoint& q : m_segments[i].p) q.x = -q.x;
  Sample();
}

void Curve::MirrorZ() {
  for (int i = 0; i < m_segments.GetSize(); ++i)
    for (CurvePoint& q : m_segments[i].p) q.z = -q.z;
  Sample();
}

// The first point within reach in segment order is picked, even if a later one is nearer. While
// dragging, the point jumps to the mouse position itself.
void Curve::OnMouse(int event, float x, float z) {
  switch (event) {
    case kMouseLButtonDown: {
      const int n = m_segments.GetSize();
      for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 4; ++k) {
          if (k == 3 && i != n - 1) continue;  // the next segment's p0
          const CurvePoint& q = m_segments[i].p[k];
          const float dx = q.x - x, dz = q.z - z;
          if (std::sqrt(dx * dx + dz * dz) <= kPickRadius) {
            m_selSegment = i;
            m_selPoint = k;
            m_dragging = 1;
            return;
          }
        }
      }
      break;
    }
    case kMouseLButtonUp:
      m_dragging = 0;
      break;
    case kMouseMove:
      if (m_dragging) {
        MoveControlPoint(m_selSegment, m_selPoint, x, z);
        Sample();
      }
      break;
    default:
      break;
  }
}

bool Curve::Write(FILE* f) const {
  bool ok = WriteInt(f, m_step) && WriteInt(f, m_segments.GetSize());
  for (int i = 0; ok && i < m_segments.GetSize(); ++i) ok = m_segments[i].Write(f);
  return ok;
}

bool Curve::Read(FILE* f) {
  int32_t step = 0, count = 0;
  if (!ReadInt(f, &step) || !ReadInt(f, &count)) return false;
  if (count < 0) return false;
  // The count must fit in what the file still holds.
  const long here = std::ftell(f);
  // Where the position can't be told or moved this test is skipped, and a short body is still
  // caught by the segment reads.
  if (here >= 0 && std::fseek(f, 0, SEEK_END) == 0) {
    const long end = std::ftell(f);
    std::fseek(f, here, SEEK_SET);
    if (end < here || static_cast<long long>(count) * kCurveSegmentFileSize > end - here) return false;
  }
  Array<CurveSegment> segments;
  if (count > 0 && !segments.SetSize(count)) return false;
  long long samples = 0;
  for (int i = 0; i < count; ++i) {
    if (!segments[i].Read(f)) return false;
    samples += static_cast<long long>(StepsOf(step, segments[i].extraSteps)) + (i == 0 ? 1 : 0);
    // Refused here, whereas Sample would cut the curve short.
    if (samples > kMaxSamples) return false;
  }
  // Members change only from here on, after the whole body has been read and checked.
  m_step = step;
  m_segments.SetSize(count);
  for (int i = 0; i < count; ++i) m_segments[i] = segments[i];
  Sample();
  return true;
}
