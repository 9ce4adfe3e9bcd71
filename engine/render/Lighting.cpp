// The one current colour (material of lit drawing and vertex colour of 2D
// drawing), the material, light 0 and the clear colour.
#include <cmath>
#include <cstring>

#include "engine/render/DX8Engine.h"
#include "engine/render/DX8State.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

// The integer part of value x 255, taken modulo 256.
uint32_t Channel(float v) { return static_cast<uint32_t>(static_cast<int64_t>(v * 255.0f)) & 0xFFu; }

void SetColourValue(D3DCOLORVALUE* c, const float rgba[4]) { *c = {rgba[0], rgba[1], rgba[2], rgba[3]}; }

}  // namespace

// Builds 0xAARRGGBB. Channels are truncated, not rounded: (1, 0.5, 0, 1) gives 0xFFFF7F00, since
// 127.5 becomes 127. Values outside 0 to 1 wrap instead of clamping, so 2.0 gives 510 & 0xFF =
// 254.
uint32_t PackColor(float r, float g, float b, float a) {
  return Channel(a) << 24 | Channel(r) << 16 | Channel(g) << 8 | Channel(b);
}

void ApplyMaterial() {
  if (g_dx8.dev) g_dx8.dev->SetMaterial(&g_dx8.material);
}

void ApplyLight0() {
  if (g_dx8.dev) g_dx8.dev->SetLight(0, &g_dx8.light0);
}

void DX8Engine::SetColor(int which, float r, float g, float b, float a) {
  if (which == EC_CLEAR)
    g_dx8.clearColor = PackColor(r, g, b, a);
  else if (which == EC_VERTEX)
    g_dx8.vertexColor = PackColor(r, g, b, a);
}

// Diffuse and ambient take the same colour, so lit drawing and the vertex colour agree. The
// material keeps the floats as given, while the packed colour holds 8 bits per channel.
void DX8Engine::SetColor4f(float r, float g, float b, float a) {
  g_dx8.material.Diffuse = {r, g, b, a};
  g_dx8.material.Ambient = {r, g, b, a};
  g_dx8.vertexColor = PackColor(r, g, b, a);
  ApplyMaterial();
}

void DX8Engine::SetColor4fv(const float rgba[4]) { SetColor4f(rgba[0], rgba[1], rgba[2], rgba[3]); }

// Ambient becomes a full copy of diffuse, so a separate ambient from SetMaterialColors is
// replaced, not just its alpha.
void DX8Engine::SetAlpha(float a) {
  g_dx8.material.Diffuse.a = a;
  g_dx8.material.Ambient = g_dx8.material.Diffuse;
  ApplyMaterial();
}

void DX8Engine::SetColorARGB(uint32_t argb) {
  g_dx8.vertexColor = argb;
  D3DCOLORVALUE c = {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                     ((argb >> 24) & 0xFF) / 255.0f};
  g_dx8.material.Diffuse = c;
  g_dx8.material.Ambient = c;
  ApplyMaterial();
}

void DX8Engine::SetMaterialColors(const float ambient[4], const float diffuse[4]) {
  SetColourValue(&g_dx8.material.Ambient, ambient);
  SetColourValue(&g_dx8.material.Diffuse, diffuse);
  ApplyMaterial();
}

void DX8Engine::SetMaterialSpecular(float power, const float specular[4]) {
  SetColourValue(&g_dx8.material.Specular, specular);
  g_dx8.material.Power = power;
  ApplyMaterial();
}

void DX8Engine::SetLightColors(const float diffuse[4], const float ambient[4], const float specular[4]) {
  SetColourValue(&g_dx8.light0.Diffuse, diffuse);
  SetColourValue(&g_dx8.light0.Ambient, ambient);
  SetColourValue(&g_dx8.light0.Specular, specular);
  ApplyLight0();
}

void DX8Engine::SetLightDirection(const float dir[3]) {
  float n[3];
  D3DXVec3Normalize(n, dir);
  g_dx8.light0.Direction = {n[0], n[1], n[2]};
  ApplyLight0();
}

// Sets the scene-wide ambient render state, not light 0. The value isn't kept in g_dx8, so a call
// without a device has no effect.
void DX8Engine::SetAmbientColor(const float rgba[4]) {
  if (g_dx8.dev) g_dx8.dev->SetRenderState(D3DRS_AMBIENT, PackColor(rgba[0], rgba[1], rgba[2], rgba[3]));
}

// The argument is unused. Without a device the light and material are still filled in and only the
// device calls are skipped.
void DX8Engine::SetDefaultLighting(int) {
  IDirect3DDevice8* dev = g_dx8.dev;
  if (dev) dev->SetRenderState(D3DRS_LIGHTING, 1);

  // Clearing first leaves the fields not set below, such as position and range, at zero.
  std::memset(&g_dx8.light0, 0, sizeof g_dx8.light0);
  g_dx8.light0.Type = D3DLIGHT_DIRECTIONAL;
  g_dx8.light0.Diffuse = {1, 1, 1, 1};
  g_dx8.light0.Specular = {0.8f, 0.8f, 0.8f, 1};
  g_dx8.light0.Ambient = {0.9f, 0.9f, 0.9f, 1};
  // The length is about 1.145, so the unit vector is about (0.437, -0.437, 0.786).
  const float dir[3] = {0.5f, -0.5f, 0.9f};
  float n[3];
  D3DXVec3Normalize(n, dir);
  g_dx8.light0.Direction = {n[0], n[1], n[2]};
  ApplyLight0();
  if (dev) dev->LightEnable(0, 1);

  if (dev) dev->SetRenderState(D3DRS_LOCALVIEWER, 0);

  g_dx8.material.Diffuse = {1, 1, 1, 1};
  g_dx8.material.Ambient = {1, 1, 1, 1};
  g_dx8.material.Specular = {0.5f, 0.5f, 0.5f, 1};
  g_dx8.material.Emissive = {0, 0, 0, 0};
  g_dx8.material.Power = 7.0f;
  ApplyMaterial();

  if (dev) dev->SetRenderState(D3DRS_AMBIENT, 0x404040);
}
