/*
 * Works out a polyline's lengths, headings and tunnel types, answers where a distance along it
 * lies, and handles its editing by mouse. Recalculate must run after points change, because
 * PositionAt and Locate use the stored lengths and directions; the mouse edits call it themselves,
 * AppendPoint does not. Normals are separate and are only refreshed by ComputeNormals.
 */
#include "game/track/Path.h"

#include <cmath>

#include "game/editor/EditorInput.h"

Path g_levelPath;
Mesh* g_pathMarker = nullptr;
Mesh* g_pathSmallMarker = nullptr;

namespace {
const float kDegPerRad = 57.29578f;
const float kPickRadius = 0.06f;

// Unit vector of (dx, dz); false (and a zero vector) for a zero length.
bool Unit(float dx, float dz, float* ux, float* uz) {
  const float len = std::sqrt(dx * dx + dz * dz);
  // Written as a negated test so that a NaN length also counts as no direction.
  if (!(len > 0.0f)) {
    *ux = *uz = 0.0f;
    return false;
  }
  *ux = dx / len;
  *uz = dz / len;
  return true;
}
}  // namespace

Path::Path() : m_length(0.0f), m_selected(0), m_dragging(0), m_marker(nullptr) {}

void Path::Recalculate() {
  m_length = 0.0f;
  const int n = m_points.GetSize();
  // With fewer than two points only the total is reset; the points keep their old values.
  if (n < 2) return;

  // First segment with a real length; those before it have no earlier heading to copy and are
  // filled in afterwards.
  int firstGood = -1;
  for (int i = 0; i < n - 1; ++i) {
    PathPoint& p = m_points[i];
    const PathPoint& q = m_points[i + 1];
    m_points[i + 1].distance = m_length;
    const float dx = q.x - p.x, dz = q.z - p.z;
    p.length = std::sqrt(dx * dx + dz * dz);
    if (Unit(dx, dz, &p.dirX, &p.dirZ)) {
      if (firstGood < 0) firstGood = i;
    } else if (i > 0) {
      // Coincident points: keep the heading of the segment before.
      p.dirX = m_points[i - 1].dirX;
      p.dirZ = m_points[i - 1].dirZ;
    }
    m_length += p.length;
  }
  // Coincident points at the start take the first real heading.
  if (firstGood > 0) {
    for (int i = 0; i < firstGood; ++i) {
      m_points[i].dirX = m_points[firstGood].dirX;
      m_points[i].dirZ = m_points[firstGood].dirZ;
    }
  }
  for (int i = 0; i < n - 1; ++i)
    m_points[i].angle = std::atan2(m_points[i].dirX, m_points[i].dirZ) * kDegPerRad;
  // Segment lengths 2, 3 and 4 give a track length of 7.
  m_length -= m_points[0].length;  // the entry segment does not count

  for (int i = 0; i < n; ++i) m_points[i].type = PT_NORMAL;
  // Types follow from the heights. For points 1 to 5 at 0.08, 0.08, -0.1, -0.1, 0.08 they become
  // normal, entry, hidden, hidden, exit.
  for (int i = 1; i <= n - 2; ++i) {
    PathPoint& p = m_points[i];
    PathPoint& prev = m_points[i - 1];
    if (p.height < 0.0f) {
      p.type = PT_HIDDEN;
      // Point 0 never becomes an entry, and a point that is already the exit of one tunnel stays
      // an exit when another begins right after it.
      if (prev.type == PT_NORMAL && i - 1 > 0) prev.type = PT_TUNNEL_ENTRY;
    } else if (prev.type == PT_HIDDEN) {
      p.type = PT_TUNNEL_EXIT;
    }
  }

  // Done after the types are set, so these fixed heights don't affect the pass just made.
  if (n >= 3) {
    m_points[n - 1].height = -0.08f;  // the end dips into the hole
    m_points[n - 2].height = 0.04f;
    m_points[0].height = 0.0f;
    m_points[1].height = 0.0f;
  }
}

void Path::ComputeNormals() {
  const int n = m_points.GetSize();
  for (int i = 0; i < n; ++i) {
    PathPoint& p = m_points[i];
    const PathPoint& prev = m_points[i > 0 ? i - 1 : n - 1];
    const PathPoint& next = m_points[i < n - 1 ? i + 1 : 0];
    float ax, az, bx, bz;
    const bool hasA = Unit(p.x - prev.x, p.z - prev.z, &ax, &az);
    const bool hasB = Unit(next.x - p.x, next.z - p.z, &bx, &bz);
    // The sum of the two unit directions points along the middle of the bend, and (sz, -sx) is
    // square to it. A straight run along +z gives the normal (1, 0).
    const float sx = ax + bx, sz = az + bz;
    if (!Unit(sz, -sx, &p.normalX, &p.normalZ)) {
      // A turn back on itself or coincident points: square to the track's
      // own segment (at point 0 the one ahead; the other side wraps round).
      const bool useB = hasB && (i == 0 || !hasA);
      if (useB)
        Unit(bz, -bx, &p.normalX, &p.normalZ);
      else if (hasA)
        Unit(az, -ax, &p.normalX, &p.normalZ);
    }
  }
}

// Walks from point 1, using up segment lengths. With segments 1 and 2 of lengths 3 and 4, d = 5
// lands 2 into segment 2. Distances past the last counted segment stop at point n-2, negative ones
// run back from point 1 along its heading, and an empty path leaves the outputs unwritten.
void Path::PositionAt(float d, float* x, float* z) const {
  const int n = m_points.GetSize();
  if (n < 2) {
    if (n == 1) {
      *x = m_points[0].x;
      *z = m_points[0].z;
    }
    return;
  }
  int seg = 1;
  while (seg <= n - 2 && d >= m_points[seg].length) {
    d -= m_points[seg].length;
    ++seg;
  }
  if (seg <= n - 2) {
    const PathPoint& p = m_points[seg];
    *x = p.x + p.dirX * d;
    *z = p.z + p.dirZ * d;
  } else {
    *x = m_points[n - 2].x;
    *z = m_points[n - 2].z;
  }
}

// The same walk, giving segment and fraction: d = 5 above gives segment 2 and 0.5. Past the end
// nothing is written, so the caller must set both beforehand.
void Path::Locate(float d, int* segment, float* fraction) const {
  const int n = m_points.GetSize();
  if (n < 2) return;
  int seg = 1;
  while (seg <= n - 2 && !(d < m_points[seg].length)) {
    d -= m_points[seg].length;
    ++seg;
  }
  if (seg > n - 2) return;
  const float len = m_points[seg].length;
  *segment = seg;
  *fraction = len > 0.0f ? d / len : 0.0f;
}

void Path::AppendPoint(float x, float z) {
  PathPoint p = {};
  p.x = x;
  p.z = z;
  m_points.Add(p);
}

int Path::OnMouse(int event, float x, float z) {
  return OnMouseWithKeys(event, x, z, EditorKeyHeld(VK_SHIFT), EditorKeyHeld(VK_CONTROL));
}

// Shift adds a point, Ctrl moves the last point to the mouse, and a plain click picks one. Only a
// drag that moves a point returns 1; clicks return 0 even when they change the track.
int Path::OnMouseWithKeys(int event, float x, float z, bool shift, bool ctrl) {
  switch (event) {
    case kMouseLButtonUp:
      m_dragging = 0;
      return 0;
    case kMouseMove:
      if (!m_dragging || m_selected < 0 || m_selected >= m_points.GetSize()) return 0;
      m_points[m_selected].x = x;
      m_points[m_selected].z = z;
      Recalculate();
      return 1;
    case kMouseLButtonDown:
      if (shift) {
        AppendPoint(x, z);
        Recalculate();
      } else if (ctrl) {
        if (m_points.GetSize() > 0) {
          m_points[m_points.GetSize() - 1].x = x;
          m_points[m_points.GetSize() - 1].z = z;
          Recalculate();
        }
      } else {
        // The search runs on after a hit, so of several points within reach the last is selected.
        for (int i = 0; i < m_points.GetSize(); ++i) {
          const float dx = m_points[i].x - x, dz = m_points[i].z - z;
          if (std::sqrt(dx * dx + dz * dz) < kPickRadius) {
            m_selected = i;
            m_dragging = 1;
          }
        }
      }
      return 0;
    default:
      return 0;
  }
}

