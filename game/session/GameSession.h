// The state of the running game: level and stage, screens, scores, chain and
// combo counters, lives, speed values and timed bonuses, the skill table, the
// player and profile, skin powers and challenge values. One instance,
// g_session, lives for the whole run; level starts reset parts of it.
//
// Fields marked "saved" are written by the saved game in exactly this order;
// keep the order when adding anything.
#pragma once

#include "engine/framework/Array.h"
#include "engine/framework/String.h"
#include "frontend/Profile.h"
#include "game/session/LevelGoals.h"
#include "game/session/SkillInfo.h"

class Font;

// Stage levels, the menu scene and the challenge towers.
enum {
  kStageLevelCount = 105,
  kMenuSceneLevel = 106,
  kFirstTowerLevel = 108,
};

// Points towards an extra life.
const int kExtraLifePoints = 400000;

class GameSession {
 public:
  GameSession();
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Scoring.
  void AddScore(int points);
  int AddMatchScore(int gems, int gapBonus);

  // Start of a new game.
  void ResetLevelCounters();
  // Every level start runs this first and applies the level's skill values
  // after it: the skill set-up then gives the time goal its real value (this
  // leaves 30), and the chain speed taken here from the base speed is
  // replaced by the intro rush at once.
  void StartLevel();

  // Level goals and the level-start message lines.
  int GoalsReached() const;
  void SetMessageColor(float r, float g, float b);
  void AddMessage(int font, int lineStep, const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 4, 5)))
#endif
      ;

  // Stage of a level number and its number inside the stage.
  void StageOfLevel(int level, int* stage, int* levelInStage) const;

  // Saved game (the saved-game module). False when nothing was written, or
  // when the file was missing or refused (a refused one is kept aside).
  bool SaveGame();
  bool LoadGame();
  // The session block and the profile body. ReadFields takes neither unless
  // both check out.
  bool WriteFields(FILE* f) const;
  bool ReadFields(FILE* f);

  // Players and profiles (the front end). Names are checked on intake; the
  // operations that change files return false when they changed nothing.
  int LoadCurrentPlayer();
  void SaveCurrentPlayer();
  bool SaveProfile();
  void LoadProfile();
  void DeleteProfile();
  void ResetProfile();
  bool AddPlayer(const char* name);
  bool DeletePlayer(const char* name);
  bool RenamePlayer(const char* oldName, const char* newName);

  // Skin powers (the skin-power module).
  void ApplySkinPowers(int skin, int level);

  // The saved game's session block, field by field in file order (it follows
  // the level number at offset 4; the profile body follows it at 616).
  static constexpr int kSavedBlockSize = 612;
  template <class Io, class Self>
  static void Fields(Io& io, Self& s) {
    io.Field(s.m_editorOn), io.Field(s.m_editorMode);
    io.Field(s.m_level), io.Field(s.m_baseSpeed), io.Field(s.m_freezeChain), io.Field(s.m_frontDistance);
    io.Field(s.m_pushedFrontDistance), io.Field(s.m_dangerPercent), io.Field(s.m_progressPercent);
    io.Field(s.m_lastExplodedDistance), io.Field(s.m_colorCount);
    io.Field(s.m_shotInserting), io.Field(s.m_slowMotion), io.Field(s.m_rushActive), io.Field(s.m_rushDistance);
    io.Field(s.m_chainSpeed), io.Field(s.m_rushTopSpeed), io.Field(s.m_rushRate);
    io.Field(s.m_chainGemCount), io.Field(s.m_gemBobbing), io.Field(s.m_reserved1), io.Field(s.m_arenaOuterRadius);
    io.Field(s.m_editorShowRoad), io.Field(s.m_pullBackPending), io.Field(s.m_keyPaused), io.Field(s.m_paused);
    io.Field(s.m_losing), io.Field(s.m_halted), io.Field(s.m_haltTime), io.Field(s.m_speedRamp);
    io.Field(s.m_reserved2), io.Field(s.m_arenaTextureExtra), io.Field(s.m_arenaTexture), io.Field(s.m_roadTexture);
    io.Field(s.m_roadTextureExtra), io.Field(s.m_reserved3), io.Field(s.m_reserved4), io.Field(s.m_bgTexture);
    io.Field(s.m_bgTextureExtra), io.Field(s.m_playerX), io.Field(s.m_playerZ), io.Field(s.m_cameraFov);
    io.Field(s.m_cameraA), io.Field(s.m_cameraB), io.Field(s.m_cameraC), io.Field(s.m_gemShine);
    io.Field(s.m_gemLightY), io.Field(s.m_fillBarShown), io.Field(s.m_fillRatio), io.Field(s.m_gateTime);
    io.Field(s.m_gameState), io.Field(s.m_totalScore), io.Field(s.m_chainCount), io.Field(s.m_comboCount);
    io.Field(s.m_bonusGemTimer), io.Field(s.m_bonusGemInterval), io.Field(s.m_bonusGemSpread);
    io.Field(s.m_bonusGemsAlive), io.Field(s.m_rollbackOn), io.Field(s.m_rollbackTime), io.Field(s.m_stopOn);
    io.Field(s.m_stopTime), io.Field(s.m_menuWelcome), io.Field(s.m_stageZeroFirstLevel);
    io.Field(s.m_norepeat), io.Field(s.m_single), io.Field(s.m_targetScore), io.Field(s.m_levelScore);
    io.Field(s.m_levelComplete), io.Field(s.m_levelCompleteTime), io.Field(s.m_stage), io.Field(s.m_levelInStage);
    io.Field(s.m_halfStars), io.Field(s.m_levelCombos), io.Field(s.m_levelGapShots), io.Field(s.m_levelMaxCombo);
    io.Field(s.m_levelMaxChain), io.Field(s.m_levelMoney), io.Field(s.m_levelTime), io.Field(s.m_goalTime);
    io.Field(s.m_comboTimer), io.Field(s.m_lastShotX), io.Field(s.m_lastShotZ), io.Field(s.m_lastHitX);
    io.Field(s.m_lastHitZ), io.Field(s.m_shownScore), io.Field(s.m_mouseX), io.Field(s.m_mouseY);
    io.Field(s.m_lives);
    io.Field(s.m_introLines), io.Field(s.m_messageColor), io.Field(s.m_goalPanelTime), io.Field(s.m_stageDotDone);
    io.Field(s.m_shownLevelScore), io.Field(s.m_mapNode), io.Field(s.m_mapMode), io.Field(s.m_newDotFade);
    io.Field(s.m_gateOpening), io.Field(s.m_eagleEyeOn), io.Field(s.m_eagleEyeTime), io.Field(s.m_fillBarFull);
    io.Field(s.m_gameOver), io.Field(s.m_skinBonusTimer), io.Field(s.m_skinBonusInterval);
    io.Field(s.m_skinBonusKindCount), io.Field(s.m_skinBonusKinds), io.Field(s.m_moneyBonusPercent);
    io.Field(s.m_completionWalk);
    io.Field(s.m_gameStats);
    io.Field(s.m_dangerState);
    io.Field(s.m_maxDangerPercent), io.Field(s.m_dangerTime), io.Field(s.m_adaptiveStep), io.Field(s.m_adaptiveSum);
    io.Field(s.m_adaptiveTimer);
    io.Field(s.m_curDelta), io.Field(s.m_curDeltaTimer), io.Field(s.m_curDeltaTimer2), io.Field(s.m_minDelta);
    io.Field(s.m_maxDelta), io.Field(s.m_deltaCeiling), io.Field(s.m_deltaCeilingTimer), io.Field(s.m_maxDeltaIncPt);
    io.Field(s.m_maxDeltaIncTime), io.Field(s.m_slowStart), io.Field(s.m_slowEnd), io.Field(s.m_slowKf);
    io.Field(s.m_difficulty), io.Field(s.m_timedItem), io.Field(s.m_timedItemTime), io.Field(s.m_timedItemDelay);
    io.Field(s.m_skinPowerTime);
    io.Field(s.m_challengeTower), io.Field(s.m_challengeWave), io.Field(s.m_scoreBeforeChallenge);
    io.Field(s.m_challengeMode), io.Field(s.m_challengeScore);
    io.Field(s.m_extraLifeScore), io.Field(s.m_speedFactor);
  }

  int m_editorOn;             // saved
  int m_editorMode;           // saved: 0 path, 1 objects, 2 object selector, 3 curve
  Font* m_pFont;
  Font* m_pFont2;
  int m_level;                // saved: 1..105, 106 menu scene, 108..111 towers
  float m_baseSpeed;          // saved
  int m_freezeChain;          // saved, reserved
  float m_frontDistance;      // saved
  float m_pushedFrontDistance;  // saved
  float m_dangerPercent;      // saved
  float m_progressPercent;    // saved
  float m_lastExplodedDistance;  // saved
  int m_colorCount;           // saved
  int m_colorGemCount[10];
  int m_shotInserting;        // saved
  int m_slowMotion;           // saved, reserved
  int m_rushActive;           // saved
  float m_rushDistance;       // saved
  float m_chainSpeed;         // saved
  float m_rushTopSpeed;       // saved
  float m_rushRate;           // saved
  float m_arenaRadius[360];
  int m_chainGemCount;        // saved
  int m_gemBobbing;           // saved, reserved
  int m_reserved1;            // saved, 1
  float m_arenaOuterRadius;   // saved
  int m_editorShowRoad;       // saved
  int m_pullBackPending;      // saved
  int m_keyPaused;            // saved
  int m_paused;               // saved
  int m_losing;               // saved
  int m_halted;               // saved
  float m_haltTime;           // saved
  float m_speedRamp;          // saved
  float m_reserved2;          // saved
  int m_arenaTextureExtra;    // saved
  int m_arenaTexture;         // saved
  int m_roadTexture;          // saved
  int m_roadTextureExtra;     // saved
  int m_reserved3;            // saved
  int m_reserved4;            // saved
  int m_bgTexture;            // saved
  int m_bgTextureExtra;       // saved
  float m_playerX;            // saved, units of 0.02
  float m_playerZ;            // saved
  float m_cameraFov;          // saved
  float m_cameraA;            // saved: elevation
  float m_cameraB;            // saved: azimuth
  float m_cameraC;            // saved: distance
  float m_gemShine;           // saved
  float m_gemLightY;          // saved
  float m_fillBarShown;       // saved
  float m_fillRatio;          // saved
  float m_gateTime;           // saved
  int m_gameState;            // saved
  int m_totalScore;           // saved
  int m_chainCount;           // saved
  int m_comboCount;           // saved
  float m_bonusGemTimer;      // saved
  float m_bonusGemInterval;   // saved
  float m_bonusGemSpread;     // saved
  int m_bonusGemsAlive;       // saved
  int m_rollbackOn;           // saved
  float m_rollbackTime;       // saved
  int m_stopOn;               // saved
  float m_stopTime;           // saved
  int m_menuWelcome;          // saved
  int m_stageZeroFirstLevel;  // saved
  int m_stageFirstLevel[16];
  int m_norepeat;             // saved
  int m_single;               // saved
  int m_targetScore;          // saved
  int m_levelScore;           // saved
  SkillInfo m_skillTable[kStageLevelCount];
  int m_levelComplete;        // saved
  float m_levelCompleteTime;  // saved
  int m_stage;                // saved
  int m_levelInStage;         // saved
  int m_halfStars;            // saved
  int m_levelCombos;          // saved
  int m_levelGapShots;        // saved
  int m_levelMaxCombo;        // saved
  int m_levelMaxChain;        // saved
  int m_levelMoney;           // saved
  float m_levelTime;          // saved
  int m_goalTime;             // saved
  float m_comboTimer;         // saved
  float m_lastShotX;          // saved
  float m_lastShotZ;          // saved
  float m_lastHitX;           // saved
  float m_lastHitZ;           // saved
  int m_shownScore;           // saved
  int m_mouseX;               // saved
  int m_mouseY;               // saved
  String m_playerName;
  Profile m_profile;          // saved after the session words
  Array<String> m_skinDescriptions;
  Array<String> m_itemStrings;
  Array<String> m_skinNames;
  Array<String> m_bonusDescriptions;
  int m_lives;                // saved
  LevelGoals m_goals;
  int m_introLines;           // saved
  float m_messageColor[3];    // saved
  float m_goalPanelTime;      // saved
  int m_stageDotDone;         // saved
  int m_shownLevelScore;      // saved
  int m_mapNode;              // saved
  int m_mapMode;              // saved
  float m_newDotFade;         // saved
  int m_gateOpening;          // saved
  int m_eagleEyeOn;           // saved
  float m_eagleEyeTime;       // saved
  int m_fillBarFull;          // saved
  int m_gameOver;             // saved
  float m_skinBonusTimer;     // saved
  float m_skinBonusInterval;  // saved
  int m_skinBonusKindCount;   // saved
  int m_skinBonusKinds[8];    // saved as one 32-byte block
  float m_moneyBonusPercent;  // saved
  int m_bonusGemsPerInterval;
  int m_highscorePhase;
  float m_highscoreTimer;
  int m_highscorePage;
  int m_completionWalk;       // saved
  float m_inventoryScroll[4];
  float m_shopScroll[4];
  int m_gameStats[6];         // saved: seconds, combos, gap shots, top combo, top chain, money
  int m_newRecordRow;
  int m_dangerState;          // saved
  float m_warningWalkTimer;
  int m_warningWalkOn;
  float m_warningTimer;
  float m_warningDistance;
  float m_maxDangerPercent;   // saved
  float m_dangerTime;         // saved
  float m_adaptiveStep;       // saved
  float m_adaptiveSum;        // saved
  float m_adaptiveTimer;      // saved
  float m_curDelta;           // saved
  float m_curDeltaTimer;      // saved
  float m_curDeltaTimer2;     // saved
  float m_minDelta;           // saved
  float m_maxDelta;           // saved
  float m_deltaCeiling;       // saved
  float m_deltaCeilingTimer;  // saved
  float m_maxDeltaIncPt;      // saved
  float m_maxDeltaIncTime;    // saved
  float m_slowStart;          // saved
  float m_slowEnd;            // saved
  float m_slowKf;             // saved
  int m_difficulty;           // saved: -4..1
  int m_timedItem;            // saved
  float m_timedItemTime;      // saved
  float m_timedItemDelay;     // saved
  float m_skinPowerTime;      // saved
  int m_challengeTower;       // saved
  int m_challengeWave;        // saved
  int m_scoreBeforeChallenge; // saved
  int m_challengeMode;        // saved
  int m_challengeScore;       // saved
  int m_challengeMoney;
  int m_challengeBonusMoney;
  int m_extraLifeScore;       // saved
  float m_speedFactor;        // saved
  int m_levelResult1;
  int m_levelResult2;
  String m_versionText;
  int m_lifeLostShown;
};

extern GameSession g_session;

// Gap-shot bonus for a gap of the given length: narrow gaps are worth most.
int GapShotBonus(float gapLength);

