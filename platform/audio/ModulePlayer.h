// One playing instance of a tracker module (libopenmpt). The module's bytes
// are kept so a fresh instance can be made for a reset start.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace openmpt {
class module;
}

class ModulePlayer {
 public:
  ~ModulePlayer();

  // Null when the bytes are not a module libopenmpt knows (by content).
  static std::unique_ptr<ModulePlayer> Create(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                              int rate);

  void SetLooping(bool loop);
  void SetRamping(bool ramps);
  // False when the order is outside the module.
  bool SetPosition(int order, int row);
  // Renders interleaved stereo frames; returns how many were made (fewer at
  // the song end when not looping).
  int Render(float* out, int frames);

  int CurrentOrder() const;
  int CurrentRow() const;
  int OrderCount() const;
  const std::shared_ptr<const std::vector<uint8_t>>& Bytes() const { return m_bytes; }

 private:
  ModulePlayer() = default;
  std::shared_ptr<const std::vector<uint8_t>> m_bytes;
  std::unique_ptr<openmpt::module> m_module;
  int m_rate = 44100;
};
