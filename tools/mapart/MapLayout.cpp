#include "tools/mapart/MapLayout.h"

#include <cmath>

namespace mapart {

const Point kDots[kStages] = {
    {372, 515}, {292, 486}, {212, 512}, {124, 474}, {120, 385}, {215, 345}, {165, 275}, {240, 225},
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
    std::vector<Point> pts{ctrl[dotAt[i]]};
    // Even spacing along the curve from a fine sampling, carried on across
    // the bend so no gap opens there.
    Point prev = ctrl[dotAt[i]];
    float walked = 0.0f;
    for (int c = dotAt[i]; c < dotAt[i + 1]; ++c) {
      const Point p0 = ctrl[c > 0 ? c - 1 : 0];
      const Point p1 = ctrl[c];
      const Point p2 = ctrl[c + 1];
      const Point p3 = ctrl[c + 2 < static_cast<int>(ctrl.size()) ? c + 2 : c + 1];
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
// dots, the towers and the other pictures, inside the map and clear of the
// buttons.
Point ChoosePlace(int stage, const std::vector<Point>& placed) {
  static const std::vector<std::vector<Point>> paths = RoadPaths();
  const Point d = kDots[stage - 1];
  Point best{0, 0};
  float bestScore = 1e30f;
  for (int k = 0; k < 32; ++k) {
    const float a = (k % 16) * 3.14159265f / 8.0f;
    const float reach = k < 16 ? 1.0f : 1.4f;
    const Point c{std::round(d.x + reach * 50.0f * std::cos(a) - kPlaceW / 2.0f),
                  std::round(d.y - reach * 44.0f * std::sin(a) - kPlaceH / 2.0f)};
    auto inside = [&](Point p, float pad) {
      return p.x >= c.x - pad && p.x < c.x + kPlaceW + pad && p.y >= c.y - pad && p.y < c.y + kPlaceH + pad;
    };
    float score = (k == 4 ? 0.0f : 1.0f) + (k < 16 ? 0.0f : 3.0f);  // near the dot, above it when as good
    for (const auto& path : paths)
      for (const Point& p : path)
        if (inside(p, 4.0f)) score += 1.0f;
    for (const Point& o : kDots)
      if (inside(o, 12.0f)) score += 40.0f;
    for (const Point& t : kTowerAnchors)
      if (c.x < t.x + kTowerW && c.x + kPlaceW > t.x && c.y < t.y + kTowerH && c.y + kPlaceH > t.y - 26) score += 500.0f;
    for (const Point& q : placed)
      if (c.x < q.x + kPlaceW && c.x + kPlaceW > q.x && c.y < q.y + kPlaceH && c.y + kPlaceH > q.y) score += 300.0f;
    // The buttons stand in the bottom strip left of x 150 and right of x 515.
    const bool inStrip = c.y + kPlaceH > 536 && (c.x < 150 || c.x + kPlaceW > 515);
    if (c.x < 14 || c.y < 14 || c.x + kPlaceW > 786 || c.y + kPlaceH > 586 || inStrip) score += 1000.0f;
    if (score < bestScore) {
      bestScore = score;
      best = c;
    }
  }
  return best;
}
}  // namespace

Point PlaceCorner(int stage) {
  // Placed one by one, then each placed again among all the others until
  // none moves, so an early choice cannot crowd out a later stage.
  static const std::vector<Point> corners = [] {
    std::vector<Point> placed;
    for (int s = 2; s <= kStages; ++s) placed.push_back(ChoosePlace(s, placed));
    for (int round = 0; round < 8; ++round) {
      bool moved = false;
      for (int s = 2; s <= kStages; ++s) {
        std::vector<Point> others = placed;
        others.erase(others.begin() + (s - 2));
        const Point c = ChoosePlace(s, others);
        if (c.x != placed[s - 2].x || c.y != placed[s - 2].y) moved = true;
        placed[s - 2] = c;
      }
      if (!moved) break;
    }
    return placed;
  }();
  return corners[stage - 2];
}

}  // namespace mapart
