// The mouse ray and the projection to the screen, from a look-at camera.
#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixture.h"
#include "platform/Input.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

int g_cursorX = 400, g_cursorY = 300;
bool ScriptedCursor(int* x, int* y) {
  *x = g_cursorX;
  *y = g_cursorY;
  return true;
}

class PickingTest : public HeadlessEngineTest {
 protected:
  void SetUp() override {
    HeadlessEngineTest::SetUp();
    SetCursorPosHook(ScriptedCursor);
    ASSERT_EQ(engine->BeginFrame(), 1);
    // The camera of this frame: from (0, 6, -8) towards (1, 0, 2).
    D3DXMatrixLookAtLH(m_view, m_eye, m_at, m_up);
    MatrixStack::LoadMatrix(m_view);
    RefreshFrameCaches();
  }
  void TearDown() override {
    SetCursorPosHook(nullptr);
    engine->EndFrame();
    HeadlessEngineTest::TearDown();
  }
  float m_eye[3] = {0, 6, -8}, m_at[3] = {1, 0, 2}, m_up[3] = {0, 1, 0};
  float m_view[16];
};

TEST_F(PickingTest, TheLookAtPointProjectsToTheScreenCentre) {
  // The world transform is the uploaded modelview: its third row negated, so
  // the point mirrored in z lands where the camera looks.
  Vec3 p = {1, 0, -2};
  float out[2];
  engine->ProjectToScreen(p, out);
  EXPECT_NEAR(out[0], 400.0f, 1e-3);
  EXPECT_NEAR(out[1], 300.0f, 1e-3);
  // Above the centre goes up the screen.
  Vec3 q = {1, 1, -2};
  engine->ProjectToScreen(q, out);
  EXPECT_LT(out[1], 300.0f);
}

TEST_F(PickingTest, TheCentreRayRunsFromTheEyeThroughTheLookAtPoint) {
  g_cursorX = 400;
  g_cursorY = 300;
  engine->ComputeMouseRay();
  // The eye, in the mirrored world the modelview describes.
  EXPECT_NEAR(engine->m_rayOrigin.x, 0.0f, 1e-4);
  EXPECT_NEAR(engine->m_rayOrigin.y, 6.0f, 1e-4);
  EXPECT_NEAR(engine->m_rayOrigin.z, 8.0f, 1e-4);
  Vec3 toTarget = {1 - 0.0f, 0 - 6.0f, -2 - 8.0f};
  float len = std::sqrt(toTarget.Dot(toTarget));
  float rlen = std::sqrt(engine->m_rayDir.Dot(engine->m_rayDir));
  EXPECT_NEAR(engine->m_rayDir.Dot(toTarget) / (len * rlen), 1.0f, 1e-5);
}

TEST_F(PickingTest, AnOffCentreRayHitsThePointThatProjectsUnderTheCursor) {
  for (auto c : {std::pair<int, int>{100, 50}, {700, 520}, {400, 0}}) {
    g_cursorX = c.first;
    g_cursorY = c.second;
    engine->ComputeMouseRay();
    Vec3 p = engine->m_rayOrigin;
    p.x += engine->m_rayDir.x * 3;
    p.y += engine->m_rayDir.y * 3;
    p.z += engine->m_rayDir.z * 3;
    float out[2];
    engine->ProjectToScreen(p, out);
    EXPECT_NEAR(out[0], c.first, 0.05f);
    EXPECT_NEAR(out[1], c.second, 0.05f);
  }
}

TEST_F(PickingTest, TheFrameCachesKeepTheCameraOfTheFrameStart) {
  float before[2], after[2];
  Vec3 p = {0.5f, 0.2f, -1};
  engine->ProjectToScreen(p, before);
  MatrixStack::Translate(3, 0, 0);
  MatrixStack::ApplyModelview();
  engine->ProjectToScreen(p, after);
  EXPECT_EQ(before[0], after[0]);
  // Billboard axes: the view's first two columns.
  EXPECT_NEAR(g_dx8.billboardRight[0], m_view[0], 1e-6);
  EXPECT_NEAR(g_dx8.billboardUp[1], m_view[5], 1e-6);
  EXPECT_NEAR(g_dx8.billboardUp[2], -m_view[9], 1e-6);
}

}  // namespace
