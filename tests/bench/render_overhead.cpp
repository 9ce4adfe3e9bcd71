// What our Direct3D-like layer costs over plain GL, frame by frame, each
// frame drawn through the engine and device and then with the same GL calls
// made by hand, in the same run: an empty frame; 10,000 lit triangles in one
// draw; 1,000 small lit draws, each with its own colour and place; 1,000
// sprites alternating two textures. Both sides draw into an offscreen 800 x 600
// buffer and present it by the same blit into the window and swap. Needs a
// display (scripts/with-display). Prints the layer's time over plain GL's,
// wall-clock and the drawing thread's CPU time (which leaves out llvmpipe's
// rasteriser threads, and so the noise of a busy machine).
#include <benchmark/benchmark.h>

// One World, made on first use by W(), holds the window and two copies of the same scene: buffers
// and textures made through the device, and raw GL names filled from the same arrays. A layer
// benchmark resets the device's view of GL, then runs BeginFrame, state, draw and EndFrame each
// turn; its partner runs PlainBegin, state, draw and PlainPresent. The two sides share one GL
// context, so neither may rely on state the other left. RatioReporter stores each time by
// benchmark name, and main joins the names in pairs to print ratios. The macro must precede the GL
// headers, which declare the buffer and framebuffer functions only when it is set.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchWindow.h"
#include "engine/render/DX8Engine.h"
#include "engine/render/DX8State.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/Texture.h"
#include "platform/PlatformWindow.h"

namespace {

// MakeTriangles lays these out 100 to a row, so 10,000 fills exactly 100 rows; more would run past
// the top of the grid.
const int kTriangles = 10000;
// Fills the 40 by 25 grid of SmallPlace.
const int kSmallDraws = 1000;
const int kSmallTriangles = 8;  // one small lit shape
const int kSprites = 1000;

// Six packed floats, 24 bytes, position first and normal at byte 12. D3DFVF_XYZ | D3DFVF_NORMAL
// and the plain side's pointer offsets both depend on this order.
struct Vertex {
  float x, y, z, nx, ny, nz;
};

// The layer's sprite vertex: screen position, rhw, colour, texture place.
struct SpriteVertex {
  // The plain side reads this struct by fixed offsets: colour at byte 16, u at byte 20, 28 bytes
  // in all. Moving a field means changing the pointer calls in PlainSprites.
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};

// A grid of small triangles over the view, facing the camera.
std::vector<Vertex> MakeTriangles() {
  std::vector<Vertex> v;
  v.reserve(kTriangles * 3);
  for (int i = 0; i < kTriangles; ++i) {
    // Column i % 100 and row i / 100: triangle 250 is column 50, row 2, at x = 0 and y = -1.44.
    // Columns are 0.04 apart and rows 0.03, the same as the triangle's two legs, so neighbours
    // touch but don't overlap.
    float x = -2.0f + 4.0f * float(i % 100) / 100.0f, y = -1.5f + 3.0f * float(i / 100) / 100.0f;
    // Tilts the normal sideways by -0.3 to 0.3, so the lighting varies from one triangle to the
    // next.
    float n = 0.3f * std::sin(float(i));
    v.push_back({x, y, 0, n, 0, -1});
    v.push_back({x, y + 0.03f, 0, n, 0, -1});
    v.push_back({x + 0.04f, y, 0, n, 0, -1});
  }
  return v;
}

// A small fan of eight triangles with normals tilted outwards, like a gem.
std::vector<Vertex> MakeSmallShape() {
  std::vector<Vertex> v;
  for (int i = 0; i < kSmallTriangles; ++i) {
    // Each triangle spans 45 degrees: i = 1 runs from 45 to 90, and the last one closes the circle
    // at 360.
    float a0 = 6.2831853f * i / kSmallTriangles, a1 = 6.2831853f * (i + 1) / kSmallTriangles;
    v.push_back({0, 0, 0, 0, 0, -1});
    // The a1 corner comes before a0, which gives the same winding as the grid triangles.
    // Neighbours compute the same normal at a shared rim corner, so the shading runs on smoothly
    // between them.
    v.push_back({0.05f * std::cos(a1), 0.05f * std::sin(a1), 0, 0.5f * std::cos(a1), 0.5f * std::sin(a1), -0.8f});
    v.push_back({0.05f * std::cos(a0), 0.05f * std::sin(a0), 0, 0.5f * std::cos(a0), 0.5f * std::sin(a0), -0.8f});
  }
  return v;
}

// Where small draw i goes and its colour.
void SmallPlace(int i, float* x, float* y) {
  *x = -2.0f + 4.0f * float(i % 40) / 40.0f;
  *y = -1.4f + 2.8f * float(i / 40) / 25.0f;
}
// Each channel runs from 0.3 to 1.0: draw 10 gives 0.65, 0.3, 0.65. Consecutive draws always
// differ in colour, so each needs a real material change, and the sequence repeats only after 7 *
// 5 * 3 = 105 draws.
void SmallColour(int i, float rgba[4]) {
  rgba[0] = 0.3f + 0.7f * float(i % 7) / 6.0f;
  rgba[1] = 0.3f + 0.7f * float(i % 5) / 4.0f;
  rgba[2] = 0.3f + 0.7f * float(i % 3) / 2.0f;
  rgba[3] = 1.0f;
}

// A 16 x 16 picture in one colour with a lighter border.
std::vector<uint8_t> SpritePicture(uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> p(16 * 16 * 4);
  for (int i = 0; i < 16 * 16; ++i) {
    // i % 16 is the column and i / 16 the row, so this marks a border one pixel wide.
    bool edge = i % 16 == 0 || i % 16 == 15 || i / 16 == 0 || i / 16 == 15;
    p[i * 4] = edge ? 255 : r;
    p[i * 4 + 1] = edge ? 255 : g;
    p[i * 4 + 2] = edge ? 255 : b;
    p[i * 4 + 3] = 255;
  }
  return p;
}

// Forty to a row: the last sprite, 999, is column 39, row 24, at 780, 528. At 16 x 16 it ends at
// 796, 544, so all sprites lie inside 800 x 600 with gaps between them.
void SpritePlace(int i, float* x, float* y) {
  *x = float((i % 40) * 20);
  *y = float((i / 40) * 22);
}

// The plain-GL side's own offscreen buffer, presented as the device does it.
struct PlainTarget {
  GLuint fb = 0, colour = 0, depth = 0;
  // Needs a current GL context. Returns false when the driver won't accept the combination, and
  // leaves the window's framebuffer bound either way; PlainBegin binds this one for drawing.
  bool Make() {
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, 800, 600);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 800, 600);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &fb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    // Depth and stencil share one packed renderbuffer, so the combined attachment point takes it.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
  }
};

struct World : bench::BenchWindow {
  IDirect3DVertexBuffer8* vb = nullptr;
  IDirect3DVertexBuffer8* smallVb = nullptr;
  Texture* spriteTex[2] = {};
  unsigned glBuffer = 0, glSmall = 0, glSprites = 0;
  unsigned glTex[2] = {};
  PlainTarget target;
  std::vector<Vertex> tris, shape;
  std::vector<SpriteVertex> spriteVerts;
  // Stays false if the window didn't open or the plain framebuffer is incomplete; each benchmark
  // checks it before touching anything else.
  bool ok = false;

  World() {
    // Everything below needs the GL context and device that Open sets up. On failure the buffer
    // pointers stay null, which main checks for.
    if (!Open("render benchmark")) return;
    tris = MakeTriangles();
    shape = MakeSmallShape();
    vb = LayerBuffer(tris);
    smallVb = LayerBuffer(shape);
    glBuffer = PlainBuffer(tris);
    glSmall = PlainBuffer(shape);
    const uint8_t colours[2][3] = {{200, 60, 60}, {60, 90, 220}};
    for (int t = 0; t < 2; ++t) {
      std::vector<uint8_t> pic = SpritePicture(colours[t][0], colours[t][1], colours[t][2]);
      spriteTex[t] = engine->CreateTexture(pic.data(), 16, 16, 4, 0, 0);
      glGenTextures(1, &glTex[t]);
      glBindTexture(GL_TEXTURE_2D, glTex[t]);
      // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps; without this
      // line the texture would be incomplete and not sampled.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, pic.data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenBuffers(1, &glSprites);
    glBindBuffer(GL_ARRAY_BUFFER, glSprites);
    // 301,056 bytes hold 1,792 sprites of six 28-byte vertices; kSprites must not exceed that, or
    // the upload in PlainSprites would overrun the buffer.
    glBufferData(GL_ARRAY_BUFFER, 301056, nullptr, GL_STREAM_DRAW);  // as large as the layer's
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Room for every sprite up front, so filling the array inside the timed loop never
    // reallocates.
    spriteVerts.reserve(kSprites * 6);
    ok = target.Make();
    // The raw GL calls above changed bindings without the device knowing, so it must drop what it
    // remembers before the first layer frame.
    g_dx8.dev->ForgetGLState();
  }

  // The caller owns the returned buffer; main releases both of them.
  IDirect3DVertexBuffer8* LayerBuffer(const std::vector<Vertex>& v) {
    IDirect3DVertexBuffer8* b = nullptr;
    uint32_t bytes = uint32_t(v.size() * sizeof(Vertex));
    g_dx8.dev->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, D3DFVF_XYZ | D3DFVF_NORMAL, D3DPOOL_MANAGED, &b);
    uint8_t* p = nullptr;
    // Offset 0 and size 0 lock the whole buffer.
    b->Lock(0, 0, &p, 0);
    std::memcpy(p, v.data(), bytes);
    b->Unlock();
    return b;
  }
  static unsigned PlainBuffer(const std::vector<Vertex>& v) {
    unsigned name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(GL_ARRAY_BUFFER, name);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(Vertex)), v.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return name;
  }
};

World& W() {
  static World w;
  return w;
}

// --- The layer ---------------------------------------------------------------

// The plain side left GL as it liked: the layer starts each run from nothing known.
void StartLayerRun() { g_dx8.dev->ForgetGLState(); }

// Runs in every frame, inside the timing, as PlainGLState does on the other side.
void LitState() {
  W().engine->SetRenderMode(ES_CULL_NONE);
  IDirect3DDevice8* dev = g_dx8.dev;
  dev->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL);
}

void DrawThroughLayer() {
  MatrixStack::LoadIdentity();
  MatrixStack::Translate(0, 0, -6);
  MatrixStack::ApplyModelview();
  IDirect3DDevice8* dev = g_dx8.dev;
  dev->SetStreamSource(0, W().vb, sizeof(Vertex));
  dev->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL);
  // The device counts primitives where glDrawArrays counts vertices: 10,000 here is 30,000 there.
  dev->DrawPrimitive(D3DPT_TRIANGLELIST, 0, kTriangles);
}

void SmallDrawsThroughLayer() {
  IDirect3DDevice8* dev = g_dx8.dev;
  // Source and format are set once before the loop, as the plain side sets its pointers once; each
  // turn then changes only colour and place.
  dev->SetStreamSource(0, W().smallVb, sizeof(Vertex));
  dev->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL);
  const float ambient[4] = {0.2f, 0.2f, 0.2f, 1};
  for (int i = 0; i < kSmallDraws; ++i) {
    float x, y, colour[4];
    SmallPlace(i, &x, &y);
    SmallColour(i, colour);
    // This call takes both colours together, so the unchanged ambient goes along 1,000 times,
    // while the plain side sets it once before its loop.
    W().engine->SetMaterialColors(ambient, colour);
    // Starting from identity each time keeps the offsets from adding up over the draws.
    MatrixStack::LoadIdentity();
    MatrixStack::Translate(x, y, -6);
    MatrixStack::ApplyModelview();
    dev->DrawPrimitive(D3DPT_TRIANGLELIST, 0, kSmallTriangles);
  }
}

void SpritesThroughLayer() {
  Engine* e = W().engine;
  e->BeginSprites(0);
  for (int i = 0; i < kSprites; ++i) {
    float x, y;
    SpritePlace(i, &x, &y);
    // Even sprites take the first picture and odd ones the second, so no two in a row share a
    // texture.
    W().spriteTex[i & 1]->Bind();
    e->DrawSprite(x, y, 16, 16, 0, 0, 1, 1);
  }
  e->FlushSprites(0);
}

// --- Plain GL ----------------------------------------------------------------

void PlainBegin() {
  glBindFramebuffer(GL_FRAMEBUFFER, W().target.fb);
  // Scissor and depth mask both limit glClear; left over from an earlier draw, they could leave
  // old depth values in place. Colour isn't cleared, so the last frame's pixels stay underneath.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearDepth(1.0);
  glClear(GL_DEPTH_BUFFER_BIT);
}

// As the device presents: black bars cleared, the buffer blitted, swapped.
void PlainPresent() {
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(W().window->sdl, &dw, &dh);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, W().target.fb);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  // The clear obeys the colour mask, so all channels are opened first.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Copies without scaling to the middle of the window: a 1024 x 768 drawable puts the picture at
  // 112, 84 to 912, 684.
  glBlitFramebuffer(0, 0, 800, 600, (dw - 800) / 2, (dh - 600) / 2, (dw - 800) / 2 + 800, (dh - 600) / 2 + 600,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  SDL_GL_SwapWindow(W().window->sdl);
  glBindFramebuffer(GL_FRAMEBUFFER, W().target.fb);
}

// The same lit state as the layer makes it, in plain fixed-function GL.
void PlainGLState() {
  glViewport(0, 0, 800, 600);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // At distance 6 this shows about 2.84 to each side and 1.89 up and down, so the grid, within 2
  // and 1.5, fits in view.
  glFrustum(-0.0473, 0.0473, -0.0315, 0.0315, 0.1, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const float pos[4] = {-0.43f, 0.43f, 0.77f, 0};
  // GL transforms the light position by the current modelview matrix, so this must follow the
  // glLoadIdentity above. The zero w makes it a direction, not a point.
  glLightfv(GL_LIGHT0, GL_POSITION, pos);
  const float white[4] = {1, 1, 1, 1}, grey[4] = {0.5f, 0.5f, 0.5f, 1};
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT0, GL_SPECULAR, grey);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, grey);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 7);
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_ALPHA_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Vertex has no colour or texture place, so these arrays must be off, or the draw would read
  // through old pointers.
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
}

void PlainGLDraw() {
  // Acts on the modelview matrix only because PlainGLState left that mode selected.
  glLoadIdentity();
  glTranslatef(0, 0, -6);
  glBindBuffer(GL_ARRAY_BUFFER, W().glBuffer);
  glVertexPointer(3, GL_FLOAT, sizeof(Vertex), nullptr);
  // With a buffer bound the pointer is a byte offset: 12 skips the three position floats.
  glNormalPointer(GL_FLOAT, sizeof(Vertex), reinterpret_cast<void*>(12));
  glDrawArrays(GL_TRIANGLES, 0, kTriangles * 3);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void PlainSmallDraws() {
  // The pointer calls below capture the buffer bound at that moment, so it must be bound first.
  glBindBuffer(GL_ARRAY_BUFFER, W().glSmall);
  glVertexPointer(3, GL_FLOAT, sizeof(Vertex), nullptr);
  glNormalPointer(GL_FLOAT, sizeof(Vertex), reinterpret_cast<void*>(12));
  const float ambient[4] = {0.2f, 0.2f, 0.2f, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  for (int i = 0; i < kSmallDraws; ++i) {
    float x, y, colour[4];
    SmallPlace(i, &x, &y);
    SmallColour(i, colour);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, colour);
    glLoadIdentity();
    glTranslatef(x, y, -6);
    glDrawArrays(GL_TRIANGLES, 0, kSmallTriangles * 3);
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void PlainSprites() {
  World& w = W();
  glViewport(0, 0, 800, 600);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Top is 0 and bottom 600, so y grows downwards, as SpritePlace counts it.
  glOrtho(0, 800, 600, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 1 / 255.0f);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  w.spriteVerts.clear();
  for (int i = 0; i < kSprites; ++i) {
    float x, y;
    SpritePlace(i, &x, &y);
    // Sprite 41 is column 1, row 1, at 20, 22, so its square runs from 19.5 to 35.5 across and
    // 21.5 to 37.5 down.
    float l = x - 0.5f, t = y - 0.5f, r = l + 16, b = t + 16;
    // Two triangles sharing the diagonal from top left to bottom right. White vertices leave the
    // texture's colours unchanged under GL_MODULATE.
    const SpriteVertex q[6] = {{l, t, 1, 1, 0xFFFFFFFFu, 0, 0}, {r, b, 1, 1, 0xFFFFFFFFu, 1, 1},
                               {r, t, 1, 1, 0xFFFFFFFFu, 1, 0}, {l, t, 1, 1, 0xFFFFFFFFu, 0, 0},
                               {l, b, 1, 1, 0xFFFFFFFFu, 0, 1}, {r, b, 1, 1, 0xFFFFFFFFu, 1, 1}};
    w.spriteVerts.insert(w.spriteVerts.end(), q, q + 6);
  }
  glBindBuffer(GL_ARRAY_BUFFER, w.glSprites);
  // Asking for new storage each frame lets the driver hand out fresh memory instead of waiting for
  // draws that still read the old contents.
  glBufferData(GL_ARRAY_BUFFER, 301056, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(w.spriteVerts.size() * sizeof(SpriteVertex)),
                  w.spriteVerts.data());
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  // Takes only x and y; the stride steps over z and rhw.
  glVertexPointer(2, GL_FLOAT, sizeof(SpriteVertex), nullptr);
  // The colour is a 32-bit ARGB value, which lies in memory as blue, green, red, alpha on a
  // little-endian machine; GL_BGRA reads it in that order.
  glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(SpriteVertex), reinterpret_cast<void*>(16));
  glTexCoordPointer(2, GL_FLOAT, sizeof(SpriteVertex), reinterpret_cast<void*>(20));
  for (int i = 0; i < kSprites; ++i) {
    glBindTexture(GL_TEXTURE_2D, w.glTex[i & 1]);
    // Sprite i owns vertices i * 6 to i * 6 + 5. The texture changes every time, so each sprite
    // needs its own draw.
    glDrawArrays(GL_TRIANGLES, i * 6, 6);
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_ALPHA_TEST);
}

// --- The pairs ---------------------------------------------------------------

void BM_EmptyFrame_Layer(benchmark::State& state) {
  // This first W() call may open the window and build the scene; it stands before the loop so that
  // isn't timed.
  if (!W().ok) return state.SkipWithError("no display");
  StartLayerRun();
  for (auto _ : state) {
    if (W().engine->BeginFrame()) W().engine->EndFrame();
  }
}

void BM_EmptyFrame_PlainGL(benchmark::State& state) {
  if (!W().ok) return state.SkipWithError("no display");
  for (auto _ : state) {
    PlainBegin();
    PlainPresent();
  }
}

void BM_LitTriangles_Layer(benchmark::State& state) {
  if (!W().ok) return state.SkipWithError("no display");
  StartLayerRun();
  for (auto _ : state) {
    // EndFrame belongs only to a BeginFrame that succeeded, so a refused frame is skipped whole,
    // though it still counts as an iteration.
    if (!W().engine->BeginFrame()) continue;
    LitState();
    DrawThroughLayer();
    W().engine->EndFrame();
  }
  state.SetItemsProcessed(state.iterations() * kTriangles);
}

void BM_LitTriangles_PlainGL(benchmark::State& state) {
  if (!W().ok) return state.SkipWithError("no display");
  for (auto _ : state) {
    PlainBegin();
    PlainGLState();
    PlainGLDraw();
    PlainPresent();
  }
  state.SetItemsProcessed(state.iterations() * kTriangles);
}

void BM_SmallLitDraws_Layer(benchmark::State& state) {
  if (!W().ok) return state.SkipWithError("no display");
  StartLayerRun();
  for (auto _ : state) {
    if (!W().engine->BeginFrame()) continue;
    LitState();
    SmallDrawsThroughLayer();
    W().engine->EndFrame();
  }
  // Items here are draws, not triangles, so the rate reads as draws per second.
  state.SetItemsProcessed(state.iterations() * kSmallDraws);
}

void BM_SmallLitDraws_PlainGL(benchmark::State& state) {
  if (!W().ok) return state.SkipWithError("no display");
  for (auto _ : state) {
    PlainBegin();
    PlainGLState();
    PlainSmallDraws();
    PlainPresent();
  }
  state.SetItemsProcessed(state.iterations() * kSmallDraws);
}

void BM_Sprites_Layer(benchmark::State& state) {
  if (!W().ok) return state.SkipWithError("no display");
  StartLayerRun();
  for (auto _ : state) {
    if (!W().engine->BeginFrame()) continue;
    // White, to match the vertex colour the plain side writes.
    W().engine->SetColor4f(1, 1, 1, 1);
    SpritesThroughLayer();
    W().engine->EndFrame();
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
}

void BM_Sprites_PlainGL(benchmark::State& state) {
  if (!W().ok) return state.SkipWithError("no display");
  for (auto _ : state) {
    PlainBegin();
    // Sets all the state it needs itself, so PlainGLState isn't called here.
    PlainSprites();
    PlainPresent();
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
}

// Layer first, then plain GL, so each pair runs back to back.
BENCHMARK(BM_EmptyFrame_Layer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyFrame_PlainGL)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LitTriangles_Layer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LitTriangles_PlainGL)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmallLitDraws_Layer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmallLitDraws_PlainGL)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sprites_Layer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sprites_PlainGL)->Unit(benchmark::kMicrosecond);

// Collects the times so the overhead can be printed as a ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred && r.iterations > 0) {
        // Time per iteration in the benchmark's own unit. Both halves of a pair must be registered
        // with the same unit for the ratio to mean anything. A repeated name keeps its last run.
        times[r.benchmark_name()] = r.GetAdjustedRealTime();
        cpu[r.benchmark_name()] = r.GetAdjustedCPUTime();
      }
    // The base class still prints the usual table.
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
  std::map<std::string, double> cpu;  // the drawing thread's own time
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Names must match the registered ones exactly. Options such as UseRealTime or Iterations add a
  // suffix to the reported name, and the pair would then drop out of the printout.
  for (const char* pair : {"BM_EmptyFrame", "BM_LitTriangles", "BM_SmallLitDraws", "BM_Sprites"}) {
    std::string layer = std::string(pair) + "_Layer", plain = std::string(pair) + "_PlainGL";
    // Checks with count before indexing, since operator[] would insert a zero. A pair with a half
    // filtered out or failed prints nothing. 150 against 120 microseconds prints 1.25.
    if (reporter.times.count(layer) && reporter.times.count(plain) && reporter.times[plain] > 0)
      std::printf("%s: layer / plain GL = %.2f (drawing thread's CPU time %.2f)\n", pair,
                  reporter.times[layer] / reporter.times[plain], reporter.cpu[layer] / reporter.cpu[plain]);
  }
  // The buffers came from the engine's device, so they are released before the engine shuts down.
  if (W().engine) {
    if (W().vb) W().vb->Release();
    if (W().smallVb) W().smallVb->Release();
    W().engine->Shutdown();
  }
  return 0;
}
