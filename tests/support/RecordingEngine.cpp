/*
 * Stands in for the renderer by logging calls as a name, float arguments, an object address and a
 * text, which tests then query. Loaded or created meshes and textures sit in two lists: an owning
 * one that keeps them alive, and a live one that the delete calls shrink. Mesh bounds, vertices
 * and failures are set by path and must be given before the load they should affect. Render
 * targets and texture copies are handed out only while m_bRenderTargets is set.
 */
#include "RecordingEngine.h"

#include <algorithm>

#include "RecordingMesh.h"

namespace {
std::vector<float> V(const Vec3& v) { return {v.x, v.y, v.z}; }
// Takes a by value, so it can be extended without touching the caller's vector.
std::vector<float> Cat(std::vector<float> a, const std::vector<float>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
}  // namespace

RecordingEngine::RecordingEngine() {
  m_rayOrigin = Vec3{0, 0, 0};
  // A unit direction along z gives code that reads the ray a usable one before any test sets it.
  m_rayDir = Vec3{0, 0, 1};
  m_efCursor = Vec3{0, 0, 0};
  m_alignStep[0] = m_alignStep[1] = 0.0f;
  m_pEmitter3d = nullptr;
  m_pEmitter2d = nullptr;
  m_width = 800;
  m_height = 600;
  m_bWindowed = 1;
  m_bSwitchDisplayMode = 0;
  // Off at first, so CreateRenderTarget and CreateTextureFromPart return null until a test turns
  // it on.
  m_bRenderTargets = 0;
}

RecordingEngine::~RecordingEngine() {
  // Clears the global only if it still points here, so another engine installed meanwhile stays in
  // place.
  if (g_pEngine == this) g_pEngine = nullptr;
}

int RecordingEngine::Count(const std::string& op) const {
  return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const EngineCall& c) { return c.op == op; }));
}

// Returns copies, which stay valid as more calls are logged.
std::vector<EngineCall> RecordingEngine::Calls(const std::string& op) const {
  std::vector<EngineCall> out;
  for (const EngineCall& c : calls)
    if (c.op == op) out.push_back(c);
  return out;
}

// Searches backwards from just below index before; a negative value means the whole log and one
// past the end is clamped. With before = 3, entries 2, 1 and 0 are tried. The pointer refers into
// calls, so it may dangle once another call is recorded.
const EngineCall* RecordingEngine::LastBefore(const std::string& op, int before) const {
  int end = before < 0 ? static_cast<int>(calls.size()) : std::min(before, static_cast<int>(calls.size()));
  for (int i = end - 1; i >= 0; --i)
    if (calls[i].op == op) return &calls[i];
  return nullptr;
}

void RecordingEngine::Record(const std::string& op, std::vector<float> args, const void* object,
                             const std::string& text) {
  EngineCall c;
  c.op = op;
  c.args = std::move(args);
  // Only the address is kept and it is not followed, so null is fine.
  c.object = object;
  c.text = text;
  calls.push_back(std::move(c));
}

// Copies six floats, replacing earlier bounds for the path. Meshes already loaded keep theirs.
void RecordingEngine::SetMeshBounds(const std::string& path, const float bounds[6]) {
  m_bounds[path] = std::vector<float>(bounds, bounds + 6);
}

// The path stays listed after a failed load, so a retry fails too.
void RecordingEngine::FailMesh(const std::string& path) { m_failing.push_back(path); }

// The scale must equal the loaded one exactly. Looks only at live meshes and returns the first
// match, so a deleted mesh is not found.
RecordingMesh* RecordingEngine::MeshLoadedAs(const std::string& path, float scale) const {
  for (RecordingMesh* m : meshes)
    if (m->m_path == path && m->m_scale == scale) return m;
  return nullptr;
}

RecordingTexture* RecordingEngine::TextureLoadedAs(const std::string& path) const {
  for (RecordingTexture* t : textures)
    if (t->m_path == path) return t;
  return nullptr;
}

int RecordingEngine::Init(HWND, int width, int height, int, int) {
  // The size is logged but m_width and m_height keep their values.
  Record("Init", {float(width), float(height)});
  return 0;
}
int RecordingEngine::Shutdown() {
  Record("Shutdown", {});
  return 0;
}
int RecordingEngine::BeginFrame() {
  Record("BeginFrame", {});
  // Non-zero lets frame code go on to draw, unlike NullEngine's 0.
  return 1;
}
void RecordingEngine::EndFrame() { Record("EndFrame", {}); }
void RecordingEngine::EndScene() { Record("EndScene", {}); }
void RecordingEngine::SetPerspective(int x, int y, int w, int h) {
  Record("SetPerspective", {float(x), float(y), float(w), float(h)});
}
void RecordingEngine::Resize(int w, int h) { Record("Resize", {float(w), float(h)}); }
void RecordingEngine::SetViewport(int x, int y, int w, int h) {
  Record("SetViewport", {float(x), float(y), float(w), float(h)});
}
void RecordingEngine::SetRenderMode(int mode) { Record("SetRenderMode", {float(mode)}); }
void RecordingEngine::SetState(int state, int on) { Record("SetState", {float(state), float(on)}); }
void RecordingEngine::SetColor(int which, float r, float g, float b, float a) {
  Record("SetColor", {float(which), r, g, b, a});
}
void RecordingEngine::SetColorARGB(uint32_t argb) { Record("SetColorARGB", {float(argb)}); }
void RecordingEngine::SetColor4fv(const float c[4]) { Record("SetColor4fv", {c[0], c[1], c[2], c[3]}); }
void RecordingEngine::SetColor4f(float r, float g, float b, float a) { Record("SetColor4f", {r, g, b, a}); }
void RecordingEngine::SetAlpha(float a) { Record("SetAlpha", {a}); }
void RecordingEngine::DrawSprite(float x, float y, float w, float h, float u, float v, float du, float dv) {
  Record("DrawSprite", {x, y, w, h, u, v, du, dv});
}
void RecordingEngine::DrawQuad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3) {
  // Twelve floats, corner by corner: p0 is at 0 to 2 and p3 at 9 to 11.
  Record("DrawQuad", Cat(Cat(V(p0), V(p1)), Cat(V(p2), V(p3))));
}
void RecordingEngine::SetQuadColor(float r, float g, float b, float a) { Record("SetQuadColor", {r, g, b, a}); }
void RecordingEngine::DrawLine(const Vec3& a, const Vec3& b, float width) {
  // The ends take arguments 0 to 5, and width is argument 6.
  Record("DrawLine", Cat(Cat(V(a), V(b)), {width}));
}
void RecordingEngine::DrawBillboard(const Vec3& pos, float size) { Record("DrawBillboard", Cat(V(pos), {size})); }
void RecordingEngine::SetBillboardColor(float r, float g, float b, float a) {
  Record("SetBillboardColor", {r, g, b, a});
}
VertexBuffer* RecordingEngine::CreateVertexBuffer(int count, int flags, int dynamic) {
  Record("CreateVertexBuffer", {float(count), float(flags), float(dynamic)});
  // The attempt is logged but no buffer exists, so callers see a failed creation.
  return nullptr;
}
bool RecordingEngine::DrawVertexBuffer(int type, VertexBuffer* vb, int start, int count) {
  // The buffer goes into the object field, so the arguments are just type, start and count.
  Record("DrawVertexBuffer", {float(type), float(start), float(count)}, vb);
  return false;
}
int RecordingEngine::DeleteVertexBuffer(VertexBuffer* vb) {
  Record("DeleteVertexBuffer", {}, vb);
  return 0;
}

Texture* RecordingEngine::LoadTexture(const char* path, int flags, int param) {
  // A null path becomes an empty string. The owning list holds a pointer to each texture, so its
  // address stays the same when the list grows.
  m_ownedTextures.emplace_back(new RecordingTexture(this, path ? path : "", flags, param));
  RecordingTexture* t = m_ownedTextures.back().get();
  textures.push_back(t);
  Record("LoadTexture", {float(flags), float(param)}, t, t->m_path);
  return t;
}
int RecordingEngine::IsTextureLoaded(const Texture* t) {
  // Answers from the live list without logging, so a texture counts as loaded until DeleteTexture.
  return std::find(textures.begin(), textures.end(), t) != textures.end() ? 1 : 0;
}
void RecordingEngine::DeleteTexture(Texture* t) {
  Record("DeleteTexture", {}, t);
  // Removes it from the live list only; the object remains owned, so its address in the log still
  // refers to a real texture. A second delete is logged but removes nothing.
  textures.erase(std::remove(textures.begin(), textures.end(), t), textures.end());
}
Texture* RecordingEngine::CreateTexture(const uint8_t*, int w, int h, int bytesPerPixel, int flags, int param) {
  // The pixels are ignored and the path is empty, so such textures are told apart by the logged
  // object.
  m_ownedTextures.emplace_back(new RecordingTexture(this, "", flags, param));
  RecordingTexture* t = m_ownedTextures.back().get();
  textures.push_back(t);
  Record("CreateTexture", {float(w), float(h), float(bytesPerPixel)}, t);
  return t;
}

void RecordingEngine::SetMeshVertices(const std::string& path, const std::vector<Vec3>& vertices) {
  // Replaces any earlier set for the path and is read at load time, so call it before LoadMesh.
  m_vertices[path] = vertices;
}
Mesh* RecordingEngine::LoadMesh(const char* path, float scale, int flags) {
  const std::string p = path ? path : "";
  // Checked before anything is built: a failed load is logged with a null object and adds no mesh.
  if (std::find(m_failing.begin(), m_failing.end(), p) != m_failing.end()) {
    Record("LoadMesh", {scale, float(flags)}, nullptr, p);
    return nullptr;
  }
  // All zero unless SetMeshBounds named this exact path.
  float bounds[6] = {0, 0, 0, 0, 0, 0};
  auto it = m_bounds.find(p);
  if (it != m_bounds.end()) std::copy(it->second.begin(), it->second.end(), bounds);
  m_ownedMeshes.emplace_back(new RecordingMesh(this, p, scale, flags, bounds));
  auto verts = m_vertices.find(p);
  if (verts != m_vertices.end()) m_ownedMeshes.back()->m_vertices = verts->second;
  RecordingMesh* m = m_ownedMeshes.back().get();
  meshes.push_back(m);
  Record("LoadMesh", {scale, float(flags)}, m, p);
  return m;
}
Mesh* RecordingEngine::CreateMesh() {
  const float bounds[6] = {0, 0, 0, 0, 0, 0};
  // An empty path and scale 1 let MeshLoadedAs find it by those values.
  m_ownedMeshes.emplace_back(new RecordingMesh(this, "", 1.0f, 0, bounds));
  RecordingMesh* m = m_ownedMeshes.back().get();
  meshes.push_back(m);
  Record("CreateMesh", {}, m);
  return m;
}
void RecordingEngine::DeleteMesh(Mesh* m) {
  Record("DeleteMesh", {}, m);
  // As with textures, the mesh leaves the live list but is not destroyed.
  meshes.erase(std::remove(meshes.begin(), meshes.end(), m), meshes.end());
}
Font* RecordingEngine::LoadFont(const char* path) {
  Record("LoadFont", {}, nullptr, path ? path : "");
  // Text code therefore runs without a font; the requested path can be read from the log.
  return nullptr;
}
void RecordingEngine::RenderEmitters3D() { Record("RenderEmitters3D", {}); }
void RecordingEngine::UpdateEmitters3D(float dt) { Record("UpdateEmitters3D", {dt}); }
void RecordingEngine::RenderEmitters2D() { Record("RenderEmitters2D", {}); }
void RecordingEngine::UpdateEmitters2D(float dt) { Record("UpdateEmitters2D", {dt}); }
void RecordingEngine::BeginSprites(int batch) { Record("BeginSprites", {float(batch)}); }
// Logged under the same name as batch 0, so counting BeginSprites covers both, and the log can't
// tell BeginSprites(0) from this call. FlushDefaultSprites does the same.
void RecordingEngine::BeginDefaultSprites() { Record("BeginSprites", {0}); }
void RecordingEngine::FlushSprites(int batch) { Record("FlushSprites", {float(batch)}); }
void RecordingEngine::FlushDefaultSprites() { Record("FlushSprites", {0}); }
void RecordingEngine::SetSpriteDepth(float z) { Record("SetSpriteDepth", {z}); }
void RecordingEngine::SetDefaultLighting(int) { Record("SetDefaultLighting", {}); }
void RecordingEngine::SaveScreenshot(const char* path, int x, int y, int w, int h) {
  Record("SaveScreenshot", {float(x), float(y), float(w), float(h)}, nullptr, path ? path : "");
}
Texture* RecordingEngine::CreateTextureFromPart(Texture* src, int x, int y, int w, int h, int mips) {
  // Logged before the checks, so a refused copy still shows in the log.
  Record("CreateTextureFromPart", {float(x), float(y), float(w), float(h), float(mips)}, src);
  if (!src || !m_bRenderTargets) return nullptr;
  m_ownedTextures.emplace_back(new RecordingTexture(this, "<copy>", 0, 0));
  RecordingTexture* t = m_ownedTextures.back().get();
  // The copy takes the size of the part, not of src.
  t->m_width = w;
  t->m_height = h;
  textures.push_back(t);
  return t;
}
void RecordingEngine::SetMaterialColors(const float ambient[4], const float diffuse[4]) {
  Record("SetMaterialColors",
         {ambient[0], ambient[1], ambient[2], ambient[3], diffuse[0], diffuse[1], diffuse[2], diffuse[3]});
}
void RecordingEngine::SetMaterialSpecular(float power, const float s[4]) {
  // power is argument 0, so the specular colour starts at 1.
  Record("SetMaterialSpecular", {power, s[0], s[1], s[2], s[3]});
}
void RecordingEngine::SetLightColors(const float d[4], const float a[4], const float s[4]) {
  // Diffuse comes first here, then ambient at 4 and specular at 8, while SetMaterialColors logs
  // ambient first. Tests that index the arguments must keep the two apart.
  Record("SetLightColors", {d[0], d[1], d[2], d[3], a[0], a[1], a[2], a[3], s[0], s[1], s[2], s[3]});
}
void RecordingEngine::SetLightDirection(const float dir[3]) { Record("SetLightDirection", {dir[0], dir[1], dir[2]}); }
void RecordingEngine::SetAmbientColor(const float c[4]) { Record("SetAmbientColor", {c[0], c[1], c[2], c[3]}); }
Texture* RecordingEngine::CreateRenderTarget(int w, int h) {
  Record("CreateRenderTarget", {float(w), float(h)});
  // Without render targets the request is logged and null returned, which lets a test drive the
  // caller's fallback.
  if (!m_bRenderTargets) return nullptr;
  m_ownedTextures.emplace_back(new RecordingTexture(this, "<target>", 0, 0));
  RecordingTexture* t = m_ownedTextures.back().get();
  t->m_width = w;
  t->m_height = h;
  textures.push_back(t);
  return t;
}
void RecordingEngine::SetRenderTarget(Texture* t) { Record("SetRenderTarget", {}, t); }
// The ray fields are left alone, so a ray set by the test survives this call.
void RecordingEngine::ComputeMouseRay() { Record("ComputeMouseRay", {}); }
void RecordingEngine::ClearToColor(float r, float g, float b) { Record("ClearToColor", {r, g, b}); }
void RecordingEngine::SetFieldOfView(float degrees) { Record("SetFieldOfView", {degrees}); }
void RecordingEngine::SetTextureFilter(int stage, int mip, int min, int mag) {
  Record("SetTextureFilter", {float(stage), float(mip), float(min), float(mag)});
}
void RecordingEngine::DrawBillboardUV(const Vec3& pos, float size, const float uv0[2], const float uv1[2]) {
  // Position at 0 to 2, size at 3, uv0 at 4 and 5, uv1 at 6 and 7.
  Record("DrawBillboardUV", Cat(V(pos), {size, uv0[0], uv0[1], uv1[0], uv1[1]}));
}
void RecordingEngine::SetBillboardUV(const float uv0[2], const float uv1[2]) {
  Record("SetBillboardUV", {uv0[0], uv0[1], uv1[0], uv1[1]});
}
void RecordingEngine::ProjectToScreen(const Vec3& p, float out[2]) {
  Record("ProjectToScreen", V(p));
  // Whatever p is, the answer is the middle of the default 800 x 600 screen; it does not follow
  // later changes to m_width or m_height.
  out[0] = 400.0f;
  out[1] = 300.0f;
}
