// The game's model files: ".mkf" (one model) and ".mkg" (a group of models
// drawn together), each preferred in its pre-processed form (".mkfo",
// ".mkgo") when that lies beside it. The readers fill plain records; the mesh
// classes turn frame 0 of them into vertex buffers.
//
// Every count in a file is checked against the bytes that are left and
// against sane limits, and every face index against the vertex count, so a
// damaged file is refused with a line in the engine log instead of being read
// out of bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/framework/Array.h"
#include "engine/framework/String.h"

#pragma pack(push, 1)
// One triangle: corner indices into a frame's vertices, then u, v per corner.
// Packed exactly as stored in the file (30 bytes), so its floats are not
// aligned: use them through the member, never through a float pointer.
struct MeshFace {
  uint16_t index[3];
  float uv[6];  // u0, v0, u1, v1, u2, v2
};
#pragma pack(pop)
static_assert(sizeof(MeshFace) == 30, "a face is stored in 30 bytes");

struct MeshVertex {
  float x, y, z;
  float nx, ny, nz;
};

// One animation frame: its bounding box and its vertices.
struct MeshFrame {
  float min[3];
  float max[3];
  Array<MeshVertex> vertices;
};

// A named frame range.
struct MeshAnim {
  String name;
  int first;
  int last;
  float speed;
  int loop;
};

// A per-frame box of a group.
struct MeshBox {
  float min[3];
  float max[3];
};

// Everything one model body holds.
struct ModelBody {
  String text1;  // kept with the model, not interpreted
  String text2;
  Array<MeshFace> faces;
  Array<MeshFrame> frames;
  Array<MeshAnim> anims;

  void Clear();
  int VertexCount() const { return frames.GetSize() > 0 ? frames[0].vertices.GetSize() : 0; }
};

// Exchanges the contents of two bodies (the arrays cannot be copied).
void SwapModelBodies(ModelBody& a, ModelBody& b);

// A group: its bodies and one box per frame of the first body.
struct ModelGroup {
  Array<ModelBody> bodies;
  Array<MeshBox> boxes;
  int fromOFile;  // 1 when read from the ".mkgo"

  ModelGroup() : fromOFile(0) {}
  void Clear();
};

enum ModelLayout {
  ML_FLOAT = 0,   // float positions and normals
  ML_QUANTISED = 1,  // "mkf4": bytes per axis and an index into the normal table
};

// Limits beyond which a file is taken as damaged.
enum {
  MODEL_MAX_FACES = 1 << 20,
  MODEL_MAX_FRAMES = 65536,
  MODEL_MAX_VERTICES = 65536,  // faces index vertices with 16 bits
  MODEL_MAX_ANIMS = 65536,
  MODEL_MAX_BODIES = 4096,
  MODEL_MAX_GROUP_FRAMES = 1 << 18,  // frames of all the bodies of a group together
  MODEL_MAX_TEXT = 4095,  // bytes of a text before its NUL
};
// Model files larger than this are refused unread.
const size_t MODEL_MAX_FILE_BYTES = 256u << 20;

// Reads little-endian fields from a byte block, never past its end.
class ModelByteReader {
 public:
  ModelByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size), m_pos(0) {}
  size_t Left() const { return m_size - m_pos; }
  size_t Pos() const { return m_pos; }
  bool Bytes(void* out, size_t n);
  bool Int32(int32_t* out);
  bool UInt8(uint8_t* out);
  bool Float(float* out);
  // A NUL-ended text of at most MODEL_MAX_TEXT bytes.
  bool Text(String* out);

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos;
};

// Reads one body (counts, texts, faces, frames, animations) of the given
// layout into `body`. The float layout's v coordinates are flipped (1 - v)
// as they are read; the quantised layout's are kept. False for a damaged
// body, with the reason in `error`; `body` is then left empty.
bool ReadModelBody(ModelByteReader& in, ModelLayout layout, ModelBody& body, String* error);

// The layout a four-byte tag selects.
ModelLayout LayoutOfTag(const char tag[4]);
// Is this the tag whose models are scaled on loading ("mkf1")?
bool IsScaledSingleTag(const char tag[4]);

// Rebuilds every frame's box from its positions; a frame without vertices
// gets min (1e7, 1e7, 1e7) and max (-1e7, -1e7, -1e7).
void ComputeFrameBounds(ModelBody& body);
// Multiplies every position of every frame by `factor` (normals and boxes
// unchanged).
void ScaleModelPositions(ModelBody& body, float factor);
// Rebuilds the group's boxes: one per frame of the first body, each the union
// of the bodies' boxes of that frame.
void ComputeGroupBounds(ModelGroup& group);

// Parses a whole ".mkf" image: tag and body, then the "mkf1" rules (scaled by
// `scale`, one animation "def") and the boxes. False when damaged.
bool ParseModelFile(const uint8_t* data, size_t size, float scale, ModelBody& body, String* error);
// Parses a whole ".mkg" image: tag, body count (at least 1) and the bodies;
// bodies of a float tag are scaled, quantised ones never; every body must have
// at least as many frames as the first. False when damaged.
bool ParseModelGroupFile(const uint8_t* data, size_t size, float scale, ModelGroup& group, String* error);

// Reads an open file from its current position to its end into `out`. False
// when it cannot be read or is larger than MODEL_MAX_FILE_BYTES.
bool ReadWholeModelFile(FILE* f, std::vector<uint8_t>& out);

// Results of the loaders.
enum ModelLoadResult {
  MODEL_LOADED = 1,
  MODEL_NOT_FOUND = 0,   // neither file opened (the checked open has reported it)
  MODEL_DAMAGED = -1,    // a file opened but was refused; logged
};

// Loads a single model: the ".mkfo" beside `path` when it opens, else the
// ".mkf" through the checked open (which reports a missing file and asks the
// program to quit). Then the "mkf1" rules, the boxes, and the animation list
// `path` + ".anim" when there is one.
ModelLoadResult LoadModelFile(const char* path, float scale, ModelBody& body);
// Loads a group the same way from ".mkgo" or ".mkg". Group bodies get no
// default animation and no animation list.
ModelLoadResult LoadModelGroupFile(const char* path, float scale, ModelGroup& group);
