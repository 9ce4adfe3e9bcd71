// Loading and saving the four files of a level. Every file is read whole
// into temporaries before anything of the level in place changes, so a
// damaged file is refused and never leaves half a level behind.
#include "game/world/LevelFiles.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/framework/FileUtil.h"
#include "engine/framework/Log.h"
#include "engine/framework/Messages.h"
#include "engine/render/Camera.h"
#include "engine/render/Engine.h"
#include "engine/render/Texture.h"
#include "game/app/GameApp.h"
#include "game/editor/ObjectSelectList.h"
#include "game/session/GameSession.h"
#include "game/session/LevelGoals.h"
#include "game/shooter/Shooter.h"
#include "game/track/Path.h"
#include "platform/FileSystem.h"
#include "platform/SafeFile.h"

Texture* g_roadSnapshot = nullptr;
// The level whose track was last read from disk, or -1 when the level in memory is a new one
// without a path file.
int g_levelFromFiles = -1;
int g_levelEdited = 0;
// The level whose goals were drawn at random because its settings named none, or -1. SaveLevel
// uses it to keep such goals out of the file.
int g_pickedGoalsLevel = -1;

namespace {
const float kDefaultFieldOfView = 35.0f;
const int kRoadSnapshotSize = 512;

// Builds the value from its bytes, low byte first, so the files read the same on every machine.
bool ReadInt32(FILE* f, int32_t* out) {
  unsigned char b[4];
  if (std::fread(b, 1, 4, f) != 4) return false;
  *out = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                              static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
  return true;
}
bool ReadFloat(FILE* f, float* out) {
  int32_t w;
  if (!ReadInt32(f, &w)) return false;
  // Copies the bit pattern; reading the integer through a float pointer would break the language's
  // aliasing rules.
  std::memcpy(out, &w, 4);
  return true;
}
bool WriteInt32(FILE* f, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  const unsigned char b[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                              static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
  return std::fwrite(b, 1, 4, f) == 4;
}
bool WriteFloat(FILE* f, float v) {
  int32_t w;
  std::memcpy(&w, &v, 4);
  return WriteInt32(f, w);
}

// Bytes left from the current position to the end, or -1.
long long BytesLeft(FILE* f) {
  const long here = std::ftell(f);
  if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return -1;
  const long end = std::ftell(f);
  // Callers go on reading from where they were, so the position must be put back.
  std::fseek(f, here, SEEK_SET);
  return end >= here ? end - here : -1;
}

// The settings file's numbers, by position; what cannot be read keeps the
// value it came in with.
struct LevelSettings {
  int arena, arenaExtra, bg, bgExtra, road, roadExtra;
  int playerX, playerZ;
  int camera[4];
  LevelGoals goals;
  bool goalsPicked;  // the file named no goal: one was drawn at random
};

// Copy of the goals as loaded, so that SaveLevel can tell whether they were changed since.
LevelGoals g_pickedGoals;

void ReadNumber(FILE* f, int* v) {
  int n;
  // A word that is no number stays in the file. If the arena line has only one number, the second
  // read stops at "bg", which then serves as the next line's keyword, and the lines stay in step.
  if (std::fscanf(f, "%d", &n) == 1) *v = n;
}

void ReadSettings(FILE* f, LevelSettings* s) {
  char keyword[64];
  int* lines[5][4] = {{&s->arena, &s->arenaExtra},
                      {&s->bg, &s->bgExtra},
                      {&s->road, &s->roadExtra},
                      {&s->playerX, &s->playerZ},
                      {&s->camera[0], &s->camera[1], &s->camera[2], &s->camera[3]}};
  // How many slots of each row above are filled; the rest are null and must not be read into.
  const int counts[5] = {2, 2, 2, 2, 4};
  for (int line = 0; line < 5; ++line) {
    ReadWord(f, keyword, sizeof keyword);  // the keyword's text is not checked
    for (int i = 0; i < counts[line]; ++i) ReadNumber(f, lines[line][i]);
  }
  s->goalsPicked = !s->goals.Read(f);
}

void CopyCurve(const Curve& from, Curve* to) {
  to->m_step = from.m_step;
  to->m_segments.SetSize(from.m_segments.GetSize());
  for (int i = 0; i < from.m_segments.GetSize(); ++i) to->m_segments[i] = from.m_segments[i];
  // Runs last, once step and segments are both in place.
  to->Sample();
}

void RefuseLevel(const std::string& name) {
  ShowMessage("Error - LoadLevel: damaged level file %s", name.c_str());
  g_log.Printf("Level file refused (damaged): %s\n", name.c_str());
}

// The session's order is elevation, azimuth, distance, unlike CameraTriple, which begins with
// azimuth.
void ApplyLevelCameraValues(Engine* e) {
  Camera* c = e->m_pCamera;
  if (!c) return;
  c->SetElevation(g_session.m_cameraA);
  c->SetAzimuth(g_session.m_cameraB);
  c->SetDistance(g_session.m_cameraC);
}

// One file of a save: written to a temporary file, then renamed over the old.
template <typename WriteBody>
bool SaveOne(const std::string& name, const char* mode, WriteBody body) {
  SafeFileWriter writer;
  FILE* f = writer.Open(name.c_str(), mode);
  // If opening or writing fails, the temporary file is given up and the old level file stays as it
  // was.
  if (!f || !body(f)) {
    writer.Abort();
    return false;
  }
  return writer.Commit();
}
}  // namespace

std::string LevelFileName(int level, const char* ext) {
  char name[64];
  std::snprintf(name, sizeof name, "levels//%02d.%s", level, ext);
  return name;
}

float CheckedFieldOfView(float degrees) {
  // Written as a negated range test so that NaN fails it too. A stored 0 gives the default of 35.
  if (!(degrees >= 5.0f && degrees <= 120.0f)) return kDefaultFieldOfView;
  return degrees;
}

// Tells a missing file from a damaged one because LoadLevel starts a new level for the first and
// refuses the second. A count of 0 is valid and gives an empty track.
LevelFileRead ReadPathFile(const char* name, std::vector<PathRecord>* out) {
  out->clear();
  FILE* f = OpenFile(name, "rb");
  if (!f) return LEVEL_FILE_MISSING;
  // Assumed damaged until the count has proved plausible, so each failed check below ends with the
  // right result.
  LevelFileRead result = LEVEL_FILE_DAMAGED;
  int32_t count = 0;
  if (ReadInt32(f, &count) && count >= 0) {
    const long long left = BytesLeft(f);
    // A point takes 12 bytes, three floats, so a count of 10 needs at least 120 bytes. Checking
    // before the resize keeps a wild count from claiming memory.
    if (left >= 0 && static_cast<long long>(count) * 12 <= left) {
      out->resize(static_cast<size_t>(count));
      result = LEVEL_FILE_READ;
      for (PathRecord& r : *out) {
        // Infinite or NaN coordinates are refused here, before they can spread into the track's
        // normals and the road mesh.
        if (!ReadFloat(f, &r.x) || !ReadFloat(f, &r.z) || !ReadFloat(f, &r.height) || !std::isfinite(r.x) ||
            !std::isfinite(r.z) || !std::isfinite(r.height)) {
          result = LEVEL_FILE_DAMAGED;
          break;
        }
      }
    }
  }
  std::fclose(f);
  if (result != LEVEL_FILE_READ) out->clear();
  return result;
}

// The track file decides the course: damaged, the load stops with the level in memory unchanged;
// missing, a new level opens in the editor; read, the other three files are tried. Of those, a
// damaged curve or map also stops the load, a missing one is passed over, and the settings are
// never refused. After that the data is put in place, the arena is bound to it and the floor is
// baked.
void GameApp::LoadLevel() {
  Engine* e = m_pEngine ? m_pEngine : g_pEngine;
  GameSession& s = g_session;
  const int level = s.m_level;
  const std::string pathName = LevelFileName(level, "path");
  const std::string curveName = LevelFileName(level, "curve");
  const std::string cfgName = LevelFileName(level, "cfg");
  const std::string mapName = LevelFileName(level, "map");

  // Everything is read before the level in place changes.
  std::vector<PathRecord> points;
  const LevelFileRead pathRead = ReadPathFile(pathName.c_str(), &points);
  if (pathRead == LEVEL_FILE_DAMAGED) {
    RefuseLevel(pathName);
    return;
  }
  Curve curve;
  bool haveCurve = false;
  Array<PlacedObject> objects;
  bool haveObjects = false;
  // Starts from the session's present values, so a number that cannot be read leaves that setting
  // as it is.
  LevelSettings settings = {s.m_arenaTexture, s.m_arenaTextureExtra, s.m_bgTexture, s.m_bgTextureExtra,
                            s.m_roadTexture,  s.m_roadTextureExtra,  0,           0,
                            {0, 0, 0, 0},     s.m_goals,
                            false};
  settings.playerX = static_cast<int>(s.m_playerX);
  settings.playerZ = static_cast<int>(s.m_playerZ);
  settings.camera[0] = static_cast<int>(s.m_cameraA);
  settings.camera[1] = static_cast<int>(s.m_cameraB);
  // The file stores the distance in tenths as a whole number: 2.5 is held as 25 and multiplied by
  // 0.1 again when applied.
  settings.camera[2] = static_cast<int>(s.m_cameraC * 10.0f);
  settings.camera[3] = static_cast<int>(s.m_cameraFov);
  bool haveSettings = false;
  if (pathRead == LEVEL_FILE_READ) {
    if (FILE* f = OpenFile(curveName.c_str(), "rb")) {
      haveCurve = curve.Read(f);
      std::fclose(f);
      if (!haveCurve) {
        RefuseLevel(curveName);
        return;
      }
    }
    if (FILE* f = OpenFile(mapName.c_str(), "rb")) {
      haveObjects = Arena::ReadObjectList(f, objects);
      std::fclose(f);
      if (!haveObjects) {
        RefuseLevel(mapName);
        return;
      }
    }
    if (FILE* f = OpenFile(cfgName.c_str(), "rt")) {
      ReadSettings(f, &settings);
      std::fclose(f);
      haveSettings = true;
    }
  }

  // The curve starts over as one segment at the origin.
  m_curve.m_segments.SetSize(1);
  m_curve.m_segments[0] = CurveSegment{};
  m_curve.m_selSegment = 0;
  m_curve.Sample();
  // A new level keeps this track; for a level with a path file the points read above replace it.
  m_curve.BuildPath(g_levelPath);

  g_levelEdited = 0;
  g_pickedGoalsLevel = -1;
  // Without a track the level is new: the editor makes it. What is in memory
  // besides the track is the previous level's.
  if (pathRead == LEVEL_FILE_MISSING) {
    s.m_editorOn = 1;
    g_levelFromFiles = -1;
    return;
  }
  g_levelFromFiles = level;

  Path& path = g_levelPath;
  path.m_points.SetSize(0);
  for (const PathRecord& r : points) {
    path.AppendPoint(r.x, r.z);
    // Heights below the floor are limited to -0.01. BuildRoad only looks at the sign, leaving out
    // the road where both ends of a segment are negative.
    path[path.GetCount() - 1].height = r.height < -0.01f ? -0.01f : r.height;
  }
  // The chain always climbs out of the floor before the end gate.
  if (path.GetCount() > 2) path[path.GetCount() - 2].height = 0.01f;
  if (path.GetCount() >= 1) {
    // Must wait until all points and heights are in, and come before BuildRoad and Reset, which
    // use the finished track.
    path.Recalculate();
    path.m_selected = path.GetCount() - 1;
  }

  for (float& r : s.m_arenaRadius) r = s.m_arenaOuterRadius;
  m_arena.BuildRoad();

  // Only the curve for editing is replaced; the track stays as the path file gave it.
  if (haveCurve) CopyCurve(curve, &m_curve);

  if (haveSettings) {
    s.m_arenaTexture = settings.arena;
    s.m_arenaTextureExtra = settings.arenaExtra;
    s.m_bgTexture = settings.bg;
    s.m_bgTextureExtra = settings.bgExtra;
    s.m_roadTexture = settings.road;
    s.m_roadTextureExtra = settings.roadExtra;
    s.m_playerX = static_cast<float>(settings.playerX);
    s.m_playerZ = static_cast<float>(settings.playerZ);
    // Player positions are stored in steps of 0.02 world units, so 50 puts the shooter at 1.0.
    g_shooter.m_pos.Set(settings.playerX * 0.02f, 0.0f, settings.playerZ * 0.02f);
    s.m_cameraFov = CheckedFieldOfView(static_cast<float>(settings.camera[3]));
    s.m_cameraA = static_cast<float>(settings.camera[0]);
    s.m_cameraB = static_cast<float>(settings.camera[1]);
    s.m_cameraC = static_cast<float>(settings.camera[2]) * 0.1f;
    e->SetFieldOfView(s.m_cameraFov);
    if (e->m_pCamera) {
      e->m_pCamera->SetElevation(s.m_cameraA);
      e->m_pCamera->SetAzimuth(s.m_cameraB);
      e->m_pCamera->SetDistance(s.m_cameraC);
    }
    s.m_goals = settings.goals;
    g_pickedGoalsLevel = settings.goalsPicked ? level : -1;
    g_pickedGoals = settings.goals;
  }

  if (haveObjects) m_arena.TakeObjects(objects);
  // The order matters: PurgeUnused marks prefabs by the objects now in place and frees the rest,
  // ResolvePrefabs loads what is marked, and BindObjects hands the result to the objects.
  m_arena.PurgeUnused();
  m_arena.ResolvePrefabs();
  m_arena.BindObjects();

  // The editor's object list: one row per prefab, in list order.
  g_objectSelectList.m_names.SetSize(0);
  for (int i = 0; i < m_arena.m_prefabs.GetSize(); ++i) g_objectSelectList.m_names.Add(m_arena.m_prefabs[i].m_name);

  // The bake below draws the road with its picture and the gates at their places, so both must be
  // ready first.
  m_arena.NextRoadTexture();
  m_arena.Reset();

  BakeRoadIntoFloor(e, m_arena);
}

// Renders the road, gates and objects from straight above on white, then blends that image into a
// freshly loaded floor picture. Loading the floor anew each time keeps the marks of an earlier
// track from building up.
void BakeRoadIntoFloor(Engine* e, Arena& arena) {
  const GameSession& s = g_session;
  if (g_roadSnapshot) e->DeleteTexture(g_roadSnapshot);
  g_roadSnapshot = e->CreateRenderTarget(kRoadSnapshotSize, kRoadSnapshotSize);
  if (e->m_bRenderTargets) e->SetRenderTarget(g_roadSnapshot);
  if (!e->m_bRenderTargets || !g_roadSnapshot) {
    // No blend without render targets, but the level still gets its floor.
    arena.NextArenaTexture();
    return;
  }
  e->SetPerspective(0, 0, kRoadSnapshotSize, kRoadSnapshotSize);
  e->BeginFrame();
  e->ClearToColor(1.0f, 1.0f, 1.0f);
  // A very narrow angle from far up gives an almost parallel view: 98 * tan(1.75 degrees) is about
  // 3, so the image covers roughly 6 by 6 world units.
  e->SetFieldOfView(3.5f);
  if (e->m_pCamera) {
    // The view runs straight down the y axis, so the up direction has to be a horizontal one.
    const float eye[3] = {0.0f, 98.0f, 0.0f}, at[3] = {0.0f, 0.0f, 0.0f}, up[3] = {1.0f, 0.0f, 0.0f};
    e->m_pCamera->SetLookAt(eye, at, up);
  }
  arena.DrawDimmed();
  e->EndScene();
  e->SetRenderTarget(nullptr);
  e->SetPerspective(0, 0, 800, 600);
  // The copy is taken while the render target still exists; both are deleted once the blend is
  // done.
  Texture* copy = e->CreateTextureFromPart(g_roadSnapshot, 0, 0, g_roadSnapshot->GetWidth(),
                                           g_roadSnapshot->GetHeight(), 0);
  arena.NextArenaTexture();
  if (copy && arena.m_pFloorTexture) arena.m_pFloorTexture->BlendFrom(copy, 0.4f);
  e->DeleteTexture(g_roadSnapshot);
  if (copy) e->DeleteTexture(copy);
  g_roadSnapshot = nullptr;

  // The bake used its own angle and camera placement, so the level's view is set up again.
  e->SetFieldOfView(s.m_cameraFov);
  if (e->m_pCamera) e->m_pCamera->SetMode(CAM_GAME);
  ApplyLevelCameraValues(e);
}

// The track is written first, and its failure ends the save. The other three files are
// independent: each failure is reported, the rest are still written, and the result is false if
// one of them failed.
bool GameApp::SaveLevel() {
  const GameSession& s = g_session;
  const int level = s.m_level;
  const std::string pathName = LevelFileName(level, "path");
  const Path& path = g_levelPath;
  const bool pathSaved = SaveOne(pathName, "wb", [&path](FILE* f) {
    if (!WriteInt32(f, path.GetCount())) return false;
    for (int i = 0; i < path.GetCount(); ++i)
      if (!WriteFloat(f, path[i].x) || !WriteFloat(f, path[i].z) || !WriteFloat(f, path[i].height)) return false;
    return true;
  });
  // Without its track nothing of the level is written.
  if (!pathSaved) {
    ShowMessage("Error - SaveLevel: could not write %s", pathName.c_str());
    return false;
  }
  bool ok = true;
  auto report = [&ok](const std::string& name, bool saved) {
    if (saved) return;
    ShowMessage("Error - SaveLevel: could not write %s", name.c_str());
    ok = false;
  };
  const std::string curveName = LevelFileName(level, "curve");
  report(curveName, SaveOne(curveName, "wb", [this](FILE* f) { return m_curve.Write(f); }));
  const std::string mapName = LevelFileName(level, "map");
  report(mapName, SaveOne(mapName, "wb", [this](FILE* f) { return m_arena.WriteObjects(f); }));
  const std::string cfgName = LevelFileName(level, "cfg");
  report(cfgName, SaveOne(cfgName, "wt", [&s, level](FILE* f) {
           std::fprintf(f, "arena   %d  %d\n", s.m_arenaTexture, s.m_arenaTextureExtra);
           std::fprintf(f, "bg      %d  %d\n", s.m_bgTexture, s.m_bgTextureExtra);
           std::fprintf(f, "road    %d  %d\n", s.m_roadTexture, s.m_roadTextureExtra);
           // The casts drop the fraction, so a position of 12.7 is saved and later loaded as 12.
           std::fprintf(f, "player  %d  %d\n", static_cast<int>(s.m_playerX), static_cast<int>(s.m_playerZ));
           const float distance = s.m_cameraC * 10.0f;
           std::fprintf(f, "camera  %d  %d  %d  %d \n", static_cast<int>(s.m_cameraA), static_cast<int>(s.m_cameraB),
                        static_cast<int>(distance), static_cast<int>(s.m_cameraFov));
           // Goals drawn at random and left unchanged are saved as empty, so that a chance pick
           // does not become the level's fixed goal. Edited goals, or goals saved under another
           // level number, are written out.
           if (g_pickedGoalsLevel == level && s.m_goals == g_pickedGoals) {
             LevelGoals none;
             none.Clear();
             none.Write(f);
           } else {
             s.m_goals.Write(f);
           }
           // The results of the single prints are not checked; the stream's error flag covers them
           // all at once.
           return std::ferror(f) == 0;
         }));
  return ok;
}
