/*
 * Plain geometry on caller-owned arrays: both tests project the centre offset onto the direction
 * and compare the remaining sideways distance with a radius.
 */
#include "engine/framework/HitTests.h"

#include <cmath>

bool SweptCircleHit(const float pos[2], float radius, const float otherPos[2], float otherRadius,
                    const float move[2], float outMove[2]) {
  float dx = otherPos[0] - pos[0];
  float dy = otherPos[1] - pos[1];
  float R = radius + otherRadius;
  float L = std::sqrt(move[0] * move[0] + move[1] * move[1]);
  // A circle that does not move this step cannot sweep into anything.
  if (!(L > 0.0f)) return false;
  float dist = std::sqrt(dx * dx + dy * dy);
  if (dist - R > L) return false;
  float ux = move[0] / L;
  float uy = move[1] / L;
  float p = dx * ux + dy * uy;
  if (p <= 0.0f) return false;
  // Squared sideways distance from the path to the other centre. With R = 5, offset (10, 3) and
  // move (8, 0): p = 10, h2 = 9, t = 10 - 4 = 6, so outMove is (6, 0).
  float h2 = dx * dx + dy * dy - p * p;
  if (h2 >= R * R) return false;
  float t = p - std::sqrt(R * R - h2);
  if (t > L) return false;
  outMove[0] = ux * t;
  outMove[1] = uy * t;
  return true;
}

bool RayCircleHit(const float origin[2], const float dir[2], const float center[2], float radius) {
  float dx = center[0] - origin[0];
  float dy = center[1] - origin[1];
  float p = dx * dir[0] + dy * dir[1];
  if (p < 0.0f) return false;
  return radius * radius - (dx * dx + dy * dy - p * p) >= 0.0f;
}
