// A drawable 3D model. The engine makes every mesh (Engine::LoadMesh,
// Engine::CreateMesh), keeps it in its mesh list and destroys it; callers hold
// plain pointers. Drawing uses the current modelview of the matrix stack and
// whatever texture and render states the caller has set: a mesh never binds a
// texture itself.
//
// MkfMesh is one model, MkgMesh a group of them drawn together. Operations a
// class does not support do nothing and give a zero result. The virtual
// operations keep a fixed order; new ones go at the end.
#pragma once

#include <cstdint>

#include "engine/framework/Vec3.h"

class VertexBuffer;
class MkfMesh;
struct MeshVertex;

// Frame 0 expanded to three vertices per face, as it goes into the buffer.
struct MeshFlatVertex {
  float x, y, z;
  float nx, ny, nz;
  uint32_t color;  // always 0xFFFFFFFF
  float u, v;
};
static_assert(sizeof(MeshFlatVertex) == 36, "a flat vertex is 36 bytes");

// Modes of Mesh::Align, and the same bits in the flags of Engine::LoadMesh.
enum MeshAlignMode {
  MESH_ALIGN_CENTRE = 4,      // box centre to the origin
  MESH_ALIGN_CENTRE_XZ = 8,   // centred in x and z, heights kept
  MESH_ALIGN_ON_FLOOR = 16,   // centred in x and z, standing on y = 0
};

// Vertices in a mesh's buffer: position, normal, u, v.
enum {
  MESH_VERTEX_STRIDE = 32,
  MESH_VERTEX_FORMAT = 0x112,  // XYZ | NORMAL | TEX1
  MESH_FLAT_COLOR = 0xFFFFFFFF,
};

enum MeshKind {
  MESH_KIND_GROUP = 0,
  MESH_KIND_SINGLE = 1,
};

class Mesh {
 public:
  Mesh() : m_kind(MESH_KIND_SINGLE) {}
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // slot 0
  virtual ~Mesh() {}
  // slots 1-2: 1 when loaded, 0 when the file is missing or damaged
  virtual int Load(const char* path, float scale, int flags) = 0;
  virtual int Reload(float scale) = 0;
  // slots 3-14: drawing through the matrix stack (angles in degrees)
  virtual void Draw() = 0;
  virtual void Reserved4(int a, int b) = 0;
  virtual void DrawAt(const Vec3& pos) = 0;
  virtual void DrawRotated(const Vec3& pos, const Vec3& rotDeg) = 0;
  virtual void DrawScaled(const Vec3& pos, const Vec3& scale) = 0;
  virtual void DrawRotXY(const Vec3& pos, const Vec3& rotDeg) = 0;
  virtual void DrawRotYX(const Vec3& pos, const Vec3& rotDeg) = 0;
  virtual void DrawScaledRotated(const Vec3& pos, float s, const Vec3& rotDeg) = 0;
  virtual void DrawAxisRotated(const Vec3& pos, float yawDeg, const Vec3& axis, float angleDeg) = 0;
  virtual void DrawScaledRotXY(const Vec3& pos, float s, const Vec3& rotDeg) = 0;
  virtual void DrawRotY(const Vec3& pos, const Vec3& rotDeg) = 0;
  virtual void DrawWithMatrix(const float m[16]) = 0;
  // slots 15-16
  virtual void Free() = 0;
  virtual void BuildVertexBuffer() = 0;
  // slots 17-19
  virtual void DebugPrint() = 0;
  virtual int Align(int mode) = 0;
  virtual void Reserved19(int a, int b) = 0;
  // slots 20-24
  // min x, y, z, max x, y, z of frame 0; all zero for a mesh without vertices
  virtual void GetBounds(float out[6]) = 0;
  virtual void Scale(float sx, float sy, float sz) = 0;
  virtual void RebuildVertexBuffer() = 0;
  virtual int GetVertexCount() = 0;
  virtual int GetFaceCount() = 0;
  // slots 25-27
  virtual void DrawImmediate(VertexBuffer* vb, const Vec3& offset) = 0;
  virtual MeshFlatVertex* GetVertexData(int* bytes) = 0;
  virtual void CopyFrom(const MkfMesh& other) = 0;
  // slots 28-30
  virtual Mesh* GetSubMesh(int i) = 0;
  virtual int GetSubMeshCount() = 0;
  virtual Vec3* GetVertex(Vec3* out, int frame, int index) = 0;
  // slots 31-33: building a mesh vertex by vertex
  virtual MeshVertex* AddVertex(float x, float y, float z, float nx, float ny, float nz) = 0;
  virtual void AddFace(int index0, int index1, int index2, float tu0, float tv0, float tu1, float tv1, float tu2,
                       float tv2) = 0;
  virtual Vec3* CentreFrame(Vec3* out, int frame) = 0;
  // slot 34: does the ray meet a face of frame 0 transformed by m?
  virtual int RayPick(const Vec3& orig, const Vec3& dir, const float m[16]) = 0;

  int m_kind;  // MeshKind, written by the engine after creating the mesh
};

// The two-sided Moller-Trumbore test. On a hit, t is the distance along dir
// (negative behind the origin) and u, v the barycentric coordinates.
bool RayTriangleIntersect(const Vec3& orig, const Vec3& dir, const Vec3& c0, const Vec3& c1, const Vec3& c2,
                          float* t, float* u, float* v);
