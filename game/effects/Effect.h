// A small self-updating visual object owned by an effect list, which deletes
// it once it is no longer alive.
#pragma once

class Effect {
 public:
  Effect() : m_alive(1) {}
  // Lists delete their effects through this type.
  virtual ~Effect() = default;
  virtual void Update(float dt) = 0;
  virtual void Render() = 0;

  int m_alive;
};
