#include "engine/fx/RandFloat.h"

#include <cstring>

namespace {
uint32_t g_randState = 0x12345678u;
}

float RandFloat(uint32_t seed, int reseed) {
  g_randState = (reseed ? seed : g_randState) * 1664525u + 1013904223u;
  // The low 23 bits become the mantissa of a float in [1, 2).
  uint32_t bits = 0x3F800000u | (g_randState & 0x007FFFFFu);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f - 1.0f;
}

uint32_t GetRandFloatState() { return g_randState; }

void SetRandFloatState(uint32_t state) { g_randState = state; }
