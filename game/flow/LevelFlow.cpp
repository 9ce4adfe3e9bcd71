/*
 * Moves the session between levels, challenges, the map and the menus. The paths that start a
 * different level set m_level first, because LoadLevel takes no argument, and then call BeginLevel
 * to reset play and apply the skill values. A won level continues through OnStatsContinue, which
 * picks the next level, the stage map or the completed game. Score, difficulty and challenge mode
 * live in g_session and carry over, so each path must set the ones it depends on before BeginLevel
 * runs.
 */
#include "game/flow/LevelFlow.h"

#include "engine/framework/Log.h"
#include "engine/framework/SoundId.h"
#include "engine/fx/RandFloat.h"
#include "engine/render/Camera.h"
#include "engine/render/Engine.h"
#include "frontend/Records.h"
#include "game/app/GameApp.h"
#include "game/app/GameMusic.h"
#include "game/app/GameScreens.h"
#include "game/app/GameState.h"
#include "game/effects/EffectList.h"
#include "game/effects/PathFlashEffect.h"
#include "game/flow/FrontEndLink.h"
#include "game/flow/LevelFlowLink.h"
#include "game/session/GameSession.h"
#include "game/shooter/ShooterLink.h"
#include "game/world/CameraMotion.h"
#include "platform/FileSystem.h"
#include "engine/framework/FileUtil.h"

namespace {

const int kRecordsFileNumber = 0;

const char* PlayerName() {
  const char* name = g_session.m_playerName.c_str();
  return name ? name : "";
}

// Without an installed function the path is empty, which the two helpers below treat as no saved
// game.
String SaveGamePath() { return g_pfnGetSaveGamePath ? g_pfnGetSaveGamePath() : String(); }

bool SavedGameExists() {
  // The local String keeps the characters alive while FileExists reads them.
  const String path = SaveGamePath();
  return path.c_str() && path.GetLength() > 0 && FileExists(path.c_str());
}

void DeleteSavedGame() {
  const String path = SaveGamePath();
  if (path.c_str() && path.GetLength() > 0) DeleteFile(path.c_str());
}

// Climbs one step per advance and stops at 1: -2 becomes -1, 0, 1 and then stays. ApplyLevelSkill
// scales its offsets by this value, so it has to be raised before BeginLevel.
void RaiseDifficulty(GameSession& s) {
  if (s.m_difficulty < 1) s.m_difficulty += 1;
}

// A level that ends its stage (the last before the next stage begins).
bool IsLastOfStage(const GameSession& s) {
  // Looks for a stage that starts right after this level: if entry 1 is 8, level 7 ends the stage
  // before it.
  for (int i = 1; i <= 15; ++i)
    if (s.m_level == s.m_stageFirstLevel[i] - 1) return true;
  return false;
}

}  // namespace

void InstallLevelFlowLinks() { g_pfnRestartLevel = &RestartLevel; }

void StartStageLevel() {
  GameSession& s = g_session;
  int node = s.m_mapNode;
  // A node outside the table's range falls back to the first stage.
  if (node < 0 || node > 14) node = 0;
  s.m_level = s.m_stageFirstLevel[node];
  g_gameApp.LoadLevel();
  s.ResetLevelCounters();
  g_gameApp.BeginLevel();
  RunShowGameScreen();
  s.m_gameState = GS_LEVEL;
  g_gameLog.PrintfRaw("Player %s had STARTED the game from LEVEL %d-%d  (MONEY=$%d , SCORE=%d)", PlayerName(),
                      s.m_stage, s.m_levelInStage, s.m_profile.m_money, s.m_totalScore);
}

void AdvanceToNextLevel() {
  GameSession& s = g_session;
  RaiseDifficulty(s);
  s.m_level += 1;
  // Past the last level the game is won: no level 106 to play, no stage 16.
  if (s.m_level > kStageLevelCount) {
    // BeginLevel takes a number above the count for a challenge, so the raised value must not stay
    // in the session.
    s.m_level = kStageLevelCount;
    OnGameCompleted();
    return;
  }
  g_gameApp.LoadLevel();
  s.m_gameState = GS_LEVEL;
  g_gameApp.BeginLevel();
}

// Neither reloads the level nor raises the difficulty, so the same level is tried again on the
// same terms.
void RestartLevel() { g_gameApp.BeginLevel(); }

void StartChallenge() {
  GameSession& s = g_session;
  RunReleaseStageMapPictures();
  // "play" on the challenge results starts another challenge: the score to
  // give back is still the game's own from before the first one.
  if (s.m_gameState != GS_CHALLENGE_RESULTS) s.m_scoreBeforeChallenge = s.m_totalScore;
  s.m_gameState = GS_LEVEL;
  s.m_totalScore = 0;
  // BeginLevel reads this flag to choose the challenge skill values.
  s.m_challengeMode = 1;
  s.m_challengeWave = 1;
  int tower = s.m_challengeTower;
  // The corrected tower is stored back too, because the log line below reads it from the session.
  if (tower < 0 || tower > 3) tower = s.m_challengeTower = 0;
  s.m_level = kFirstTowerLevel + tower;
  g_gameApp.LoadLevel();
  g_gameApp.BeginLevel();
  RunShowGameScreen();
  s.m_gameState = GS_LEVEL;
  g_gameLog.PrintfRaw("Player %s START CHALLENGE %d from LEVEL %d-%d  (MONEY=$%d , SCORE=%d)", PlayerName(),
                      s.m_challengeTower, s.m_stage, s.m_levelInStage, s.m_profile.m_money, s.m_totalScore);
}

void OnStatsContinue() {
  GameSession& s = g_session;
  // Tested before the end of a stage, so that the last level leads to the ending and not to the
  // map.
  if (s.m_level >= kStageLevelCount) {
    OnGameCompleted();
    return;
  }
  if (IsLastOfStage(s)) {
    s.m_stage += 1;
    // The second argument is 1 only when the stage is reached for the first time; finishing an
    // older stage again passes 0 and leaves the profile's mark alone.
    if (s.m_stage > s.m_profile.m_reachedStage) {
      s.m_profile.m_reachedStage = s.m_stage;
      RunSetNewStage(s.m_stage, 1);
    } else {
      RunSetNewStage(s.m_stage, 0);
    }
    s.SaveProfile();
    s.m_mapMode = 0;
    RunShowStageMap();
    return;
  }
  // Left set, this would make BeginLevel apply the challenge values to an ordinary level.
  s.m_challengeMode = 0;
  RaiseDifficulty(s);
  s.m_level += 1;
  g_gameApp.LoadLevel();
  s.m_gameState = GS_LEVEL;
  g_gameApp.BeginLevel();
}

void OnGameCompleted() {
  GameSession& s = g_session;
  RunStartCongratulations(800.0f, 7.0f);
  OpenScreen("ui\\Congratulations.ui");
  s.m_gameState = GS_CONGRATULATIONS;

  // The row is kept for the game-over panel, which highlights it and shows its neighbours.
  s.m_newRecordRow =
      g_records.SubmitScore(s.m_totalScore, PlayerName(), g_records.m_highscores, g_records.m_highscoreCount, 0);
  if (!g_records.Save(kRecordsFileNumber)) {
    char path[64];
    Records::FilePath(kRecordsFileNumber, path, sizeof path);
    g_log.Printf("Can't write the records file %s\n", path);
  }
  // With the file gone, OnMainMenuStart goes to a new game instead of asking to continue.
  DeleteSavedGame();
  PlayGameMusic(79);

  PathFlashEffect* fireworks = new PathFlashEffect();
  fireworks->m_effectName = "EF_Fireworks_2d";
  fireworks->m_interval = 0.3f;
  fireworks->m_intervalChange = -0.007f;
  fireworks->m_sound = SND_LEVEL_DOT_FLASH;
  for (int i = 0; i < 70; ++i) {
    ScreenPoint p;
    p.x = RandFloat() * 800.0f;
    p.y = RandFloat() * 600.0f;
    fireworks->m_points.Add(p);
  }
  g_screenEffects.Add(fireworks);
}

void OnMainMenuStart() {
  g_session.m_menuWelcome = 0;
  if (SavedGameExists()) {
    g_gameApp.ClearLevelState();
    RunAskContinue();
    return;
  }
  RunShowStageMapNewGame();
}

void ReloadLoadedLevel() {
  // The saved game brought its own chain: any aim belongs to the old one.
  ForgetAimedGem(nullptr);
  // BeginLevel is not called here: it would clear the chain that the saved game restored.
  g_gameApp.LoadLevel();
  g_gameApp.m_arena.SetGateOpening(1.0f);
}

void GoToMainMenu() {
  GameSession& s = g_session;
  PlayGameMusic(79);
  // The menu's background is loaded as a level of its own, so its number has to be set before
  // LoadLevel.
  s.m_level = kMenuSceneLevel;
  g_gameApp.LoadLevel();
  RunShowMainMenu();
  if (g_pEngine && g_pEngine->m_pCamera) g_pEngine->m_pCamera->SetElevation(40.0f);
  g_cameraMotion.StartSway();
  s.m_highscorePhase = 0;
  // With nothing but default records the timer starts at 30 instead of 1.
  s.m_highscoreTimer = g_records.m_defaultsOnly == 0 ? 1.0f : 30.0f;
}
