/*
 * Turns a LevelData into the four files of a level and back. Each file body is written through one
 * helper, which commits the file or aborts it; reading takes path, curve, map and cfg in turn and
 * stops at the first failure. The path and map files share a layout, a 32-bit count and then
 * records of fixed size, so the count can be checked against the file's length before a record is
 * read. The game's own loaders then read those two files again and must find the same values. A
 * failure travels as false plus a message that starts with the file's name.
 */
#include "tools/levels/lib/LevelFiles.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "game/world/Arena.h"
#include "game/world/LevelFiles.h"
#include "game/world/PlacedObject.h"
#include "platform/SafeFile.h"

namespace levels {

namespace {

// The road builder takes at most this many points; the reader refuses more.
const int kMaxFilePoints = 1 << 20;
// Upper bound for the count in a map file, 65536 objects; a larger count is refused before a
// record is read.
const int kMaxFileObjects = 1 << 16;

// These four helpers move raw 4-byte values in the machine's own byte order, so writer and reader
// must run with the same order. ReadF32 also fails on NaN and infinity, which lets later code
// compare and compute with the floats without testing them.
bool WriteI32(FILE* f, int32_t v) { return std::fwrite(&v, 4, 1, f) == 1; }
bool WriteF32(FILE* f, float v) { return std::fwrite(&v, 4, 1, f) == 1; }
bool ReadI32(FILE* f, int32_t* v) { return std::fread(v, 4, 1, f) == 1; }
bool ReadF32(FILE* f, float* v) { return std::fread(v, 4, 1, f) == 1 && std::isfinite(*v); }

// Seeks to the end and back again, so the caller's next read goes on where it stopped. Gives -1
// when the position cannot be told or the end cannot be reached.
long FileSize(FILE* f) {
  const long here = std::ftell(f);
  if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return -1;
  const long end = std::ftell(f);
  std::fseek(f, here, SEEK_SET);
  return end;
}

// Closes the file on every way out of a reader. It is created just after the null check, so the
// early returns need no fclose of their own.
struct Closer {
  FILE* f;
  ~Closer() {
    if (f) std::fclose(f);
  }
};

// The result is false in every case, so a caller can report and leave in one statement. A null
// `error` drops the message.
bool Fail(std::string* error, const std::string& file, const char* what) {
  if (error) *error = file + ": " + what;
  return false;
}

// Reads a count and checks that `recordSize` bytes each fit in the rest of the file.
bool ReadCount(FILE* f, int recordSize, int limit, int32_t* count, const std::string& file, std::string* error) {
  if (!ReadI32(f, count)) return Fail(error, file, "no count");
  // A negative count has to stop here, because ReadPathFile later casts it to size_t for its
  // reserve.
  if (*count < 0 || *count > limit) return Fail(error, file, "count out of range");
  const long size = FileSize(f);
  // The 4 bytes taken off are the count itself. Three track points of 12 bytes need a file of 40
  // bytes: 3 * 12 = 36 = 40 - 4. A shorter file and one with extra bytes both fail, while a count
  // of 0 in a 4-byte file passes and gives an empty list.
  if (size < 0 || static_cast<long long>(*count) * recordSize != size - 4)
    return Fail(error, file, "count does not match the file's length");
  return true;
}

// `body` is a plain function pointer, so a body gets all it needs from the LevelData passed along.
// A failed body leads to Abort and never reaches Commit.
bool WriteOne(const std::string& file, const char* mode, std::string* error, bool (*body)(FILE*, const LevelData&),
              const LevelData& data) {
  SafeFileWriter w;
  FILE* f = w.Open(file.c_str(), mode);
  if (!f) return Fail(error, file, "cannot be created");
  if (!body(f, data)) {
    w.Abort();
    return Fail(error, file, "write failed");
  }
  if (!w.Commit()) return Fail(error, file, "cannot be written");
  return true;
}

// Each point takes 12 bytes in the order x, z, height, the size and order ReadPathFile counts on.
// Once a write fails, `ok` short-circuits the remaining ones.
bool WritePathBody(FILE* f, const LevelData& d) {
  bool ok = WriteI32(f, int32_t(d.path.size()));
  for (const TrackPoint& p : d.path) ok = ok && WriteF32(f, p.x) && WriteF32(f, p.z) && WriteF32(f, p.height);
  return ok;
}

// Copies step and segments into the game's Curve, so the layout of this file is decided by
// Curve::Write alone.
bool WriteCurveBody(FILE* f, const LevelData& d) {
  Curve c;
  c.m_step = d.curveStep;
  for (const CurveSegment& s : d.segments) c.m_segments.Add(s);
  return c.Write(f);
}

// A record is the prefab id and nine floats, 4 + 9 * 4 = 40 bytes, the record size ReadMapFile
// passes to ReadCount. A new field has to change both functions.
bool WriteMapBody(FILE* f, const LevelData& d) {
  bool ok = WriteI32(f, int32_t(d.objects.size()));
  for (const ObjectRecord& o : d.objects) {
    ok = ok && WriteI32(f, o.prefabId);
    for (float v : o.pos) ok = ok && WriteF32(f, v);
    for (float v : o.rot) ok = ok && WriteF32(f, v);
    for (float v : o.scale) ok = ok && WriteF32(f, v);
  }
  return ok;
}

bool WriteCfgBody(FILE* f, const LevelData& d) {
  std::fprintf(f, "arena   %d  %d\n", d.arena, d.arenaExtra);
  std::fprintf(f, "bg      %d  %d\n", d.bg, d.bgExtra);
  std::fprintf(f, "road    %d  %d\n", d.road, d.roadExtra);
  std::fprintf(f, "player  %d  %d\n", d.playerX, d.playerZ);
  std::fprintf(f, "camera  %d  %d  %d  %d \n", d.camera.elevation, d.camera.azimuth, d.camera.distance10,
               d.camera.fov);
  d.goals.Write(f);
  // The stream's error flag stays set once a write has failed, so this one test covers the prints
  // above as well as the goal lines.
  return !std::ferror(f);
}

// Lines are told apart by their order alone: the leading word is read into `key` and not compared.
// The order here must therefore follow WriteCfgBody: arena, bg, road, player, camera, goals.
bool ReadCfgFile(const std::string& file, LevelData* d, std::string* error) {
  FILE* f = std::fopen(file.c_str(), "rt");
  if (!f) return Fail(error, file, "missing");
  Closer c{f};
  // 64 characters hold the 63 that %63s may store and the closing zero.
  char key[64];
  int* pairs[4][2] = {{&d->arena, &d->arenaExtra}, {&d->bg, &d->bgExtra}, {&d->road, &d->roadExtra},
                      {&d->playerX, &d->playerZ}};
  for (auto& p : pairs)
    if (std::fscanf(f, "%63s %d %d", key, p[0], p[1]) != 3) return Fail(error, file, "settings line unreadable");
  LevelCamera& cam = d->camera;
  if (std::fscanf(f, "%63s %d %d %d %d", key, &cam.elevation, &cam.azimuth, &cam.distance10, &cam.fov) != 5)
    return Fail(error, file, "camera line unreadable");
  // The goal lines are the game's own; read them the way the game does.
  d->goals.Read(f);
  return true;
}

}  // namespace

// The number is padded to two digits but not cut, so 7 gives "07" and 111 gives "111". 16
// characters are enough for the longest int, sign included.
std::string LevelStem(int level) {
  char name[16];
  std::snprintf(name, sizeof name, "%02d", level);
  return name;
}

std::string LevelFilePath(const std::string& gameDir, int level, const char* ext) {
  return gameDir + "/levels/" + LevelStem(level) + ext;
}

// The && chain stops at the first file that fails; the ones before it have been committed by then
// and stay.
bool WriteLevel(const std::string& gameDir, int level, const LevelData& data, std::string* error) {
  return WriteOne(LevelFilePath(gameDir, level, ".path"), "wb", error, WritePathBody, data) &&
         WriteOne(LevelFilePath(gameDir, level, ".curve"), "wb", error, WriteCurveBody, data) &&
         WriteOne(LevelFilePath(gameDir, level, ".map"), "wb", error, WriteMapBody, data) &&
         WriteOne(LevelFilePath(gameDir, level, ".cfg"), "wt", error, WriteCfgBody, data);
}

bool ReadPathFile(const std::string& file, std::vector<TrackPoint>* out, std::string* error) {
  FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return Fail(error, file, "missing");
  Closer c{f};
  int32_t n = 0;
  if (!ReadCount(f, 12, kMaxFilePoints, &n, file, error)) return false;
  // The old content goes only after the count has passed, so a missing file or a bad count leaves
  // `out` as it was. A damaged point further on leaves the points read before it.
  out->clear();
  // The count already matches the file's length, so this cannot ask for more points than the file
  // holds.
  out->reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    TrackPoint p;
    if (!ReadF32(f, &p.x) || !ReadF32(f, &p.z) || !ReadF32(f, &p.height))
      return Fail(error, file, "damaged point");
    out->push_back(p);
  }
  return true;
}

bool ReadMapFile(const std::string& file, std::vector<ObjectRecord>* out, std::string* error) {
  FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return Fail(error, file, "missing");
  Closer c{f};
  int32_t n = 0;
  if (!ReadCount(f, 40, kMaxFileObjects, &n, file, error)) return false;
  out->clear();
  for (int i = 0; i < n; ++i) {
    ObjectRecord o;
    int32_t id = 0;
    bool ok = ReadI32(f, &id);
    for (float& v : o.pos) ok = ok && ReadF32(f, &v);
    for (float& v : o.rot) ok = ok && ReadF32(f, &v);
    for (float& v : o.scale) ok = ok && ReadF32(f, &v);
    if (!ok) return Fail(error, file, "damaged object record");
    o.prefabId = id;
    out->push_back(o);
  }
  return true;
}

// The game's own readers must take the files too, and find what ours found.
bool GameReadersAgree(const std::string& gameDir, int level, const LevelData& d, std::string* error) {
  const std::string pathFile = LevelFilePath(gameDir, level, ".path");
  std::vector<PathRecord> records;
  // The leading :: picks the game's reader; without it the name would find the function of the
  // same name in this namespace.
  if (::ReadPathFile(pathFile.c_str(), &records) != LEVEL_FILE_READ || records.size() != d.path.size())
    return Fail(error, pathFile, "refused by the game's track reader");
  for (size_t i = 0; i < records.size(); ++i)
    if (records[i].x != d.path[i].x || records[i].z != d.path[i].z || records[i].height != d.path[i].height)
      return Fail(error, pathFile, "the game's track reader reads other points");
  const std::string mapFile = LevelFilePath(gameDir, level, ".map");
  FILE* f = std::fopen(mapFile.c_str(), "rb");
  if (!f) return Fail(error, mapFile, "missing");
  Array<PlacedObject> objects;
  const bool ok = Arena::ReadObjectList(f, objects);
  std::fclose(f);
  if (!ok || objects.GetSize() != int(d.objects.size())) return Fail(error, mapFile, "refused by the game's object reader");
  // Floats are compared exactly because both readers take the same bytes. Position is checked in
  // full, scale and rotation by one component each.
  for (int i = 0; i < objects.GetSize(); ++i) {
    const PlacedObject& o = objects[i];
    const ObjectRecord& r = d.objects[size_t(i)];
    if (o.m_prefabId != r.prefabId || o.m_pos.x != r.pos[0] || o.m_pos.y != r.pos[1] || o.m_pos.z != r.pos[2] ||
        o.m_scale.x != r.scale[0] || o.m_rot.y != r.rot[1])
      return Fail(error, mapFile, "the game's object reader reads other objects");
  }
  return true;
}

// Fills `data` as it goes, so after a false result it may hold a mix of new and old parts. The
// path and the objects must both be loaded before GameReadersAgree, which compares them with what
// the game reads.
bool ReadLevel(const std::string& gameDir, int level, LevelData* data, std::string* error) {
  if (!ReadPathFile(LevelFilePath(gameDir, level, ".path"), &data->path, error)) return false;
  const std::string curveFile = LevelFilePath(gameDir, level, ".curve");
  FILE* f = std::fopen(curveFile.c_str(), "rb");
  if (!f) return Fail(error, curveFile, "missing");
  Curve curve;
  const bool curveOk = curve.Read(f);
  // Trailing bytes are looked for only after a good read, since a failed one can stop anywhere in
  // the file.
  const bool curveAtEnd = curveOk && std::fgetc(f) == EOF;
  std::fclose(f);
  if (!curveOk) return Fail(error, curveFile, "refused by the game's curve reader");
  if (!curveAtEnd) return Fail(error, curveFile, "bytes after the curve body");
  data->curveStep = curve.m_step;
  data->segments.clear();
  for (int i = 0; i < curve.m_segments.GetSize(); ++i) data->segments.push_back(curve.m_segments[i]);
  if (!ReadMapFile(LevelFilePath(gameDir, level, ".map"), &data->objects, error)) return false;
  if (!GameReadersAgree(gameDir, level, *data, error)) return false;
  return ReadCfgFile(LevelFilePath(gameDir, level, ".cfg"), data, error);
}

}  // namespace levels
