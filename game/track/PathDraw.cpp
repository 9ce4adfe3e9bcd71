/*
 * Loads the marker meshes that the path and curve editors share, and draws the path for editing:
 * points, centre line, selected point and both road edges. LoadMarkers and the drawing use
 * g_pEngine directly, so the engine must exist first.
 */
#include "game/track/Path.h"

#include "engine/framework/Vec3.h"
#include "engine/render/Engine.h"
#include "engine/render/Mesh.h"

namespace {
// Measured from the centre line: at x = 1 with normal (1, 0) the edges lie at 1.12 and 0.88.
const float kRoadHalfWidth = 0.12f;  // the road is 0.24 wide
const float kEditorLineHeight = 0.02f;
}  // namespace

void Path::LoadMarkers() {
  m_dragging = 0;
  g_pathMarker = g_pEngine->LoadMesh("gfx\\trig.mkf", 0.004f, 0);
  g_pathSmallMarker = g_pEngine->LoadMesh("gfx\\trig.mkf", 0.002f, 0);
  m_marker = g_pathMarker;
}

void Path::DrawEditor(int showMarkers, int lightLines) {
  Engine* e = g_pEngine;
  e->SetState(ES_LIGHT0, 1);
  e->SetState(ES_BLEND, 1);
  const int n = m_points.GetSize();
  for (int i = 0; i < n; ++i) {
    const PathPoint& p = m_points[i];
    if (showMarkers) {
      if (i == m_selected)
        e->SetColor4f(1, 0, 0, 255);
      else
        e->SetColor4f(0, 0, 1, 255);
      Vec3 at = {p.x, kEditorLineHeight, p.z};
      if (m_marker) m_marker->DrawAt(at);
    }
    const PathPoint& prev = m_points[i > 0 ? i - 1 : 0];
    if (lightLines)
      e->SetColor4f(255, 255, 255, 255);
    else
      e->SetColor4f(0, 0, 0, 255);
    Vec3 a = {prev.x, kEditorLineHeight, prev.z};
    Vec3 b = {p.x, kEditorLineHeight, p.z};
    e->DrawLine(a, b, 1.0f);
  }
  // Marks the selected point again at its own height, which the flat markers can't show; point 0
  // is left out.
  if (m_selected >= 1 && m_selected <= n - 1) {
    const PathPoint& p = m_points[m_selected];
    e->SetColor4f(0, 0, 1, 255);
    Vec3 at = {p.x, p.height, p.z};
    if (m_marker) m_marker->DrawAt(at);
  }
  // Recalculate doesn't touch the normals, so they are renewed here before DrawEdges uses them.
  ComputeNormals();
  DrawEdges();
}

void Path::DrawEdges() {
  Engine* e = g_pEngine;
  const int n = m_points.GetSize();
  for (int i = 0; i < n; ++i) {
    // Point 0 is paired with itself, so n points give n-1 real pieces on each side.
    const PathPoint& p = m_points[i > 0 ? i - 1 : 0];
    const PathPoint& q = m_points[i];
    const float r = kRoadHalfWidth;
    e->SetColor4f(255, 0, 0, 255);
    Vec3 a = {p.x + r * p.normalX, kEditorLineHeight, p.z + r * p.normalZ};
    Vec3 b = {q.x + r * q.normalX, kEditorLineHeight, q.z + r * q.normalZ};
    e->DrawLine(a, b, 1.0f);
    e->SetColor4f(0, 255, 0, 255);
    Vec3 c = {p.x - r * p.normalX, kEditorLineHeight, p.z - r * p.normalZ};
    Vec3 d = {q.x - r * q.normalX, kEditorLineHeight, q.z - r * q.normalZ};
    e->DrawLine(c, d, 1.0f);
  }
}
