/*
 * Fits a picture into a window and maps window positions back onto the virtual screen through the
 * resulting rectangle. An empty rectangle, as a window without area gives, maps every position to
 * 0.
 */
#include "platform/ScreenFit.h"

namespace {

// floor(a * b / c) for c > 0, also for negative a.
long long ScaleDown(long long a, long long b, long long c) {
  long long p = a * b;
  long long q = p / c;
  // Division truncates toward zero, so negative results need a step down: -1 * 800 / 1600 gives 0,
  // corrected to -1.
  if (p % c != 0 && p < 0) --q;
  return q;
}

int Axis(int pos, int origin, int length, int virtualLength, bool clamp) {
  if (length <= 0) return 0;
  long long v = ScaleDown(static_cast<long long>(pos) - origin, virtualLength, length);
  if (clamp) {
    if (v < 0) v = 0;
    if (v > virtualLength - 1) v = virtualLength - 1;
  }
  return static_cast<int>(v);
}

}  // namespace

ScreenFit FitPicture(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight) {
  ScreenFit f;
  if (windowWidth <= 0 || windowHeight <= 0) return f;
  f.w = windowWidth;
  f.h = windowHeight;
  if (pictureWidth <= 0 || pictureHeight <= 0) return f;
  // Cross products compare the two aspects without rounding. For 800x600 in 1920x1080, 1152000 >
  // 864000, so the width becomes 1440 and x is 240.
  long long wide = static_cast<long long>(windowWidth) * pictureHeight;
  long long tall = static_cast<long long>(windowHeight) * pictureWidth;
  if (wide > tall) {
    // Wider than the picture: bars left and right.
    f.w = static_cast<int>((2LL * windowHeight * pictureWidth + pictureHeight) / (2LL * pictureHeight));
    f.x = (windowWidth - f.w) / 2;
  } else if (wide < tall) {
    // Taller: bars above and below.
    f.h = static_cast<int>((2LL * windowWidth * pictureHeight + pictureWidth) / (2LL * pictureWidth));
    f.y = (windowHeight - f.h) / 2;
  }
  return f;
}

void MapThroughFit(const ScreenFit& fit, int px, int py, bool clamp, int* vx, int* vy) {
  if (vx) *vx = Axis(px, fit.x, fit.w, VIRTUAL_SCREEN_WIDTH, clamp);
  if (vy) *vy = Axis(py, fit.y, fit.h, VIRTUAL_SCREEN_HEIGHT, clamp);
}
