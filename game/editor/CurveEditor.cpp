// The curve mode: the curve's sampling, shape and position changed with
// keys, curve files saved and loaded through the file dialogs, and the
// commit that makes the curve the level's track and starts the level.
#include <cstdio>

#include "engine/framework/FileDialogs.h"
#include "engine/render/Engine.h"
#include "game/app/GameApp.h"
#include "game/editor/Editor.h"
#include "game/session/GameSession.h"
#include "game/track/Path.h"
#include "game/world/LevelFiles.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/VirtualKeys.h"

namespace {
const char kCurveFolder[] = "levels\\curve";
const char kCurvePattern[] = "*.curve";
const float kMoveStep = 0.02f;

void SaveCurveFile(const Curve& curve, const char* name) {
  if (!name || !IsSafeDataPath(name)) return;
  SafeFileWriter writer;
  FILE* f = writer.Open(name, "wb");
  if (!f) return;
  if (curve.Write(f))
    writer.Commit();
  else
    writer.Abort();
}

bool LoadCurveFile(Curve* curve, const char* name) {
  if (!name || !IsSafeDataPath(name)) return false;
  FILE* f = OpenFile(name, "rb");
  if (!f) return false;
  const bool read = curve->Read(f);
  std::fclose(f);
  return read;
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The chain needs somewhere to roll: a curve whose samples all lie on one
// spot (the fresh curve of a new level) makes no track.
bool MakesATrack(Curve& c) {
  c.Sample();
  for (int i = 1; i < c.m_samples.GetSize(); ++i) {
    const float dx = c.m_samples[i].x - c.m_samples[0].x, dz = c.m_samples[i].z - c.m_samples[0].z;
    if (dx * dx + dz * dz > 1e-6f) return true;
  }
  return false;
}
}  // namespace

void GameApp::EditCurveKey(int vk) {
  Curve& c = m_curve;
  CurveSegment* seg = c.m_selSegment >= 0 && c.m_selSegment < c.m_segments.GetSize()
                          ? &c.m_segments[c.m_selSegment]
                          : nullptr;
  switch (vk) {
    case VK_DELETE: c.DeleteSelectedSegment(); break;
    case VK_UP: c.m_step = Clamp(c.m_step + 1, 1, kMaxCurveStep); break;
    case VK_DOWN: c.m_step = Clamp(c.m_step - 1, 1, kMaxCurveStep); break;
    case VK_RIGHT:
      if (seg) seg->extraSteps = Clamp(seg->extraSteps + 1, -kMaxCurveExtraSteps, kMaxCurveExtraSteps);
      break;
    case VK_LEFT:
      if (seg) seg->extraSteps = Clamp(seg->extraSteps - 1, -kMaxCurveExtraSteps, kMaxCurveExtraSteps);
      break;
    case VK_NUMPAD6: c.Translate(kMoveStep, 0); break;
    case VK_NUMPAD4: c.Translate(-kMoveStep, 0); break;
    case VK_NUMPAD8: c.Translate(0, kMoveStep); break;
    case VK_NUMPAD2: c.Translate(0, -kMoveStep); break;
    case VK_NUMPAD9: c.Rotate(1.0f); break;
    case VK_NUMPAD7: c.Rotate(-1.0f); break;
    case VK_NUMPAD1: c.MirrorX(); break;
    case VK_NUMPAD3: c.MirrorZ(); break;
    case 'S':
      // The game ships no curve files: the first save makes their folder.
      if (!PathIsDirectory(kCurveFolder)) MakeFolder(kCurveFolder);
      SaveCurveFile(c, SaveFileDialog(kCurveFolder, kCurvePattern, m_hWnd));
      return;
    case 'L':
      if (!LoadCurveFile(&c, OpenFileDialog(kCurveFolder, kCurvePattern, m_hWnd))) return;
      break;
    case VK_SPACE:
      CommitCurve();
      return;
    default:
      return;
  }
  g_levelEdited = 1;
  c.Sample();
}

void GameApp::CommitCurve() {
  GameSession& s = g_session;
  Engine* e = m_pEngine ? m_pEngine : g_pEngine;
  if (!MakesATrack(m_curve)) return;
  m_curve.BuildPath(g_levelPath);
  m_arena.BuildRoad();
  s.m_editorOn = 0;
  SaveEditedLevel(*this);
  m_arena.Reset();
  if (e) BakeRoadIntoFloor(e, m_arena);
  BeginLevel();
}
