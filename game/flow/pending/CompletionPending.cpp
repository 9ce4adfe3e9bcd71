// Stand-ins for the level completion, its panel, the overlay and the bonus
// gems until their modules are built: the completed level pauses and opens
// the statistics screen with its two buttons, no overlay is drawn and no
// chain gem becomes a bonus gem. Weak, so the real operations replace them;
// delete this file once they are in.
#include "game/app/GameApp.h"
#include "game/app/GameScreens.h"
#include "game/flow/CompletionLink.h"
#include "game/flow/FrontEndLink.h"
#include "game/flow/LevelFlow.h"
#include "game/session/GameSession.h"

__attribute__((weak)) void GameApp::OnLevelCompleted() {
  GameSession& s = g_session;
  if (s.m_chainCount - 1 > s.m_levelMaxChain) s.m_levelMaxChain = s.m_chainCount - 1;
  s.m_chainCount = 1;
  s.m_levelComplete = 1;
  s.m_paused = 1;
  s.m_shownScore = s.m_totalScore;
  OpenScreen("ui\\Stats.ui");
  BindControl("play", &OnStatsContinue);
  BindControl("shop", &RunEnterShop);
}
__attribute__((weak)) void GameApp::UpdateLevelCompletePanel(float) {}
__attribute__((weak)) void GameApp::Draw2D() {}
__attribute__((weak)) int MarkBonusCandidates() { return 0; }
__attribute__((weak)) int MarkInnerBonusCandidates() { return 0; }
__attribute__((weak)) void MakeBonusGem(int) {}
