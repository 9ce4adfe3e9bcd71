// An engine without a device for the emitter and script tests: it hands out
// texture handles and owns a pair of emitters set up as the game sets its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/fx/Emitter2D.h"
#include "engine/fx/Emitter3D.h"
#include "engine/render/Engine.h"

class FxFakeEngine : public Engine {
 public:
  FxFakeEngine() {
    m_efCursor.Set(0, 0, 0);
    m_emitter3d.Init(4000, nullptr);
    m_emitter3d.m_floor = 0.0f;
    m_emitter3d.SetBox(Vec3{0.24f, 0.16f, 0.24f});
    m_emitter2d.Init(4000, nullptr);
    m_pEmitter3d = &m_emitter3d;
    m_pEmitter2d = &m_emitter2d;
  }

  Texture* LoadTexture(const char* path, int flags, int param) override {
    m_loaded.push_back(path);
    m_loadFlags.push_back(flags);
    return Handle(m_loaded.size());
  }
  int IsTextureLoaded(const Texture* t) override {
    for (size_t i = 1; i <= m_loaded.size(); ++i)
      if (t == Handle(i)) return 1;
    return 0;
  }
  ParticleSystem* CreateParticleSystem() override {
    ++m_particleSystemsAsked;
    return nullptr;
  }

  // Opaque handles that are never dereferenced.
  static Texture* Handle(size_t i) { return reinterpret_cast<Texture*>(static_cast<uintptr_t>(0x10000 + 16 * i)); }

  int Init(HWND hWnd, int width, int height, int bpp, int fullscreen) override { return 0; }
  int Shutdown() override { return 0; }
  int BeginFrame() override { return 0; }
  void EndFrame() override {}
  void EndScene() override {}
  void SetPerspective(int x, int y, int w, int h) override {}
  void Resize(int w, int h) override {}
  void SetViewport(int x, int y, int w, int h) override {}
  void SetColor(int which, float r, float g, float b, float a) override {}
  void SetColorARGB(uint32_t argb) override {}
  void SetColor4fv(const float rgba[4]) override {}
  void SetAlpha(float a) override {}
  void Reserved16(int, int, int) override {}
  void DrawQuad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3) override {}
  void SetQuadColor(float r, float g, float b, float a) override {}
  void DrawLine(const Vec3& a, const Vec3& b, float width) override {}
  void Reserved21(int, int, int, int, int) override {}
  void DrawBillboard(const Vec3& pos, float size) override {}
  void SetBillboardColor(float r, float g, float b, float a) override {}
  void DrawBillboardUV(const Vec3& pos, float size, const float uv0[2], const float uv1[2]) override {}
  void SetColor4f(float r, float g, float b, float a) override {}
  void DrawSprite(float x, float y, float w, float h, float u, float v, float du, float dv) override {}
  void BeginSprites(int batch) override {}
  void FlushSprites(int batch) override {}
  void SetState(int state, int on) override {}
  void SetSpriteDepth(float z) override {}
  void SetRenderMode(int mode) override {}
  VertexBuffer* CreateVertexBuffer(int count, int flags, int dynamic) override { return nullptr; }
  bool DrawVertexBuffer(int type, VertexBuffer* vb, int start, int count) override { return false; }
  int DeleteVertexBuffer(VertexBuffer* vb) override { return 0; }
  void DeleteTexture(Texture* t) override {}
  Texture* CreateTexture(const uint8_t* pixels, int w, int h, int bytesPerPixel, int flags, int param) override { return nullptr; }
  Mesh* LoadMesh(const char* path, float scale, int flags) override { return nullptr; }
  Mesh* CreateMesh() override { return nullptr; }
  void DeleteMesh(Mesh* m) override {}
  Font* LoadFont(const char* path) override { return nullptr; }
  void Reserved36() override {}
  void Reserved37(int) override {}
  Emitter3D* NewEmitter3D() override { return nullptr; }
  void RenderEmitters3D() override {}
  void UpdateEmitters3D(float dt) override {}
  Emitter2D* NewEmitter2D() override { return nullptr; }
  void RenderEmitters2D() override {}
  void UpdateEmitters2D(float dt) override {}
  void BeginDefaultSprites() override {}
  void FlushDefaultSprites() override {}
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
  void SetBillboardUV(const float uv0[2], const float uv1[2]) override {}
  void ProjectToScreen(const Vec3& p, float out[2]) override {}

  Emitter3D m_emitter3d;
  Emitter2D m_emitter2d;
  std::vector<std::string> m_loaded;
  std::vector<int> m_loadFlags;
  int m_particleSystemsAsked = 0;
};
