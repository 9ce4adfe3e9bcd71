// Small helpers of the overlay's drawing: a font by index and a colour.
#pragma once

#include "engine/render/Engine.h"
#include "engine/text/Fonts.h"

namespace overlay {

inline void UseFont(int index) {
  if (Font* f = FontOrDefault(index)) f->Select();
}

inline void Colour(float r, float g, float b, float a = 1.0f) { g_pEngine->SetColor4f(r, g, b, a); }

// The panels' two text colours.
inline void LabelColour() { Colour(0.9f, 0.7f, 0.3f); }
inline void ValueColour() { Colour(0.6f, 0.95f, 0.6f); }

}  // namespace overlay
