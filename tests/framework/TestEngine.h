// An engine that draws nothing and records the calls the framework makes.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Engine.h"

class TestEngine : public Engine {
 public:
  explicit TestEngine(std::vector<std::string>* calls = nullptr) : m_calls(calls) {
    m_width = 0;
    m_height = 0;
    m_bWindowed = 0;
  }

  int Init(HWND hWnd, int width, int height, int bpp, int fullscreen) override {
    Note("engine.Init");
    m_hWnd = hWnd;
    m_width = width;
    m_height = height;
    m_initFullscreen = fullscreen;
    return m_initResult;
  }
  int Shutdown() override {
    Note("engine.Shutdown");
    ++m_shutdowns;
    return 0;
  }
  void Resize(int w, int h) override {
    Note("engine.Resize");
    m_width = w;
    m_height = h;
  }
  int BeginFrame() override { return 1; }
  void EndFrame() override {}

  void EndScene() override {}
  void SetPerspective(int x, int y, int w, int h) override {}
  void SetViewport(int x, int y, int w, int h) override {}
  void SetRenderMode(int mode) override {}
  void SetState(int state, int on) override {}
  void SetColor(int which, float r, float g, float b, float a) override {}
  void SetColorARGB(uint32_t argb) override {}
  void SetColor4fv(const float rgba[4]) override {}
  void SetColor4f(float r, float g, float b, float a) override {}
  void SetAlpha(float a) override {}
  void Reserved16(int, int, int) override {}
  void DrawSprite(float x, float y, float w, float h, float u, float v, float du, float dv) override {}
  void DrawQuad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3) override {}
  void SetQuadColor(float r, float g, float b, float a) override {}
  void DrawLine(const Vec3& a, const Vec3& b, float width) override {}
  void Reserved21(int, int, int, int, int) override {}
  void DrawBillboard(const Vec3& pos, float size) override {}
  void SetBillboardColor(float r, float g, float b, float a) override {}
  VertexBuffer* CreateVertexBuffer(int count, int flags, int dynamic) override { return nullptr; }
  bool DrawVertexBuffer(int type, VertexBuffer* vb, int start, int count) override { return false; }
  int DeleteVertexBuffer(VertexBuffer* vb) override { return 0; }
  Texture* LoadTexture(const char* path, int flags, int param) override { return nullptr; }
  int IsTextureLoaded(const Texture* t) override { return 0; }
  void DeleteTexture(Texture* t) override {}
  Texture* CreateTexture(const uint8_t* pixels, int w, int h, int bytesPerPixel, int flags, int param) override { return nullptr; }
  Mesh* LoadMesh(const char* path, float scale, int flags) override { return nullptr; }
  Mesh* CreateMesh() override { return nullptr; }
  void DeleteMesh(Mesh* m) override {}
  Font* LoadFont(const char* path) override { return nullptr; }
  ParticleSystem* CreateParticleSystem() override { return nullptr; }
  void Reserved36() override {}
  void Reserved37(int) override {}
  Emitter3D* NewEmitter3D() override { return nullptr; }
  void RenderEmitters3D() override {}
  void UpdateEmitters3D(float dt) override {}
  Emitter2D* NewEmitter2D() override { return nullptr; }
  void RenderEmitters2D() override {}
  void UpdateEmitters2D(float dt) override {}
  void BeginSprites(int batch) override {}
  void BeginDefaultSprites() override {}
  void FlushSprites(int batch) override {}
  void FlushDefaultSprites() override {}
  void SetSpriteDepth(float z) override {}
  void SetDefaultLighting(int ignored) override {}
  void SaveScreenshot(const char* path, int x, int y, int w, int h) override {}
  Texture* CreateTextureFromPart(Texture* src, int x, int y, int w, int h, int mips) override { return nullptr; }
  void SetMaterialColors(const float ambient[4], const float diffuse[4]) override {}
  void SetMaterialSpecular(float power, const float specular[4]) override {}
  void SetLightColors(const float diffuse[4], const float ambient[4], const float specular[4]) override {}
  void SetLightDirection(const float dir[3]) override {}
  void SetAmbientColor(const float rgba[4]) override {}
  Texture* CreateRenderTarget(int w, int h) override { return nullptr; }
  void SetRenderTarget(Texture* t) override {}
  void ComputeMouseRay() override {}
  void ClearToColor(float r, float g, float b) override {}
  void SetFieldOfView(float degrees) override {}
  void SetTextureFilter(int stage, int mip, int min, int mag) override {}
  void DrawBillboardUV(const Vec3& pos, float size, const float uv0[2], const float uv1[2]) override {}
  void SetBillboardUV(const float uv0[2], const float uv1[2]) override {}
  void ProjectToScreen(const Vec3& p, float out[2]) override {}

  void Note(const char* what) {
    if (m_calls) m_calls->push_back(what);
  }

  std::vector<std::string>* m_calls;
  HWND m_hWnd = nullptr;
  int m_initResult = 0;
  int m_initFullscreen = -1;
  int m_shutdowns = 0;
};
