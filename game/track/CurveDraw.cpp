/*
 * Draws the curve for the editor: control points and handle lines for each segment, then the
 * sampled track as short floor lines with optional markers. It shows m_samples as Sample last left
 * them and needs g_pEngine to be set.
 */
#include "game/track/Curve.h"

#include "engine/framework/Vec3.h"
#include "engine/render/Engine.h"
#include "engine/render/Mesh.h"
#include "game/track/Path.h"

namespace {
const float kEditorLineHeight = 0.02f;

// The shared markers are null until Path::LoadMarkers has run; nothing is drawn then.
void DrawMarker(Mesh* marker, float x, float z) {
  Vec3 at = {x, kEditorLineHeight, z};
  if (marker) marker->DrawAt(at);
}

void DrawFloorLine(const CurvePoint& a, const CurvePoint& b) {
  Vec3 va = {a.x, kEditorLineHeight, a.z};
  Vec3 vb = {b.x, kEditorLineHeight, b.z};
  g_pEngine->DrawLine(va, vb, 1.0f);
}
}  // namespace

void Curve::Draw() {
  Engine* e = g_pEngine;
  e->SetState(ES_LIGHT0, 1);
  e->SetState(ES_BLEND, 1);
  for (int i = 0; i < m_segments.GetSize(); ++i) {
    for (int k = 0; k < 4; ++k) DrawControlPoint(i, k);
    if (i == m_selSegment)
      e->SetColor4f(0.8f, 0.4f, 0.4f, 1.0f);
    else
      e->SetColor4f(0.5f, 0.5f, 0.6f, 1.0f);
    const CurveSegment& s = m_segments[i];
    // Joins each end point to its own handle; the two handles are not joined to each other.
    DrawFloorLine(s.p[0], s.p[1]);
    DrawFloorLine(s.p[2], s.p[3]);
  }
  for (int k = 0; k < m_samples.GetSize(); ++k) {
    const CurvePoint& q = m_samples[k];
    if (m_showSamples) {
      e->SetColor4f(0.0f, 0.0f, 0.0f, 1.0f);
      DrawMarker(g_pathSmallMarker, q.x, q.z);
    }
    if (m_lightLines)
      e->SetColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    else
      e->SetColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    // Sample 0 is paired with itself, which gives a line of no length.
    DrawFloorLine(m_samples[k > 0 ? k - 1 : 0], q);
  }
}

void Curve::DrawControlPoint(int i, int k) {
  const int n = m_segments.GetSize();
  if (i < 0 || i >= n || k < 0 || k > 3) return;
  // The next segment's p[0] lies on the same spot and is drawn instead, matching the point OnMouse
  // can pick.
  if (k == 3 && i != n - 1) return;
  Engine* e = g_pEngine;
  if (i == m_selSegment && k == m_selPoint)
    e->SetColor4f(0.99f, 0.3f, 0.3f, 1.0f);
  else if (k == 1 || k == 2)
    e->SetColor4f(0.7f, 0.7f, 0.1f, 1.0f);
  else
    e->SetColor4f(0.5f, 0.5f, 0.6f, 1.0f);
  const CurvePoint& q = m_segments[i].p[k];
  DrawMarker(g_pathMarker, q.x, q.z);
}

