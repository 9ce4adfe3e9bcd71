/*
 * Settles a lost level along one of two branches picked by the session's challenge flag. Each
 * branch opens its screen, binds the buttons and clears m_losing as its last step. The score
 * reaches the records only when it is final, at the end of a challenge or when no life is left.
 */
#include "game/chain/Losing.h"

#include "engine/framework/Log.h"
#include "frontend/Records.h"
#include "game/app/GameMusic.h"
#include "game/app/GameScreens.h"
#include "game/session/GameSession.h"
#include "game/app/GameState.h"
#include "game/flow/LevelFlowLink.h"
#include "platform/FileSystem.h"

namespace {

const int kRecordsFileNumber = 0;

// Turns a null string buffer into an empty name, so the records get a valid pointer.
const char* PlayerName() {
  const char* name = g_session.m_playerName.c_str();
  return name ? name : "";
}

// A records file that could not be written is told in the log; the game
// goes on with the records it has.
void SaveRecords() {
  if (g_records.Save(kRecordsFileNumber)) return;
  char path[64];
  Records::FilePath(kRecordsFileNumber, path, sizeof path);
  g_log.Printf("Can't write the records file %s\n", path);
}

void EndChallenge(GameSession& s) {
  s.m_gameState = GS_CHALLENGE_RESULTS;
  SwitchGameMusic(79);
  OpenScreen("ui\\ChallengeResults.ui");
  BindControl("play", &RunChallengeResultsPlay);
  BindControl("quit", &RunChallengeResultsQuit);

  // Integer division drops the remainder before the bonus is taken: 12345 points pay 1234, and a
  // 25 percent bonus adds 308.
  s.m_challengeMoney = s.m_totalScore / 10;
  s.m_challengeBonusMoney = 0;
  if (s.m_moneyBonusPercent > 0.1f)
    s.m_challengeBonusMoney = static_cast<int>(s.m_challengeMoney * s.m_moneyBonusPercent * 0.01f);
  s.m_profile.m_money += s.m_challengeMoney + s.m_challengeBonusMoney;

  const int row = g_records.SubmitChallengeScore(s.m_challengeTower, s.m_totalScore, PlayerName());
  // A row of -1 means the score took no place; otherwise the wave is filled in before saving, so
  // the file includes it.
  if (row != -1) {
    g_records.m_challenge[s.m_challengeTower][row].m_level = static_cast<unsigned char>(s.m_challengeWave);
    SaveRecords();
  }
  s.m_newRecordRow = row;
  s.SaveProfile();
  s.m_losing = 0;
}

void DeleteSavedGame() {
  if (!g_pfnGetSaveGamePath) return;
  const String path = g_pfnGetSaveGamePath();
  if (path.c_str() && path.GetLength() > 0) DeleteFile(path.c_str());
}

void LoseLife(GameSession& s) {
  s.m_difficulty = s.m_difficulty - 1 < -4 ? -4 : s.m_difficulty - 1;
  s.m_lives -= 1;
  s.m_gameStats[0] = static_cast<int>(s.m_gameStats[0] + s.m_levelTime);
  // Percentage of the level spent in danger, 30 of 120 seconds giving 25; very short times give 0
  // and avoid a division by zero.
  const float danger =
      s.m_dangerTime > 0.1f && s.m_levelTime > 0.1f ? s.m_dangerTime / s.m_levelTime * 100.0f : 0.0f;
  g_gameLog.PrintfRaw("LEVEL %d-%d LOSE LIFE at %.0f secs(TOTAL %d secs),$%d ,%d pts, LIVES=%d, MAXP=%.1f, DANGER=%.0f%%",
                      s.m_stage, s.m_levelInStage, s.m_levelTime, s.m_gameStats[0], s.m_profile.m_money,
                      s.m_totalScore, s.m_lives, s.m_maxDangerPercent, danger);
  s.m_gateOpening = 0;

  // Zero lives still allows play: only a loss that takes the count to -1 ends the game, and the
  // count is then reset to 0.
  if (s.m_lives < 0) {
    SwitchGameMusic(72);
    s.m_lives = 0;
    s.m_gameOver = 1;
    s.m_paused = 1;
    OpenScreen("ui\\EndGameStats.ui");
    BindControl("quit", &RunGameOverQuit);
    s.m_newRecordRow = g_records.SubmitScore(s.m_totalScore, PlayerName(), g_records.m_highscores,
                                             g_records.m_highscoreCount, 0);
    SaveRecords();
    DeleteSavedGame();
    s.m_losing = 0;
    return;
  }
  OpenScreen("ui\\LoseLife.ui");
  BindControl("play", &RunRestartLevel);
  BindControl("shop", &RunLoseLifeShop);
  s.m_lifeLostShown = 1;
  s.m_paused = 1;
  s.m_losing = 0;
}

}  // namespace

void EndLostLevel() {
  GameSession& s = g_session;
  if (s.m_challengeMode)
    EndChallenge(s);
  else
    LoseLife(s);
}
