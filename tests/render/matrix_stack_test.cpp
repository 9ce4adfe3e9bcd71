// The GL-style matrix stack: what reaches the device's world and projection
// transforms, and when.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "RenderFixture.h"
#include "engine/render/MatrixStack.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

class MatrixStackTest : public HeadlessEngineTest {
 protected:
  // The stack is reached through static calls, so matrices and depth would carry over from one
  // test to the next without this reset. It comes after the engine's own set-up.
  void SetUp() override {
    HeadlessEngineTest::SetUp();
    MatrixStack::Reset();
  }
  D3DMATRIX World() { return Transform(D3DTS_WORLD); }
  D3DMATRIX Projection() { return Transform(D3DTS_PROJECTION); }
};

// A failure names the element by row and column counted from 1, so index 11 is reported as "34".
void ExpectMatrix(const float* actual, const float (&expected)[16], float tol = 1e-5f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], tol) << "element " << i / 4 + 1 << i % 4 + 1;
}

TEST_F(MatrixStackTest, TranslateNegatesZAndTheUploadNegatesTheThirdRow) {
  MatrixStack::MatrixMode(MM_MODELVIEW);
  MatrixStack::LoadIdentity();
  ExpectMatrix(World().m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1});
  MatrixStack::Translate(0, 0, -5);
  // The -5 is stored as +5 in element 14, and the third row is still positive here because it is
  // negated only on the way to the device.
  ExpectMatrix(MatrixStack::GetModelview(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1});
  // Translations cost no device call until the next upload.
  ExpectMatrix(World().m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1});
  MatrixStack::ApplyModelview();
  ExpectMatrix(World().m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 5, 1});
}

TEST_F(MatrixStackTest, RotationsUseNegatedAngles) {
  MatrixStack::MatrixMode(MM_MODELVIEW);
  MatrixStack::LoadIdentity();
  MatrixStack::RotateY(90);
  float r[16];
  D3DXMatrixRotationY(r, 90 * -0.01745329f);
  // In this expression r is just a pointer to its first float, so the cast turns it back into the
  // sixteen-element array that ExpectMatrix takes.
  ExpectMatrix(MatrixStack::GetModelview(), reinterpret_cast<const float(&)[16]>(*r));
  MatrixStack::LoadIdentity();
  // The axis has length 2 on purpose: the result must equal a plain turn about Z, so the length
  // must not scale anything.
  MatrixStack::RotateAxis(30, 0, 0, 2);
  D3DXMatrixRotationZ(r, 30 * -0.01745329f);
  ExpectMatrix(MatrixStack::GetModelview(), reinterpret_cast<const float(&)[16]>(*r));
}

TEST_F(MatrixStackTest, TheLastTransformGivenActsFirst) {
  // Translate to a place, then rotate: the object turns about its own origin.
  MatrixStack::MatrixMode(MM_MODELVIEW);
  MatrixStack::LoadIdentity();
  MatrixStack::Translate(5, 0, 0);
  MatrixStack::RotateZ(90);
  float p[3] = {1, 0, 0};
  // The point (1, 0, 0) is turned first and lands one unit along y, then moves to x = 5. In the
  // other order it would move to (6, 0, 0) and swing round to x = 0.
  D3DXVec3TransformCoord(p, p, MatrixStack::GetModelview());
  EXPECT_NEAR(p[0], 5.0f, 1e-5);
  EXPECT_NEAR(std::fabs(p[1]), 1.0f, 1e-5);
}

TEST_F(MatrixStackTest, ProjectionModeUploadsAtOnce) {
  MatrixStack::MatrixMode(MM_PROJECTION);
  MatrixStack::LoadIdentity();
  MatrixStack::Scale(2, 3, 4);
  // No ApplyModelview is needed in this mode, and the third row keeps its sign: the 4 arrives as
  // 4, not -4.
  ExpectMatrix(Projection().m, {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1});
  // MultMatrix always works on the modelview.
  const float t[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1};
  MatrixStack::MultMatrix(t);
  ExpectMatrix(Projection().m, {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1});
  // Even in projection mode MultMatrix uploads the world at once, with the third row negated as
  // for other modelview uploads.
  ExpectMatrix(World().m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 7, 8, 9, 1});
}

TEST_F(MatrixStackTest, OneStackServesBothModes) {
  MatrixStack::MatrixMode(MM_PROJECTION);
  MatrixStack::LoadIdentity();
  MatrixStack::Translate(1, 2, 3);
  // This saves the projection matrix. Stack entries do not remember their mode, so the pop below
  // puts it into the modelview.
  MatrixStack::PushMatrix();
  MatrixStack::MatrixMode(MM_MODELVIEW);
  MatrixStack::LoadIdentity();
  // Taken after LoadIdentity has uploaded, so comparing with it later shows that the pop itself
  // sent nothing.
  D3DMATRIX before = World();
  MatrixStack::PopMatrix();
  ExpectMatrix(MatrixStack::GetModelview(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, -3, 1});
  // A modelview pop waits for the next upload.
  ExpectMatrix(World().m, reinterpret_cast<const float(&)[16]>(before.m));
}

TEST_F(MatrixStackTest, APushPastTheTopAndAPopFromEmptyAreRefusedAndLogged) {
  MatrixStack::MatrixMode(MM_MODELVIEW);
  MatrixStack::LoadIdentity();
  // Nothing has been pushed yet, so this pop must leave both the depth and the current matrix as
  // they are.
  MatrixStack::PopMatrix();
  EXPECT_EQ(MatrixStack::GetDepth(), 0);
  ExpectMatrix(MatrixStack::GetModelview(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  for (int i = 0; i < MatrixStack::DEPTH; ++i) {
    // Moving before the push gives each entry its own mark: element 14 is 1 in the first and 128
    // in the last.
    MatrixStack::Translate(0, 0, -1);
    MatrixStack::PushMatrix();
  }
  EXPECT_EQ(MatrixStack::GetDepth(), 128);
  MatrixStack::Translate(0, 0, -1);
  MatrixStack::PushMatrix();  // the 129th
  EXPECT_EQ(MatrixStack::GetDepth(), 128);
  MatrixStack::PopMatrix();
  // The current matrix had reached 129 when the push was refused. Reading 129 here would mean the
  // refused push had overwritten the top entry.
  EXPECT_FLOAT_EQ(MatrixStack::GetModelview()[14], 128.0f);  // the last accepted push
  std::string log = LogText();
  EXPECT_NE(log.find("pop refused"), std::string::npos);
  EXPECT_NE(log.find("push refused"), std::string::npos);
}

}  // namespace
