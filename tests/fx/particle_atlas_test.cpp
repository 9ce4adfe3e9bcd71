// The particle picture the emitters draw from: a 4 x 4 grid of shapes,
// each cell holding something visible and nothing on its edges (the edges
// would bleed into the neighbouring cell when filtered).
#include <gtest/gtest.h>

#include <IL/il.h>

#include <string>
#include <vector>

namespace {

TEST(ParticleAtlas, SixteenSeparateVisibleCells) {
  ilInit();
  ilEnable(IL_ORIGIN_SET);
  ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  std::string path = std::string(QV_GAME_DIR) + "/effects/particles.png";
  ASSERT_TRUE(ilLoadImage(path.c_str())) << path;
  ASSERT_TRUE(ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE));
  const int w = ilGetInteger(IL_IMAGE_WIDTH), h = ilGetInteger(IL_IMAGE_HEIGHT);
  ASSERT_EQ(w, 256);
  ASSERT_EQ(h, 256);
  std::vector<unsigned char> px(ilGetData(), ilGetData() + w * h * 4);
  ilDeleteImages(1, &image);

  const int cell = w / 4;
  for (int c = 0; c < 16; ++c) {
    int x0 = (c % 4) * cell, y0 = (c / 4) * cell;
    int maxAlpha = 0, edgeAlpha = 0, covered = 0;
    for (int y = 0; y < cell; ++y) {
      for (int x = 0; x < cell; ++x) {
        int a = px[((y0 + y) * w + x0 + x) * 4 + 3];
        maxAlpha = std::max(maxAlpha, a);
        if (a > 32) ++covered;
        if (x == 0 || y == 0 || x == cell - 1 || y == cell - 1) edgeAlpha = std::max(edgeAlpha, a);
      }
    }
    EXPECT_GE(maxAlpha, 160) << "cell " << c;
    EXPECT_GE(covered, cell * cell / 50) << "cell " << c;
    EXPECT_EQ(edgeAlpha, 0) << "cell " << c;
  }
}

}  // namespace
