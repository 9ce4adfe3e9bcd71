// What the device last gave GL, so that a draw sends only the state that
// changed. Each piece of state is a slot: a caller asks whether a value
// differs from the slot's (and stores it when it does) and makes the GL call
// only then. A forgotten slot differs from every value, so after Forget (a new
// context, a reset, someone else's GL calls) the next draw sends everything.
#pragma once

#include <cstdint>

class GLStateShadow {
 public:
  // Switches on and off (glEnable) and client arrays.
  enum Cap {
    CAP_DEPTH_TEST,
    CAP_ALPHA_TEST,
    CAP_BLEND,
    CAP_CULL_FACE,
    CAP_DITHER,
    CAP_FOG,
    CAP_LIGHTING,
    CAP_LIGHT0,
    CAP_NORMALIZE,
    CAP_COLOR_MATERIAL,
    CAP_TEXTURE_2D,
    CAP_TEXTURE_GEN_S,
    CAP_TEXTURE_GEN_T,
    CAP_TEXTURE_GEN_R,
    CAP_SCISSOR_TEST,
    ARRAY_NORMAL,
    ARRAY_COLOR,
    ARRAY_TEXCOORD,
    CAP_COUNT
  };
  // Single whole-number values.
  enum Int {
    DEPTH_MASK,
    DEPTH_FUNC,
    BLEND_SRC,
    BLEND_DST,
    CULL_FACE,
    FRONT_FACE,
    POLYGON_MODE,
    SHADE_MODEL,
    LOCAL_VIEWER,
    TWO_SIDE,
    COLOR_CONTROL,
    COLOR_MATERIAL_MODE,
    MATRIX_MODE,
    ARRAY_BUFFER,
    TEX_ENV_MODE,
    TEX_GEN_MODE,
    INT_COUNT
  };
  // Runs of floats (up to 16): matrices, colours, positions, rectangles.
  enum Floats {
    PROJECTION,
    MODELVIEW,
    TEXTURE_MATRIX,
    VIEWPORT,
    SCISSOR,
    DEPTH_RANGE,
    ALPHA_FUNC,  // function, reference
    LIGHT_VIEW,  // the modelview the light was placed through
    LIGHT_POSITION,
    LIGHT_SPOT_DIRECTION,
    LIGHT_SPOT,  // cut-off, exponent
    LIGHT_ATTENUATION,
    LIGHT_DIFFUSE,
    LIGHT_SPECULAR,
    LIGHT_AMBIENT,
    MODEL_AMBIENT,
    MATERIAL_DIFFUSE,
    MATERIAL_AMBIENT,
    MATERIAL_SPECULAR,
    MATERIAL_EMISSION,
    MATERIAL_SHININESS,
    TEX_ENV_COLOR,
    COMBINE_RGB,    // function, sources, operands, scale
    COMBINE_ALPHA,
    VERTEX_ARRAYS,  // buffer, base, stride, format of the last pointers
    FLOATS_COUNT
  };

  GLStateShadow() { Forget(); }
  void Forget();
  void Forget(Int slot) { m_intKnown[slot] = false; }
  void Forget(Floats slot) { m_floatsKnown[slot] = false; }

  // Sends glEnable / glDisable (or the client-array calls) when it changed.
  void Set(Cap cap, bool on);
  bool Differs(Int slot, int64_t value);
  bool Differs(Floats slot, const float* values, int count);
  // Sets the matrix mode and loads `m` into it, when it differs.
  void LoadMatrix(Floats slot, const float m[16]);
  void MatrixMode(unsigned mode);

 private:
  signed char m_caps[CAP_COUNT];
  int64_t m_ints[INT_COUNT];
  bool m_intKnown[INT_COUNT];
  float m_floats[FLOATS_COUNT][16];
  bool m_floatsKnown[FLOATS_COUNT];
};
