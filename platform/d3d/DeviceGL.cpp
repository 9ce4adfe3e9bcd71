/*
 * Draws for a Direct3D 8 style device through OpenGL 2.1's fixed pipeline. The device holds the
 * D3D state and its dirty bits; Draw calls Apply, which sends the changed groups to GL, then
 * points GL at the vertices. State tracked in m_shadow must be changed through it, or put back or
 * forgotten afterwards, or later draws skip calls they need. Drawing goes to an offscreen back
 * buffer once MakeBackBuffer has made one, otherwise to the window, and Present shows it. Draw,
 * Clear and Present expect the context to be current already.
 */
#include "platform/d3d/DeviceGL.h"

// Has to come before the includes: it makes glext.h declare entry points such as glBindBuffer,
// which are called here by name.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/PlatformWindow.h"
#include "platform/ScreenFit.h"
#include "platform/d3d/Direct3DDevice8.h"
#include "platform/d3d/GLStateShadow.h"
#include "platform/d3dx/D3DXMath.h"

#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
// Lets headers without the extension compile; the value reaches GL only when m_anisotropy says the
// driver has it.
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#endif

namespace {

// D3D's camera space looks along +z; GL's looks along -z. Mirroring z between
// the modelview and the projection (and back) keeps every position where it
// was while GL's viewer direction (0, 0, 1) becomes D3D's towards-the-eye.
const float kMirrorZ[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
// Depth 0..1 (D3D) onto -1..1 (GL): z' = 2z - w.
const float kDepthRemap[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, -1, 1};

// D3DCOLOR packs alpha, red, green, blue from the top byte down; GL wants red first. 0x80FF0000
// gives 1, 0, 0 and about 0.502.
void ColourToFloats(D3DCOLOR c, float out[4]) {
  out[0] = ((c >> 16) & 0xFF) / 255.0f;
  out[1] = ((c >> 8) & 0xFF) / 255.0f;
  out[2] = (c & 0xFF) / 255.0f;
  out[3] = ((c >> 24) & 0xFF) / 255.0f;
}

// D3DCMP_ALWAYS comes out through the default, as does any value outside the enumeration, so an
// odd state lets pixels pass.
GLenum CompareFunc(uint32_t f) {
  switch (f) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

// Used for both source and destination factors; a value not listed here becomes GL_ONE.
GLenum BlendFactor(uint32_t b) {
  switch (b) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
  }
}

// Triangle lists take the default branch.
GLenum PrimitiveMode(D3DPRIMITIVETYPE t) {
  switch (t) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
  }
}

// Wrap takes the default branch, together with every mode other than mirror and clamp.
GLint AddressMode(uint32_t a) {
  switch (a) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
  }
}

// A texture argument as a combiner source and operand.
void CombinerArg(uint32_t arg, bool alpha, GLint* source, GLint* operand) {
  // Only the low bits name the source; the complement and alpha-replicate flags share the same
  // word and are tested below.
  switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_TEXTURE: *source = GL_TEXTURE; break;
    case D3DTA_TFACTOR: *source = GL_CONSTANT; break;
    default: *source = GL_PRIMARY_COLOR; break;  // diffuse; at stage 0 also "current"
  }
  bool complement = (arg & D3DTA_COMPLEMENT) != 0;
  // GL accepts only alpha operands in the alpha combiner, so `alpha` forces them. In the colour
  // combiner, alpha replicate spreads the source's alpha over red, green and blue.
  if (alpha || (arg & D3DTA_ALPHAREPLICATE))
    *operand = complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
  else
    *operand = complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

// One stage operation as a combiner function; scale for the 2x and 4x kinds.
GLint CombinerOp(uint32_t op, float* scale) {
  *scale = 1.0f;
  // The 2x and 4x kinds are a plain modulate with an output scale: 0.5 * 0.5 gives 0.25, and
  // MODULATE2X brings it back to 0.5.
  switch (op) {
    case D3DTOP_SELECTARG1: return GL_REPLACE;
    case D3DTOP_MODULATE2X: *scale = 2.0f; return GL_MODULATE;
    case D3DTOP_MODULATE4X: *scale = 4.0f; return GL_MODULATE;
    case D3DTOP_ADD: return GL_ADD;
    case D3DTOP_ADDSIGNED: return GL_ADD_SIGNED;
    case D3DTOP_SUBTRACT: return GL_SUBTRACT;
    default: return GL_MODULATE;
  }
}

// Sets either the colour or the alpha half of the texture combiner from one stage operation and
// its two arguments. The two halves have separate shadow entries, so changing one does not resend
// the other.
void SetCombiner(GLStateShadow& shadow, bool alpha, uint32_t op, uint32_t arg1, uint32_t arg2) {
  float scale = 1.0f;
  GLint fn;
  uint32_t first = arg1, second = arg2;
  // A disabled operation passes on the incoming colour, which CombinerArg maps to the primary
  // colour. ApplyTexture has already left when the colour operation is disabled, so in practice
  // this serves the alpha operation.
  if (op == D3DTOP_DISABLE) {
    fn = GL_REPLACE;
    first = D3DTA_CURRENT;
  } else if (op == D3DTOP_SELECTARG2) {
    // GL_REPLACE reads source 0 only, so the second argument moves into its place.
    fn = GL_REPLACE;
    first = arg2;
  } else {
    fn = CombinerOp(op, &scale);
  }
  GLint s0, o0, s1, o1;
  CombinerArg(first, alpha, &s0, &o0);
  CombinerArg(second, alpha, &s1, &o1);
  // The scale belongs in the comparison: MODULATE and MODULATE2X use the same GL function and
  // differ only there.
  const float want[6] = {float(fn), float(s0), float(o0), float(s1), float(o1), scale};
  if (!shadow.Differs(alpha ? GLStateShadow::COMBINE_ALPHA : GLStateShadow::COMBINE_RGB, want, 6)) return;
  glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB, fn);
  glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_SOURCE0_ALPHA : GL_SOURCE0_RGB, s0);
  glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB, o0);
  glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_SOURCE1_ALPHA : GL_SOURCE1_RGB, s1);
  glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB, o1);
  glTexEnvf(GL_TEXTURE_ENV, alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, scale);
}

// Finds a whole word in the space-separated extension list. A bare strstr would also accept a
// longer name that starts with the same letters, so the characters on both sides are checked and
// the search goes on after a partial hit.
bool HasExtension(const char* name) {
  const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (!all) return false;
  size_t n = std::strlen(name);
  for (const char* p = std::strstr(all, name); p; p = std::strstr(p + 1, name))
    if ((p == all || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

// Framebuffer objects, renderbuffers and the blit are not in GL 2.1's core:
// fetched from the driver.
struct FramebufferCalls {
  PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC checkStatus = nullptr;
  PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC attachRenderbuffer = nullptr;
  PFNGLBLITFRAMEBUFFERPROC blit = nullptr;
  bool ok = false;
};

template <typename Fn>
Fn Lookup(const char* name) {
  return reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
}

// Looks the functions up once, on the first call, and keeps the result even when it failed. That
// first call needs a current context, so MakeBackBuffer and the destructor make theirs current
// beforehand. `ok` is set only when all ten were found; callers that create or bind test it.
const FramebufferCalls& Fbo() {
  static FramebufferCalls c;
  static bool looked = false;
  if (!looked) {
    looked = true;
    c.genFramebuffers = Lookup<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
    c.deleteFramebuffers = Lookup<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers");
    c.bindFramebuffer = Lookup<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
    c.checkStatus = Lookup<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");
    c.genRenderbuffers = Lookup<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffers");
    c.deleteRenderbuffers = Lookup<PFNGLDELETERENDERBUFFERSPROC>("glDeleteRenderbuffers");
    c.bindRenderbuffer = Lookup<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbuffer");
    c.renderbufferStorage = Lookup<PFNGLRENDERBUFFERSTORAGEPROC>("glRenderbufferStorage");
    c.attachRenderbuffer = Lookup<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer");
    c.blit = Lookup<PFNGLBLITFRAMEBUFFERPROC>("glBlitFramebuffer");
    c.ok = c.genFramebuffers && c.deleteFramebuffers && c.bindFramebuffer && c.checkStatus && c.genRenderbuffers &&
           c.deleteRenderbuffers && c.bindRenderbuffer && c.renderbufferStorage && c.attachRenderbuffer && c.blit;
  }
  return c;
}

// Keeps the framebuffer bound for reading across a read of another one.
class ReadFramebufferGuard {
 public:
  // Changes the read binding only, so drawing still goes where it went. Without framebuffer
  // functions neither end binds anything.
  explicit ReadFramebufferGuard(unsigned name) {
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &m_previous);
    if (Fbo().ok) Fbo().bindFramebuffer(GL_READ_FRAMEBUFFER, name);
  }
  ~ReadFramebufferGuard() {
    if (Fbo().ok) Fbo().bindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(m_previous));
  }

 private:
  GLint m_previous = 0;
};

}  // namespace

// Makes the GL context for the window and sets the few GL states that stay fixed. Returns null
// when there is no window or no context; otherwise the caller owns the object, and its destructor
// deletes the context. `device` must have its m_params filled in, as Windowed is read here. No
// back buffer exists yet: that takes MakeBackBuffer.
DeviceGL* DeviceGL::Create(IDirect3DDevice8* device, HWND window, int* width, int* height) {
  PlatformWindow* pw = window;
  if (!pw || !pw->sdl) return nullptr;
  // SDL reads these attributes when it creates the context, so they must be set first. The
  // matrices, lights and combiners used below need the fixed pipeline of GL 2.1.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
  SDL_GLContext ctx = SDL_GL_CreateContext(pw->sdl);
  if (!ctx) return nullptr;
  SDL_GL_MakeCurrent(pw->sdl, ctx);
  DeviceGL* gl = new DeviceGL;
  gl->m_dev = device;
  gl->m_window = pw->sdl;
  gl->m_context = ctx;
  gl->m_bgraColours = HasExtension("GL_ARB_vertex_array_bgra") || HasExtension("GL_EXT_vertex_array_bgra");
  gl->m_anisotropy = HasExtension("GL_EXT_texture_filter_anisotropic");
  // A windowed device presents at once; full screen waits for the display.
  SDL_GL_SetSwapInterval(device->m_params.Windowed ? 0 : 1);
  // Rows are packed without padding. GL's default of 4 would take a row of three RGB pixels as 12
  // bytes instead of 9.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glEnableClientState(GL_VERTEX_ARRAY);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  gl->WindowSize(width, height);
  return gl;
}

// GL names belong to a context, so this one is made current before the back buffer is deleted, and
// the context goes last.
DeviceGL::~DeviceGL() {
  if (m_context) {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(m_window), static_cast<SDL_GLContext>(m_context));
    FreeBackBuffer();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
  }
}

// Copes with a missing or half-made back buffer, as each name is checked for 0. The framebuffer is
// unbound before it is deleted, and the members end at 0, which the rest of the class takes as
// drawing straight into the window.
void DeviceGL::FreeBackBuffer() {
  const FramebufferCalls& f = Fbo();
  if (m_offscreen) {
    GLuint fb = m_offscreen;
    f.bindFramebuffer(GL_FRAMEBUFFER, 0);
    f.deleteFramebuffers(1, &fb);
  }
  for (unsigned* rb : {&m_offColour, &m_offDepth}) {
    if (!*rb) continue;
    GLuint name = *rb;
    f.deleteRenderbuffers(1, &name);
    *rb = 0;
  }
  m_offscreen = 0;
  m_offWidth = m_offHeight = 0;
}

// Replaces the offscreen buffer. The old one is freed first, so after a failure there is none at
// all: m_offscreen is 0 and drawing falls back to the window.
bool DeviceGL::MakeBackBuffer(int width, int height, bool alpha) {
  MakeCurrent();
  FreeBackBuffer();
  const FramebufferCalls& f = Fbo();
  if (!f.ok || width <= 0 || height <= 0) return false;
  GLuint colour = 0, depth = 0, fb = 0;
  f.genRenderbuffers(1, &colour);
  f.bindRenderbuffer(GL_RENDERBUFFER, colour);
  // A back buffer without alpha reads as opaque, as X8R8G8B8 does.
  f.renderbufferStorage(GL_RENDERBUFFER, alpha ? GL_RGBA8 : GL_RGB8, width, height);
  f.genRenderbuffers(1, &depth);
  f.bindRenderbuffer(GL_RENDERBUFFER, depth);
  // Depth and stencil share one packed renderbuffer, which is why the same name is attached twice
  // below.
  f.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  f.bindRenderbuffer(GL_RENDERBUFFER, 0);
  f.genFramebuffers(1, &fb);
  f.bindFramebuffer(GL_FRAMEBUFFER, fb);
  f.attachRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  f.attachRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  f.attachRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  // Stored before the completeness check so that FreeBackBuffer can find and delete the names when
  // it fails.
  m_offscreen = fb;
  m_offColour = colour;
  m_offDepth = depth;
  if (f.checkStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    FreeBackBuffer();
    return false;
  }
  m_offWidth = width;
  m_offHeight = height;
  // A new back buffer starts black with the far depth.
  glDisable(GL_SCISSOR_TEST);
  // glClear obeys the scissor and the write masks, so they are opened first. These calls go round
  // m_shadow, which is why ForgetState has to follow them.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 0);
  glClearDepth(1.0);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // A new back buffer comes with a reset: everything is sent again.
  ForgetState();
  m_dev->m_dirty |= IDirect3DDevice8::DIRTY_ALL;
  return true;
}

// When there is no offscreen buffer m_offscreen is 0, GL's name for the window's own framebuffer.
void DeviceGL::BindBackBuffer() {
  if (Fbo().ok) Fbo().bindFramebuffer(GL_FRAMEBUFFER, m_offscreen);
}

void DeviceGL::MakeCurrent() {
  SDL_GL_MakeCurrent(static_cast<SDL_Window*>(m_window), static_cast<SDL_GLContext>(m_context));
}

// Drops the record of what was sent; GL itself is not changed. It needs DIRTY_ALL beside it, as in
// MakeBackBuffer, or Apply would not visit the groups to send them again.
void DeviceGL::ForgetState() {
  m_shadow.Forget();
  m_boundTexture = 0;
  m_lastRhw = false;
  m_lastFlip = false;
}

// The drawable's size in pixels, which on a high-density display can be larger than the window's
// size. Either pointer may be null.
void DeviceGL::WindowSize(int* w, int* h) const {
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(m_window), &dw, &dh);
  if (w) *w = dw;
  if (h) *h = dh;
}

// Shows the finished picture. Without an offscreen buffer a swap is enough; otherwise the buffer
// is copied into the window, scaled to the rectangle FitPicture gives, and the device's render
// target is bound again.
void DeviceGL::Present() {
  SDL_Window* window = static_cast<SDL_Window*>(m_window);
  if (!m_offscreen) {
    SDL_GL_SwapWindow(window);
    return;
  }
  int dw = 0, dh = 0;
  WindowSize(&dw, &dh);
  ScreenFit fit = FitPicture(m_offWidth, m_offHeight, dw, dh);
  const FramebufferCalls& f = Fbo();
  f.bindFramebuffer(GL_READ_FRAMEBUFFER, m_offscreen);
  f.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The blit obeys the scissor; the bars are cleared to black.
  m_shadow.Set(GLStateShadow::CAP_SCISSOR_TEST, false);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  bool sameSize = fit.w == m_offWidth && fit.h == m_offHeight;
  // The fit counts y from the top, GL from the bottom. In a window 1200 high, a picture at y 50
  // and 1000 high runs from row 150 to row 1150. Filtering is used only when the size changes, so
  // an unscaled picture stays exact.
  f.blit(0, 0, m_offWidth, m_offHeight, fit.x, dh - fit.y - fit.h, fit.x + fit.w, dh - fit.y, GL_COLOR_BUFFER_BIT,
         sameSize ? GL_NEAREST : GL_LINEAR);
  SDL_GL_SwapWindow(window);
  // Drawing goes on where the device had it.
  ApplyTarget();
  // The scissor was switched off above; the matrices group is the one that sets it again before
  // the next draw.
  m_dev->m_dirty |= IDirect3DDevice8::DIRTY_MATRICES;
}

// Describes the current render target in GL terms: its size in pixels, the scale from D3D
// coordinates to those pixels, and whether it is drawn upside down. A 640x480 back buffer shown
// straight in a 1280x960 window gives a scale of 2 both ways. Apply, the viewport and the scissor
// all rely on these same answers.
void DeviceGL::TargetGeometry(int* targetW, int* targetH, float* sx, float* sy, bool* flipY) const {
  D3DSURFACE_DESC d;
  m_dev->m_renderTarget->GetDesc(&d);
  if (m_dev->m_renderTarget->GetKind() == IDirect3DSurface8::BACK_BUFFER && m_offscreen) {
    // The offscreen back buffer: its own pixels, the right way up for the blit.
    *targetW = m_offWidth;
    *targetH = m_offHeight;
    *sx = *sy = 1.0f;
    *flipY = false;
  } else if (m_dev->m_renderTarget->GetKind() == IDirect3DSurface8::BACK_BUFFER) {
    // No offscreen buffer: the back buffer is stretched over the window's
    // drawable, as a present would.
    int dw, dh;
    WindowSize(&dw, &dh);
    *targetW = dw;
    *targetH = dh;
    *sx = d.Width ? float(dw) / float(d.Width) : 1.0f;
    *sy = d.Height ? float(dh) / float(d.Height) : 1.0f;
    *flipY = false;
  } else {
    // Texture targets are drawn upside down so that their row 0 is the top, as
    // for every other texture.
    *targetW = int(d.Width);
    *targetH = int(d.Height);
    *sx = *sy = 1.0f;
    *flipY = true;
  }
}

// Limits drawing to the D3D viewport, or lifts the limit. Clear needs it because glClear ignores
// the viewport, and transformed vertices need it because they are drawn with a viewport covering
// the whole target.
void DeviceGL::SetScissorToViewport(bool on) {
  m_shadow.Set(GLStateShadow::CAP_SCISSOR_TEST, on);
  if (!on) return;
  int tw, th;
  float sx, sy;
  bool flip;
  TargetGeometry(&tw, &th, &sx, &sy, &flip);
  const D3DVIEWPORT8& vp = m_dev->m_viewport;
  // Rounds both edges rather than the width, so neighbouring viewports meet. At scale 1.5, columns
  // 0..1 become 0..2 and columns 1..2 become 2..3.
  int x0 = int(std::lround(vp.X * sx)), x1 = int(std::lround((vp.X + vp.Width) * sx));
  int y0 = int(std::lround(vp.Y * sy)), y1 = int(std::lround((vp.Y + vp.Height) * sy));
  // GL measures from the bottom: on a target 480 high, a viewport from 0 to 100 starts at row 380.
  // Upside-down targets keep y as it is.
  const float box[4] = {float(x0), float(flip ? y0 : th - y1), float(x1 - x0), float(y1 - y0)};
  if (m_shadow.Differs(GLStateShadow::SCISSOR, box, 4)) glScissor(int(box[0]), int(box[1]), int(box[2]), int(box[3]));
}

// A texture surface binds its own framebuffer; the back buffer goes through BindBackBuffer, which
// also covers drawing into the window.
void DeviceGL::ApplyTarget() {
  if (m_dev->m_renderTarget->GetKind() == IDirect3DSurface8::BACK_BUFFER) {
    BindBackBuffer();
  } else {
    m_dev->m_renderTarget->BindAsGLRenderTarget();
  }
}

// Sends depth, alpha test, blending, culling, fill and shading from the device's render states.
// m_lastFlip must already describe the current target, since it decides the winding; Apply updates
// it before calling this.
void DeviceGL::ApplyRaster() {
  GLStateShadow& g = m_shadow;
  const uint32_t* rs = m_dev->m_rs;
  // A device without a depth surface draws with no depth test, whatever the render state says.
  bool depth = m_dev->m_depthTarget && rs[D3DRS_ZENABLE] != D3DZB_FALSE;
  g.Set(GLStateShadow::CAP_DEPTH_TEST, depth);
  if (g.Differs(GLStateShadow::DEPTH_MASK, rs[D3DRS_ZWRITEENABLE] ? 1 : 0))
    glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
  if (g.Differs(GLStateShadow::DEPTH_FUNC, CompareFunc(rs[D3DRS_ZFUNC]))) glDepthFunc(CompareFunc(rs[D3DRS_ZFUNC]));
  g.Set(GLStateShadow::CAP_ALPHA_TEST, rs[D3DRS_ALPHATESTENABLE] != 0);
  // Only the low eight bits of the reference count: 128 becomes 128 / 255, about 0.502. The
  // function constant is small enough for a float to hold exactly.
  const float alpha[2] = {float(CompareFunc(rs[D3DRS_ALPHAFUNC])), float(rs[D3DRS_ALPHAREF] & 0xFF) / 255.0f};
  if (g.Differs(GLStateShadow::ALPHA_FUNC, alpha, 2)) glAlphaFunc(GLenum(alpha[0]), alpha[1]);
  g.Set(GLStateShadow::CAP_BLEND, rs[D3DRS_ALPHABLENDENABLE] != 0);
  // Both are asked before the test, because || between the calls would skip the second whenever
  // the first had changed. glBlendFunc then takes the pair together.
  bool src = g.Differs(GLStateShadow::BLEND_SRC, BlendFactor(rs[D3DRS_SRCBLEND]));
  bool dst = g.Differs(GLStateShadow::BLEND_DST, BlendFactor(rs[D3DRS_DESTBLEND]));
  if (src || dst) glBlendFunc(BlendFactor(rs[D3DRS_SRCBLEND]), BlendFactor(rs[D3DRS_DESTBLEND]));
  // Clockwise as seen on the screen is clockwise in GL's window coordinates,
  // unless the target is drawn upside down.
  uint32_t cull = rs[D3DRS_CULLMODE];
  if (cull == D3DCULL_NONE) {
    g.Set(GLStateShadow::CAP_CULL_FACE, false);
  } else {
    g.Set(GLStateShadow::CAP_CULL_FACE, true);
    if (g.Differs(GLStateShadow::CULL_FACE, GL_BACK)) glCullFace(GL_BACK);
    // GL always culls the back face here, and the choice lies in which winding counts as front.
    // Culling clockwise makes counter-clockwise the front; a target drawn upside down mirrors each
    // triangle, so the choice is swapped.
    bool cullClockwise = cull == D3DCULL_CW;
    if (m_lastFlip) cullClockwise = !cullClockwise;
    if (g.Differs(GLStateShadow::FRONT_FACE, cullClockwise ? GL_CCW : GL_CW)) glFrontFace(cullClockwise ? GL_CCW : GL_CW);
  }
  GLenum fill = GL_FILL;
  if (rs[D3DRS_FILLMODE] == D3DFILL_POINT) fill = GL_POINT;
  else if (rs[D3DRS_FILLMODE] == D3DFILL_WIREFRAME) fill = GL_LINE;
  if (g.Differs(GLStateShadow::POLYGON_MODE, fill)) glPolygonMode(GL_FRONT_AND_BACK, fill);
  GLenum shade = rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH;
  if (g.Differs(GLStateShadow::SHADE_MODEL, shade)) glShadeModel(shade);
  g.Set(GLStateShadow::CAP_DITHER, rs[D3DRS_DITHERENABLE] != 0);
  g.Set(GLStateShadow::CAP_FOG, false);
}

// Loads the matrices, viewport, depth range, scissor and light. The projection part runs only for
// DIRTY_MATRICES and the lighting part only for DIRTY_LIGHTING, but the modelview is worked out on
// every call, because placing the light loads another matrix over it.
void DeviceGL::ApplyTransformsAndLighting(uint32_t dirty) {
  GLStateShadow& g = m_shadow;
  IDirect3DDevice8& d = *m_dev;
  bool rhw = (d.m_fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
  int tw, th;
  float sx, sy;
  bool flip;
  TargetGeometry(&tw, &th, &sx, &sy, &flip);
  const D3DVIEWPORT8& vp = d.m_viewport;
  float modelview[16];

  if (dirty & IDirect3DDevice8::DIRTY_MATRICES) {
    float view[4], range[2];
    if (rhw) {
      // Transformed vertices address the virtual screen (or a texture target's
      // own pixels); D3D's pixel centres are GL's plus half a pixel.
      float vw = flip ? float(tw) : float(IDirect3DDevice8::VIRTUAL_WIDTH);
      float vh = flip ? float(th) : float(IDirect3DDevice8::VIRTUAL_HEIGHT);
      float ortho[16] = {};
      // Puts whole coordinates on pixel centres. On a texture target 256 wide, x = 0 gives 1/256 -
      // 1, which the viewport turns into 0.5, the middle of the first column.
      ortho[0] = 2.0f / vw;
      ortho[12] = 1.0f / vw - 1.0f;
      // Screen y runs down and GL's runs up, hence the minus sign; a texture target keeps y rising
      // so that its row 0 is stored first.
      ortho[5] = flip ? 2.0f / vh : -2.0f / vh;
      ortho[13] = flip ? 1.0f / vh - 1.0f : 1.0f - 1.0f / vh;
      // Maps depth 0..1 to -1..1; the 0..1 depth range below turns it back into the same value.
      ortho[10] = 2.0f;
      ortho[14] = -1.0f;
      ortho[15] = 1.0f;
      g.LoadMatrix(GLStateShadow::PROJECTION, ortho);
      // The whole target is the viewport here, as the coordinates address all of it. The D3D
      // viewport is applied by the scissor instead.
      view[0] = 0;
      view[1] = 0;
      view[2] = float(tw);
      view[3] = float(th);
      range[0] = 0.0f;
      range[1] = 1.0f;
    } else {
      float p[16];
      // D3D's row-vector matrices have the same memory order as GL's column-vector ones, so they
      // load without transposing. The product reads left to right: undo the modelview's mirror,
      // project, then remap depth.
      D3DXMatrixMultiply(p, kMirrorZ, d.m_projection.m);
      D3DXMatrixMultiply(p, p, kDepthRemap);
      if (flip) {
        const float flipY[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        D3DXMatrixMultiply(p, p, flipY);
      }
      g.LoadMatrix(GLStateShadow::PROJECTION, p);
      // The same rounding as in SetScissorToViewport; keep the two alike, or clears and draws
      // would cover different pixels.
      int x0 = int(std::lround(vp.X * sx)), x1 = int(std::lround((vp.X + vp.Width) * sx));
      int y0 = int(std::lround(vp.Y * sy)), y1 = int(std::lround((vp.Y + vp.Height) * sy));
      view[0] = float(x0);
      view[1] = float(flip ? y0 : th - y1);
      view[2] = float(x1 - x0);
      view[3] = float(y1 - y0);
      range[0] = vp.MinZ;
      range[1] = vp.MaxZ;
    }
    if (g.Differs(GLStateShadow::VIEWPORT, view, 4)) glViewport(int(view[0]), int(view[1]), int(view[2]), int(view[3]));
    if (g.Differs(GLStateShadow::DEPTH_RANGE, range, 2)) glDepthRange(range[0], range[1]);
    // The scissor is on only for transformed vertices; others are clipped to the viewport by their
    // projection.
    SetScissorToViewport(rhw);
  }

  // Transformed vertices are already in screen coordinates, so only the projection above acts on
  // them.
  if (rhw) {
    D3DXMatrixIdentity(modelview);
  } else {
    D3DXMatrixMultiply(modelview, d.m_world.m, d.m_view.m);
    D3DXMatrixMultiply(modelview, modelview, kMirrorZ);
  }

  if (dirty & IDirect3DDevice8::DIRTY_LIGHTING) {
    const uint32_t* rs = d.m_rs;
    // Transformed vertices are never lit, whatever the lighting state.
    bool lit = rs[D3DRS_LIGHTING] && !rhw;
    g.Set(GLStateShadow::CAP_LIGHTING, lit);
    bool specular = rs[D3DRS_SPECULARENABLE] != 0;
    if (lit) {
      // Lights live in world space: they are placed through the view alone,
      // so a new view places them again.
      float viewMirror[16];
      D3DXMatrixMultiply(viewMirror, d.m_view.m, kMirrorZ);
      const D3DLIGHT8& l = d.m_light0;
      float pos[4];
      // D3D gives the direction the light travels in; GL wants the direction towards the light,
      // with w = 0 marking it as infinitely far away. Hence the minus signs.
      if (l.Type == D3DLIGHT_DIRECTIONAL) {
        pos[0] = -l.Direction.x;
        pos[1] = -l.Direction.y;
        pos[2] = -l.Direction.z;
        pos[3] = 0.0f;
      } else {
        pos[0] = l.Position.x;
        pos[1] = l.Position.y;
        pos[2] = l.Position.z;
        pos[3] = 1.0f;
      }
      float spotDir[3] = {l.Direction.x, l.Direction.y, l.Direction.z};
      // glLight transforms position and spot direction by the modelview in force at the call, so a
      // new view alone is reason to send them again. The three results are taken first so that ||
      // cannot skip a comparison.
      bool newView = g.Differs(GLStateShadow::LIGHT_VIEW, viewMirror, 16);
      bool newPos = g.Differs(GLStateShadow::LIGHT_POSITION, pos, 4);
      bool newDir = g.Differs(GLStateShadow::LIGHT_SPOT_DIRECTION, spotDir, 3);
      if (newView || newPos || newDir) {
        g.LoadMatrix(GLStateShadow::MODELVIEW, viewMirror);
        glLightfv(GL_LIGHT0, GL_POSITION, pos);
        glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, spotDir);
      }
      // Phi is the full cone in radians and GL wants the half angle in degrees: 1.0 gives about
      // 28.6. GL accepts 0 to 90, or 180 for a light that is no spot, hence the cap.
      const float spot[2] = {l.Type == D3DLIGHT_SPOT ? std::min(90.0f, l.Phi * 0.5f * 57.29578f) : 180.0f,
                             l.Type == D3DLIGHT_SPOT ? std::max(0.0f, l.Falloff) : 0.0f};
      if (g.Differs(GLStateShadow::LIGHT_SPOT, spot, 2)) {
        glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, spot[0]);
        glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, spot[1]);
      }
      bool directional = l.Type == D3DLIGHT_DIRECTIONAL;
      // A directional light has no distance to fade over, so it gets constant 1 and nothing else.
      const float att[3] = {directional ? 1.0f : l.Attenuation0, directional ? 0.0f : l.Attenuation1,
                            directional ? 0.0f : l.Attenuation2};
      if (g.Differs(GLStateShadow::LIGHT_ATTENUATION, att, 3)) {
        glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, att[0]);
        glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, att[1]);
        glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, att[2]);
      }
      if (g.Differs(GLStateShadow::LIGHT_DIFFUSE, &l.Diffuse.r, 4)) glLightfv(GL_LIGHT0, GL_DIFFUSE, &l.Diffuse.r);
      if (g.Differs(GLStateShadow::LIGHT_SPECULAR, &l.Specular.r, 4)) glLightfv(GL_LIGHT0, GL_SPECULAR, &l.Specular.r);
      if (g.Differs(GLStateShadow::LIGHT_AMBIENT, &l.Ambient.r, 4)) glLightfv(GL_LIGHT0, GL_AMBIENT, &l.Ambient.r);
      g.Set(GLStateShadow::CAP_LIGHT0, d.m_light0Enabled != 0);

      float ambient[4];
      ColourToFloats(rs[D3DRS_AMBIENT], ambient);
      if (g.Differs(GLStateShadow::MODEL_AMBIENT, ambient, 4)) glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
      if (g.Differs(GLStateShadow::LOCAL_VIEWER, rs[D3DRS_LOCALVIEWER] ? 1 : 0))
        glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, rs[D3DRS_LOCALVIEWER] ? 1 : 0);
      if (g.Differs(GLStateShadow::TWO_SIDE, 0)) glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
      // Direct3D adds specular after texturing.
      GLint control = specular ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR;
      if (g.Differs(GLStateShadow::COLOR_CONTROL, control)) glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, control);
      g.Set(GLStateShadow::CAP_NORMALIZE, rs[D3DRS_NORMALIZENORMALS] != 0);

      // The colour material goes off before the material is set, so that
      // glMaterial reaches every part.
      GLenum mode = 0;
      // glColorMaterial holds one mode at a time, so the first match in this chain wins. Mode
      // stays 0 when vertex colours are switched off or the vertex has no diffuse colour, and the
      // material alone is then used.
      if (rs[D3DRS_COLORVERTEX] && (d.m_fvf & D3DFVF_DIFFUSE)) {
        bool diffuse = rs[D3DRS_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1;
        bool amb = rs[D3DRS_AMBIENTMATERIALSOURCE] == D3DMCS_COLOR1;
        if (diffuse && amb) mode = GL_AMBIENT_AND_DIFFUSE;
        else if (diffuse) mode = GL_DIFFUSE;
        else if (amb) mode = GL_AMBIENT;
        else if (rs[D3DRS_EMISSIVEMATERIALSOURCE] == D3DMCS_COLOR1) mode = GL_EMISSION;
        else if (specular && rs[D3DRS_SPECULARMATERIALSOURCE] == D3DMCS_COLOR1) mode = GL_SPECULAR;
      }
      g.Set(GLStateShadow::CAP_COLOR_MATERIAL, false);
      const D3DMATERIAL8& m = d.m_material;
      const float none[4] = {0, 0, 0, 0};
      // Switching specular off is done by sending a black specular material.
      const float* spec = specular ? &m.Specular.r : none;
      // GL rejects a shininess outside 0..128 and would keep the old one.
      const float shininess = std::min(128.0f, std::max(0.0f, m.Power));
      // A colour-material part took the vertex colours into the material: sent again.
      if (g.Differs(GLStateShadow::COLOR_MATERIAL_MODE, mode) || mode) {
        g.Forget(GLStateShadow::MATERIAL_DIFFUSE);
        g.Forget(GLStateShadow::MATERIAL_AMBIENT);
        g.Forget(GLStateShadow::MATERIAL_SPECULAR);
        g.Forget(GLStateShadow::MATERIAL_EMISSION);
      }
      if (g.Differs(GLStateShadow::MATERIAL_DIFFUSE, &m.Diffuse.r, 4))
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &m.Diffuse.r);
      if (g.Differs(GLStateShadow::MATERIAL_AMBIENT, &m.Ambient.r, 4))
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &m.Ambient.r);
      if (g.Differs(GLStateShadow::MATERIAL_SPECULAR, spec, 4)) glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, spec);
      if (g.Differs(GLStateShadow::MATERIAL_EMISSION, &m.Emissive.r, 4))
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &m.Emissive.r);
      if (g.Differs(GLStateShadow::MATERIAL_SHININESS, &shininess, 1))
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
      // The vertex colour stands in for material parts only when the vertex has one.
      if (mode) {
        // The mode is set before the switch goes on; enabled first, the vertex colour would flow
        // into the part an earlier mode named.
        glColorMaterial(GL_FRONT_AND_BACK, mode);
        g.Set(GLStateShadow::CAP_COLOR_MATERIAL, true);
      }
    }
  }

  // Has to come last: the light placement above may have left the view alone in the modelview.
  g.LoadMatrix(GLStateShadow::MODELVIEW, modelview);
}

// Sets up texture stage 0: the bound texture and its sampling, the combiner, the texture matrix
// and generated coordinates. With no texture, or with the colour operation disabled, it switches
// texturing and coordinate generation off and leaves the rest as it was.
void DeviceGL::ApplyTexture() {
  GLStateShadow& g = m_shadow;
  IDirect3DDevice8& d = *m_dev;
  const uint32_t* t = d.m_tss[0];
  IDirect3DBaseTexture8* tex = d.m_textures[0];
  unsigned name = tex ? tex->GetGLTexture() : 0;
  // Kept even when it is 0, so that Apply notices when the texture later gets a different GL name.
  m_boundTexture = name;
  if (t[D3DTSS_COLOROP] == D3DTOP_DISABLE || name == 0) {
    g.Set(GLStateShadow::CAP_TEXTURE_2D, false);
    g.Set(GLStateShadow::CAP_TEXTURE_GEN_S, false);
    g.Set(GLStateShadow::CAP_TEXTURE_GEN_T, false);
    g.Set(GLStateShadow::CAP_TEXTURE_GEN_R, false);
    return;
  }
  g.Set(GLStateShadow::CAP_TEXTURE_2D, true);
  // Texture uploads bind under a guard that puts our binding back.
  glBindTexture(GL_TEXTURE_2D, name);

  // Sampling belongs to the texture object in GL: each texture keeps what it got.
  uint32_t mip = tex->GetLevelCount() > 1 ? t[D3DTSS_MIPFILTER] : D3DTEXF_NONE;
  // Anisotropic ranks above linear in the enumeration, so this test covers it too.
  bool minLinear = t[D3DTSS_MINFILTER] >= D3DTEXF_LINEAR;
  GLint minFilter;
  // GL folds D3D's separate min and mip filters into one value. A texture with a single level was
  // given no mip filter above, as there are no levels to choose between.
  if (mip == D3DTEXF_NONE) minFilter = minLinear ? GL_LINEAR : GL_NEAREST;
  else if (mip == D3DTEXF_POINT) minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  else minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
  bool aniso = t[D3DTSS_MINFILTER] == D3DTEXF_ANISOTROPIC || t[D3DTSS_MAGFILTER] == D3DTEXF_ANISOTROPIC ||
               t[D3DTSS_MIPFILTER] == D3DTEXF_ANISOTROPIC;
  IDirect3DBaseTexture8::GLSampling want;
  want.known = true;
  want.minFilter = minFilter;
  want.magFilter = t[D3DTSS_MAGFILTER] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST;
  want.wrapS = AddressMode(t[D3DTSS_ADDRESSU]);
  want.wrapT = AddressMode(t[D3DTSS_ADDRESSV]);
  // 1 means no anisotropy. The stage's limit counts only when one of its filters asks for
  // anisotropic and the driver has the extension.
  want.anisotropy = m_anisotropy && aniso ? float(std::max<uint32_t>(1, t[D3DTSS_MAXANISOTROPY])) : 1.0f;
  // A reference into the texture: assigning to it below records what the GL object now holds.
  // Sampling set elsewhere has to clear `known`, or these comparisons skip calls that are needed.
  IDirect3DBaseTexture8::GLSampling& have = tex->m_glSampling;
  if (!have.known || have.minFilter != want.minFilter) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  if (!have.known || have.magFilter != want.magFilter)
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, want.magFilter);
  if (!have.known || have.wrapS != want.wrapS) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, want.wrapS);
  if (!have.known || have.wrapT != want.wrapT) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, want.wrapT);
  if (m_anisotropy && (!have.known || have.anisotropy != want.anisotropy))
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, want.anisotropy);
  have = want;

  if (g.Differs(GLStateShadow::TEX_ENV_MODE, GL_COMBINE)) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  float factor[4];
  ColourToFloats(d.m_rs[D3DRS_TEXTUREFACTOR], factor);
  if (g.Differs(GLStateShadow::TEX_ENV_COLOR, factor, 4)) glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
  SetCombiner(g, false, t[D3DTSS_COLOROP], t[D3DTSS_COLORARG1], t[D3DTSS_COLORARG2]);
  SetCombiner(g, true, t[D3DTSS_ALPHAOP], t[D3DTSS_ALPHAARG1], t[D3DTSS_ALPHAARG2]);

  if (t[D3DTSS_TEXTURETRANSFORMFLAGS] != D3DTTFF_DISABLE) {
    g.LoadMatrix(GLStateShadow::TEXTURE_MATRIX, d.m_texture0.m);
  } else {
    // The texture matrix stays in force in GL, so switching the transform off means loading the
    // identity over the last one.
    float identity[16];
    D3DXMatrixIdentity(identity);
    g.LoadMatrix(GLStateShadow::TEXTURE_MATRIX, identity);
  }

  GLint gen = 0;
  // The high half of this state selects generated coordinates and the low half a coordinate set,
  // so the low half is masked away.
  switch (t[D3DTSS_TEXCOORDINDEX] & 0xFFFF0000u) {
    case D3DTSS_TCI_CAMERASPACENORMAL: gen = GL_NORMAL_MAP; break;
    case D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR: gen = GL_REFLECTION_MAP; break;
    default: break;
  }
  // The mode is sent only when something is generated; otherwise the three switches below are
  // enough. Both maps produce three components, so r is generated too and a texture matrix can mix
  // it in.
  if (gen && g.Differs(GLStateShadow::TEX_GEN_MODE, gen)) {
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, gen);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, gen);
    glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, gen);
  }
  g.Set(GLStateShadow::CAP_TEXTURE_GEN_S, gen != 0);
  g.Set(GLStateShadow::CAP_TEXTURE_GEN_T, gen != 0);
  g.Set(GLStateShadow::CAP_TEXTURE_GEN_R, gen != 0);
}

// Brings GL up to date with the device before a draw. It starts from the device's dirty bits and
// adds those implied by a change of vertex kind, target orientation, window size or texture name.
void DeviceGL::Apply() {
  IDirect3DDevice8& d = *m_dev;
  bool rhw = (d.m_fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
  int tw, th;
  float sx, sy;
  bool flip;
  TargetGeometry(&tw, &th, &sx, &sy, &flip);
  uint32_t dirty = d.m_dirty;
  // Going between transformed and ordinary vertices swaps the projection, viewport and scissor,
  // and lighting goes off or comes back.
  if (rhw != m_lastRhw) dirty |= IDirect3DDevice8::DIRTY_MATRICES | IDirect3DDevice8::DIRTY_LIGHTING;
  // Orientation affects the projection and also the winding ApplyRaster chooses, so both groups
  // are needed.
  if (flip != m_lastFlip) dirty |= IDirect3DDevice8::DIRTY_MATRICES | IDirect3DDevice8::DIRTY_RASTER;
  m_lastRhw = rhw;
  m_lastFlip = flip;
  // Drawing straight into the window: it can change size between frames
  // without telling the device. The offscreen back buffer keeps its size.
  if (!m_offscreen) dirty |= IDirect3DDevice8::DIRTY_MATRICES;
  if (dirty & IDirect3DDevice8::DIRTY_TARGET) ApplyTarget();
  if (dirty & IDirect3DDevice8::DIRTY_RASTER) ApplyRaster();
  // A bound texture may have new pixels (or a new GL name) since the last draw.
  if (!(dirty & IDirect3DDevice8::DIRTY_TEXTURE) && d.m_textures[0] &&
      d.m_textures[0]->GetGLTexture() != m_boundTexture)
    dirty |= IDirect3DDevice8::DIRTY_TEXTURE;
  // The texture group may change the matrix mode; transforms come last.
  if (dirty & IDirect3DDevice8::DIRTY_TEXTURE) ApplyTexture();
  ApplyTransformsAndLighting(dirty);
  // The bits added above were only in the local copy, so clearing the device's own is enough.
  d.m_dirty = 0;
}

// Draws `vertices` vertices laid out by the device's vertex format. `data` points at the first
// vertex drawn, while `startVertex` counts from the start of `vb`. With no buffer object the
// vertices are read from `data` directly.
void DeviceGL::Draw(D3DPRIMITIVETYPE type, uint32_t vertices, const uint8_t* data, uint32_t stride,
                    IDirect3DVertexBuffer8* vb, uint32_t startVertex) {
  GLStateShadow& g = m_shadow;
  Apply();
  uint32_t fvf = m_dev->m_fvf;
  // Offsets of the parts within a vertex.
  uint32_t off = (fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW ? 16 : 12;
  // Follows the part order D3DFvfStride adds up. XYZ with normal, diffuse and one texture set has
  // its normal at 12, colour at 24 and coordinates at 28, in a stride of 36.
  uint32_t normalOff = 0, diffuseOff = 0, texOff = 0;
  if (fvf & D3DFVF_NORMAL) { normalOff = off; off += 12; }
  if (fvf & D3DFVF_PSIZE) off += 4;
  if (fvf & D3DFVF_DIFFUSE) { diffuseOff = off; off += 4; }
  if (fvf & D3DFVF_SPECULAR) off += 4;
  bool hasTex = (fvf & D3DFVF_TEXCOUNT_MASK) != 0;
  texOff = off;

  // From a buffer object the pointers are offsets into it: they point at its
  // start and the draw begins at its first vertex, so runs drawn out of one
  // buffer share their pointers.
  bool convertColours = (fvf & D3DFVF_DIFFUSE) && !m_bgraColours;
  // The range is given in bytes and covers just the vertices of this draw. A name of 0 makes the
  // code below use client memory.
  unsigned buffer = vb ? vb->SyncGL(startVertex * stride, (startVertex + vertices) * stride) : 0;
  if (g.Differs(GLStateShadow::ARRAY_BUFFER, buffer)) glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const uint8_t* base = data;
  GLint first = 0;
  // With stride 32, a draw from vertex 10 uses offset 0 and first = 10, so the next run can keep
  // the pointers. Converted colours are an array starting at this draw's first vertex, so there
  // the offset is 320 and first stays 0.
  if (buffer && !convertColours) {
    base = nullptr;
    first = GLint(startVertex);
  } else if (buffer) {
    base = reinterpret_cast<const uint8_t*>(uintptr_t(startVertex) * stride);
  }

  // The pointers stay as they were while the buffer, place and layout do.
  uint64_t address = reinterpret_cast<uintptr_t>(base);
  // The buffer name is part of the key because equal offsets in two buffers mean different
  // vertices. The address is split into halves to keep all 64 bits.
  const uint32_t arrays[5] = {buffer, uint32_t(address), uint32_t(address >> 32), stride, fvf};
  float where[5];  // compared as bytes
  std::memcpy(where, arrays, sizeof where);
  // Converted colours are rebuilt in m_scratch for each draw, so the pointers may never be taken
  // as unchanged.
  if (convertColours) g.Forget(GLStateShadow::VERTEX_ARRAYS);
  if (!g.Differs(GLStateShadow::VERTEX_ARRAYS, where, 5)) {
    // The pointers can be reused, but the current normal, colour and coordinate cannot: m_shadow
    // does not track them, so missing parts are given again on each draw.
    if (!(fvf & D3DFVF_NORMAL)) glNormal3f(0.0f, 0.0f, 0.0f);
    if (!(fvf & D3DFVF_DIFFUSE)) glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (!hasTex) glMultiTexCoord4f(GL_TEXTURE0, 0.0f, 0.0f, 0.0f, 1.0f);
    glDrawArrays(PrimitiveMode(type), first, GLsizei(vertices));
    return;
  }

  // GL ties a pointer to the array buffer bound at this moment, so the binding above has to come
  // first. Three floats are read even for XYZRHW; the stride steps over the fourth.
  glVertexPointer(3, GL_FLOAT, GLsizei(stride), base);
  if (fvf & D3DFVF_NORMAL) {
    g.Set(GLStateShadow::ARRAY_NORMAL, true);
    glNormalPointer(GL_FLOAT, GLsizei(stride), base + normalOff);
  } else {
    // Direct3D lights a vertex without a normal as facing nowhere.
    g.Set(GLStateShadow::ARRAY_NORMAL, false);
    glNormal3f(0.0f, 0.0f, 0.0f);
  }
  if (fvf & D3DFVF_DIFFUSE) {
    g.Set(GLStateShadow::ARRAY_COLOR, true);
    if (m_bgraColours) {
      glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, GLsizei(stride), base + diffuseOff);
    } else {
      // Without BGRA array support, the stored blue, green, red, alpha bytes are reordered into
      // red, green, blue, alpha. Resizing may move the storage, so the pointer is taken
      // afterwards.
      m_scratch.resize(size_t(vertices) * 4);
      for (uint32_t i = 0; i < vertices; ++i) {
        const uint8_t* c = data + size_t(i) * stride + diffuseOff;
        uint8_t* o = &m_scratch[size_t(i) * 4];
        o[0] = c[2];
        o[1] = c[1];
        o[2] = c[0];
        o[3] = c[3];
      }
      // With a buffer bound, GL would take the scratch address as an offset into it. The old
      // binding is put back at once, both for the texture pointer below and to keep m_shadow true.
      glBindBuffer(GL_ARRAY_BUFFER, 0);
      glColorPointer(4, GL_UNSIGNED_BYTE, 0, m_scratch.data());
      glBindBuffer(GL_ARRAY_BUFFER, buffer);
    }
  } else {
    // No colour in the vertex: opaque white, as Direct3D takes it.
    g.Set(GLStateShadow::ARRAY_COLOR, false);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  }
  if (hasTex) {
    g.Set(GLStateShadow::ARRAY_TEXCOORD, true);
    // Only the first texture set is used, as two floats; further sets are stepped over by the
    // stride.
    glTexCoordPointer(2, GL_FLOAT, GLsizei(stride), base + texOff);
  } else {
    g.Set(GLStateShadow::ARRAY_TEXCOORD, false);
    glMultiTexCoord4f(GL_TEXTURE0, 0.0f, 0.0f, 0.0f, 1.0f);
  }
  glDrawArrays(PrimitiveMode(type), first, GLsizei(vertices));
}

// Clears the chosen buffers inside the D3D viewport. It does not go through Apply, so it handles
// the target itself and leaves the other dirty bits for the next draw.
void DeviceGL::Clear(uint32_t flags, D3DCOLOR color, float z) {
  IDirect3DDevice8& d = *m_dev;
  // A target set since the last draw is not bound yet, and the clear would hit the previous one.
  if (d.m_dirty & IDirect3DDevice8::DIRTY_TARGET) {
    ApplyTarget();
    d.m_dirty &= ~uint32_t(IDirect3DDevice8::DIRTY_TARGET);
  }
  GLbitfield bits = 0;
  if (flags & D3DCLEAR_TARGET) {
    float c[4];
    ColourToFloats(color, c);
    glClearColor(c[0], c[1], c[2], c[3]);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (flags & D3DCLEAR_ZBUFFER) {
    glClearDepth(z);
    // A clear writes depth whatever the depth-write state says.
    if (m_shadow.Differs(GLStateShadow::DEPTH_MASK, 1)) glDepthMask(GL_TRUE);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (flags & D3DCLEAR_STENCIL) bits |= GL_STENCIL_BUFFER_BIT;
  // Only the viewport is cleared.
  SetScissorToViewport(true);
  glClear(bits);
  // The write mask is put back here, because the raster group may not be dirty and the next draw
  // would then keep writing depth.
  if (m_shadow.Differs(GLStateShadow::DEPTH_MASK, d.m_rs[D3DRS_ZWRITEENABLE] ? 1 : 0))
    glDepthMask(d.m_rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
  d.m_dirty |= IDirect3DDevice8::DIRTY_MATRICES;  // puts the scissor back as the draws need it
}

// Copies a rectangle of the back buffer into `rgba` as w * h pixels of four bytes, top row first.
// The caller provides the space. A rectangle wholly outside the offscreen buffer still succeeds,
// giving zeros.
bool DeviceGL::Read(int x, int y, int w, int h, uint8_t* rgba) {
  MakeCurrent();
  ReadFramebufferGuard guard(m_offscreen);
  // With a pack buffer bound, glReadPixels would take the pointer as an offset into that buffer.
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::memset(rgba, 0, size_t(w) * h * 4);
  if (m_offscreen) {
    // The back buffer's own pixels; rows outside it stay zero.
    int x0 = std::max(x, 0), x1 = std::min(x + w, m_offWidth);
    int y0 = std::max(y, 0), y1 = std::min(y + h, m_offHeight);
    if (x0 >= x1 || y0 >= y1) return true;
    std::vector<uint8_t> rows(size_t(x1 - x0) * (y1 - y0) * 4);
    // GL's first row is the bottom one: rows 0 to 10 of a buffer 480 high are read starting at GL
    // row 470.
    glReadPixels(x0, m_offHeight - y1, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // Turns the rows over while copying: for rows 0 to 10, row 0 comes from index 9. Subtracting x
    // and y places the clipped part where it belongs in the caller's rectangle.
    for (int by = y0; by < y1; ++by)
      std::memcpy(rgba + (size_t(by - y) * w + (x0 - x)) * 4, &rows[size_t(y1 - 1 - by) * (x1 - x0) * 4],
                  size_t(x1 - x0) * 4);
    return true;
  }
  // Straight into the window: the nearest drawable pixel of each back-buffer pixel.
  D3DSURFACE_DESC d;
  m_dev->m_backBuffer->GetDesc(&d);
  int dw, dh;
  WindowSize(&dw, &dh);
  float sx = d.Width ? float(dw) / float(d.Width) : 1.0f, sy = d.Height ? float(dh) / float(d.Height) : 1.0f;
  std::vector<uint8_t> full(size_t(dw) * dh * 4);
  glReadPixels(0, 0, dw, dh, GL_RGBA, GL_UNSIGNED_BYTE, full.data());
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      // Samples at pixel centres: in a window twice the size, back-buffer column 0 reads drawable
      // column int(0.5 * 2) = 1.
      int bx = int((x + col + 0.5f) * sx), by = int((y + row + 0.5f) * sy);
      if (bx < 0 || by < 0 || bx >= dw || by >= dh) continue;
      std::memcpy(rgba + (size_t(row) * w + col) * 4, &full[(size_t(dh - 1 - by) * dw + bx) * 4], 4);
    }
  }
  return true;
}

// Only reserves a name; AllocateBuffer has to give it storage before UploadBuffer can fill it.
unsigned DeviceGL::NewBuffer() {
  GLuint name = 0;
  glGenBuffers(1, &name);
  return name;
}

// Gives the buffer new storage with undefined contents, so whatever will be drawn must be uploaded
// afterwards. Binding here does not disturb vertex pointers already set, since GL keeps the buffer
// with each pointer.
void DeviceGL::AllocateBuffer(unsigned name, uint32_t size, bool dynamic) {
  if (m_shadow.Differs(GLStateShadow::ARRAY_BUFFER, name)) glBindBuffer(GL_ARRAY_BUFFER, name);
  glBufferData(GL_ARRAY_BUFFER, size, nullptr, dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
}

// `data` is the start of the whole buffer's copy, not of the changed part: the same offset applies
// to both sides. Offset plus length must stay within the size given to AllocateBuffer, or GL
// refuses the upload.
void DeviceGL::UploadBuffer(unsigned name, const uint8_t* data, uint32_t offset, uint32_t length) {
  if (m_shadow.Differs(GLStateShadow::ARRAY_BUFFER, name)) glBindBuffer(GL_ARRAY_BUFFER, name);
  glBufferSubData(GL_ARRAY_BUFFER, offset, length, data + offset);
}

void DeviceGL::DeleteBuffer(unsigned name) {
  GLuint n = name;
  glDeleteBuffers(1, &n);
  // GL unbinds a deleted buffer, and its name may come back for another.
  m_shadow.Forget(GLStateShadow::ARRAY_BUFFER);
  m_shadow.Forget(GLStateShadow::VERTEX_ARRAYS);
}
