#include "tools/mapart/MapLayout.h"

#include <cmath>

namespace mapart {

const Point kDots[kStages] = {
    {372, 515}, {290, 488}, {205, 515}, {138, 470}, {120, 385}, {215, 345}, {165, 275}, {240, 225},
    {175, 165}, {255, 120}, {420, 225}, {500, 300}, {585, 235}, {540, 150}, {635, 95},
};

const Point kTowerAnchors[4] = {{27, 381}, {309, 69}, {695, 98}, {610, 400}};

namespace {
// Catmull-Rom through p0..p3 between p1 and p2.
Point CatmullRom(Point p0, Point p1, Point p2, Point p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  auto f = [&](float a, float b, float c, float d) {
    return 0.5f * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
  };
  return Point{f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y)};
}
}  // namespace

std::vector<std::vector<Point>> RoadPaths() {
  // Control points: every dot, with a bend pushed sideways between each pair
  // so the road winds like a hand-drawn one.
  std::vector<Point> ctrl;
  std::vector<int> dotAt;
  const Point towerFoot{kTowerAnchors[2].x + 30, kTowerAnchors[2].y + kTowerH - 4};
  for (int i = 0; i < kStages; ++i) {
    dotAt.push_back(static_cast<int>(ctrl.size()));
    ctrl.push_back(kDots[i]);
    const Point a = kDots[i];
    const Point b = i + 1 < kStages ? kDots[i + 1] : towerFoot;
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    const float side = (i % 2 ? 1.0f : -1.0f) * 0.22f * len;
    ctrl.push_back(Point{a.x + dx * 0.5f - dy / len * side, a.y + dy * 0.5f + dx / len * side});
  }
  ctrl.push_back(towerFoot);
  dotAt.push_back(static_cast<int>(ctrl.size()) - 1);

  std::vector<std::vector<Point>> paths;
  const float step = 7.0f;
  for (int i = 0; i < kStages; ++i) {
    std::vector<Point> pts;
    for (int c = dotAt[i]; c < dotAt[i + 1]; ++c) {
      const Point p0 = ctrl[c > 0 ? c - 1 : 0];
      const Point p1 = ctrl[c];
      const Point p2 = ctrl[c + 1];
      const Point p3 = ctrl[c + 2 < static_cast<int>(ctrl.size()) ? c + 2 : c + 1];
      // Even spacing along the curve from a fine sampling.
      Point prev = p1;
      if (pts.empty()) pts.push_back(p1);
      float walked = 0.0f;
      for (int k = 1; k <= 200; ++k) {
        const Point q = CatmullRom(p0, p1, p2, p3, k / 200.0f);
        walked += std::hypot(q.x - prev.x, q.y - prev.y);
        prev = q;
        if (walked >= step) {
          pts.push_back(q);
          walked = 0.0f;
        }
      }
    }
    paths.push_back(pts);
  }
  return paths;
}

namespace {
// Beside its dot, on the side that covers the least of the road, the other
// dots, the towers and the pictures placed before it, inside the map and
// above the buttons' strip.
Point ChoosePlace(int stage, const std::vector<Point>& placed) {
  static const std::vector<std::vector<Point>> paths = RoadPaths();
  const Point d = kDots[stage - 1];
  Point best{0, 0};
  float bestScore = 1e30f;
  for (int k = 0; k < 8; ++k) {
    const float a = k * 3.14159265f / 4.0f;
    const Point c{std::round(d.x + 50.0f * std::cos(a) - kPlaceW / 2.0f),
                  std::round(d.y - 44.0f * std::sin(a) - kPlaceH / 2.0f)};
    auto inside = [&](Point p, float pad) {
      return p.x >= c.x - pad && p.x < c.x + kPlaceW + pad && p.y >= c.y - pad && p.y < c.y + kPlaceH + pad;
    };
    float score = k == 2 ? 0.0f : 1.0f;  // above the dot, when it is as good
    for (const auto& path : paths)
      for (const Point& p : path)
        if (inside(p, 4.0f)) score += 1.0f;
    for (const Point& o : kDots)
      if (inside(o, 12.0f)) score += 40.0f;
    for (const Point& t : kTowerAnchors)
      if (c.x < t.x + kTowerW && c.x + kPlaceW > t.x && c.y < t.y + kTowerH && c.y + kPlaceH > t.y - 26) score += 500.0f;
    for (const Point& q : placed)
      if (c.x < q.x + kPlaceW && c.x + kPlaceW > q.x && c.y < q.y + kPlaceH && c.y + kPlaceH > q.y) score += 300.0f;
    if (c.x < 14 || c.y < 14 || c.x + kPlaceW > 786 || c.y + kPlaceH > 536) score += 1000.0f;
    if (score < bestScore) {
      bestScore = score;
      best = c;
    }
  }
  return best;
}
}  // namespace

Point PlaceCorner(int stage) {
  static const std::vector<Point> corners = [] {
    std::vector<Point> placed;
    for (int s = 2; s <= kStages; ++s) placed.push_back(ChoosePlace(s, placed));
    return placed;
  }();
  return corners[stage - 2];
}

}  // namespace mapart
