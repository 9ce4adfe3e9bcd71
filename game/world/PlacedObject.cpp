/*
 * Turns an object's position, rotation and scale into one matrix for drawing and one for picking,
 * and moves the same values to and from a 40-byte record. The matrices are derived copies: after
 * Read or a direct change of those values BuildMatrices has to run before Draw shows them. Update
 * does this itself, but only while the object spins.
 */
#include "game/world/PlacedObject.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/render/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "game/world/Matrix4.h"

namespace {
const float kDegToRad = 0.01745329f;

// The record's fields in file order; reading and writing both walk it.
template <typename Fn>
void ForEachField(int32_t* id, float* f, Fn fn) {
  // Each call passes one pointer and leaves the other null, which is how the callbacks tell the
  // integer from the floats. One id and nine floats of 4 bytes fill the 40 bytes of a record.
  fn(id, nullptr);
  for (int i = 0; i < 9; ++i) fn(nullptr, f + i);
}

// The lowest byte goes first whatever the machine's own order: 0x01020304 is stored as 04 03 02
// 01.
void PutWord(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}
uint32_t GetWord(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
}  // namespace

PlacedObject::PlacedObject()
    : m_pMesh(nullptr),
      m_pTexture(nullptr),
      m_pos{0, 0, 0},
      m_rot{0, 0, 0},
      m_scale{1, 1, 1},
      m_prefabId(0),
      m_topHeight(0.0f),
      m_radius(0.0f),
      m_world{},
      m_pick{},
      m_spin(0),
      m_spinSpeed(0.0f),
      m_specular(0) {}

void PlacedObject::Update(float dt) {
  if (m_spin != 1) return;
  m_rot.z += m_spinSpeed * dt;
  // For example 359 degrees, turning at 90 per second for 0.1 s, reaches 368 and is kept as 8.
  if (m_rot.z > 360.0f) m_rot.z -= 360.0f;
  BuildMatrices();
}

void PlacedObject::BuildMatrices() {
  const float rx = m_rot.x * kDegToRad, ry = m_rot.y * kDegToRad, rz = m_rot.z * kDegToRad;
  // The engine's modelview upload negates elements 8 to 10, hence the
  // negated angles and z of the drawing matrix.
  Matrix4 world = Matrix4::Identity();
  // The leftmost factor acts first: the mesh is turned about z, y and x, then scaled along the
  // arena's axes, then moved, so the scale never touches the position.
  world.Multiply(Matrix4::RotationZ(-rz))
      .Multiply(Matrix4::RotationY(-ry))
      .Multiply(Matrix4::RotationX(-rx))
      .Multiply(Matrix4::Scaling(m_scale.x, m_scale.y, m_scale.z))
      .Multiply(Matrix4::Translation(m_pos.x, m_pos.y, -m_pos.z));
  Matrix4 pick = Matrix4::Identity();
  pick.Multiply(Matrix4::RotationZ(-rz))
      .Multiply(Matrix4::RotationY(ry))
      .Multiply(Matrix4::RotationX(rx))
      .Multiply(Matrix4::Scaling(m_scale.x, m_scale.y, m_scale.z))
      .Multiply(Matrix4::Translation(m_pos.x, m_pos.y, m_pos.z));
  std::memcpy(m_world, world.m, sizeof m_world);
  std::memcpy(m_pick, pick.m, sizeof m_pick);
}

void PlacedObject::Draw() {
  if (m_pTexture) m_pTexture->Bind();
  if (m_specular == 1) g_pEngine->SetState(ES_SPECULAR, 1);
  if (m_pMesh) m_pMesh->DrawWithMatrix(m_world);
  // Switched off again so that the setting does not carry over to whatever is drawn next.
  if (m_specular == 1) g_pEngine->SetState(ES_SPECULAR, 0);
}

bool PlacedObject::Write(FILE* f) const {
  int32_t id = m_prefabId;
  float fields[9] = {m_pos.x, m_pos.y, m_pos.z, m_rot.x, m_rot.y, m_rot.z, m_scale.x, m_scale.y, m_scale.z};
  unsigned char bytes[kPlacedObjectFileSize];
  unsigned char* p = bytes;
  ForEachField(&id, fields, [&p](int32_t* i, float* v) {
    uint32_t w;
    if (i)
      w = static_cast<uint32_t>(*i);
    else
      std::memcpy(&w, v, 4);
    PutWord(p, w);
    p += 4;
  });
  return std::fwrite(bytes, 1, sizeof bytes, f) == sizeof bytes;
}

bool PlacedObject::Read(FILE* f) {
  unsigned char bytes[kPlacedObjectFileSize];
  if (std::fread(bytes, 1, sizeof bytes, f) != sizeof bytes) return false;
  int32_t id = 0;
  float fields[9];
  const unsigned char* p = bytes;
  ForEachField(&id, fields, [&p](int32_t* i, float* v) {
    const uint32_t w = GetWord(p);
    if (i)
      *i = static_cast<int32_t>(w);
    else
      std::memcpy(v, &w, 4);
    p += 4;
  });
  // A damaged record: the game never places anything at infinity.
  for (float v : fields)
    if (!std::isfinite(v)) return false;
  // Members are set only after the length and all nine floats have passed, so a refused record
  // leaves the object unchanged.
  m_prefabId = id;
  m_pos.Set(fields[0], fields[1], fields[2]);
  m_rot.Set(fields[3], fields[4], fields[5]);
  m_scale.Set(fields[6], fields[7], fields[8]);
  return true;
}
