// The object editor's keys that act on the selected arena object.
#include "game/world/Arena.h"
#include "platform/VirtualKeys.h"

// Does nothing without a valid selection. Every other key ends in BindObjects, which rebuilds the
// matrices so that the change shows.
void Arena::EditSelectedObject(int key) {
  if (m_selected < 0 || m_selected >= m_objects.GetSize()) return;
  PlacedObject& o = m_objects[m_selected];
  const float kStep = 0.01f;
  switch (key) {
    case 'M':
    case 'N': {
      o.m_prefabId = key == 'M' ? NextPrefabId(o.m_prefabId) : PrevPrefabId(o.m_prefabId);
      Prefab* p = FindPrefab(o.m_prefabId);
      // ResolvePrefabs loads only prefabs marked as used, so the mark has to come before it, and
      // BindObjects after it to pick up the loaded mesh.
      if (p) p->m_used = 1;
      ResolvePrefabs();
      BindObjects();
      break;
    }
    case VK_RIGHT: o.m_pos.x += kStep; break;
    case VK_LEFT: o.m_pos.x -= kStep; break;
    case VK_UP: o.m_pos.z += kStep; break;
    case VK_DOWN: o.m_pos.z -= kStep; break;
    case VK_PRIOR: o.m_pos.y += kStep; break;
    case VK_NEXT: o.m_pos.y -= kStep; break;
    case VK_NUMPAD9: o.m_rot.x += 1.0f; break;
    case VK_NUMPAD7: o.m_rot.x -= 1.0f; break;
    case VK_NUMPAD3: o.m_rot.y += 1.0f; break;
    case VK_NUMPAD1: o.m_rot.y -= 1.0f; break;
    case VK_NUMPAD6: o.m_rot.z += 1.0f; break;
    case VK_NUMPAD4: o.m_rot.z -= 1.0f; break;
    case VK_NUMPAD8:
      o.m_scale.x += 0.1f;
      o.m_scale.y += 0.1f;
      o.m_scale.z += 0.1f;
      break;
    case VK_NUMPAD2:
      o.m_scale.x -= 0.1f;
      o.m_scale.y -= 0.1f;
      o.m_scale.z -= 0.1f;
      break;
    case VK_NUMPAD5: o.m_scale.Set(1.0f, 1.0f, 1.0f); break;
    case VK_DELETE:
      // The reference o must not be used after this. The selection moves to the previous object,
      // or from the first to the last: deleting index 0 of three selects index 1 of the remaining
      // two. An emptied list gives -1.
      m_objects.RemoveAt(m_selected);
      --m_selected;
      if (m_selected < 0) m_selected = m_objects.GetSize() - 1;
      break;
    default:
      break;
  }
  BindObjects();
}
