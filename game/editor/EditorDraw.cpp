// What the editor draws: in the level's picture the curve, or the track and
// the boundary ring; in the overlay the sub-mode's lines (the selected track
// point, the selected object, the object list, the curve's figures).
#include "engine/render/Engine.h"
#include "engine/text/TextDraw.h"
#include "game/app/GameApp.h"
#include "game/editor/Editor.h"
#include "game/editor/ObjectSelectList.h"
#include "game/session/GameSession.h"
#include "game/track/Path.h"

void GameApp::DrawEditorLines() {
  const GameSession& s = g_session;
  if (s.m_editorMode == 3) {
    m_curve.Draw();
    return;
  }
  g_levelPath.DrawEditor(g_showPathMarkers, 0);
  DrawArenaRadius();
}

void DrawEditorInfo() {
  GameApp& app = g_gameApp;
  const GameSession& s = g_session;
  switch (s.m_editorMode) {
    case 0:
      DrawString(8, 20, "EDIT PATH:");
      if (g_levelPath.GetCount() > 0) {
        const PathPoint& p = GetSelectedPathPoint();
        DrawString(10, 40, "pt #%d (%.0f ,%.0f)", g_levelPath.m_selected, p.x, p.z);
      }
      break;
    case 1: {
      DrawString(5, 5, "EDIT OBJECTS:");
      Arena& a = app.m_arena;
      if (a.m_selected < 0 || a.m_selected >= a.m_objects.GetSize()) break;
      const PlacedObject& o = a.m_objects[a.m_selected];
      const Prefab* prefab = a.FindPrefab(o.m_prefabId);
      const char* name = prefab && prefab->m_name.c_str() ? prefab->m_name.c_str() : "";
      DrawString(200, 5, "SEL #%d  %s", a.m_selected, name);
      DrawString(5, 19, "POS=(%.1f  %.1f  %.1f)", o.m_pos.x * 50, o.m_pos.y * 50, o.m_pos.z * 50);
      DrawString(5, 33, "ROT=(%.0f  %.0f  %.0f)", o.m_rot.x, o.m_rot.y, o.m_rot.z);
      DrawString(5, 47, "S=(%.2f  %.2f  %.2f)", o.m_scale.x, o.m_scale.y, o.m_scale.z);
      break;
    }
    case 2:
      g_objectSelectList.Draw();
      break;
    case 3: {
      const Curve& c = app.m_curve;
      const int extra = c.m_selSegment >= 0 && c.m_selSegment < c.m_segments.GetSize()
                            ? c.m_segments[c.m_selSegment].extraSteps
                            : 0;
      DrawString(5, 5, "EDIT CURVE: %d segments   step %d", c.m_segments.GetSize(), c.m_step);
      DrawString(5, 20, "%d pts  curSeg %d kf=%d", c.m_samples.GetSize(), c.m_selSegment, extra);
      break;
    }
    default:
      break;
  }
  // The keys that lead between the sub-modes, below every sub-mode's lines;
  // the object list has the top of the screen to itself.
  if (s.m_editorMode != 2) DrawString(5, 64, "F1 path   F2 curve   F3 objects");
}
