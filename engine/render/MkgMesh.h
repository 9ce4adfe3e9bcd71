// A group of models drawn together (a ".mkg" file): its sub-models, held by
// value, and one box per frame of the first sub-model, the union of every
// sub-model's box of that frame. Most operations go to every sub-model in
// order; the rest do nothing.
#pragma once

#include "engine/framework/Array.h"
#include "engine/framework/String.h"
#include "engine/render/MkfMesh.h"
#include "engine/render/ModelFile.h"

class MkgMesh : public Mesh {
 public:
  MkgMesh();
  ~MkgMesh() override;

  int Load(const char* path, float scale, int flags) override;
  int Reload(float scale) override;
  void Draw() override;
  void Reserved4(int a, int b) override;
  void DrawAt(const Vec3& pos) override;
  void DrawRotated(const Vec3& pos, const Vec3& rotDeg) override;
  void DrawScaled(const Vec3& pos, const Vec3& scale) override;
  void DrawRotXY(const Vec3&, const Vec3&) override {}
  void DrawRotYX(const Vec3&, const Vec3&) override {}
  void DrawScaledRotated(const Vec3&, float, const Vec3&) override {}
  void DrawAxisRotated(const Vec3&, float, const Vec3&, float) override {}
  void DrawScaledRotXY(const Vec3&, float, const Vec3&) override {}
  void DrawRotY(const Vec3&, const Vec3&) override {}
  void DrawWithMatrix(const float*) override {}
  void Free() override;
  void BuildVertexBuffer() override;
  void DebugPrint() override;
  // Modes 8 and 16 centre the group as they do a single model, so a group
  // loaded with those flags is placed as asked and gets its buffers.
  int Align(int mode) override;
  void Reserved19(int, int) override {}
  void GetBounds(float out[6]) override;
  void Scale(float sx, float sy, float sz) override;
  void RebuildVertexBuffer() override;
  int GetVertexCount() override;
  int GetFaceCount() override;
  void DrawImmediate(VertexBuffer*, const Vec3&) override {}
  MeshFlatVertex* GetVertexData(int*) override { return nullptr; }
  void CopyFrom(const MkfMesh&) override {}
  // Null for an index outside the group.
  Mesh* GetSubMesh(int i) override;
  int GetSubMeshCount() override { return m_subMeshes.GetSize(); }
  Vec3* GetVertex(Vec3* out, int, int) override;
  MeshVertex* AddVertex(float, float, float, float, float, float) override { return nullptr; }
  void AddFace(int, int, int, float, float, float, float, float, float) override {}
  Vec3* CentreFrame(Vec3* out, int) override;
  int RayPick(const Vec3&, const Vec3&, const float*) override { return 0; }

  // The group boxes from the sub-models' boxes.
  void ComputeBounds();
  // Per axis, to every sub-model's frame of that index and to its group box.
  void ScaleFrame(int frame, float sx, float sy, float sz);
  void TranslateFrame(int frame, float dx, float dy, float dz);

  Array<MkfMesh> m_subMeshes;
  Array<MeshBox> m_boxes;
  int m_aligned;    // grid alignment, which nothing asks for
  int m_fromOFile;  // read from the ".mkgo"
  String m_fileName;
  float m_scale;
};
