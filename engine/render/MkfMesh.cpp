/*
 * Holds one model as indexed faces and frames, and draws frame 0 from a device vertex buffer.
 * Edits such as Scale or AddFace change the model data only; BuildVertexBuffer expands the faces
 * into m_flat and copies that into the buffer, so buffered drawing shows an edit only after a
 * build. The transforming draw calls push the matrix, change it, draw and pop, and need modelview
 * to be the current mode. Buffer sizes are added to a total on the engine and taken off on
 * release.
 */
#include "engine/render/MkfMesh.h"

#include <cstring>

#include "engine/framework/Log.h"
#include "engine/render/DX8State.h"
#include "engine/render/Engine.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/VertexBuffer.h"

namespace {

void CountVertexBufferBytes(int delta) {
  if (g_pEngine) g_pEngine->m_vertexBufferBytes += delta;
}

void CopyFrame(const MeshFrame& from, MeshFrame& to) {
  std::memcpy(to.min, from.min, sizeof to.min);
  std::memcpy(to.max, from.max, sizeof to.max);
  int n = from.vertices.GetSize();
  to.vertices.SetSize(n);
  // The size is checked again because SetSize can fail; copying then would write past the array.
  if (n > 0 && to.vertices.GetSize() == n)
    std::memcpy(to.vertices.GetData(), from.vertices.GetData(), sizeof(MeshVertex) * size_t(n));
}

}  // namespace

MkfMesh::MkfMesh()
    : m_vertexBufferBytes(0), m_triangleCount(0), m_pVertexBuffer(nullptr), m_scale(1.0f), m_built(0) {
  m_kind = MESH_KIND_SINGLE;
}

MkfMesh::~MkfMesh() { ReleaseVertexBuffer(); }

// The flags are ignored here; MeshRegistry::Load acts on them. A missing file leaves name and
// scale as they were, while one found but not loaded records both and still returns 0.
int MkfMesh::Load(const char* path, float scale, int) {
  String file(path ? path : "");  // `path` may be our own name (Reload)
  ModelLoadResult r = LoadModelFile(file.c_str(), scale, m_body);
  if (r == MODEL_NOT_FOUND) return 0;
  m_fileName = file;
  m_scale = scale;
  return r == MODEL_LOADED ? 1 : 0;
}

// Reads the same file again at a new scale. Alignment isn't repeated, so the caller must align
// again or rebuild.
int MkfMesh::Reload(float scale) {
  m_body.faces.SetSize(0);
  m_body.frames.SetSize(0);
  m_body.anims.SetSize(0);
  // The buffer stays: the old shape is drawn until the next rebuild.
  return Load(m_fileName.c_str(), scale, 0);
}

// Guards reads of frame 0 by index. With a count of 0 no face passes, so an empty mesh never
// reaches frames[0].
bool MkfMesh::FaceIsDrawable(const MeshFace& face) const {
  int count = m_body.VertexCount();
  return face.index[0] < count && face.index[1] < count && face.index[2] < count;
}

void MkfMesh::BuildVertexBuffer() {
  // A second build must not leave the first buffer behind nor count it twice.
  ReleaseVertexBuffer();

  // Faces whose corners name no vertex (a mesh built by hand) are left out.
  int drawable = 0;
  for (int i = 0; i < m_body.faces.GetSize(); ++i)
    if (FaceIsDrawable(m_body.faces[i])) ++drawable;
  m_flat.SetSize(0);
  if (drawable > 0) m_flat.SetSize(drawable * 3);
  // If the array could not grow to the full size it is emptied, so the fill loop runs zero times
  // and no partial model is drawn.
  if (m_flat.GetSize() != drawable * 3) m_flat.SetSize(0);
  int at = 0;
  for (int i = 0; i < m_body.faces.GetSize() && at < m_flat.GetSize(); ++i) {
    const MeshFace& face = m_body.faces[i];
    if (!FaceIsDrawable(face)) continue;
    for (int k = 0; k < 3; ++k) {
      // Corners are duplicated rather than shared, because u and v belong to the face corner, not
      // to the vertex. 2 drawable faces give 6 flat vertices.
      const MeshVertex& v = m_body.frames[0].vertices[face.index[k]];
      MeshFlatVertex& f = m_flat[at++];
      f.x = v.x;
      f.y = v.y;
      f.z = v.z;
      f.nx = v.nx;
      f.ny = v.ny;
      f.nz = v.nz;
      f.color = MESH_FLAT_COLOR;
      f.u = face.uv[2 * k];
      f.v = face.uv[2 * k + 1];
    }
  }
  m_triangleCount = m_flat.GetSize() / 3;
  // Set before the device steps, so Free clears the model even when no buffer could be made.
  m_built = 1;

  // An empty mesh (nothing loaded, nothing added) gets no buffer at all.
  IDirect3DDevice8* dev = g_dx8.dev;
  if (m_flat.GetSize() == 0 || !dev) return;
  uint32_t bytes = uint32_t(m_flat.GetSize()) * MESH_VERTEX_STRIDE;
  IDirect3DVertexBuffer8* vb = nullptr;
  if (FAILED(dev->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, MESH_VERTEX_FORMAT, D3DPOOL_MANAGED, &vb)) || !vb) {
    g_log.Printf("Mesh '%s': no vertex buffer of %u bytes\n", m_fileName.c_str(), bytes);
    return;
  }
  uint8_t* data = nullptr;
  if (FAILED(vb->Lock(0, 0, &data, D3DLOCK_DISCARD)) || !data) {
    g_log.Printf("Mesh '%s': vertex buffer could not be locked\n", m_fileName.c_str());
    vb->Release();
    return;
  }
  for (int i = 0; i < m_flat.GetSize(); ++i) {
    const MeshFlatVertex& f = m_flat[i];
    // Eight floats make the 32-byte stride, in the order MESH_VERTEX_FORMAT expects. The colour in
    // the middle of the 36-byte MeshFlatVertex is left out, so the struct can't be copied whole.
    const float out[8] = {f.x, f.y, f.z, f.nx, f.ny, f.nz, f.u, f.v};
    std::memcpy(data + size_t(i) * MESH_VERTEX_STRIDE, out, sizeof out);
  }
  vb->Unlock();
  // Stored only once filled, so drawing never meets a half-written buffer and a failed build adds
  // nothing to the byte total.
  m_pVertexBuffer = vb;
  m_vertexBufferBytes = int(bytes);
  CountVertexBufferBytes(m_vertexBufferBytes);
}

void MkfMesh::ReleaseVertexBuffer() {
  if (!m_pVertexBuffer) return;
  m_pVertexBuffer->Release();
  m_pVertexBuffer = nullptr;
  CountVertexBufferBytes(-m_vertexBufferBytes);
  m_vertexBufferBytes = 0;
}

// Does nothing until a build has run, so a mesh loaded but not built keeps its data.
void MkfMesh::Free() {
  if (!m_built) return;
  ReleaseVertexBuffer();
  m_body.anims.SetSize(0);
  m_body.faces.SetSize(0);
  m_body.frames.SetSize(0);
  m_built = 0;
}

void MkfMesh::RebuildVertexBuffer() {
  ComputeBounds();
  BuildVertexBuffer();  // releases the old buffer first
}

void MkfMesh::ComputeBounds() { ComputeFrameBounds(m_body); }

void MkfMesh::ScaleUniform(float factor) { ScaleModelPositions(m_body, factor); }

// --- Drawing ---------------------------------------------------------------

void MkfMesh::DrawBuffer() {
  // Transforms on the modelview change only the stored matrix, so it must be uploaded before the
  // draw.
  MatrixStack::ApplyModelview();
  IDirect3DDevice8* dev = g_dx8.dev;
  if (!dev || !m_pVertexBuffer || m_triangleCount <= 0) return;
  dev->SetStreamSource(0, m_pVertexBuffer, MESH_VERTEX_STRIDE);
  dev->SetVertexShader(MESH_VERTEX_FORMAT);
  dev->DrawPrimitive(D3DPT_TRIANGLELIST, 0, uint32_t(m_triangleCount));
}

void MkfMesh::Draw() { DrawBuffer(); }

void MkfMesh::DrawTranslated(float x, float y, float z, int) {
  MatrixStack::PushMatrix();
  MatrixStack::Translate(x, y, z);
  DrawBuffer();
  MatrixStack::PopMatrix();
}

void MkfMesh::DrawAt(const Vec3& pos) { DrawTranslated(pos.x, pos.y, pos.z, 0); }

// The last transform reaches the vertices first: the Z turn, then Y, then X, then the move to pos.
void MkfMesh::DrawRotated(const Vec3& pos, const Vec3& rot) {
  MatrixStack::PushMatrix();
  MatrixStack::Translate(pos.x, pos.y, pos.z);
  MatrixStack::RotateX(rot.x);
  MatrixStack::RotateY(rot.y);
  MatrixStack::RotateZ(rot.z);
  DrawBuffer();
  MatrixStack::PopMatrix();
}

// pos isn't scaled, as the scale reaches the vertices first: from identity, vertex x = 1 with
// scale 2 and pos x = 10 lands at 12.
void MkfMesh::DrawScaled(const Vec3& pos, const Vec3& scale) {
  MatrixStack::PushMatrix();
  MatrixStack::Translate(pos.x, pos.y, pos.z);
  MatrixStack::Scale(scale.x, scale.y, scale.z);
  DrawBuffer();
  MatrixStack::PopMatrix();
}

void MkfMesh::DrawRotXY(const Vec3& pos, const Vec3& rot) {
  MatrixStack::PushMatrix();
  MatrixStack::Translate(pos.x, pos.y, pos.z);
  MatrixStack::RotateX(rot.x);
  MatrixStack::RotateY(rot.y);
  DrawBuffer();
  MatrixStack::PopMatrix();
}

// The reverse of DrawRotXY: vertices turn about X first, then Y, which can give another result
// when both angles are non-zero. rot.z is ignored.
void MkfMesh::DrawRotYX(const Vec3& pos, const Vec3& rot) {
  MatrixStack::PushMatrix();
  MatrixStack::Translate(pos.x, pos.y, pos.z);
  MatrixStack::RotateY(rot.y);
  MatrixStack::RotateX(rot.x);
  DrawBuffer();
  MatrixStack::PopMatrix();
}

void MkfMesh::DrawScaledRotated(const Vec3& pos, float s, const Vec3& rot) {
  MatrixStack::PushMatrix();
  MatrixStack::Translate(pos.x, pos.y, pos.z);
  MatrixStack::Scale(s, s, s);
  MatrixStack::RotateX(rot.x);
  MatrixStack::RotateY(rot.y);
  MatrixStack::RotateZ(rot.z);
  DrawBuffer();
  MatrixStack::PopMatrix();
}

// The turn about axis comes first and the yaw after it, so the axis is given in the model's own
// space, before yaw.
void MkfMesh::DrawAxisRotated(const Vec3& pos, float yawDeg, const Vec3& axis, float angleDeg) {
  MatrixStack::PushMatrix();
  MatrixStack::Translate(pos.x, pos.y, pos.z);
  MatrixStack::RotateY(yawDeg);
  MatrixStack::RotateAxis(angleDeg, axis.x, axis.y, axis.z);
  DrawBuffer();
  MatrixStack::PopMatrix();
}

void MkfMesh::DrawScaledRotXY(const Vec3& pos, float s, const Vec3& rot) {
  MatrixStack::PushMatrix();
  MatrixStack::Translate(pos.x, pos.y, pos.z);
  MatrixStack::Scale(s, s, s);
  MatrixStack::RotateX(rot.x);
  MatrixStack::RotateY(rot.y);
  DrawBuffer();
  MatrixStack::PopMatrix();
}

void MkfMesh::DrawRotY(const Vec3& pos, const Vec3& rot) {
  MatrixStack::PushMatrix();
  MatrixStack::Translate(pos.x, pos.y, pos.z);
  MatrixStack::RotateY(rot.y);
  DrawBuffer();
  MatrixStack::PopMatrix();
}

// m is multiplied in as given, without the sign changes of Translate and the rotations. MultMatrix
// writes the modelview whatever the mode, but push and pop follow the mode.
void MkfMesh::DrawWithMatrix(const float m[16]) {
  MatrixStack::PushMatrix();
  MatrixStack::MultMatrix(m);
  DrawBuffer();
  MatrixStack::PopMatrix();
}

void MkfMesh::DrawImmediate(VertexBuffer* vb, const Vec3& offset) {
  if (!vb) return;
  // Reads the model data rather than m_flat, so edits show without a build. The offset is added to
  // the positions and the matrix stack isn't touched.
  for (int i = 0; i < m_body.faces.GetSize(); ++i) {
    const MeshFace& face = m_body.faces[i];
    if (!FaceIsDrawable(face)) continue;
    for (int k = 0; k < 3; ++k) {
      const MeshVertex& v = m_body.frames[0].vertices[face.index[k]];
      vb->normal(v.nx, v.ny, v.nz);
      vb->color(MESH_FLAT_COLOR);
      vb->texCoord(face.uv[2 * k], face.uv[2 * k + 1]);
      vb->vertex(v.x + offset.x, v.y + offset.y, v.z + offset.z);
    }
  }
}

// --- Shape -----------------------------------------------------------------

int MkfMesh::Align(int mode) {
  // Each frame is moved by its own bounds, so the frames are aligned separately. With y from 2 to
  // 6, centring gives dy = -4 and the floor mode dy = -2.
  for (int f = 0; f < m_body.frames.GetSize(); ++f) {
    const MeshFrame& frame = m_body.frames[f];
    float dx = -(frame.min[0] + frame.max[0]) / 2;
    float dz = -(frame.min[2] + frame.max[2]) / 2;
    float dy;
    if (mode == MESH_ALIGN_CENTRE)
      dy = -(frame.min[1] + frame.max[1]) / 2;
    else if (mode == MESH_ALIGN_CENTRE_XZ)
      dy = 0;
    else if (mode == MESH_ALIGN_ON_FLOOR)
      dy = -frame.min[1];
    else
      break;  // no other mode moves the model; it is still built below
    TranslateFrame(f, dx, dy, dz);
  }
  RebuildVertexBuffer();
  return 0;
}

void MkfMesh::GetBounds(float out[6]) {
  if (m_body.frames.GetSize() == 0 || m_body.frames[0].vertices.GetSize() == 0) {
    for (int i = 0; i < 6; ++i) out[i] = 0;
    return;
  }
  const MeshFrame& frame = m_body.frames[0];
  for (int a = 0; a < 3; ++a) {
    out[a] = frame.min[a];
    out[3 + a] = frame.max[a];
  }
}

// Leaves the stored bounds and the buffer alone; RebuildVertexBuffer must follow to bring both up
// to date.
void MkfMesh::Scale(float sx, float sy, float sz) {
  for (int f = 0; f < m_body.frames.GetSize(); ++f) {
    Array<MeshVertex>& verts = m_body.frames[f].vertices;
    for (int v = 0; v < verts.GetSize(); ++v) {
      verts[v].x *= sx;
      verts[v].y *= sy;
      verts[v].z *= sz;
    }
  }
}

void MkfMesh::ScaleFrame(int frame, float sx, float sy, float sz) {
  if (frame < 0 || frame >= m_body.frames.GetSize()) return;
  MeshFrame& fr = m_body.frames[frame];
  const float s[3] = {sx, sy, sz};
  for (int v = 0; v < fr.vertices.GetSize(); ++v) {
    fr.vertices[v].x *= sx;
    fr.vertices[v].y *= sy;
    fr.vertices[v].z *= sz;
  }
  for (int a = 0; a < 3; ++a) {
    fr.min[a] *= s[a];
    fr.max[a] *= s[a];
  }
}

// The bounds move with the points, so Align and CentreFrame need no rescan. The buffer isn't
// rebuilt here.
void MkfMesh::TranslateFrame(int frame, float dx, float dy, float dz) {
  if (frame < 0 || frame >= m_body.frames.GetSize()) return;
  MeshFrame& fr = m_body.frames[frame];
  const float d[3] = {dx, dy, dz};
  for (int v = 0; v < fr.vertices.GetSize(); ++v) {
    fr.vertices[v].x += dx;
    fr.vertices[v].y += dy;
    fr.vertices[v].z += dz;
  }
  for (int a = 0; a < 3; ++a) {
    fr.min[a] += d[a];
    fr.max[a] += d[a];
  }
}

// Returns the old centre, which lets a caller put the frame back. Bounds of 0 to 4, 0 to 2 and 0
// to 6 give (2, 1, 3) and become -2 to 2, -1 to 1 and -3 to 3. A bad frame gives zero.
Vec3* MkfMesh::CentreFrame(Vec3* out, int frame) {
  out->Set(0, 0, 0);
  if (frame < 0 || frame >= m_body.frames.GetSize()) return out;
  const MeshFrame& fr = m_body.frames[frame];
  out->Set((fr.min[0] + fr.max[0]) / 2, (fr.min[1] + fr.max[1]) / 2, (fr.min[2] + fr.max[2]) / 2);
  TranslateFrame(frame, -out->x, -out->y, -out->z);
  return out;
}

// --- Contents --------------------------------------------------------------

MeshFlatVertex* MkfMesh::GetVertexData(int* bytes) {
  // The size counts 36 bytes per vertex. The pointer leads into m_flat, so rely on it only until
  // the next build.
  if (bytes) *bytes = m_flat.GetSize() * int(sizeof(MeshFlatVertex));
  return m_flat.GetData();
}

// Copies faces, frames and animations but not name, scale or buffer, so a build must follow before
// buffered drawing shows them. Copying onto itself would only reset the loop fields, hence the
// short first branch.
void MkfMesh::CopyFrom(const MkfMesh& other) {
  if (&other == this) {
    for (int i = 0; i < m_body.anims.GetSize(); ++i) m_body.anims[i].loop = 0;
    return;
  }
  int faces = other.m_body.faces.GetSize();
  m_body.faces.SetSize(faces);
  if (faces > 0 && m_body.faces.GetSize() == faces)
    std::memcpy(static_cast<void*>(m_body.faces.GetData()), other.m_body.faces.GetData(),
                sizeof(MeshFace) * size_t(faces));
  int frames = other.m_body.frames.GetSize();
  m_body.frames.SetSize(frames);
  for (int f = 0; f < m_body.frames.GetSize(); ++f) CopyFrame(other.m_body.frames[f], m_body.frames[f]);
  int anims = other.m_body.anims.GetSize();
  m_body.anims.SetSize(anims);
  for (int i = 0; i < m_body.anims.GetSize(); ++i) {
    const MeshAnim& from = other.m_body.anims[i];
    MeshAnim& to = m_body.anims[i];
    to.name = from.name;
    to.first = from.first;
    to.last = from.last;
    to.speed = from.speed;
    to.loop = 0;
  }
}

Vec3* MkfMesh::GetVertex(Vec3* out, int frame, int index) {
  out->Set(0, 0, 0);
  if (frame < 0 || frame >= m_body.frames.GetSize()) return out;
  const Array<MeshVertex>& verts = m_body.frames[frame].vertices;
  if (index < 0 || index >= verts.GetSize()) return out;
  out->Set(verts[index].x, verts[index].y, verts[index].z);
  return out;
}

// Adds to frame 0, creating it on first use. The pointer leads into the vertex array, so a later
// add that moves the array leaves it stale; null means the add failed.
MeshVertex* MkfMesh::AddVertex(float x, float y, float z, float nx, float ny, float nz) {
  if (m_body.frames.GetSize() == 0 && !m_body.frames.SetSize(1)) return nullptr;
  Array<MeshVertex>& verts = m_body.frames[0].vertices;
  MeshVertex v = {x, y, z, nx, ny, nz};
  int i = verts.Add(v);
  return i < 0 ? nullptr : &verts[i];
}

// Indices aren't checked here, so faces may be added before their vertices; building, drawing and
// picking skip those that name none. They are kept in 16 bits, so pass 0 to 65535.
void MkfMesh::AddFace(int index0, int index1, int index2, float tu0, float tv0, float tu1, float tv1, float tu2,
                      float tv2) {
  MeshFace face;
  face.index[0] = uint16_t(index0);
  face.index[1] = uint16_t(index1);
  face.index[2] = uint16_t(index2);
  face.uv[0] = tu0;
  face.uv[1] = tv0;
  face.uv[2] = tu1;
  face.uv[3] = tv1;
  face.uv[4] = tu2;
  face.uv[5] = tv2;
  m_body.faces.Add(face);
}

// Stops at the first face hit in list order, which need not be the nearest. The ray must be in the
// space that m maps the vertices to.
int MkfMesh::RayPick(const Vec3& orig, const Vec3& dir, const float m[16]) {
  for (int i = 0; i < m_body.faces.GetSize(); ++i) {
    const MeshFace& face = m_body.faces[i];
    if (!FaceIsDrawable(face)) continue;
    Vec3 c[3];
    for (int k = 0; k < 3; ++k) {
      const MeshVertex& v = m_body.frames[0].vertices[face.index[k]];
      c[k].Set(v.x, v.y, v.z);
      c[k].TransformCoord(m);
    }
    float t, u, v;
    // A face behind the eye is not under the mouse.
    if (RayTriangleIntersect(orig, dir, c[0], c[1], c[2], &t, &u, &v) && t >= 0) return 1;
  }
  return 0;
}
