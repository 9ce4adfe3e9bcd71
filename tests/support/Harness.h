// The headless world every game-rule test runs in: module objects reset, a
// recording engine as g_pEngine, recorded script calls, sounds and UI, a
// scripted rand(), and the message lines and debris the rules hand to the
// effect lists.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HarnessRand.h"
#include "RecordingEngine.h"
#include "RecordingMusic.h"
#include "RecordingScript.h"
#include "RecordingSound.h"
#include "RecordingUi.h"
#include "game/app/GameHooks.h"

struct RecordedMessage {
  std::string text;
  MessageLineDesc line;  // line.text is not kept; see text
};

// Resets the module objects when built: the harness's first member, so the
// recorders after it install their hooks into a clean world.
struct ModulesReset {
  ModulesReset();
};

class Harness {
  ModulesReset m_reset;

 public:
  Harness();
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  std::unique_ptr<RecordingEngine> engine;
  RecordingScript script;
  RecordingSound sound;
  RecordingUi ui;
  RecordingMusic music;
  HarnessRand rand;
  std::vector<RecordedMessage> messages;
  std::vector<DebrisDesc> debris;
  int weaponResets = 0;

 private:
  static void AddMessage(const MessageLineDesc& line);
  static void AddDebris(const DebrisDesc& d);
  static void ResetWeapon();
};

// A fixture whose tests each run in a fresh Harness.
class GameRulesTest : public ::testing::Test {
 protected:
  void SetUp() override { m_h.reset(new Harness()); }
  void TearDown() override { m_h.reset(); }
  Harness& H() { return *m_h; }
  RecordingEngine& E() { return *m_h->engine; }

 private:
  std::unique_ptr<Harness> m_h;
};
