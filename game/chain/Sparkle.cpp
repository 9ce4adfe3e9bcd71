/*
 * Runs a glint as a three-state cycle advanced by elapsed time, draws it as a billboard, and
 * stores it as a fixed-size binary record. Update moves size, pause and offset; the drawing
 * methods only read the size and offset. The byte converters share one field list, so reading and
 * writing keep the same order.
 */
#include "game/chain/Sparkle.h"

#include <cstring>

#include "engine/framework/GameRandom.h"
#include "engine/fx/RandFloat.h"
#include "engine/framework/Vec3.h"
#include "engine/render/Engine.h"
#include "frontend/BinaryFields.h"

Sparkle::Sparkle(Blank) {
  m_reserved0 = 0;
  m_reserved1 = 16;
  for (int& w : m_reserved2) w = 0;
  m_size = 0.0f;
  m_reserved3 = 0;
  m_offset[0] = m_offset[1] = m_offset[2] = 0.0f;
  m_state = GROWING;
  m_pause = 0.0f;
}

Sparkle::Sparkle() : Sparkle(Blank()) {
  const float r = RandFloat();
  Update(r + 0.1f);
  m_state = GROWING;
  m_size = 0.0f;
}

void Sparkle::Update(float dt) {
  switch (m_state) {
    case GROWING:
      // At 0.8 per second a full growth takes 1.25 seconds, and shrinking takes as long.
      m_size += 0.8f * dt;
      if (m_size > 1.0f) {
        m_size = 1.0f;
        m_state = SHRINKING;
      }
      break;
    case SHRINKING:
      m_size -= 0.8f * dt;
      if (m_size < 0.0f) {
        m_size = 0.0f;
        m_state = PAUSING;
        m_pause = RandFloat() * 0.9f;
      }
      break;
    case PAUSING:
      m_pause -= dt;
      if (m_pause < 0.0f) {
        m_state = GROWING;
        // The glint moves only here, while its size is 0, so the jump is unseen. Named locals fix
        // the draw order: z first, x last.
        const float u1 = RandFloat(), u2 = RandFloat(), u3 = RandFloat();
        m_offset[2] = 0.02f * u1;
        m_offset[1] = 0.02f * u2;
        m_offset[0] = 0.02f * u3;
      }
      break;
    default:
      break;
  }
}

void Sparkle::Draw(const Vec3& p) const { DrawFaded(p, 1.0f); }

void Sparkle::DrawFaded(const Vec3& p, float alpha) const {
  Engine* e = g_pEngine;
  e->SetBillboardColor(1.0f, 1.0f, 1.0f, 0.55f * m_size * alpha);
  Vec3 at = {p.x + m_offset[0], p.y + m_offset[1], p.z + m_offset[2]};
  e->DrawBillboard(at, 0.14f * m_size);
}

void Sparkle::ToBytes(unsigned char out[kFileSize]) const { WriteFields(*this, out); }

void Sparkle::FromBytes(const unsigned char in[kFileSize]) { ReadFields(*this, in); }

bool Sparkle::Write(FILE* f) const {
  unsigned char bytes[kFileSize];
  ToBytes(bytes);
  return std::fwrite(bytes, kFileSize, 1, f) == 1;
}

bool Sparkle::Read(FILE* f) {
  unsigned char bytes[kFileSize];
  // A short read returns before FromBytes, leaving the sparkle as it was.
  if (std::fread(bytes, kFileSize, 1, f) != 1) return false;
  FromBytes(bytes);
  return true;
}
