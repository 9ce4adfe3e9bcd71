/*
 * Holds the links as plain function pointers that start out null, and sends each screen callback
 * through one null test, so a callback can be bound before its target is installed.
 */
#include "game/flow/LevelFlowLink.h"

void (*g_pfnRestartLevel)() = nullptr;
void (*g_pfnOnLoseLifeShop)() = nullptr;
void (*g_pfnOnGameOverQuit)() = nullptr;
void (*g_pfnOnChallengeResultsPlay)() = nullptr;
void (*g_pfnOnChallengeResultsQuit)() = nullptr;
// Returns a value and has no wrapper here, so callers test it for null themselves.
String (*g_pfnGetSaveGamePath)() = nullptr;

namespace {
void Run(void (*fn)()) {
  if (fn) fn();
}
}  // namespace

void RunRestartLevel() { Run(g_pfnRestartLevel); }
void RunLoseLifeShop() { Run(g_pfnOnLoseLifeShop); }
void RunGameOverQuit() { Run(g_pfnOnGameOverQuit); }
void RunChallengeResultsPlay() { Run(g_pfnOnChallengeResultsPlay); }
void RunChallengeResultsQuit() { Run(g_pfnOnChallengeResultsQuit); }

void ResetLevelFlowLinks() {
  g_pfnRestartLevel = nullptr;
  g_pfnOnLoseLifeShop = nullptr;
  g_pfnOnGameOverQuit = nullptr;
  g_pfnOnChallengeResultsPlay = nullptr;
  g_pfnOnChallengeResultsQuit = nullptr;
  g_pfnGetSaveGamePath = nullptr;
}
