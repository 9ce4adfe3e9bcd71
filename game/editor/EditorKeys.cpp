// The editor's share of the level's keys and mouse: each sub-mode's own keys
// first, then the keys that work in every sub-mode (level switching, the
// creature's place, the level camera, the objects' display); mouse events go
// to the sub-mode alone. F1, F2 and F3 choose the path, curve and object
// sub-modes: nothing else leads into path or curve mode, so a level without
// a track could never be drawn and committed.
#include "engine/framework/MouseEvent.h"
#include "engine/render/Camera.h"
#include "engine/render/Engine.h"
#include "game/app/GameApp.h"
#include "game/app/LevelFrame.h"
#include "game/editor/Editor.h"
#include "game/editor/EditorInput.h"
#include "game/editor/ObjectSelectList.h"
#include "game/session/GameSession.h"
#include "game/shooter/Shooter.h"
#include "game/track/Curve.h"
#include "game/world/LevelFiles.h"
#include "platform/VirtualKeys.h"

namespace {
const int kLastLevel = 111;

enum EditorMode { kModePath = 0, kModeObjects = 1, kModeObjectList = 2, kModeCurve = 3 };

// Keys no sub-mode and no level-play key uses; F4 is left alone for Alt-F4.
void EditorModeKey(int vk) {
  GameSession& s = g_session;
  switch (vk) {
    case VK_F1: s.m_editorMode = kModePath; break;
    case VK_F2: s.m_editorMode = kModeCurve; break;
    case VK_F3: s.m_editorMode = kModeObjects; break;
    default: break;
  }
}

void EditorWideKey(GameApp& app, int vk) {
  GameSession& s = g_session;
  Engine* e = app.m_pEngine ? app.m_pEngine : g_pEngine;
  Camera* cam = e ? e->m_pCamera : nullptr;
  switch (vk) {
    case 'X':
      SaveLevelBeforeLeaving(app);
      s.m_level = s.m_level + 1 > kLastLevel ? 1 : s.m_level + 1;
      app.LoadLevel();
      break;
    case 'Z':
      if (EditorKeyHeld(VK_CONTROL)) break;
      SaveLevelBeforeLeaving(app);
      s.m_level = s.m_level - 1 < 1 ? kLastLevel : s.m_level - 1;
      app.LoadLevel();
      break;
    case '3':
      app.m_arena.m_showObjects = 1 - app.m_arena.m_showObjects;
      break;
    case 'P':
      s.m_playerX = g_mouseFloorPoint.x * 50.0f;
      s.m_playerZ = g_mouseFloorPoint.z * 50.0f;
      g_shooter.m_pos.Set(s.m_playerX * 0.02f, 0.0f, s.m_playerZ * 0.02f);
      g_levelEdited = 1;
      break;
    case 'R':
      if (!cam) break;
      s.m_cameraA = cam->GetElevation();
      s.m_cameraB = cam->GetAzimuth();
      s.m_cameraC = cam->GetDistance();
      g_levelEdited = 1;
      break;
    case 'T':
      ApplyLevelCamera();
      break;
    case 'Y':
      ResetCameraDefaults();
      g_levelEdited = 1;
      break;
    default:
      break;
  }
}
}  // namespace

void GameApp::OnEditorKey(int vk) {
  GameSession& s = g_session;
  switch (s.m_editorMode) {
    case kModePath: EditPathKey(vk); break;
    case kModeCurve: EditCurveKey(vk); break;
    case kModeObjects: EditObjectsKey(vk); break;
    case kModeObjectList:
      if (g_objectSelectList.OnKey(vk)) return;
      if (vk == VK_RETURN) {
        AddArenaObject(g_newObjectPoint, g_objectSelectList.m_selected);
        s.m_editorMode = kModeObjects;
        return;
      }
      break;
    default: break;
  }
  // The commit switches the editor off: the level's keys are play's again.
  if (!s.m_editorOn) return;
  EditorModeKey(vk);
  EditorWideKey(*this, vk);
}

void GameApp::OnEditorMouse(int event, int x, int y) {
  GameSession& s = g_session;
  switch (s.m_editorMode) {
    case kModePath: EditPathMouse(event, x, y); break;
    case kModeObjects: EditObjectsMouse(event, x, y); break;
    case kModeCurve: {
      const CurvePoint p = {g_mouseFloorPoint.x, g_mouseFloorPoint.z};
      if (event == MOUSE_LBUTTON_DOWN && EditorKeyHeld(VK_SHIFT)) {
        m_curve.AppendSegment(p);
        m_curve.Sample();
        g_levelEdited = 1;
      } else {
        m_curve.OnMouse(event, p.x, p.z);
        if (m_curve.m_dragging && event == MOUSE_MOVE) g_levelEdited = 1;
      }
      break;
    }
    case kModeObjectList:
      g_objectSelectList.OnMouse(event, x, y);
      if (event == MOUSE_LBUTTON_DOWN) {
        AddArenaObject(g_newObjectPoint, g_objectSelectList.m_selected);
        s.m_editorMode = kModeObjects;
      }
      break;
    default: break;
  }
}
