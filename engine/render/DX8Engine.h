// The Direct3D 8 implementation of Engine, on our Direct3D-like device. It
// adds no members: its state is the engine-wide g_dx8 (DX8State.h). The
// operations are spread over files named for what they do: device set-up
// (DX8Engine.cpp, DeviceList.cpp, HardwareCaps.cpp, DeviceObjects.cpp,
// EngineErrors.cpp), frames and states (Frame.cpp, RenderStates.cpp,
// Picking.cpp), colours and lights (Lighting.cpp), vertex buffers
// (EngineVertexBuffers.cpp), and the parts built later: textures, sprites,
// fonts, meshes, particles and the camera (Engine*.cpp).
#pragma once

#include "engine/render/Engine.h"

// Since the state is in g_dx8 and not in the object, two instances would share one device, one set
// of resource lists and one set of colours. Constructing another also sets the shared current
// batch back to 0. Use a single instance, and call Init before anything that needs the device.
class DX8Engine : public Engine {
 public:
  DX8Engine();
  // The body is empty, so destroying the object does not release the device or the Direct3D
  // interface. Call Shutdown first.
  ~DX8Engine() override;

  // Returns 0 once the device exists, even if restoring the device objects failed, so success does
  // not mean that a frame can be drawn yet. A failed device creation returns 1. The camera and
  // both default emitters are made only after the device. bpp is not read, and width and height
  // are stored whichever back buffer size was chosen.
  int Init(HWND hWnd, int width, int height, int bpp, int fullscreen) override;
  // Returns 0 in every case. It also runs the destroy step for the listed vertex buffers, meshes,
  // fonts and textures, so callers must not use or delete pointers to those afterwards.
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
  // Has an empty body and ignores its arguments, as do the other Reserved operations here, so
  // calling one changes nothing.
  void Reserved16(int, int, int) override;
  void DrawSprite(float x, float y, float w, float h, float u, float v, float du, float dv) override;
  void DrawQuad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3) override;
  void SetQuadColor(float r, float g, float b, float a) override;
  void DrawLine(const Vec3& a, const Vec3& b, float width) override;
  void Reserved21(int, int, int, int, int) override;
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
  ParticleSystem* CreateParticleSystem() override;
  void Reserved36() override;
  void Reserved37(int) override;
  // Init calls this itself to fill m_pEmitter3d, at a point where the device exists but its device
  // objects have not been restored. It must not depend on the sprite or quad buffers.
  Emitter3D* NewEmitter3D() override;
  void RenderEmitters3D() override;
  void UpdateEmitters3D(float dt) override;
  // Called by Init right after NewEmitter3D, under the same condition, with the result kept in
  // m_pEmitter2d.
  Emitter2D* NewEmitter2D() override;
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
  // Init puts g_dx8.fieldOfView back to 35 degrees, so set another angle after Init, not before.
  void SetFieldOfView(float degrees) override;
  void SetTextureFilter(int stage, int mip, int min, int mag) override;
  void DrawBillboardUV(const Vec3& pos, float size, const float uv0[2], const float uv1[2]) override;
  void SetBillboardUV(const float uv0[2], const float uv1[2]) override;
  void ProjectToScreen(const Vec3& p, float out[2]) override;
};
