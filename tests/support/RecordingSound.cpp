/*
 * Listens on the sound observer hook and appends each play to the recorder constructed last, for
 * tests to count or list by id.
 */
#include "RecordingSound.h"

#include "game/app/GameHooks.h"

namespace {
RecordingSound* g_current = nullptr;
}

RecordingSound::RecordingSound() {
  g_current = this;
  g_pfnSoundObserver = &RecordingSound::Observe;
}

RecordingSound::~RecordingSound() {
  // Only the current recorder unhooks, so destroying a replaced one leaves its successor
  // listening.
  if (g_current == this) {
    g_current = nullptr;
    g_pfnSoundObserver = nullptr;
  }
}

int RecordingSound::Count(int id) const {
  int n = 0;
  for (const SoundCall& c : calls) n += c.id == id;
  return n;
}

std::vector<int> RecordingSound::Ids() const {
  std::vector<int> ids;
  for (const SoundCall& c : calls) ids.push_back(c.id);
  return ids;
}

void RecordingSound::Observe(int id, float pitch, float volume, int extended) {
  if (g_current) g_current->calls.push_back(SoundCall{id, pitch, volume, extended});
}
