/*
 * Turns model files into plain records: a loader opens the file, reads it whole into memory,
 * closes it and hands the bytes to a parser. The parser walks them with one ModelByteReader, whose
 * position only moves forward, so the sections must be read in file order. Each reading step
 * returns false with a reason, which travels up to the loader and is logged there. Positions are
 * scaled first, then the frame boxes are computed, then the group boxes, since each stage uses the
 * result of the one before.
 */
#include "engine/render/ModelFile.h"

#include <cmath>
#include <cstring>

#include "engine/framework/FileUtil.h"
#include "engine/framework/Log.h"
#include "engine/render/AnimList.h"
#include "engine/render/ModelNormals.h"
#include "platform/FileSystem.h"

namespace {

const float kBoxStart = 1e7f;

// Returns false so that a caller can record the reason and leave in one statement; `error` may be
// null.
bool Fail(String* error, const char* why) {
  if (error) *error = why;
  return false;
}

// Exchanges the storage pointers and sizes, so each array ends up owning the other's elements and
// nothing is allocated or copied.
template <class T>
void SwapArrays(Array<T>& a, Array<T>& b) {
  std::swap(a.m_pData, b.m_pData);
  std::swap(a.m_nCount, b.m_nCount);
  std::swap(a.m_nCapacity, b.m_nCapacity);
  std::swap(a.m_nGrowBy, b.m_nGrowBy);
}

void SwapStrings(String& a, String& b) {
  std::swap(a.m_pText, b.m_pText);
  std::swap(a.m_nLength, b.m_nLength);
}

// The counts at the start of a body, checked before anything is allocated.
struct BodyCounts {
  int32_t faces, frames, vertices, anims;
};

bool ReadCounts(ModelByteReader& in, BodyCounts& c, String* error) {
  if (!in.Int32(&c.faces) || !in.Int32(&c.frames) || !in.Int32(&c.vertices) || !in.Int32(&c.anims))
    return Fail(error, "file ends inside the counts");
  // Negative counts are refused first, because the size checks further on cast these values to
  // unsigned types.
  if (c.faces < 0 || c.frames < 0 || c.vertices < 0 || c.anims < 0) return Fail(error, "negative count");
  if (c.faces > MODEL_MAX_FACES) return Fail(error, "too many faces");
  if (c.frames > MODEL_MAX_FRAMES) return Fail(error, "too many frames");
  if (c.vertices > MODEL_MAX_VERTICES) return Fail(error, "too many vertices");
  if (c.anims > MODEL_MAX_ANIMS) return Fail(error, "too many animations");
  return true;
}

// The size is checked before allocating, so a damaged count cannot ask for more memory than the
// file could fill: 100 faces need 3000 bytes left. The block copy relies on MeshFace having the
// file's packed layout and on a little-endian machine.
bool ReadFaces(ModelByteReader& in, int count, Array<MeshFace>& faces, String* error) {
  if (static_cast<uint64_t>(count) * sizeof(MeshFace) > in.Left()) return Fail(error, "file ends inside the faces");
  if (count == 0) return true;
  if (!faces.SetSize(count)) return Fail(error, "out of memory for the faces");
  in.Bytes(faces.GetData(), sizeof(MeshFace) * static_cast<size_t>(count));
  return true;
}

bool ReadFloatFrames(ModelByteReader& in, const BodyCounts& c, ModelBody& body, String* error) {
  if (c.frames < 1) return true;
  // Six floats of 4 bytes make 24 per vertex, so 2 frames of 100 vertices need 4800. At the limits
  // the product is about 1.03e11, which is why it is computed in 64 bits. Once it fits, the reads
  // below cannot run short and their results are not tested.
  uint64_t need = static_cast<uint64_t>(c.frames) * static_cast<uint64_t>(c.vertices) * 24u;
  if (need > in.Left()) return Fail(error, "file ends inside the frames");
  if (!body.frames.SetSize(c.frames)) return Fail(error, "out of memory for the frames");
  if (c.vertices < 1) return true;  // frames without vertices occupy no bytes
  for (int f = 0; f < c.frames; ++f) {
    Array<MeshVertex>& verts = body.frames[f].vertices;
    if (!verts.SetSize(c.vertices)) return Fail(error, "out of memory for the vertices");
    for (int v = 0; v < c.vertices; ++v) {
      MeshVertex& m = verts[v];
      in.Float(&m.x);
      in.Float(&m.y);
      in.Float(&m.z);
      in.Float(&m.nx);
      in.Float(&m.ny);
      in.Float(&m.nz);
    }
  }
  return true;
}

bool ReadQuantisedFrames(ModelByteReader& in, const BodyCounts& c, ModelBody& body, String* error) {
  // Each frame starts with three offsets and three divisors (24 bytes), followed by 4 bytes per
  // vertex; a frame of 100 vertices takes 424. The header is there even when the frame has no
  // vertices.
  uint64_t need = static_cast<uint64_t>(c.frames) * (24u + 4u * static_cast<uint64_t>(c.vertices));
  if (need > in.Left()) return Fail(error, "file ends inside the frames");
  if (c.frames == 0) return true;
  if (!body.frames.SetSize(c.frames)) return Fail(error, "out of memory for the frames");
  for (int f = 0; f < c.frames; ++f) {
    float offset[3], divisor[3];
    for (float& o : offset) in.Float(&o);
    for (float& d : divisor) in.Float(&d);
    // Without vertices the divisors are not applied to anything, so their values do not matter.
    if (c.vertices > 0) {
      // A zero divisor would put every vertex at infinity.
      for (float d : divisor)
        if (d == 0.0f || !std::isfinite(d)) return Fail(error, "frame divisor of zero");
    }
    // With divisor 25.5 and offset -5, byte 0 becomes -5 and byte 255 becomes 255 / 25.5 - 5 = 5.
    float step[3] = {1.0f / divisor[0], 1.0f / divisor[1], 1.0f / divisor[2]};
    Array<MeshVertex>& verts = body.frames[f].vertices;
    if (!verts.SetSize(c.vertices)) return Fail(error, "out of memory for the vertices");
    for (int v = 0; v < c.vertices; ++v) {
      uint8_t q[4];
      in.Bytes(q, 4);
      MeshVertex& m = verts[v];
      m.x = q[0] * step[0] + offset[0];
      m.y = q[1] * step[1] + offset[1];
      m.z = q[2] * step[2] + offset[2];
      Vec3 n = GetQuantisedNormal(q[3]);
      m.nx = n.x;
      m.ny = n.y;
      m.nz = n.z;
    }
  }
  return true;
}

bool ReadAnims(ModelByteReader& in, ModelLayout layout, int count, Array<MeshAnim>& anims, String* error) {
  if (count == 0) return true;
  // Fixed bytes after the name: two single-byte frame numbers, a float and a loop byte make 7; two
  // 32-bit frame numbers and a float make 12.
  size_t recordBytes = layout == ML_QUANTISED ? 7 : 12;
  // Every record takes at least its name's NUL and its fixed fields.
  if (static_cast<uint64_t>(count) * (recordBytes + 1) > in.Left()) return Fail(error, "file ends inside the animations");
  if (!anims.SetSize(count)) return Fail(error, "out of memory for the animations");
  for (int i = 0; i < count; ++i) {
    MeshAnim& a = anims[i];
    if (!in.Text(&a.name)) return Fail(error, "animation name without an end");
    // Names vary in length, so the check before the loop is only a lower bound and each record is
    // tested again. After this the field reads cannot fail.
    if (in.Left() < recordBytes) return Fail(error, "file ends inside the animations");
    if (layout == ML_QUANTISED) {
      uint8_t first = 0, last = 0, loop = 0;
      in.UInt8(&first);
      in.UInt8(&last);
      in.Float(&a.speed);
      in.UInt8(&loop);
      a.first = first;
      a.last = last;
      a.loop = loop;
    } else {
      int32_t first = 0, last = 0;
      in.Int32(&first);
      in.Int32(&last);
      in.Float(&a.speed);
      a.first = first;
      a.last = last;
      // The float layout stores no loop field.
      a.loop = 0;
    }
  }
  return true;
}

// Frame 0 stands for all frames, since they are read with the same vertex count. A body without
// frames counts as having no vertices, so a single face is enough to refuse it.
bool FaceIndicesValid(const ModelBody& body) {
  int vertexCount = body.VertexCount();
  for (int i = 0; i < body.faces.GetSize(); ++i)
    for (uint16_t index : body.faces[i].index)
      if (index >= vertexCount) return false;
  return true;
}

void LogRefused(const char* path, const String& why) {
  g_log.Printf("Model file '%s' refused: %s\n", path, why.c_str());
}

}  // namespace

void ModelBody::Clear() {
  text1 = "";
  text2 = "";
  faces.SetSize(0);
  frames.SetSize(0);
  anims.SetSize(0);
}

// Cannot fail, as only pointers and sizes change hands.
void SwapModelBodies(ModelBody& a, ModelBody& b) {
  SwapStrings(a.text1, b.text1);
  SwapStrings(a.text2, b.text2);
  SwapArrays(a.faces, b.faces);
  SwapArrays(a.frames, b.frames);
  SwapArrays(a.anims, b.anims);
}

void ModelGroup::Clear() {
  bodies.SetSize(0);
  boxes.SetSize(0);
  fromOFile = 0;
}

// All or nothing: when too few bytes are left, neither the position nor `out` changes. Comparing
// with Left() avoids a sum that could wrap around, and the copy is skipped for n = 0, where the
// data pointer may be null.
bool ModelByteReader::Bytes(void* out, size_t n) {
  if (n > Left()) return false;
  if (n) std::memcpy(out, m_data + m_pos, n);
  m_pos += n;
  return true;
}

// Built byte by byte, so the result does not depend on the machine's byte order: 10 27 00 00 (hex)
// gives 0x2710 = 10000.
bool ModelByteReader::Int32(int32_t* out) {
  uint8_t b[4];
  if (!Bytes(b, 4)) return false;
  *out = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                              static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
  return true;
}

bool ModelByteReader::UInt8(uint8_t* out) { return Bytes(out, 1); }

bool ModelByteReader::Float(float* out) {
  int32_t bits;
  if (!Int32(&bits)) return false;
  // Copies the bit pattern without converting the number, so infinities and NaN pass through as
  // stored.
  std::memcpy(out, &bits, 4);
  return true;
}

// Searches at most 4096 bytes, so 4095 characters and their NUL still fit. "abc" moves the
// position by 4, an empty text by 1; on failure it stays where it was.
bool ModelByteReader::Text(String* out) {
  size_t limit = Left() < MODEL_MAX_TEXT + 1 ? Left() : MODEL_MAX_TEXT + 1;
  const void* nul = std::memchr(m_data + m_pos, 0, limit);
  if (!nul) return false;
  size_t len = static_cast<const uint8_t*>(nul) - (m_data + m_pos);
  char* text = out->Alloc(static_cast<int>(len));
  if (!text) return false;
  std::memcpy(text, m_data + m_pos, len);
  text[len] = '\0';
  m_pos += len + 1;
  return true;
}

// Once a step fails, `ok` skips the remaining ones, and the single exit below empties whatever was
// already filled.
bool ReadModelBody(ModelByteReader& in, ModelLayout layout, ModelBody& body, String* error) {
  body.Clear();
  BodyCounts c;
  bool ok = ReadCounts(in, c, error);
  if (ok && (!in.Text(&body.text1) || !in.Text(&body.text2))) ok = Fail(error, "text without an end");
  if (ok) ok = ReadFaces(in, c.faces, body.faces, error);
  if (ok) ok = layout == ML_QUANTISED ? ReadQuantisedFrames(in, c, body, error) : ReadFloatFrames(in, c, body, error);
  if (ok) ok = ReadAnims(in, layout, c.anims, body.anims, error);
  // Has to wait until the frames are read, because the vertex count is taken from them.
  if (ok && !FaceIndicesValid(body)) ok = Fail(error, "face index beyond the vertices");
  if (!ok) {
    body.Clear();
    return false;
  }
  // Entries 1, 3 and 5 are the v of each corner; 0.25 becomes 0.75.
  if (layout == ML_FLOAT) {
    // Member access only: the packed face's floats are not aligned.
    for (int i = 0; i < body.faces.GetSize(); ++i) {
      MeshFace& f = body.faces[i];
      f.uv[1] = 1.0f - f.uv[1];
      f.uv[3] = 1.0f - f.uv[3];
      f.uv[5] = 1.0f - f.uv[5];
    }
  }
  return true;
}

// Compares four bytes because the tag has no NUL. Every tag other than "mkf4" selects the float
// layout.
ModelLayout LayoutOfTag(const char tag[4]) {
  return std::memcmp(tag, "mkf4", 4) == 0 ? ML_QUANTISED : ML_FLOAT;
}

bool IsScaledSingleTag(const char tag[4]) { return std::memcmp(tag, "mkf1", 4) == 0; }

void ComputeFrameBounds(ModelBody& body) {
  for (int f = 0; f < body.frames.GetSize(); ++f) {
    MeshFrame& frame = body.frames[f];
    for (int a = 0; a < 3; ++a) {
      // Starts inverted, so the first vertex sets both ends: x values 3 and then -1 give 3..3 and
      // then -1..3.
      frame.min[a] = kBoxStart;
      frame.max[a] = -kBoxStart;
    }
    for (int v = 0; v < frame.vertices.GetSize(); ++v) {
      const MeshVertex& m = frame.vertices[v];
      const float p[3] = {m.x, m.y, m.z};
      for (int a = 0; a < 3; ++a) {
        if (p[a] < frame.min[a]) frame.min[a] = p[a];
        if (p[a] > frame.max[a]) frame.max[a] = p[a];
      }
    }
  }
}

// The boxes become stale here, so the parsers call ComputeFrameBounds afterwards.
void ScaleModelPositions(ModelBody& body, float factor) {
  for (int f = 0; f < body.frames.GetSize(); ++f) {
    Array<MeshVertex>& verts = body.frames[f].vertices;
    for (int v = 0; v < verts.GetSize(); ++v) {
      verts[v].x *= factor;
      verts[v].y *= factor;
      verts[v].z *= factor;
    }
  }
}

// Works from the frame boxes alone, so ComputeFrameBounds must have run on every body first.
void ComputeGroupBounds(ModelGroup& group) {
  int frameCount = group.bodies.GetSize() > 0 ? group.bodies[0].frames.GetSize() : 0;
  group.boxes.SetSize(frameCount);
  for (int f = 0; f < frameCount; ++f) {
    MeshBox& box = group.boxes[f];
    for (int a = 0; a < 3; ++a) {
      box.min[a] = kBoxStart;
      box.max[a] = -kBoxStart;
    }
    for (int b = 0; b < group.bodies.GetSize(); ++b) {
      const ModelBody& body = group.bodies[b];
      if (f >= body.frames.GetSize()) continue;  // refused on loading; kept safe here
      const MeshFrame& frame = body.frames[f];
      for (int a = 0; a < 3; ++a) {
        if (frame.min[a] < box.min[a]) box.min[a] = frame.min[a];
        if (frame.max[a] > box.max[a]) box.max[a] = frame.max[a];
      }
    }
  }
}

bool ParseModelFile(const uint8_t* data, size_t size, float scale, ModelBody& body, String* error) {
  body.Clear();
  ModelByteReader in(data, size);
  char tag[4];
  if (!in.Bytes(tag, 4)) return Fail(error, "file too short for its tag");
  if (!ReadModelBody(in, LayoutOfTag(tag), body, error)) return false;
  // For other tags `scale` has no effect on a single model.
  if (IsScaledSingleTag(tag)) {
    ScaleModelPositions(body, scale);
    // Replaces whatever animations the file held with one looping range that stays on frame 0.
    body.anims.SetSize(1);
    MeshAnim& def = body.anims[0];
    def.name = "def";
    def.first = 0;
    def.last = 0;
    def.speed = 2.0f;
    def.loop = 1;
  }
  // After the scaling, so that the boxes fit the final positions: x = 10 at scale 0.5 gives a box
  // reaching 5.
  ComputeFrameBounds(body);
  return true;
}

bool ParseModelGroupFile(const uint8_t* data, size_t size, float scale, ModelGroup& group, String* error) {
  // The loader sets this flag before parsing and Clear resets it, so it is carried across.
  int fromOFile = group.fromOFile;
  group.Clear();
  group.fromOFile = fromOFile;
  ModelByteReader in(data, size);
  char tag[4];
  int32_t count = 0;
  if (!in.Bytes(tag, 4) || !in.Int32(&count)) return Fail(error, "file too short for its header");
  // Checked before the cast to unsigned below, which would turn a negative count into a huge one.
  if (count < 1) return Fail(error, "group without bodies");
  // The smallest body is its four counts and two empty texts.
  if (count > MODEL_MAX_BODIES || static_cast<uint64_t>(count) * 18u > in.Left())
    return Fail(error, "more bodies than the file holds");
  if (!group.bodies.SetSize(count)) return Fail(error, "out of memory for the bodies");
  ModelLayout layout = LayoutOfTag(tag);
  int64_t totalFrames = 0;
  for (int b = 0; b < count; ++b) {
    ModelBody& body = group.bodies[b];
    if (!ReadModelBody(in, layout, body, error)) {
      group.Clear();
      return false;
    }
    // Frames without vertices take no bytes in the file but memory in the
    // group: the bodies together get a budget, not only each one.
    totalFrames += body.frames.GetSize();
    // Four bodies of 65536 frames reach the limit of 262144 exactly; one frame more is refused.
    if (totalFrames > MODEL_MAX_GROUP_FRAMES) {
      group.Clear();
      return Fail(error, "too many frames in the group");
    }
    // Unlike in a single model, every float tag is scaled here, not only "mkf1". Quantised bodies
    // get their size from their divisors alone.
    if (layout != ML_QUANTISED) ScaleModelPositions(body, scale);
    ComputeFrameBounds(body);
    // Extra frames are allowed, missing ones are not, so each group box can draw on every body.
    // The first body is compared with itself and passes.
    if (body.frames.GetSize() < group.bodies[0].frames.GetSize()) {
      group.Clear();
      return Fail(error, "a body has fewer frames than the first");
    }
  }
  ComputeGroupBounds(group);
  return true;
}

bool ReadWholeModelFile(FILE* f, std::vector<uint8_t>& out) {
  out.clear();
  if (!f) return false;
  uint8_t chunk[65536];
  for (;;) {
    size_t got = std::fread(chunk, 1, sizeof chunk, f);
    if (got == 0) break;
    // Tested before appending, so `out` does not grow past the limit.
    if (out.size() + got > MODEL_MAX_FILE_BYTES) {
      out.clear();
      return false;
    }
    out.insert(out.end(), chunk, chunk + got);
  }
  // A read of zero bytes means either the end or an error, and ferror tells them apart. An empty
  // file counts as read; the parser then refuses it for its missing tag.
  return !std::ferror(f);
}

namespace {

// Opens the pre-processed file (extension + "o") when it exists, else the
// plain one through the checked open.
FILE* OpenPreferred(const char* path, const char* plainExt, const char* oExt, bool* fromOFile) {
  String preferred(path);
  preferred.ReplaceExtension(oExt);
  FILE* f = OpenFile(preferred.c_str(), "rb");
  *fromOFile = f != nullptr;
  if (!f) f = OpenFileChecked(path, "rb", plainExt);
  return f;
}

}  // namespace

// For any result other than MODEL_LOADED, `body` is left empty.
ModelLoadResult LoadModelFile(const char* path, float scale, ModelBody& body) {
  body.Clear();
  if (!path) path = "";
  bool fromOFile = false;
  FILE* f = OpenPreferred(path, "mkf", "mkfo", &fromOFile);
  if (!f) return MODEL_NOT_FOUND;
  std::vector<uint8_t> bytes;
  bool read = ReadWholeModelFile(f, bytes);
  // Closed before parsing, so the returns below have no file to release.
  std::fclose(f);
  String error;
  if (!read) {
    LogRefused(path, "could not be read whole");
    return MODEL_DAMAGED;
  }
  if (!ParseModelFile(bytes.data(), bytes.size(), scale, body, &error)) {
    LogRefused(path, error);
    return MODEL_DAMAGED;
  }
  // The suffix follows the whole path, "a.mkf" giving "a.mkf.anim", even when the model came from
  // the ".mkfo". The list is read after parsing because it is given the frame count.
  String animPath(path);
  animPath += ".anim";
  ReadAnimList(animPath.c_str(), body.frames.GetSize(), body.anims);
  return MODEL_LOADED;
}

ModelLoadResult LoadModelGroupFile(const char* path, float scale, ModelGroup& group) {
  group.Clear();
  if (!path) path = "";
  bool fromOFile = false;
  FILE* f = OpenPreferred(path, "mkg", "mkgo", &fromOFile);
  if (!f) return MODEL_NOT_FOUND;
  // Must be set before parsing, which keeps the value on success.
  group.fromOFile = fromOFile ? 1 : 0;
  std::vector<uint8_t> bytes;
  bool read = ReadWholeModelFile(f, bytes);
  std::fclose(f);
  String error;
  if (!read) {
    LogRefused(path, "could not be read whole");
    group.Clear();
    return MODEL_DAMAGED;
  }
  if (!ParseModelGroupFile(bytes.data(), bytes.size(), scale, group, &error)) {
    LogRefused(path, error);
    // Also resets the flag, so a refused group does not claim to come from the ".mkgo".
    group.Clear();
    return MODEL_DAMAGED;
  }
  return MODEL_LOADED;
}
