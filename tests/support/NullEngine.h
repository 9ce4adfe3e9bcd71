// An engine with no device: every operation does nothing and every factory
// hands out null. Test engines derive from it and override only the calls
// they care about. Header-only, so programs built without the test support
// library (the end-to-end probe) can use it too.
#pragma once

#include <cstdint>

#include "engine/render/Engine.h"

// Factories return null, status calls 0 and draws false, so code run on this engine takes its
// failure paths unless a derived class overrides the call. Apart from the constructor, the bodies
// shown change no field.
class NullEngine : public Engine {
 public:
  // The fields Engine leaves unset start at zero.
  NullEngine() {
    // These members belong to the base class, so they are assigned in the body: a constructor's
    // initialiser list can't name inherited members.
    m_rayOrigin.Set(0, 0, 0);
    m_rayDir.Set(0, 0, 0);
    m_efCursor.Set(0, 0, 0);
    m_alignStep[0] = m_alignStep[1] = 0.0f;
    // Null matches NewEmitter3D() and NewEmitter2D() below, which also give no emitter.
    m_pEmitter3d = nullptr;
    m_pEmitter2d = nullptr;
    // The size stays 0 until a derived class sets it, so code that divides by width or height
    // needs that done first.
    m_width = 0;
    m_height = 0;
    m_bWindowed = 0;
    m_bSwitchDisplayMode = 0;
    m_bRenderTargets = 0;
  }

  // The requested size is dropped: m_width and m_height are still 0 after this call.
  int Init(HWND hWnd, int width, int height, int bpp, int fullscreen) override { return 0; }
  int Shutdown() override { return 0; }
  // No frame is ever drawn.
  int BeginFrame() override { return 0; }
  void EndFrame() override {}
  void EndScene() override {}
  void SetPerspective(int x, int y, int w, int h) override {}
  // Does not update m_width or m_height, so a derived class that tests resizing has to store them
  // itself.
  void Resize(int w, int h) override {}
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
  // The three buffer calls agree with each other: no buffer is made, none can be drawn, and
  // deleting one reports 0, as the vertex buffer tests expect for an unlisted buffer.
  VertexBuffer* CreateVertexBuffer(int count, int flags, int dynamic) override { return nullptr; }
  bool DrawVertexBuffer(int type, VertexBuffer* vb, int start, int count) override { return false; }
  int DeleteVertexBuffer(VertexBuffer* vb) override { return 0; }
  Texture* LoadTexture(const char* path, int flags, int param) override { return nullptr; }
  // Gives 0 for whatever pointer is passed, including a texture that a derived class made, so
  // overriding LoadTexture usually means overriding this too.
  int IsTextureLoaded(const Texture* t) override { return 0; }
  void DeleteTexture(Texture* t) override {}
  // The pixels are not read, so their size need not match w * h * bytesPerPixel.
  Texture* CreateTexture(const uint8_t* pixels, int w, int h, int bytesPerPixel, int flags, int param) override {
    return nullptr;
  }
  // Callers must be ready for null here, as after a failed load.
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
  // No batch is tracked, so Begin and Flush calls need not pair up.
  void BeginSprites(int batch) override {}
  void BeginDefaultSprites() override {}
  void FlushSprites(int batch) override {}
  void FlushDefaultSprites() override {}
  void SetSpriteDepth(float z) override {}
  void SetDefaultLighting(int ignored) override {}
  // No file is written, so nothing may wait for one.
  void SaveScreenshot(const char* path, int x, int y, int w, int h) override {}
  Texture* CreateTextureFromPart(Texture* src, int x, int y, int w, int h, int mips) override { return nullptr; }
  void SetMaterialColors(const float ambient[4], const float diffuse[4]) override {}
  void SetMaterialSpecular(float power, const float specular[4]) override {}
  void SetLightColors(const float diffuse[4], const float ambient[4], const float specular[4]) override {}
  void SetLightDirection(const float dir[3]) override {}
  void SetAmbientColor(const float rgba[4]) override {}
  // Null even when a derived class sets m_bRenderTargets.
  Texture* CreateRenderTarget(int w, int h) override { return nullptr; }
  void SetRenderTarget(Texture* t) override {}
  // Leaves m_rayOrigin and m_rayDir alone. With the constructor's values the direction has zero
  // length, so picking code needs a derived class to supply a ray.
  void ComputeMouseRay() override {}
  void ClearToColor(float r, float g, float b) override {}
  void SetFieldOfView(float degrees) override {}
  void SetTextureFilter(int stage, int mip, int min, int mag) override {}
  void DrawBillboardUV(const Vec3& pos, float size, const float uv0[2], const float uv1[2]) override {}
  void SetBillboardUV(const float uv0[2], const float uv1[2]) override {}
  // out is left as the caller set it.
  void ProjectToScreen(const Vec3& p, float out[2]) override {}
};
