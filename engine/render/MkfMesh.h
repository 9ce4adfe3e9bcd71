// One model: from a ".mkf" file or built vertex by vertex. Its faces are
// shared by every frame; only frame 0 is ever drawn, as one triangle list in
// a managed vertex buffer without indices.
#pragma once

#include "engine/framework/Array.h"
#include "engine/framework/String.h"
#include "engine/render/Mesh.h"
#include "engine/render/ModelFile.h"

class IDirect3DVertexBuffer8;

class MkfMesh : public Mesh {
 public:
  MkfMesh();
  // Frees the lists. A buffer still held is released too, so a sub-model
  // destroyed without Free (a group reloaded by Load) leaks nothing.
  ~MkfMesh() override;

  int Load(const char* path, float scale, int flags) override;
  int Reload(float scale) override;
  void Draw() override;
  void Reserved4(int, int) override {}
  void DrawAt(const Vec3& pos) override;
  void DrawRotated(const Vec3& pos, const Vec3& rotDeg) override;
  void DrawScaled(const Vec3& pos, const Vec3& scale) override;
  void DrawRotXY(const Vec3& pos, const Vec3& rotDeg) override;
  void DrawRotYX(const Vec3& pos, const Vec3& rotDeg) override;
  void DrawScaledRotated(const Vec3& pos, float s, const Vec3& rotDeg) override;
  void DrawAxisRotated(const Vec3& pos, float yawDeg, const Vec3& axis, float angleDeg) override;
  void DrawScaledRotXY(const Vec3& pos, float s, const Vec3& rotDeg) override;
  void DrawRotY(const Vec3& pos, const Vec3& rotDeg) override;
  void DrawWithMatrix(const float m[16]) override;
  void Free() override;
  void BuildVertexBuffer() override;
  void DebugPrint() override {}
  int Align(int mode) override;
  void Reserved19(int, int) override {}
  void GetBounds(float out[6]) override;
  void Scale(float sx, float sy, float sz) override;
  void RebuildVertexBuffer() override;
  int GetVertexCount() override { return m_body.VertexCount(); }
  int GetFaceCount() override { return m_body.faces.GetSize(); }
  void DrawImmediate(VertexBuffer* vb, const Vec3& offset) override;
  MeshFlatVertex* GetVertexData(int* bytes) override;
  void CopyFrom(const MkfMesh& other) override;
  Mesh* GetSubMesh(int) override { return this; }
  int GetSubMeshCount() override { return 1; }
  Vec3* GetVertex(Vec3* out, int frame, int index) override;
  MeshVertex* AddVertex(float x, float y, float z, float nx, float ny, float nz) override;
  void AddFace(int index0, int index1, int index2, float tu0, float tv0, float tu1, float tv1, float tu2,
               float tv2) override;
  Vec3* CentreFrame(Vec3* out, int frame) override;
  // Only faces in front of the ray's origin count.
  int RayPick(const Vec3& orig, const Vec3& dir, const float m[16]) override;

  // push, translate, apply, draw, pop
  void DrawTranslated(float x, float y, float z, int ignored = 0);
  // Per axis, to every position of that frame and to its box.
  void ScaleFrame(int frame, float sx, float sy, float sz);
  void TranslateFrame(int frame, float dx, float dy, float dz);
  // The per-frame boxes from the positions.
  void ComputeBounds();
  // Every position of every frame times `factor` (normals and boxes kept).
  void ScaleUniform(float factor);

  // Gives the buffer back (its bytes leave the engine's count).
  void ReleaseVertexBuffer();

  // Is this face's every corner a vertex of frame 0?
  bool FaceIsDrawable(const MeshFace& face) const;

  int m_vertexBufferBytes;
  ModelBody m_body;  // the two texts, faces, frames, animations
  Array<MeshFlatVertex> m_flat;
  int m_triangleCount;
  IDirect3DVertexBuffer8* m_pVertexBuffer;
  String m_fileName;
  float m_scale;
  int m_built;

 private:
  // Apply the modelview and draw the buffer.
  void DrawBuffer();
};
