// Default states after start-up, and SetState / SetRenderMode / filters /
// perspective read back from the device's state model.
#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixture.h"

namespace {

using EngineStatesTest = HeadlessEngineTest;

// Reads the states back from the device rather than from the engine's own fields, so it sees the
// combined result of all the start-up steps. The order of those steps matters, as lighting shows
// below.
TEST_F(EngineStatesTest, StartUpLeavesTheRestoredDefaults) {
  EXPECT_EQ(RS(D3DRS_FILLMODE), D3DFILL_SOLID);
  EXPECT_EQ(RS(D3DRS_SHADEMODE), D3DSHADE_GOURAUD);
  EXPECT_EQ(RS(D3DRS_ALPHATESTENABLE), 1u);
  EXPECT_EQ(RS(D3DRS_ALPHAFUNC), D3DCMP_GREATER);
  EXPECT_EQ(RS(D3DRS_ALPHAREF), 1u);
  EXPECT_EQ(RS(D3DRS_SRCBLEND), D3DBLEND_SRCALPHA);
  EXPECT_EQ(RS(D3DRS_DESTBLEND), D3DBLEND_INVSRCALPHA);
  EXPECT_EQ(RS(D3DRS_ALPHABLENDENABLE), 1u);
  EXPECT_EQ(RS(D3DRS_SPECULARENABLE), 1u);
  EXPECT_EQ(RS(D3DRS_CULLMODE), D3DCULL_CW);
  EXPECT_EQ(RS(D3DRS_ZFUNC), D3DCMP_LESSEQUAL);
  // The default lighting switches lighting back on after the restore turned it off.
  EXPECT_EQ(RS(D3DRS_LIGHTING), 1u);
  EXPECT_EQ(RS(D3DRS_LOCALVIEWER), 0u);
  EXPECT_EQ(RS(D3DRS_AMBIENT), 0x404040u);
  EXPECT_EQ(TSS(D3DTSS_COLOROP), D3DTOP_MODULATE);
  EXPECT_EQ(TSS(D3DTSS_COLORARG1), D3DTA_TEXTURE);
  EXPECT_EQ(TSS(D3DTSS_COLORARG2), D3DTA_DIFFUSE);
  EXPECT_EQ(TSS(D3DTSS_ALPHAOP), D3DTOP_MODULATE);
  EXPECT_EQ(TSS(D3DTSS_ALPHAARG1), D3DTA_CURRENT);
  EXPECT_EQ(TSS(D3DTSS_ALPHAARG2), D3DTA_TEXTURE);
  EXPECT_EQ(TSS(D3DTSS_MINFILTER), D3DTEXF_LINEAR);
  EXPECT_EQ(TSS(D3DTSS_MIPFILTER), D3DTEXF_NONE);
  D3DVIEWPORT8 vp;
  Dev()->GetViewport(&vp);
  EXPECT_EQ(vp.Width, 800u);
  EXPECT_EQ(vp.Height, 600u);
  EXPECT_EQ(vp.MaxZ, 1.0f);
  ASSERT_NE(g_dx8.spriteVB[0], nullptr);
  ASSERT_NE(g_dx8.spriteVB[1], nullptr);
  EXPECT_EQ(g_dx8.spriteVB[0]->Size(), 301056u);
  EXPECT_EQ(g_dx8.quadVB->Size(), 576000u);
  EXPECT_EQ(engine->m_bSwitchDisplayMode, 0);
  EXPECT_EQ(g_dx8.vertexColor, 0xFFFFFFFFu);
}

// Overlay turns off depth testing, depth writes and lighting and makes blending additive. Turning
// it off restores these with fixed values, including the usual alpha blend factors.
TEST_F(EngineStatesTest, OverlayOnAndOff) {
  engine->SetState(ES_OVERLAY, 1);
  EXPECT_EQ(RS(D3DRS_ZWRITEENABLE), 0u);
  EXPECT_EQ(RS(D3DRS_ZENABLE), 0u);
  EXPECT_EQ(RS(D3DRS_ALPHABLENDENABLE), 1u);
  EXPECT_EQ(RS(D3DRS_LIGHTING), 0u);
  EXPECT_EQ(RS(D3DRS_DESTBLEND), D3DBLEND_ONE);
  // Blending is switched off while the overlay is on, so that the last check can tell "left alone"
  // from "restored to on".
  engine->SetState(ES_BLEND, 0);
  engine->SetState(ES_OVERLAY, 0);
  EXPECT_EQ(RS(D3DRS_ZWRITEENABLE), 1u);
  EXPECT_EQ(RS(D3DRS_ZENABLE), 1u);
  EXPECT_EQ(RS(D3DRS_LIGHTING), 1u);
  EXPECT_EQ(RS(D3DRS_SRCBLEND), D3DBLEND_SRCALPHA);
  EXPECT_EQ(RS(D3DRS_DESTBLEND), D3DBLEND_INVSRCALPHA);
  EXPECT_EQ(RS(D3DRS_ALPHABLENDENABLE), 0u);  // overlay off leaves blending as it was
}

TEST_F(EngineStatesTest, SimpleSwitches) {
  struct Case {
    int state;
    D3DRENDERSTATETYPE rs;
  } cases[] = {{ES_BLEND, D3DRS_ALPHABLENDENABLE}, {ES_SPECULAR, D3DRS_SPECULARENABLE},
               {ES_DEPTH_WRITE, D3DRS_ZWRITEENABLE}, {ES_ALPHA_TEST, D3DRS_ALPHATESTENABLE}};
  for (const Case& c : cases) {
    engine->SetState(c.state, 0);
    EXPECT_EQ(RS(c.rs), 0u) << c.state;
    // Any non-zero value has to arrive as exactly 1, which is why 7 is used.
    engine->SetState(c.state, 7);
    EXPECT_EQ(RS(c.rs), 1u) << c.state;
  }
  engine->SetRenderMode(ES_ADDITIVE);
  engine->SetState(ES_ALPHA_TEST, 1);
  EXPECT_EQ(RS(D3DRS_ALPHAFUNC), D3DCMP_GREATER);
  EXPECT_EQ(RS(D3DRS_ALPHAREF), 1u);
}

// The engine remembers whether light 0 is on and acts only when that changes. A real change also
// sets the ambient colour: 0x404040 with the light on, full white with it off.
TEST_F(EngineStatesTest, LightZeroIsRememberedAndOnlyChangesOnATransition) {
  BOOL on = 0;
  Dev()->GetLightEnable(0, &on);
  EXPECT_EQ(on, 1);
  // A marker colour that neither transition would set. If it survives the call, the call did
  // nothing.
  Dev()->SetRenderState(D3DRS_AMBIENT, 0x123456);
  engine->SetState(ES_LIGHT0, 1);  // already on: nothing
  EXPECT_EQ(RS(D3DRS_AMBIENT), 0x123456u);
  engine->SetState(ES_LIGHT0, 0);
  Dev()->GetLightEnable(0, &on);
  EXPECT_EQ(on, 0);
  EXPECT_EQ(RS(D3DRS_AMBIENT), 0xFFFFFFu);
  Dev()->SetRenderState(D3DRS_AMBIENT, 0x123456);
  engine->SetState(ES_LIGHT0, 0);  // already off: nothing
  EXPECT_EQ(RS(D3DRS_AMBIENT), 0x123456u);
  engine->SetState(ES_LIGHT0, 1);
  Dev()->GetLightEnable(0, &on);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(RS(D3DRS_AMBIENT), 0x404040u);
}

// Turning texturing off makes stage 0 take the diffuse colour alone and stores the current
// texture. Turning it on restores the stage and binds the stored texture.
TEST_F(EngineStatesTest, TexturingOffSavesTheCurrentTextureOnceAndOnBindsItAgain) {
  const uint8_t pixel[4] = {0, 0, 0, 255};
  Texture* first = engine->CreateTexture(pixel, 1, 1, 4, 0, 0);
  Texture* second = engine->CreateTexture(pixel, 1, 1, 4, 0, 0);
  g_dx8.currentTexture = first;
  engine->SetState(ES_TEXTURE, 0);
  EXPECT_EQ(TSS(D3DTSS_COLOROP), D3DTOP_SELECTARG1);
  EXPECT_EQ(TSS(D3DTSS_COLORARG1), D3DTA_DIFFUSE);
  EXPECT_FALSE(g_dx8.texturing);
  EXPECT_EQ(g_dx8.savedTexture, first);
  // A different texture is current now, so a second save would replace first and be noticed.
  g_dx8.currentTexture = second;
  engine->SetState(ES_TEXTURE, 0);  // second call does nothing
  EXPECT_EQ(g_dx8.savedTexture, first);
  // Cleared so that finding first here again proves that SetState bound it.
  g_dx8.currentTexture = nullptr;
  engine->SetState(ES_TEXTURE, 1);
  EXPECT_EQ(TSS(D3DTSS_COLOROP), D3DTOP_MODULATE);
  EXPECT_EQ(TSS(D3DTSS_COLORARG1), D3DTA_TEXTURE);
  EXPECT_EQ(TSS(D3DTSS_COLORARG2), D3DTA_DIFFUSE);
  EXPECT_EQ(g_dx8.currentTexture, first);  // bound again
  // On while on: stage 0 stays, the saved texture is bound again.
  Dev()->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  g_dx8.currentTexture = second;
  engine->SetState(ES_TEXTURE, 1);
  EXPECT_EQ(TSS(D3DTSS_COLORARG2), D3DTA_CURRENT);
  EXPECT_EQ(g_dx8.currentTexture, first);
  // g_dx8 is global and outlives this test's engine, so it must not keep pointers to the textures
  // made here.
  g_dx8.savedTexture = nullptr;
  g_dx8.currentTexture = nullptr;
}

TEST_F(EngineStatesTest, SphereMapSetsTheTextureTransformAndNormalCoordinates) {
  engine->SetState(ES_SPHERE_MAP, 1);
  EXPECT_EQ(TSS(D3DTSS_TEXTURETRANSFORMFLAGS), D3DTTFF_COUNT2);
  EXPECT_EQ(TSS(D3DTSS_TEXCOORDINDEX), D3DTSS_TCI_CAMERASPACENORMAL);
  D3DMATRIX t = Transform(D3DTS_TEXTURE0);
  // Maps the camera-space normal to u = 0.5 * x + 0.5 and v = -0.5 * y - 0.5. A normal facing
  // along z lands on (0.5, -0.5); u runs from 0 to 1 and v from -1 to 0.
  const float expected[16] = {0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 0, 0, 0.5f, -0.5f, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(t.m[i], expected[i]) << i;
  engine->SetState(ES_SPHERE_MAP, 0);
  EXPECT_EQ(TSS(D3DTSS_TEXTURETRANSFORMFLAGS), D3DTTFF_DISABLE);
  EXPECT_EQ(TSS(D3DTSS_TEXCOORDINDEX), 0u);
}

TEST_F(EngineStatesTest, RenderModesAndNumbersOutsideTheirOperation) {
  engine->SetRenderMode(ES_ADDITIVE);
  EXPECT_EQ(RS(D3DRS_DESTBLEND), D3DBLEND_ONE);
  engine->SetRenderMode(ES_ALPHA_BLEND);
  EXPECT_EQ(RS(D3DRS_DESTBLEND), D3DBLEND_INVSRCALPHA);
  engine->SetRenderMode(ES_CULL_NONE);
  EXPECT_EQ(RS(D3DRS_CULLMODE), D3DCULL_NONE);
  engine->SetRenderMode(ES_CULL_CCW);
  EXPECT_EQ(RS(D3DRS_CULLMODE), D3DCULL_CCW);
  engine->SetRenderMode(ES_CULL_CW);
  EXPECT_EQ(RS(D3DRS_CULLMODE), D3DCULL_CW);

  // Numbers of the other operation, and outside the space, do nothing.
  uint32_t before[D3DRS_COUNT];
  // Takes a snapshot of every render state, so a stray change is caught whichever state it hits.
  for (uint32_t s = 0; s < D3DRS_COUNT; ++s) before[s] = RS(s);
  // SetState and SetRenderMode draw on one set of numbers. Between them these two lists name each
  // number from 1 to 15 once, plus some outside that range.
  for (int n : {0, 1, 8, 9, 11, 12, 13, 14, 16, -1}) engine->SetState(n, 1);
  for (int n : {0, 2, 3, 4, 5, 6, 7, 10, 15, 99}) engine->SetRenderMode(n);
  for (uint32_t s = 0; s < D3DRS_COUNT; ++s) EXPECT_EQ(RS(s), before[s]) << "render state " << s;
}

// The matrix stack holds changes back: after Translate the device still has its old world matrix,
// and the reload sends the new one. The upload negates z, so 3 arrives as -3.
TEST_F(EngineStatesTest, ReloadModelviewUploadsThePendingModelview) {
  MatrixStack::MatrixMode(MM_MODELVIEW);
  MatrixStack::LoadIdentity();
  MatrixStack::Translate(1, 2, 3);
  EXPECT_EQ(Transform(D3DTS_WORLD).m[12], 0.0f);
  engine->SetRenderMode(ES_RELOAD_MODELVIEW);
  EXPECT_EQ(Transform(D3DTS_WORLD).m[12], 1.0f);
  EXPECT_EQ(Transform(D3DTS_WORLD).m[14], -3.0f);
}

TEST_F(EngineStatesTest, TextureFilterDefaultsAndAnisotropy) {
  // A filter given as -1 takes over a value given before it, so 2, -1, -1 sets all three to 2.
  engine->SetTextureFilter(0, 2, -1, -1);
  EXPECT_EQ(TSS(D3DTSS_MIPFILTER), 2u);
  EXPECT_EQ(TSS(D3DTSS_MINFILTER), 2u);
  EXPECT_EQ(TSS(D3DTSS_MAGFILTER), 2u);
  EXPECT_EQ(TSS(D3DTSS_MAXANISOTROPY), 1u);
  // Filter 3 is D3DTEXF_ANISOTROPIC, which raises the maximum anisotropy from 1 to 7. The mip
  // filter keeps its own value.
  engine->SetTextureFilter(0, 1, 3, -1);
  EXPECT_EQ(TSS(D3DTSS_MIPFILTER), 1u);
  EXPECT_EQ(TSS(D3DTSS_MAGFILTER), 3u);
  EXPECT_EQ(TSS(D3DTSS_MAXANISOTROPY), 7u);
}

// The height is stored as given, but the viewport and the aspect ratio use at least 1. With 800 x
// 0 the aspect is 800 / 1, so the x scale is the y scale divided by 800.
TEST_F(EngineStatesTest, PerspectiveKeepsAZeroHeightButProjectsWithOne) {
  engine->SetPerspective(0, 0, 800, 0);
  EXPECT_EQ(engine->m_height, 0);
  EXPECT_EQ(engine->m_width, 800);
  D3DVIEWPORT8 vp;
  Dev()->GetViewport(&vp);
  EXPECT_EQ(vp.Height, 1u);
  D3DMATRIX p = Transform(D3DTS_PROJECTION);
  float ys = 1.0f / std::tan(35.0f * 0.01745329f / 2);
  EXPECT_NEAR(p.m[5], ys, 1e-4);
  EXPECT_NEAR(p.m[0], ys / 800.0f, 1e-6);
  EXPECT_EQ(MatrixStack::GetMode(), MM_MODELVIEW);
  EXPECT_EQ(Transform(D3DTS_WORLD).m[10], -1.0f);  // identity modelview uploaded
  // The field of view uses the stored height; zero must not give infinities.
  engine->SetFieldOfView(50.0f);
  p = Transform(D3DTS_PROJECTION);
  for (float v : p.m) EXPECT_TRUE(std::isfinite(v));
  EXPECT_NEAR(p.m[5], 1.0f / std::tan(25.0f * 0.01745329f), 1e-4);
  engine->Resize(640, 480);
  p = Transform(D3DTS_PROJECTION);
  // The ratio of x to y scale is height over width, 480 / 640 = 0.75.
  EXPECT_NEAR(p.m[0] / p.m[5], 0.75f, 1e-5);
  // Changing the projection must leave the stack in modelview mode, or later matrix calls would
  // alter the projection.
  EXPECT_EQ(MatrixStack::GetMode(), MM_MODELVIEW);
}

TEST_F(EngineStatesTest, ClearsColourOnlyOnRequestAndDepthOnlyAtFrameStart) {
  engine->ClearToColor(1.0f, 0.5f, 0.0f);
  EXPECT_EQ(Dev()->GetStats().lastClearFlags, uint32_t(D3DCLEAR_TARGET));
  EXPECT_EQ(Dev()->GetStats().lastClearColor, 0xFFFF7F00u);
  // Only stores the colour. The clear in BeginFrame passes it on, but its flags name just the
  // depth buffer, so the picture is not wiped.
  engine->SetColor(EC_CLEAR, 0.2f, 0.4f, 0.6f, 1.0f);
  ASSERT_EQ(engine->BeginFrame(), 1);
  EXPECT_EQ(Dev()->GetStats().lastClearFlags, uint32_t(D3DCLEAR_ZBUFFER));
  EXPECT_EQ(Dev()->GetStats().lastClearColor, PackColor(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_EQ(Dev()->GetStats().lastClearZ, 1.0f);
  engine->EndFrame();
  EXPECT_EQ(Dev()->GetStats().presents, 1);
}

// The first call releases the device objects and nulls their pointers; the second finds nothing to
// release and still returns 0. Without a device BeginFrame returns 0, where a started engine gives
// 1.
TEST_F(EngineStatesTest, ShutdownTwiceIsHarmless) {
  EXPECT_EQ(engine->Shutdown(), 0);
  EXPECT_EQ(g_dx8.dev, nullptr);
  EXPECT_EQ(g_dx8.d3d, nullptr);
  EXPECT_EQ(g_dx8.spriteVB[0], nullptr);
  EXPECT_EQ(engine->Shutdown(), 0);
  EXPECT_EQ(engine->BeginFrame(), 0);
}

}  // namespace
