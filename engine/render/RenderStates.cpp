// The numbered render features of SetState and SetRenderMode.
#include "engine/render/DX8Engine.h"
#include "engine/render/DX8State.h"
#include "engine/render/MatrixStack.h"

// Texturing and light 0 are tracked in g_dx8 flags that let repeated calls skip device work, so
// code that changes those device states directly must keep the flags in step. The other features
// are written to the device on every call. Unknown numbers are ignored.
void DX8Engine::SetState(int state, int on) {
  IDirect3DDevice8* dev = g_dx8.dev;
  if (!dev) return;
  switch (state) {
    case ES_TEXTURE:
      if (on) {
        if (!g_dx8.texturing) {
          dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
          dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
          dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        }
        g_dx8.texturing = true;
        if (g_dx8.savedTexture) BindEngineTexture(g_dx8.savedTexture);
      } else if (g_dx8.texturing) {
        // With texturing off the stage passes the vertex colour through alone. The texture in use
        // is remembered before the stage is emptied, so that turning texturing on can bind it
        // again.
        dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        g_dx8.savedTexture = g_dx8.currentTexture;
        g_dx8.texturing = false;
        dev->SetTexture(0, nullptr);
      }
      break;
    case ES_LIGHT0:
      if (on && !g_dx8.light0On) {
        g_dx8.light0On = true;
        dev->LightEnable(0, 1);
        // Lighting itself stays enabled here, so ambient carries the scene when the light goes
        // out: about a quarter (0x40 of 0xFF) beside the light, full white without it.
        dev->SetRenderState(D3DRS_AMBIENT, 0x404040);
      } else if (!on && g_dx8.light0On) {
        g_dx8.light0On = false;
        dev->LightEnable(0, 0);
        dev->SetRenderState(D3DRS_AMBIENT, 0xFFFFFF);
      }
      break;
    case ES_BLEND:
      dev->SetRenderState(D3DRS_ALPHABLENDENABLE, on ? 1 : 0);
      break;
    case ES_SPECULAR:
      dev->SetRenderState(D3DRS_SPECULARENABLE, on ? 1 : 0);
      break;
    case ES_DEPTH_WRITE:
      dev->SetRenderState(D3DRS_ZWRITEENABLE, on ? 1 : 0);
      break;
    case ES_OVERLAY:
      // Drawn over everything, without depth or lighting, and added to the picture: source x alpha
      // + destination.
      if (on) {
        dev->SetRenderState(D3DRS_ZWRITEENABLE, 0);
        dev->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        dev->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        dev->SetRenderState(D3DRS_LIGHTING, 0);
        dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
      } else {
        // These are fixed values, not the ones in force before the overlay. Alpha blending is left
        // enabled and is ended through ES_BLEND.
        dev->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        dev->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        dev->SetRenderState(D3DRS_LIGHTING, 1);
        dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
      }
      break;
    case ES_SPHERE_MAP:
      if (on) {
        // Turns a camera-space normal into texture coordinates: u = 0.5x + 0.5, v = -0.5y - 0.5. A
        // normal facing along the view axis gives (0.5, -0.5), and v spans -1 to 0, which matches
        // 0 to 1 when the texture wraps.
        const D3DMATRIX m = {{0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 0, 0, 0.5f, -0.5f, 0, 1}};
        dev->SetTransform(D3DTS_TEXTURE0, &m);
        dev->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
        dev->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL);
      } else {
        dev->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
        // Back to the first coordinate set stored in the vertices.
        dev->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
      }
      break;
    case ES_ALPHA_TEST:
      if (on) {
        dev->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        dev->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
        // The test is strict, so alpha 0 and 1 of 255 are dropped and 2 is drawn.
        dev->SetRenderState(D3DRS_ALPHAREF, 1);
      } else {
        dev->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
      }
      break;
    default:
      break;
  }
}

// The two blend modes only choose factors; they show only while ES_BLEND or the overlay has
// enabled blending. For a source alpha of one half, additive keeps the whole destination and alpha
// blend keeps half of it.
void DX8Engine::SetRenderMode(int mode) {
  IDirect3DDevice8* dev = g_dx8.dev;
  if (!dev) return;
  switch (mode) {
    case ES_ADDITIVE:
      dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
      dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
      break;
    case ES_ALPHA_BLEND:
      dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
      dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
      break;
    case ES_CULL_NONE: dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE); break;
    // The cull modes name the winding that is thrown away, not the one kept.
    case ES_CULL_CW: dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW); break;
    case ES_CULL_CCW: dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW); break;
    case ES_RELOAD_MODELVIEW: MatrixStack::ApplyModelview(); break;
    default: break;
  }
}
