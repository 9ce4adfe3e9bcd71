// Small drawing helpers for the map's hand-drawn look: ink lines of a given
// width, filled polygons and ellipses, all anti-aliased and blended.
#pragma once

#include <vector>

#include "tools/mapart/MapLayout.h"
#include "tools/picgen/lib/Draw.h"

namespace mapart {

using picgen::Picture;
using picgen::Rgba;

void Line(Picture& pic, float x0, float y0, float x1, float y1, float width, Rgba c);
void Polyline(Picture& pic, const std::vector<Point>& pts, float width, Rgba c);
// Even-odd fill, 4 x 4 samples a pixel.
void Polygon(Picture& pic, const std::vector<Point>& pts, Rgba c);
void Ellipse(Picture& pic, float cx, float cy, float rx, float ry, Rgba c);
// Filled shape with an ink outline.
void InkPolygon(Picture& pic, const std::vector<Point>& pts, Rgba fill, Rgba ink, float width = 1.3f);
void InkEllipse(Picture& pic, float cx, float cy, float rx, float ry, Rgba fill, Rgba ink, float width = 1.3f);
// A box x0..x1, y0..y1 as a polygon.
std::vector<Point> Box(float x0, float y0, float x1, float y1);

}  // namespace mapart
