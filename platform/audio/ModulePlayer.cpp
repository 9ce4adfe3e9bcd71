#include "platform/audio/ModulePlayer.h"

#include <libopenmpt/libopenmpt.hpp>

#include <sstream>

namespace {
// libopenmpt reports loader warnings to a stream; we have no use for them.
// One sink a thread: instances are built on the game's thread and ahead on others.
std::ostream& QuietLog() {
  thread_local std::ostringstream sink;
  sink.str(std::string());
  return sink;
}
}  // namespace

ModulePlayer::~ModulePlayer() = default;

std::unique_ptr<ModulePlayer> ModulePlayer::Create(
    std::shared_ptr<const std::vector<uint8_t>> bytes, int rate) {
  if (!bytes || bytes->empty()) return nullptr;
  std::unique_ptr<ModulePlayer> player(new ModulePlayer());
  player->m_bytes = bytes;
  player->m_rate = rate;
  try {
    player->m_module.reset(new openmpt::module(bytes->data(), bytes->size(), QuietLog()));
  } catch (const std::exception&) {
    return nullptr;
  }
  if (player->m_module->get_num_orders() < 1) return nullptr;
  player->SetLooping(false);
  return player;
}

void ModulePlayer::SetLooping(bool loop) { m_module->set_repeat_count(loop ? -1 : 0); }

void ModulePlayer::SetRamping(bool ramps) {
  // -1 is the library's own ramp length; 0 switches ramping off.
  m_module->set_render_param(openmpt::module::RENDER_VOLUMERAMPING_STRENGTH, ramps ? -1 : 0);
}

bool ModulePlayer::SetPosition(int order, int row) {
  if (order < 0 || order >= m_module->get_num_orders() || row < 0) return false;
  m_module->set_position_order_row(order, row);
  return m_module->get_current_order() == order;
}

int ModulePlayer::Render(float* out, int frames) {
  return (int)m_module->read_interleaved_stereo(m_rate, (std::size_t)frames, out);
}

int ModulePlayer::CurrentOrder() const { return m_module->get_current_order(); }
int ModulePlayer::CurrentRow() const { return m_module->get_current_row(); }
int ModulePlayer::OrderCount() const { return m_module->get_num_orders(); }
