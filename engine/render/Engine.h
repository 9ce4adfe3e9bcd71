// The rendering interface everything above the engine draws through. There is
// one implementation (DX8Engine) and one instance, reached through g_pEngine.
// The virtual operations keep a fixed order; new ones go at the end.
#pragma once

#include <cstdint>

#include "engine/framework/Vec3.h"
#include "platform/Win32Types.h"

class Texture;
class Font;
class Mesh;
class VertexBuffer;
class Camera;
class Emitter3D;
class Emitter2D;
class ParticleSystem;

// Render features, one number space for SetState and SetRenderMode.
enum EngineState {
  ES_TEXTURE = 2,
  ES_LIGHT0 = 3,
  ES_BLEND = 4,
  ES_SPECULAR = 5,
  ES_DEPTH_WRITE = 6,
  ES_OVERLAY = 7,
  ES_ADDITIVE = 8,
  ES_ALPHA_BLEND = 9,
  ES_SPHERE_MAP = 10,
  ES_CULL_NONE = 11,
  ES_CULL_CW = 12,
  ES_CULL_CCW = 13,
  ES_RELOAD_MODELVIEW = 14,
  ES_ALPHA_TEST = 15,
};

// Selector of Engine::SetColor.
enum EngineColor {
  EC_CLEAR = 0,
  EC_VERTEX = 1,
};

class Engine {
 public:
  Engine();

  // slot 0
  virtual ~Engine();
  // slots 1-2: 0 when ready, else the failing step's code (1: no device)
  virtual int Init(HWND hWnd, int width, int height, int bpp, int fullscreen) = 0;
  virtual int Shutdown() = 0;
  // slots 3-5: a frame is drawn only when BeginFrame returns 1
  virtual int BeginFrame() = 0;
  virtual void EndFrame() = 0;
  virtual void EndScene() = 0;
  // slots 6-10
  virtual void SetPerspective(int x, int y, int w, int h) = 0;
  virtual void Resize(int w, int h) = 0;
  virtual void SetViewport(int x, int y, int w, int h) = 0;
  virtual void SetRenderMode(int mode) = 0;
  virtual void SetState(int state, int on) = 0;
  // slots 11-16
  virtual void SetColor(int which, float r, float g, float b, float a) = 0;
  virtual void SetColorARGB(uint32_t argb) = 0;
  virtual void SetColor4fv(const float rgba[4]) = 0;
  virtual void SetColor4f(float r, float g, float b, float a) = 0;
  virtual void SetAlpha(float a) = 0;
  virtual void Reserved16(int, int, int) = 0;
  // slots 17-23
  virtual void DrawSprite(float x, float y, float w, float h, float u, float v, float du, float dv) = 0;
  virtual void DrawQuad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3) = 0;
  virtual void SetQuadColor(float r, float g, float b, float a) = 0;
  virtual void DrawLine(const Vec3& a, const Vec3& b, float width) = 0;
  virtual void Reserved21(int, int, int, int, int) = 0;
  virtual void DrawBillboard(const Vec3& pos, float size) = 0;
  virtual void SetBillboardColor(float r, float g, float b, float a) = 0;
  // slots 24-26
  virtual VertexBuffer* CreateVertexBuffer(int count, int flags, int dynamic) = 0;
  virtual bool DrawVertexBuffer(int type, VertexBuffer* vb, int start, int count) = 0;
  virtual int DeleteVertexBuffer(VertexBuffer* vb) = 0;
  // slots 27-30
  virtual Texture* LoadTexture(const char* path, int flags, int param) = 0;
  virtual int IsTextureLoaded(const Texture* t) = 0;
  virtual void DeleteTexture(Texture* t) = 0;
  virtual Texture* CreateTexture(const uint8_t* pixels, int w, int h, int bytesPerPixel, int flags,
                                 int param) = 0;
  // slots 31-34
  virtual Mesh* LoadMesh(const char* path, float scale, int flags) = 0;
  virtual Mesh* CreateMesh() = 0;
  virtual void DeleteMesh(Mesh* m) = 0;
  virtual Font* LoadFont(const char* path) = 0;
  // slots 35-37
  virtual ParticleSystem* CreateParticleSystem() = 0;
  virtual void Reserved36() = 0;
  virtual void Reserved37(int) = 0;
  // slots 38-43
  virtual Emitter3D* NewEmitter3D() = 0;
  virtual void RenderEmitters3D() = 0;
  virtual void UpdateEmitters3D(float dt) = 0;
  virtual Emitter2D* NewEmitter2D() = 0;
  virtual void RenderEmitters2D() = 0;
  virtual void UpdateEmitters2D(float dt) = 0;
  // slots 44-48
  virtual void BeginSprites(int batch) = 0;
  virtual void BeginDefaultSprites() = 0;
  virtual void FlushSprites(int batch) = 0;
  virtual void FlushDefaultSprites() = 0;
  virtual void SetSpriteDepth(float z) = 0;
  // slots 49-51
  virtual void SetDefaultLighting(int ignored) = 0;
  virtual void SaveScreenshot(const char* path, int x, int y, int w, int h) = 0;
  virtual Texture* CreateTextureFromPart(Texture* src, int x, int y, int w, int h, int mips) = 0;
  // slots 52-56
  virtual void SetMaterialColors(const float ambient[4], const float diffuse[4]) = 0;
  virtual void SetMaterialSpecular(float power, const float specular[4]) = 0;
  virtual void SetLightColors(const float diffuse[4], const float ambient[4], const float specular[4]) = 0;
  virtual void SetLightDirection(const float dir[3]) = 0;
  virtual void SetAmbientColor(const float rgba[4]) = 0;
  // slots 57-58
  virtual Texture* CreateRenderTarget(int w, int h) = 0;
  virtual void SetRenderTarget(Texture* t) = 0;
  // slots 59-65
  virtual void ComputeMouseRay() = 0;
  virtual void ClearToColor(float r, float g, float b) = 0;
  virtual void SetFieldOfView(float degrees) = 0;
  virtual void SetTextureFilter(int stage, int mip, int min, int mag) = 0;
  virtual void DrawBillboardUV(const Vec3& pos, float size, const float uv0[2], const float uv1[2]) = 0;
  virtual void SetBillboardUV(const float uv0[2], const float uv1[2]) = 0;
  virtual void ProjectToScreen(const Vec3& p, float out[2]) = 0;

  // Read and written directly by the game and the front end.
  Vec3 m_rayOrigin;           // the eye, written by ComputeMouseRay
  Vec3 m_rayDir;              // not normalised
  Font* m_pDefaultFont;       // first font LoadFont made
  Camera* m_pCamera;          // made by Init, freed by Shutdown
  Vec3 m_efCursor;            // where 3D effects emit
  float m_efCursor2d[2];      // where 2D effects emit (screen pixels)
  float m_alignStep[2];       // grid step for mesh alignment; never set by the engine
  Emitter3D* m_pEmitter3d;    // current 3D emitter
  Emitter2D* m_pEmitter2d;    // current 2D emitter
  int32_t m_width;            // from Init and the last SetPerspective
  int32_t m_height;           // a height of 0 is kept as 0
  BOOL m_bWindowed;           // set by the framework before Init
  BOOL m_bSwitchDisplayMode;  // always 0
  BOOL m_bRenderTargets;      // textures can be rendered into
  int32_t m_textureBytes;     // running count of texture bytes
  int32_t m_vertexBufferBytes;  // running count of mesh vertex-buffer bytes
};

// The one engine; the Engine constructor stores itself here.
extern Engine* g_pEngine;
