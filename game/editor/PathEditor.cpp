// The path mode: the selected track point moved, raised, copied or removed
// with keys, points added and dragged with the mouse, and the arena's
// boundary painted with W (to the mouse) or E (to 9) held while moving.
#include <cmath>

#include "engine/render/Engine.h"
#include "game/app/GameApp.h"
#include "game/app/LevelFrame.h"
#include "game/editor/Editor.h"
#include "game/editor/EditorInput.h"
#include "game/session/GameSession.h"
#include "game/track/Path.h"
#include "game/world/LevelFiles.h"

namespace {
const float kPointStep = 0.01f;
const float kInsertOffset = 0.08f;
const float kPaintedRadius = 9.0f;
const float kDegree = 3.14159265f / 180.0f;
}  // namespace

void GameApp::EditPathKey(int vk) {
  GameSession& s = g_session;
  if (vk == '1') g_showPathMarkers = 1 - g_showPathMarkers;
  if (vk == '2') s.m_editorShowRoad = 1 - s.m_editorShowRoad;

  Path& path = g_levelPath;
  if (path.GetCount() == 0) return;
  PathPoint& p = GetSelectedPathPoint();
  bool changed = true;
  switch (vk) {
    case VK_LEFT: p.x -= kPointStep; break;
    case VK_RIGHT: p.x += kPointStep; break;
    case VK_UP: p.z -= kPointStep; break;
    case VK_DOWN: p.z += kPointStep; break;
    case VK_PRIOR: p.height += kPointStep; break;
    case VK_NEXT: p.height -= kPointStep; break;
    case VK_DELETE: path.m_points.RemoveAt(path.m_selected); break;
    case VK_INSERT: {
      PathPoint copy = p;  // p moves with the insertion
      copy.x += kInsertOffset;
      path.m_points.InsertAt(path.m_selected, copy);
      break;
    }
    case 'M': ++path.m_selected; changed = false; break;
    case 'N': --path.m_selected; changed = false; break;
    default: changed = false; break;
  }
  // The selection always names a point afterwards (or the path is empty).
  if (path.GetCount() > 0)
    GetSelectedPathPoint();
  else
    path.m_selected = 0;
  if (!changed) return;
  g_levelEdited = 1;
  if (path.GetCount() > 0) path.Recalculate();
  m_arena.BuildRoad();
}

void GameApp::EditPathMouse(int event, int, int) {
  GameSession& s = g_session;
  const Vec3 m = g_mouseFloorPoint;
  if (event == MOUSE_MOVE) {
    const int a = ArenaRadiusIndex(m.x, m.z);
    if (a >= 0) {
      if (EditorKeyHeld('W'))
        s.m_arenaRadius[a] = std::sqrt(m.x * m.x + m.y * m.y + m.z * m.z);
      else if (EditorKeyHeld('E'))
        s.m_arenaRadius[a] = kPaintedRadius;
    }
  }
  const int countBefore = g_levelPath.GetCount();
  const int moved = g_levelPath.OnMouse(event, m.x, m.z);
  if (moved || g_levelPath.GetCount() != countBefore) g_levelEdited = 1;
  if (moved) m_arena.BuildRoad();
}

void GameApp::DrawArenaRadius() {
  Engine* e = m_pEngine ? m_pEngine : g_pEngine;
  if (!e) return;
  const float* r = g_session.m_arenaRadius;
  e->SetColor4f(255, 0, 255, 255);
  for (int i = 0; i < 359; ++i) {
    const float a = static_cast<float>(i) * kDegree, b = static_cast<float>(i + 1) * kDegree;
    const Vec3 p = {std::cos(a) * r[i], 0.002f, std::sin(a) * r[i]};
    const Vec3 q = {std::cos(b) * r[i + 1], 0.002f, std::sin(b) * r[i + 1]};
    e->DrawLine(p, q, 1.0f);
  }
}
