// A straight test track for the chain rules: the track runs along +z from
// point 1 at the origin (point 0 a unit behind gives the entry), with a
// one-unit hole at its end, and the arena wide enough for it. Gems are
// placed by distance, front first, and frames run the level's order: shots,
// chain speed (when asked), the chain controller, both effect lists, then
// the drawing positions as the render would set them.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "game/chain/Gem.h"

namespace track {

// Points at z = -1, 0, length, length + 1: the chain's part of the track is
// `length` long (distances 0 .. length), the hole one more.
void Build(float length = 9.0f, float arenaRadius = 10.0f);
// Any polyline of (x, z) points (point 0 the entry, the last segment the hole).
void BuildFrom(std::initializer_list<std::pair<float, float>> points, float arenaRadius = 10.0f);

// A settled one-layer gem of colour c at a distance, appended at the rear.
Gem& Add(float distance, int color);
// The same with layers (top first).
Gem& AddLayers(float distance, std::initializer_list<int> colors);
// Gems at the distances, appended in order (pass them front first).
void AddAll(std::initializer_list<float> distances, int color);

// The i-th gem from the front.
Gem& At(int i);
std::vector<float> Distances();
std::vector<int> TopColors();
int AliveCount();

// A shot of colour c at (x, z), height 0.14, flying with velocity (vx, vz).
Gem& Shoot(float x, float z, float vx, float vz, int color);

// One frame of dt; with speed set, the chain speed rules run first.
void Frame(float dt, bool speed = false);
// n frames.
void Run(int n, float dt, bool speed = false);

}  // namespace track
