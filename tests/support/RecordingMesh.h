// Meshes and textures of the recording engine: every draw and bind goes into
// the engine's record ("Mesh.<operation>" with the position and the other
// numbers, "Texture.Bind"), and a mesh reports the bounds the test set.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

class RecordingEngine;

// Answers the Mesh interface from plain fields. Operations with empty bodies or fixed results
// leave no trace in the record, so a test cannot count them.
class RecordingMesh : public Mesh {
 public:
  RecordingMesh(RecordingEngine* engine, const std::string& path, float scale, int flags, const float bounds[6]);

  // Path, scale and flags are kept just as the constructor received them; the scale is not applied
  // to the bounds or the vertices.
  std::string m_path;
  float m_scale;
  int m_flags;
  // Six numbers copied in the constructor, so the caller's array need not outlive it.
  float m_bounds[6];
  // Frame 0's vertices: given by the test for loaded meshes, or added one
  // by one (AddVertex, which is also recorded with AddFace).
  std::vector<Vec3> m_vertices;

  // Reports success without reading anything or changing the fields.
  int Load(const char*, float, int) override { return 1; }
  int Reload(float) override { return 1; }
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
  void Free() override {}
  void BuildVertexBuffer() override;
  void DebugPrint() override {}
  int Align(int) override { return 0; }
  void Reserved19(int, int) override {}
  void GetBounds(float out[6]) override;
  // Leaves the bounds and vertices as they are, so GetBounds gives the same numbers before and
  // after.
  void Scale(float, float, float) override {}
  void RebuildVertexBuffer() override {}
  // Grows by one with each AddVertex, and counts vertices placed directly in m_vertices too.
  int GetVertexCount() override { return static_cast<int>(m_vertices.size()); }
  // Stays 0 even after AddFace, whose faces exist only as entries in the record.
  int GetFaceCount() override { return 0; }
  void DrawImmediate(VertexBuffer*, const Vec3&) override {}
  MeshFlatVertex* GetVertexData(int*) override { return nullptr; }
  void CopyFrom(const MkfMesh&) override {}
  // Whatever the index, the mesh is its own single part, so draws on a part are recorded against
  // this same object.
  Mesh* GetSubMesh(int) override { return this; }
  int GetSubMeshCount() override { return 1; }
  Vec3* GetVertex(Vec3* out, int, int) override;
  MeshVertex* AddVertex(float x, float y, float z, float nx, float ny, float nz) override;
  void AddFace(int i0, int i1, int i2, float u0, float v0, float u1, float v1, float u2, float v2) override;
  Vec3* CentreFrame(Vec3* out, int) override;
  // Every ray reports 0, and the arguments are ignored.
  int RayPick(const Vec3&, const Vec3&, const float*) override { return 0; }

 private:
  // Not owned. The recording methods use it without a null check, so the engine must outlive every
  // such call.
  RecordingEngine* m_engine;
};

class RecordingTexture : public Texture {
 public:
  RecordingTexture(RecordingEngine* engine, const std::string& path, int flags, int param);
  ~RecordingTexture() = default;

  std::string m_path;
  int m_flags;
  int m_param;
  // The size stays 64 by 64 until CreateFromPixels or a direct write changes it; Load does not
  // touch it.
  int m_width = 64;
  int m_height = 64;

  int Load(const char*, int, int) override { return 1; }
  void Bind() override;
  int Reload() override { return 1; }
  void Release() override {}
  // Keeps the width and height only; the pixels are never read, so a null pointer does no harm
  // here.
  void CreateFromPixels(const uint8_t*, int w, int h, int, int, int) override {
    m_width = w;
    m_height = h;
  }
  void BlendFrom(const Texture* other, float t) override;
  void Reserved6() override {}
  int GetWidth() override { return m_width; }
  int GetHeight() override { return m_height; }

 private:
  RecordingEngine* m_engine;
};
