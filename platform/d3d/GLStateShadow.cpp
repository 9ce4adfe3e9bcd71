/*
 * Remembers the last value sent to GL for each piece of state and skips calls that would repeat
 * it. This holds only while such state is changed through this class; after a change made
 * elsewhere, Forget must run so that the next values are sent again.
 */
#include "platform/d3d/GLStateShadow.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

namespace {

// Indexed by Cap, so the order must follow that enum, with the client arrays last.
const GLenum kCapNames[GLStateShadow::CAP_COUNT] = {
    GL_DEPTH_TEST,      GL_ALPHA_TEST,   GL_BLEND,           GL_CULL_FACE,        GL_DITHER,
    GL_FOG,             GL_LIGHTING,     GL_LIGHT0,          GL_NORMALIZE,        GL_COLOR_MATERIAL,
    GL_TEXTURE_2D,      GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T,  GL_TEXTURE_GEN_R,    GL_SCISSOR_TEST,
    GL_NORMAL_ARRAY,    GL_COLOR_ARRAY,  GL_TEXTURE_COORD_ARRAY,
};

}  // namespace

void GLStateShadow::Forget() {
  // -1 equals neither 0 nor 1, so the next Set reaches GL.
  std::memset(m_caps, -1, sizeof m_caps);
  std::memset(m_intKnown, 0, sizeof m_intKnown);
  std::memset(m_floatsKnown, 0, sizeof m_floatsKnown);
}

void GLStateShadow::Set(Cap cap, bool on) {
  signed char want = on ? 1 : 0;
  if (m_caps[cap] == want) return;
  m_caps[cap] = want;
  GLenum name = kCapNames[cap];
  // Vertex arrays are client state and need their own enable call.
  if (cap >= ARRAY_NORMAL) {
    if (on) glEnableClientState(name); else glDisableClientState(name);
  } else {
    if (on) glEnable(name); else glDisable(name);
  }
}

// Records the value as well as comparing it, so a caller must send it when this returns true.
bool GLStateShadow::Differs(Int slot, int64_t value) {
  if (m_intKnown[slot] && m_ints[slot] == value) return false;
  m_intKnown[slot] = true;
  m_ints[slot] = value;
  return true;
}

bool GLStateShadow::Differs(Floats slot, const float* values, int count) {
  // Compared as bytes: a NaN sent once is not sent again each draw.
  size_t bytes = sizeof(float) * size_t(count);
  if (m_floatsKnown[slot] && std::memcmp(m_floats[slot], values, bytes) == 0) return false;
  m_floatsKnown[slot] = true;
  std::memcpy(m_floats[slot], values, bytes);
  return true;
}

void GLStateShadow::MatrixMode(unsigned mode) {
  if (Differs(MATRIX_MODE, mode)) glMatrixMode(mode);
}

void GLStateShadow::LoadMatrix(Floats slot, const float m[16]) {
  // Tested before the mode is switched, so an unchanged matrix costs no GL call.
  if (!Differs(slot, m, 16)) return;
  MatrixMode(slot == PROJECTION ? GL_PROJECTION : slot == TEXTURE_MATRIX ? GL_TEXTURE : GL_MODELVIEW);
  glLoadMatrixf(m);
}
