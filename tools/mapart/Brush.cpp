/*
 * Draws smooth-edged lines, polygons and ellipses into a Picture by blending each pixel with the
 * share of it that the shape covers. Lines and ellipses estimate that share from the distance to
 * the edge, polygons count sample points. The ink variants combine these into filled shapes with
 * an outline, and pixels outside the picture are skipped.
 */
#include "tools/mapart/Brush.h"

#include <algorithm>
#include <cmath>

namespace mapart {

namespace {
float Clamp01(float t) { return t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t; }

// Clamping t to 0..1 measures beyond an end to the end point itself, which gives lines round caps.
// A segment of length zero uses t = 0 and acts as a point.
float SegmentDistance(float px, float py, float x0, float y0, float x1, float y1) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float len2 = dx * dx + dy * dy;
  float t = len2 > 0.0f ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0.0f;
  t = Clamp01(t);
  return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

bool InsidePolygon(const std::vector<Point>& pts, float x, float y) {
  bool in = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    // Even-odd rule: each edge crossed to the right of the point flips `in`. The first test lets
    // only edges through whose ends lie on different sides of y, so the division never meets a
    // zero height.
    if ((pts[i].y > y) != (pts[j].y > y) &&
        x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
      in = !in;
  }
  return in;
}
}  // namespace

void Line(Picture& pic, float x0, float y0, float x1, float y1, float width, Rgba c) {
  const float r = width * 0.5f;
  const int minX = static_cast<int>(std::floor(std::min(x0, x1) - r - 1));
  const int maxX = static_cast<int>(std::ceil(std::max(x0, x1) + r + 1));
  const int minY = static_cast<int>(std::floor(std::min(y0, y1) - r - 1));
  const int maxY = static_cast<int>(std::ceil(std::max(y0, y1) + r + 1));
  for (int y = minY; y <= maxY; ++y)
    for (int x = minX; x <= maxX; ++x) {
      if (!pic.Contains(x, y)) continue;
      const float d = SegmentDistance(x + 0.5f, y + 0.5f, x0, y0, x1, y1) - r;
      // A pixel centre on the edge has d = 0 and is half covered; half a pixel inside gives 1,
      // half a pixel outside 0.
      const float cov = Clamp01(0.5f - d);
      if (cov > 0.0f) pic.Blend(x, y, c, cov);
    }
}

void Polyline(Picture& pic, const std::vector<Point>& pts, float width, Rgba c) {
  for (size_t i = 1; i < pts.size(); ++i) Line(pic, pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y, width, c);
}

void Polygon(Picture& pic, const std::vector<Point>& pts, Rgba c) {
  if (pts.size() < 3) return;
  float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
  for (const Point& p : pts) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  for (int y = static_cast<int>(std::floor(minY)); y <= static_cast<int>(std::ceil(maxY)); ++y)
    for (int x = static_cast<int>(std::floor(minX)); x <= static_cast<int>(std::ceil(maxX)); ++x) {
      if (!pic.Contains(x, y)) continue;
      int hits = 0;
      // Tests 16 points spread evenly over the pixel; 8 hits blend the colour at 0.5.
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          if (InsidePolygon(pts, x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f)) ++hits;
      if (hits) pic.Blend(x, y, c, hits / 16.0f);
    }
}

void Ellipse(Picture& pic, float cx, float cy, float rx, float ry, Rgba c) {
  for (int y = static_cast<int>(cy - ry - 1); y <= static_cast<int>(cy + ry + 1); ++y)
    for (int x = static_cast<int>(cx - rx - 1); x <= static_cast<int>(cx + rx + 1); ++x) {
      if (!pic.Contains(x, y)) continue;
      const float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
      // Exact for a circle, an estimate for other ellipses. With both radii 10 and a centre 10.25
      // away, d is 0.25 and the cover 0.25. Both radii must be above zero.
      const float d = (std::sqrt(nx * nx + ny * ny) - 1.0f) * std::min(rx, ry);
      const float cov = Clamp01(0.5f - d);
      if (cov > 0.0f) pic.Blend(x, y, c, cov);
    }
}

// Needs at least one point, as pts[0] is repeated to close the outline. The ink is drawn last and
// lies half inside, half outside the edge.
void InkPolygon(Picture& pic, const std::vector<Point>& pts, Rgba fill, Rgba ink, float width) {
  Polygon(pic, pts, fill);
  std::vector<Point> closed = pts;
  closed.push_back(pts[0]);
  Polyline(pic, closed, width, ink);
}

// The ring is what the smaller fill leaves of the ink ellipse, so `width` must stay below twice
// the smaller radius.
void InkEllipse(Picture& pic, float cx, float cy, float rx, float ry, Rgba fill, Rgba ink, float width) {
  Ellipse(pic, cx, cy, rx + width * 0.5f, ry + width * 0.5f, ink);
  Ellipse(pic, cx, cy, rx - width * 0.5f, ry - width * 0.5f, fill);
}

// The corners run around the box, so joining neighbours gives its sides and no diagonals.
std::vector<Point> Box(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

}  // namespace mapart
