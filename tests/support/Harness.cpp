/*
 * Points the game's message, debris and weapon-reset hooks at static functions that store each
 * call in the most recently built harness, and resets the modules once the engine is gone.
 */
#include "Harness.h"

#include "ResetModules.h"

namespace {
Harness* g_current = nullptr;
}  // namespace

ModulesReset::ModulesReset() { ResetModules(); }

Harness::Harness() {
  g_current = this;
  g_pfnAddMessageText = &Harness::AddMessage;
  g_pfnAddDebris = &Harness::AddDebris;
  g_pfnResetWeaponMode = &Harness::ResetWeapon;
  engine.reset(new RecordingEngine());
}

Harness::~Harness() {
  if (g_current == this) g_current = nullptr;
  engine.reset();
  ResetModules();
}

void Harness::AddMessage(const MessageLineDesc& line) {
  if (!g_current) return;
  RecordedMessage m;
  m.text = line.text ? line.text : "";
  m.line = line;
  // Cleared because the caller's string may not outlive the call.
  m.line.text = nullptr;
  g_current->messages.push_back(m);
}

void Harness::AddDebris(const DebrisDesc& d) {
  if (g_current) g_current->debris.push_back(d);
}

void Harness::ResetWeapon() {
  if (g_current) ++g_current->weaponResets;
}
