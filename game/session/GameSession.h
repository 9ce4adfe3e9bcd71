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

  // Saved game (the saved-game module).
  void SaveGame();
  void LoadGame();
  void WriteFields(FILE* f);
  void ReadFields(FILE* f);

  // Players and profiles (the front end).
  int LoadCurrentPlayer();
  void SaveCurrentPlayer();
  void SaveProfile();
  void LoadProfile();
  void DeleteProfile();
  void ResetProfile();
  void AddPlayer(const char* name);
  void DeletePlayer(const char* name);
  void RenamePlayer(const char* oldName, const char* newName);

  // Skin powers (the skin-power module).
  void ApplySkinPowers(int skin, int level);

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

