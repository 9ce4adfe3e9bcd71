// The level's track: a polyline on the arena floor from the spawn point to
// the hole. Distances along it are measured from point 1; point 0 only gives
// the entry direction and the last segment is the hole.
#pragma once

#include "engine/framework/Array.h"

class Mesh;

// Most points a level's track can have: the editor's curves and the level
// files stay far below; a file asking for more is damaged.
const int kMaxPathPoints = 20000;

// Point types: where the track dives under the floor and comes back.
enum PathPointType {
  PT_NORMAL = 0,
  PT_TUNNEL_ENTRY = 1,  // last visible point before a tunnel
  PT_HIDDEN = 2,        // inside a tunnel
  PT_TUNNEL_EXIT = 3,   // first visible point after a tunnel
};

// A new point lies at the origin with no direction, normal or height.
struct PathPoint {
  float x = 0, z = 0;
  float dirX = 0, dirZ = 0;  // unit vector to the next point
  float length = 0;          // distance to the next point
  float angle = 0;           // heading of the segment in degrees, 0 along +z, 90 along +x
  float distance = 0;        // cumulative: segments 0 .. k-2 for point k >= 1
  float normalX = 0, normalZ = 0;
  float height = 0;          // chain height offset; below 0 runs under the floor
  int type = PT_NORMAL;      // PathPointType
};

class Path {
 public:
  Path();

  void LoadMarkers();
  void Recalculate();
  void ComputeNormals();
  void PositionAt(float d, float* x, float* z) const;
  void Locate(float d, int* segment, float* fraction) const;
  void AppendPoint(float x, float z);

  // Editor picking and dragging; 1 when a point moved (the event is used).
  int OnMouse(int event, float x, float z);
  // The same with the modifier keys given (OnMouse reads them from the keyboard).
  int OnMouseWithKeys(int event, float x, float z, bool shift, bool ctrl);

  void DrawEditor(int showMarkers, int lightLines);
  void DrawEdges();

  int GetCount() const { return m_points.GetSize(); }
  PathPoint& operator[](int i) { return m_points[i]; }
  const PathPoint& operator[](int i) const { return m_points[i]; }

  Array<PathPoint> m_points;
  float m_length;    // from point 1 to the last point
  int m_selected;
  int m_dragging;
  Mesh* m_marker;
};

extern Path g_levelPath;

// The two marker meshes shared by the track and curve editors.
extern Mesh* g_pathMarker;       // "gfx\trig.mkf" at 0.004
extern Mesh* g_pathSmallMarker;  // the same at 0.002
