/*
 * Hooks the music observer and appends each order to the newest recorder; an older one's
 * destructor leaves the newer hook alone.
 */
#include "RecordingMusic.h"

#include "game/app/GameMusic.h"

namespace {
RecordingMusic* g_current = nullptr;
}

RecordingMusic::RecordingMusic() {
  g_current = this;
  g_pfnMusicObserver = &RecordingMusic::Observe;
}

RecordingMusic::~RecordingMusic() {
  if (g_current == this) {
    g_current = nullptr;
    g_pfnMusicObserver = nullptr;
  }
}

void RecordingMusic::Observe(int order) {
  if (g_current) g_current->orders.push_back(order);
}
