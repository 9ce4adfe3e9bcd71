// The look of the game's menus, shared by every UI picture: deep indigo
// panels and buttons with a gold rim, lit from above, on which the menus'
// orange captions read clearly.
#pragma once

#include <functional>

#include "tools/picgen/lib/Picture.h"

namespace uipics {

using picgen::Picture;
using picgen::Rgba;

// The palette.
struct Palette {
  Rgba bodyTop, bodyBottom;        // button faces
  Rgba hoverTop, hoverBottom;      // button faces under the pointer
  Rgba rim, rimBright;             // gold edges
  Rgba panelTop, panelBottom;      // panels and the question box
  Rgba well;                       // recessed fields and grooves
  Rgba glow;                       // hover halo
  Rgba gem, gemLight;              // the green gem of check marks and knobs
};
const Palette& Look();

// Signed distance from (px, py) to a rounded box (negative inside).
float RoundedBoxDistance(float px, float py, float x, float y, float w, float h, float r);

// Paints the inside of a rounded box with colours from `paint` (given the
// pixel and how far down the box it is, 0..1), anti-aliased at the edge.
void PaintRoundedBox(Picture& pic, float x, float y, float w, float h, float r,
                     const std::function<Rgba(int px, int py, float down)>& paint);
// A rim `width` pixels wide just inside the box's edge.
void PaintRim(Picture& pic, float x, float y, float w, float h, float r, float width, Rgba c);
// A soft shadow or glow: `c` fading out over `spread` pixels around the box.
void PaintHalo(Picture& pic, float x, float y, float w, float h, float r, float spread, Rgba c);

// The built-in button of a slot: w x h, body in the top h - 10 pixels and a
// shadow under it (the screens count only the top h - 12 as the button).
Picture Button(int w, int h, bool hover);
// The question box and other panels.
Picture Panel(int w, int h, bool titleBand);
// A recessed one-line field.
Picture Field(int w, int h);
// Check boxes: off, on (a gem in it) and the hover ring drawn over either.
Picture CheckBox(int size, bool on);
Picture CheckHover(int size);
// Slider groove and knob.
Picture SliderTrack(int w, int h);
Picture SliderKnob(int w, int h);
// Players list: the hover bar and the selection frame.
Picture RowHover(int w, int h);
Picture RowSelection(int w, int h);
// A round gem button (normal, hover, pressed) and a round close button.
Picture GemButton(int size, int state);
Picture CloseButton(int size, bool hover);

}  // namespace uipics
