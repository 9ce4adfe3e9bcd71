/*
 * Turns the opening amount into the position and tilt of one gate leaf, whose m_index must be set
 * beforehand because it picks the diagonal: 45 degrees for leaf 0, 135 for leaf 1.
 */
#include "game/world/GateLeaf.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.h"

GateLeaf::GateLeaf() : m_index(0), m_pos{0, 1, 0}, m_axis{0, 1, 0}, m_angle(0.0f), m_pMesh(nullptr), m_hidden(0) {}

void GateLeaf::SetOpening(float t, const Vec3& gate) {
  if (t < 0.0f) t = 0.0f;
  if (t > 0.95f) {
    m_hidden = 1;
    return;
  }
  m_hidden = 0;
  const float a = (m_index * 90.0f + 45.0f) * 0.01745329f;
  const float r = t * 0.02f * 4.9f + 0.152f;
  // The leaf slides outwards until it is hidden, but stops sinking at t = 0.8 and stops tilting at
  // 0.23, which is 46 degrees.
  m_pos.Set(gate.x + std::cos(a) * r, gate.y + 0.018f - std::min(t, 0.8f) * 0.02f * 7.1f,
            gate.z + std::sin(a) * r);
  m_axis.Set(std::cos(a), 0.0f, std::sin(a));
  // Opposite leaves tilt the same way about their own radial axes.
  m_angle = std::min(t, 0.23f) * 200.0f;
  if (m_index == 1 || m_index == 3) m_angle = -m_angle;
}

void GateLeaf::Draw() {
  if (m_hidden || !m_pMesh) return;
  m_pMesh->DrawAxisRotated(m_pos, 0.0f, m_axis, m_angle);
}
