// A headless Engine for game-rule tests: it draws nothing and records every
// call in order, with its numbers, so a test can check what a pass would
// have drawn. Meshes it hands out draw into the same record and report the
// bounds a test gives them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Engine.h"

struct EngineCall {
  std::string op;          // the operation's name, e.g. "SetColor4f", "Mesh.DrawRotY", "Texture.Bind"
  std::vector<float> args; // its numbers in order (vectors as x, y, z)
  const void* object = nullptr;  // the mesh or texture concerned
  std::string text;        // a path or name argument
};

class RecordingMesh;
class RecordingTexture;

// Render targets: none unless the test sets m_bRenderTargets, in which case
// CreateRenderTarget and CreateTextureFromPart hand out textures of the
// requested size (path "<target>" and "<copy>").
class RecordingEngine : public Engine {
 public:
  RecordingEngine();
  ~RecordingEngine() override;

  // The record.
  std::vector<EngineCall> calls;
  void Clear() { calls.clear(); }
  int Count(const std::string& op) const;
  // Calls of one operation, in order.
  std::vector<EngineCall> Calls(const std::string& op) const;
  // The last call of an operation before index `before` (-1: the end); null when none.
  const EngineCall* LastBefore(const std::string& op, int before = -1) const;
  void Record(const std::string& op, std::vector<float> args, const void* object = nullptr,
              const std::string& text = std::string());

  // Bounds (min x, y, z, max x, y, z) that meshes loaded from `path` report.
  void SetMeshBounds(const std::string& path, const float bounds[6]);
  // LoadMesh of `path` returns null (as for a model the engine cannot read).
  void FailMesh(const std::string& path);
  // Frame-0 vertices that meshes loaded from `path` hold.
  void SetMeshVertices(const std::string& path, const std::vector<Vec3>& vertices);
  // Everything loaded so far, in order.
  std::vector<RecordingMesh*> meshes;
  std::vector<RecordingTexture*> textures;
  RecordingMesh* MeshLoadedAs(const std::string& path, float scale) const;
  RecordingTexture* TextureLoadedAs(const std::string& path) const;

  int Init(HWND hWnd, int width, int height, int bpp, int fullscreen) override;
  int Shutdown() override;
  int BeginFrame() override;
  void EndFrame() override;
  void EndScene() override;
  void SetPerspective(int x, int y, int w, int h) override;
  void Resize(int w, int h) override;
  void SetViewport(int x, int y, int w, int h) override;
  void SetRenderMode(int mode) override;
  void SetState(int state, int on) override;
  void SetColor(int which, float r, float g, float b, float a) override;
  void SetColorARGB(uint32_t argb) override;
  void SetColor4fv(const float rgba[4]) override;
  void SetColor4f(float r, float g, float b, float a) override;
  void SetAlpha(float a) override;
  void Reserved16(int, int, int) override {}
  void DrawSprite(float x, float y, float w, float h, float u, float v, float du, float dv) override;
  void DrawQuad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3) override;
  void SetQuadColor(float r, float g, float b, float a) override;
  void DrawLine(const Vec3& a, const Vec3& b, float width) override;
  void Reserved21(int, int, int, int, int) override {}
  void DrawBillboard(const Vec3& pos, float size) override;
  void SetBillboardColor(float r, float g, float b, float a) override;
  VertexBuffer* CreateVertexBuffer(int count, int flags, int dynamic) override;
  bool DrawVertexBuffer(int type, VertexBuffer* vb, int start, int count) override;
  int DeleteVertexBuffer(VertexBuffer* vb) override;
  Texture* LoadTexture(const char* path, int flags, int param) override;
  int IsTextureLoaded(const Texture* t) override;
  void DeleteTexture(Texture* t) override;
  Texture* CreateTexture(const uint8_t* pixels, int w, int h, int bytesPerPixel, int flags, int param) override;
  Mesh* LoadMesh(const char* path, float scale, int flags) override;
  Mesh* CreateMesh() override;
  void DeleteMesh(Mesh* m) override;
  Font* LoadFont(const char* path) override;
  ParticleSystem* CreateParticleSystem() override { return nullptr; }
  void Reserved36() override {}
  void Reserved37(int) override {}
  Emitter3D* NewEmitter3D() override { return nullptr; }
  void RenderEmitters3D() override;
  void UpdateEmitters3D(float dt) override;
  Emitter2D* NewEmitter2D() override { return nullptr; }
  void RenderEmitters2D() override;
  void UpdateEmitters2D(float dt) override;
  void BeginSprites(int batch) override;
  void BeginDefaultSprites() override;
  void FlushSprites(int batch) override;
  void FlushDefaultSprites() override;
  void SetSpriteDepth(float z) override;
  void SetDefaultLighting(int ignored) override;
  void SaveScreenshot(const char* path, int x, int y, int w, int h) override;
  Texture* CreateTextureFromPart(Texture* src, int x, int y, int w, int h, int mips) override;
  void SetMaterialColors(const float ambient[4], const float diffuse[4]) override;
  void SetMaterialSpecular(float power, const float specular[4]) override;
  void SetLightColors(const float diffuse[4], const float ambient[4], const float specular[4]) override;
  void SetLightDirection(const float dir[3]) override;
  void SetAmbientColor(const float rgba[4]) override;
  Texture* CreateRenderTarget(int w, int h) override;
  void SetRenderTarget(Texture* t) override;
  void ComputeMouseRay() override;
  void ClearToColor(float r, float g, float b) override;
  void SetFieldOfView(float degrees) override;
  void SetTextureFilter(int stage, int mip, int min, int mag) override;
  void DrawBillboardUV(const Vec3& pos, float size, const float uv0[2], const float uv1[2]) override;
  void SetBillboardUV(const float uv0[2], const float uv1[2]) override;
  void ProjectToScreen(const Vec3& p, float out[2]) override;

 private:
  std::map<std::string, std::vector<float>> m_bounds;
  std::map<std::string, std::vector<Vec3>> m_vertices;
  std::vector<std::string> m_failing;
  std::vector<std::unique_ptr<RecordingMesh>> m_ownedMeshes;
  std::vector<std::unique_ptr<RecordingTexture>> m_ownedTextures;
};
