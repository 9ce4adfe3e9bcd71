// The object mode: placed objects picked with the mouse ray, moved to the
// mouse, copied, changed with the arena's object keys, and new ones placed
// from the object list; S saves the level and L loads it again.
#include "engine/framework/MouseEvent.h"
#include "engine/render/Engine.h"
#include "engine/render/Mesh.h"
#include "game/app/GameApp.h"
#include "game/app/LevelFrame.h"
#include "game/editor/Editor.h"
#include "game/session/GameSession.h"
#include "game/world/LevelFiles.h"
#include "platform/VirtualKeys.h"

namespace {
bool SelectionValid(const Arena& a) { return a.m_selected >= 0 && a.m_selected < a.m_objects.GetSize(); }

// The keys with which Arena::EditSelectedObject changes the selected object.
bool ChangesObject(int vk) {
  switch (vk) {
    case 'M': case 'N': case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT:
    case VK_DELETE:
      return true;
    default:
      return vk >= VK_NUMPAD1 && vk <= VK_NUMPAD9;
  }
}
}  // namespace

void GameApp::AddArenaObject(const Vec3& point, int prefabIndex) {
  Arena& a = m_arena;
  // The list's rows are the prefabs; without them there is nothing to place.
  if (prefabIndex < 0 || prefabIndex >= a.m_prefabs.GetSize()) return;
  PlacedObject o;
  o.m_prefabId = a.m_prefabs[prefabIndex].m_id;
  o.m_rot.Set(0, 0, 0);
  o.m_pos = point;
  a.m_objects.Add(o);
  a.m_prefabs[prefabIndex].m_used = 1;
  a.ResolvePrefabs();
  a.BindObjects();
  a.m_selected = a.m_objects.GetSize() - 1;
  g_levelEdited = 1;
}

void GameApp::EditObjectsKey(int vk) {
  GameSession& s = g_session;
  Arena& a = m_arena;
  switch (vk) {
    case 'S':
      SaveEditedLevel(*this);
      break;
    case 'L':
      LoadLevel();
      break;
    case 'A':
      g_newObjectPoint = g_mouseFloorPoint;
      s.m_editorMode = 2;
      return;
    case 'C': {
      if (!SelectionValid(a)) return;
      const PlacedObject& from = a.m_objects[a.m_selected];
      PlacedObject o;
      o.m_rot = from.m_rot;
      o.m_scale = from.m_scale;
      o.m_prefabId = from.m_prefabId;
      o.m_pos = g_mouseFloorPoint;
      a.m_objects.Add(o);
      a.BindObjects();
      a.m_selected = a.m_objects.GetSize() - 1;
      g_levelEdited = 1;
      return;
    }
    default:
      break;
  }
  if (SelectionValid(a) && ChangesObject(vk)) g_levelEdited = 1;
  a.EditSelectedObject(vk);
}

void GameApp::EditObjectsMouse(int event, int, int) {
  Engine* e = m_pEngine ? m_pEngine : g_pEngine;
  Arena& a = m_arena;
  if (event == MOUSE_LBUTTON_DOWN) {
    if (!e) return;
    for (int i = 0; i < a.m_objects.GetSize(); ++i) {
      PlacedObject& o = a.m_objects[i];
      if (o.m_pMesh && o.m_pMesh->RayPick(e->m_rayOrigin, e->m_rayDir, o.m_pick)) {
        a.m_selected = i;
        return;
      }
    }
  } else if (event == MOUSE_RBUTTON_DOWN) {
    if (!SelectionValid(a)) return;
    PlacedObject& o = a.m_objects[a.m_selected];
    o.m_pos.x = g_mouseFloorPoint.x;
    o.m_pos.z = g_mouseFloorPoint.z;
    a.BindObjects();
    g_levelEdited = 1;
  }
}
